#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>

// Types that queued signals carry between the GUI, network and monitor threads.
inline void registerCrossThreadMetaTypes()
{
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
    qRegisterMetaType<QList<QJsonObject>>("QList<QJsonObject>");
    qRegisterMetaType<QJsonObject>("QJsonObject&");
}

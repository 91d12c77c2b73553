#include "core/appstart.h"

#include "core/base.h"
#include "core/metatypes.h"
#include "ui/qmlbackend.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

void AppStart::prepareApplication()
{
    // The tracker lives in the tray: hiding or closing windows never ends it, only the quit path.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QStringLiteral("en-US")));
    registerCrossThreadMetaTypes();
}

void AppStart::prepareEngine(Base& base, QQmlApplicationEngine& engine,
                             QQmlNetworkAccessManagerFactory& networkAccess)
{
    engine.setNetworkAccessManagerFactory(&networkAccess);
    QmlBackend::attach(engine, base);
    base.run();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

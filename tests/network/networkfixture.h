#pragma once

#include "core/metatypes.h"
#include "network/network.h"

#include "support/servicestandin.h"

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <memory>

// Records signals as text ("name(arg,arg)") in the test's thread, in the order they arrive.
class SignalLog
{
public:
    template<typename Sender, typename... Args>
    void watch(Sender* sender, void (Sender::*signal)(Args...), const QString& name)
    {
        QObject::connect(sender, signal, &m_context, [this, name](Args... args) {
            QStringList parts;
            (parts.append(text(QVariant::fromValue(std::decay_t<Args>(args)))), ...);
            m_events.append(parts.isEmpty() ? name
                                            : name + QLatin1Char('(') +
                                                  parts.join(QLatin1Char(',')) + QLatin1Char(')'));
        });
    }
    QStringList events() const { return m_events; }
    QStringList named(const QString& name) const
    {
        QStringList out;
        for (const QString& e : m_events) {
            if (e == name || e.startsWith(name + QLatin1Char('(')))
                out.append(e);
        }
        return out;
    }
    void clear() { m_events.clear(); }

private:
    static QString text(const QVariant& v)
    {
        if (v.metaType() == QMetaType::fromType<QByteArray>())
            return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
        if (v.metaType() == QMetaType::fromType<QMap<int, int>>()) {
            QStringList entries;
            const auto map = v.value<QMap<int, int>>();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                entries.append(QString::number(it.key()) + QLatin1Char(':') +
                               QString::number(it.value()));
            return entries.join(QLatin1Char('|'));
        }
        if (v.metaType() == QMetaType::fromType<QList<QJsonObject>>())
            return QString::number(v.value<QList<QJsonObject>>().size());
        return v.toString();
    }

    QObject m_context;
    QStringList m_events;
};

// A Network in a thread of the test's own, talking to a stand-in of the service.
class NetworkFixture
{
public:
    explicit NetworkFixture(ServiceStandIn& standIn)
        : network(new Network)
    {
        network->setApiBaseUrls(standIn.apiBase(), standIn.apiBase());
        network->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, network, &Network::on_start_thr);
        thread.start();
    }

    ~NetworkFixture()
    {
        QMetaObject::invokeMethod(
            network,
            [n = network] {
                n->on_stop_thr();
                delete n;
            },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    // Runs f with the network in its own thread and waits for it.
    template<typename F> void call(F f)
    {
        QMetaObject::invokeMethod(
            network, [n = network, f]() mutable { f(n); }, Qt::BlockingQueuedConnection);
    }

    QThread thread;
    Network* network;
};

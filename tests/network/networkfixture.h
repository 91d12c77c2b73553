#pragma once

#include "core/metatypes.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/signallog.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QThread>

#include <memory>

// A Network in a thread of the test's own, talking to a stand-in of the service.
class NetworkFixture
{
public:
    explicit NetworkFixture(ServiceStandIn& standIn, const Network::Intervals& intervals = {})
        : NetworkFixture(standIn, standIn, intervals)
    {
    }

    // Production and staging at two stand-ins, so a test sees which one a request reaches.
    NetworkFixture(ServiceStandIn& production, ServiceStandIn& staging,
                   const Network::Intervals& intervals = {})
        : network(new Network)
    {
        network->setApiBaseUrls(production.apiBase(), staging.apiBase());
        network->setIntervals(intervals);
        network->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, network, &Network::on_start_thr);
        thread.start();
        watchHandledReplies();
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

    // How many replies of a request kind the network has handled so far.
    int handledReplies(int kind) const { return int(m_handledKinds.count(kind)); }

    QThread thread;
    Network* network;

private:
    // Each finished reply is noted after the network's own handler has run (a later connection
    // of the same signal in the same thread), and the note reaches the test's thread after every
    // signal that handler emitted there.
    void watchHandledReplies()
    {
        call([context = &m_context, kinds = &m_handledKinds](Network* n) {
            auto* manager = n->findChild<QNetworkAccessManager*>();
            Q_ASSERT(manager);
            QObject::connect(
                manager, &QNetworkAccessManager::finished, manager,
                [context, kinds](QNetworkReply* reply) {
                    const int kind = reply->property("api").toInt();
                    QMetaObject::invokeMethod(context, [kinds, kind] { kinds->append(kind); });
                },
                Qt::DirectConnection);
        });
    }

    QObject m_context;
    QList<int> m_handledKinds;
};

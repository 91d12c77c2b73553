#pragma once

#include "core/metatypes.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/signallog.h"

#include <QObject>
#include <QThread>

#include <memory>

// A Network in a thread of the test's own, talking to a stand-in of the service.
class NetworkFixture
{
public:
    explicit NetworkFixture(ServiceStandIn& standIn, const Network::Intervals& intervals = {})
        : network(new Network)
    {
        network->setApiBaseUrls(standIn.apiBase(), standIn.apiBase());
        network->setIntervals(intervals);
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

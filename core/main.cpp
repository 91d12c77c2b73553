#include "core/appstart.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/resourceonlynetwork.h"
#include "core/singleinstance.h"
#include "core/terminationwatch.h"

#include <QApplication>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#ifndef CORVANE_MAIN_DOCUMENT
#define CORVANE_MAIN_DOCUMENT "qrc:/Corvane/main.qml"
#endif

int main(int argc, char* argv[])
{
    AppStart::returnLargeBlocks();
    // Before anything else exists, so that every message, Qt's own included, reaches the log.
    Logger::setup();
    Logger::install();

    // QApplication rather than QGuiApplication: the system-tray types fall back to Qt Widgets.
    QApplication app(argc, argv);

    // A second tracker on the same account would track the same task twice: it shows the
    // running one instead, before any thread, tracking or network exists.
    SingleInstance instance;
    if (!instance.claim()) {
        const bool asked = instance.askToShow();
        qDebug() << "Another tracker is running; it was" << (asked ? "asked" : "not reached")
                 << "to show its window";
        return 0;
    }

    AppStart::prepareApplication();

    Base base;
    // Declared before the engine, which uses it until it is destroyed.
    ResourceOnlyNetworkAccessFactory networkAccessFactory;
    QQmlApplicationEngine engine;
    AppStart::prepareEngine(base, engine, networkAccessFactory);

    // A main window that fails to load must end the process, not leave an invisible one.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [](QObject* object, const QUrl&) {
            if (!object)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &base,
                     [&base](QObject* object, const QUrl&) {
                         if (auto* window = qobject_cast<QQuickWindow*>(object))
                             AppStart::followMainWindow(base, *window);
                     });

    // Watched from before the main window loads: a signal that comes while it loads is read once
    // the event loop runs, when the window's quit path is there to take it.
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::quitRequested, &base,
                     &Base::signalQuitRequested);

    engine.load(QUrl(QStringLiteral(CORVANE_MAIN_DOCUMENT)));
    QObject::connect(&instance, &SingleInstance::showRequested, &base, [&base]() {
        qDebug() << "Another start asked for the window";
        base.showMainWindow();
    });

    return app.exec();
}

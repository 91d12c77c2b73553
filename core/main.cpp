#include "core/appstart.h"
#include "core/base.h"
#include "core/logger.h"
#include "core/resourceonlynetwork.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#ifndef CORVANE_MAIN_DOCUMENT
#define CORVANE_MAIN_DOCUMENT "qrc:/main.qml"
#endif

int main(int argc, char* argv[])
{
    // Before anything else exists, so that every message, Qt's own included, reaches the log.
    Logger::setup();
    Logger::install();

    // QApplication rather than QGuiApplication: the system-tray types fall back to Qt Widgets.
    QApplication app(argc, argv);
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

    engine.load(QUrl(QStringLiteral(CORVANE_MAIN_DOCUMENT)));

    return app.exec();
}

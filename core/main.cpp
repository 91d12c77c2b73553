#include "core/base.h"
#include "core/logger.h"
#include "core/metatypes.h"
#include "core/resourceonlynetwork.h"

#include <QApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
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
    // The tracker lives in the tray: hiding or closing windows never ends it, only the quit path.
    QApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QStringLiteral("en-US")));
    registerCrossThreadMetaTypes();

    Base base;
    // Declared before the engine, which uses it until it is destroyed.
    ResourceOnlyNetworkAccessFactory networkAccessFactory;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&networkAccessFactory);
    base.registerQmlTypes(engine.rootContext());
    engine.rootContext()->setContextProperty(QStringLiteral("Base"), &base);
    base.run();

    // A main window that fails to load must end the process, not leave an invisible one.
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [](QObject* object, const QUrl&) {
            if (!object)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    engine.load(QUrl(QStringLiteral(CORVANE_MAIN_DOCUMENT)));

    return app.exec();
}

#include "core/appstart.h"

#include "core/base.h"
#include "core/metatypes.h"
#include "ui/qmlbackend.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <malloc.h>

void AppStart::prepareApplication()
{
    // The tracker lives in the tray: hiding or closing windows never ends it, only the quit path.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QStringLiteral("en-US")));
    registerCrossThreadMetaTypes();
    selectSceneGraph();
}

void AppStart::returnLargeBlocks()
{
    // A fixed threshold: by default glibc raises it to the largest block freed so far, after
    // which a freed screenshot stays in the heap for good.
    constexpr int cLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, cLargeBlock);
    mallopt(M_TRIM_THRESHOLD, cLargeBlock);
}

void AppStart::selectSceneGraph()
{
    // The interface is flat rectangles, text and small pictures: the software renderer draws it
    // with a fraction of the memory and CPU of a GPU context (or of Mesa's emulation of one).
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") &&
        qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void AppStart::prepareEngine(Base& base, QQmlApplicationEngine& engine,
                             QQmlNetworkAccessManagerFactory& networkAccess)
{
    engine.setNetworkAccessManagerFactory(&networkAccess);
    QmlBackend::attach(engine, base);
    base.run();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

void AppStart::followMainWindow(Base& base, QWindow& window)
{
    const auto update = [&base, &window] {
        base.setClockShown(window.isVisible() && window.visibility() != QWindow::Minimized);
    };
    QObject::connect(&window, &QWindow::visibilityChanged, &base, update);
    update();
}

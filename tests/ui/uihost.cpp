#include "uihost.h"

#include "core/appstart.h"
#include "monitoring/screenmonitor.h"
#include "network/network.h"
#include "ui/qmlbackend.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

UiHost::UiHost(const QString& apiBase, QObject* parent)
    : QObject(parent)
    , m_base(std::make_unique<Base>())
    , m_engine(std::make_unique<QQmlApplicationEngine>())
{
    // Once per process: the style cannot change after the first document has loaded.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return true;
    }();
    Q_UNUSED(styled);
    // As in the tracker: closing windows never ends the application, only the quit path does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_engine->setNetworkAccessManagerFactory(&m_networkAccessFactory);
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");

    // The engine would end the test process; count the requests instead.
    disconnect(m_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
    disconnect(m_engine.get(), &QQmlEngine::exit, QCoreApplication::instance(), nullptr);
    connect(m_engine.get(), &QQmlEngine::quit, this, [this] { ++m_quitRequests; });
    connect(m_engine.get(), &QQmlEngine::exit, this, [this](int) { ++m_quitRequests; });

    if (!apiBase.isEmpty())
        inNetworkThread([apiBase](Network* n) { n->setApiBaseUrls(apiBase, apiBase); });
    QmlBackend::attach(*m_engine, *m_base);
}

UiHost::~UiHost()
{
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // Windows go before the objects their bindings read.
    m_engine.reset();
    m_base.reset();
}

bool UiHost::load()
{
    m_base->run();
    m_engine->load(QUrl(QStringLiteral("qrc:/Corvane/main.qml")));
    // The engine ties its quit and exit to the application's only as it loads its first
    // document: a tie made later than the one cut in the constructor.
    disconnect(m_engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
    disconnect(m_engine.get(), &QQmlEngine::exit, QCoreApplication::instance(), nullptr);
    QQuickWindow* root = window();
    if (!root)
        return false;
    AppStart::followMainWindow(*m_base, *root);
    // As a member finds it: the screens behind the splash are there once the splash has shown.
    if (!QTest::qWaitFor([root] { return root->property("screensWanted").toBool(); }, 10000))
        return false;
    connect(root, SIGNAL(notificationShown(QString, QString)), this,
            SLOT(recordNotification(QString, QString)));
    return true;
}

bool UiHost::endSplash()
{
    QObject* launch = find(QStringLiteral("timerLaunch"));
    if (!launch)
        return false;
    if (launch->property("running").toBool()) {
        launch->setProperty("running", false);
        call(QStringLiteral("finishLaunch"), {m_base->getPermissions()});
    }
    return gui().currentScreen() != Defines::Screen::ScreenSplash;
}

QQuickWindow* UiHost::window() const
{
    const auto roots = m_engine->rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

QObject* UiHost::find(const QString& objectName) const
{
    QQuickWindow* root = window();
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    // The main window's own items first: names such as the title bar's recur in every window.
    if (QObject* found = findItem(root->contentItem(), objectName))
        return found;
    if (QObject* found = root->findChild<QObject*>(objectName))
        return found;
    // Items of a secondary window hang below its content item, not below the window object.
    const auto windows = root->findChildren<QQuickWindow*>();
    for (QQuickWindow* w : windows) {
        if (QObject* found = findItem(w->contentItem(), objectName))
            return found;
    }
    return nullptr;
}

// Items that a Repeater or a view creates have a visual parent but no QObject parent; other
// objects (timers, models) have a QObject parent only.
QObject* UiHost::findItem(QQuickItem* item, const QString& objectName)
{
    if (item->objectName() == objectName)
        return item;
    if (QObject* found = item->findChild<QObject*>(objectName, Qt::FindDirectChildrenOnly))
        return found;
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QObject* found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QObject* UiHost::style() const
{
    // A singleton written in QML is reached the way a document reaches it.
    QQmlComponent reader(m_engine.get());
    reader.setData("import QtQml\nimport Corvane\nQtObject { property QtObject style: Global }",
                   QUrl());
    std::unique_ptr<QObject> instance(reader.create());
    return instance ? instance->property("style").value<QObject*>() : nullptr;
}

QQuickItem* UiHost::item(const QString& objectName) const
{
    return qobject_cast<QQuickItem*>(find(objectName));
}

QQuickWindow* UiHost::secondaryWindow(const QString& objectName) const
{
    return qobject_cast<QQuickWindow*>(find(objectName));
}

QVariant UiHost::call(const QString& function, const QVariantList& args)
{
    return callOn(window() ? window()->objectName() : QString(), function, args);
}

QVariant UiHost::callOn(const QString& objectName, const QString& function,
                        const QVariantList& args)
{
    return invoke(find(objectName), function, args);
}

QVariant UiHost::invoke(QObject* target, const QString& function, const QVariantList& args)
{
    if (!target)
        return {};
    QVariant result;
    QGenericArgument a[5];
    QList<QVariant> copies = args;
    for (int i = 0; i < copies.size() && i < 5; ++i)
        a[i] = Q_ARG(QVariant, copies[i]);
    QMetaObject::invokeMethod(target, function.toLatin1().constData(),
                              Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3], a[4]);
    return result;
}

void UiHost::inNetworkThread(const std::function<void(Network*)>& fn)
{
    Network* n = m_base->m_network.data();
    QMetaObject::invokeMethod(
        n, [n, fn] { fn(n); }, Qt::BlockingQueuedConnection);
}

bool UiHost::networkSettled()
{
    bool settled = true;
    inNetworkThread([&settled](Network* n) {
        const auto replies = n->findChildren<QNetworkReply*>();
        for (const QNetworkReply* reply : replies)
            settled = settled && reply->isFinished();
    });
    QCoreApplication::processEvents();
    return settled;
}

void UiHost::inMonitorThread(const std::function<void(ScreenMonitor*)>& fn)
{
    ScreenMonitor* m = m_base->m_monitor;
    QMetaObject::invokeMethod(
        m, [m, fn] { fn(m); }, Qt::BlockingQueuedConnection);
}

void UiHost::grab(QQuickWindow* w, const QString& name) const
{
    if (!w)
        return;
    QDir().mkpath(QStringLiteral(CORVANE_SCREENSHOT_DIR));
    w->grabWindow().save(QStringLiteral(CORVANE_SCREENSHOT_DIR "/") + name +
                         QStringLiteral(".png"));
}

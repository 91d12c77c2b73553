#pragma once

#include "core/base.h"
#include "core/resourceonlynetwork.h"

#include <QList>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class Network;
class ScreenMonitor;

// Loads the real main window (qrc:/Corvane/main.qml) with the real back end, as the executable
// does. What would leave the test is caught, not faked: addresses opened through the desktop
// land in openedUrls(), and the end of the application (Qt.quit) in quitRequests().
class UiHost : public QObject
{
    Q_OBJECT

public:
    // apiBase: the service stand-in's address; empty keeps the build's own (never reached).
    explicit UiHost(const QString& apiBase = {}, QObject* parent = nullptr);
    ~UiHost() override;

    bool load();
    // Ends the splash at once, as its own timer would, for a test that signs in through the back
    // end: a splash still up after the sign-in would end later and take the window back to the
    // screen after the splash. False when the window is still on the splash.
    bool endSplash();

    Base& base() { return *m_base; }
    Gui& gui() { return m_base->m_gui; }
    Models& models() { return m_base->m_models; }
    Prefs& prefs() { return m_base->m_prefs; }
    Updater& updater() { return m_base->m_updater; }
    QQmlApplicationEngine& engine() { return *m_engine; }

    QQuickWindow* window() const;
    // An object of the main window or of one of its secondary windows, by objectName.
    QObject* find(const QString& objectName) const;
    QQuickItem* item(const QString& objectName) const;
    // The one style object of the interface, the holder of the zoom.
    QObject* style() const;
    QQuickWindow* secondaryWindow(const QString& objectName) const;
    // A secondary window is made when it first opens: whether it exists and is shown.
    bool isOpen(const QString& objectName) const
    {
        const QQuickWindow* w = secondaryWindow(objectName);
        return w && w->isVisible();
    }

    // Calls a QML function of the main window (or of the object named) and returns its result.
    QVariant call(const QString& function, const QVariantList& args = {});
    QVariant callOn(const QString& objectName, const QString& function,
                    const QVariantList& args = {});
    static QVariant invoke(QObject* target, const QString& function, const QVariantList& args = {});

    // Runs fn in the network thread and waits for it.
    void inNetworkThread(const std::function<void(Network*)>& fn);
    // True when no request of the network thread is under way: each reply it got has been
    // handled, and what the handling sent to this thread has been delivered. Polled after an
    // action, it shows that the action's requests, if any, have gone out and been answered.
    bool networkSettled();
    // Runs fn in the monitor thread and waits for it.
    void inMonitorThread(const std::function<void(ScreenMonitor*)>& fn);

    // Tray messages raised since the last clear, as "title|text".
    QStringList notifications() const { return m_notifications; }
    void clearNotifications() { m_notifications.clear(); }

    QList<QUrl> openedUrls() const { return m_openedUrls; }
    int quitRequests() const { return m_quitRequests; }

    // Saves what the window shows as <build folder>/screenshots/<name>.png for a person to see.
    void grab(QQuickWindow* window, const QString& name) const;

public slots:
    void openUrl(const QUrl& url) { m_openedUrls.append(url); }

private slots:
    void recordNotification(const QString& title, const QString& text)
    {
        m_notifications.append(title + QLatin1Char('|') + text);
    }

private:
    static QObject* findItem(QQuickItem* item, const QString& objectName);

    std::unique_ptr<Base> m_base;
    // Before the engine, which uses it until it is destroyed.
    ResourceOnlyNetworkAccessFactory m_networkAccessFactory;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QStringList m_notifications;
    QList<QUrl> m_openedUrls;
    int m_quitRequests = 0;
};

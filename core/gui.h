#pragma once

#include "core/defines.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QUrl>

// Screens of the main window, window requests, web pages and platform queries for the user
// interface. Lives in the GUI thread.
class Gui : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Defines::Screen currentScreen READ currentScreen NOTIFY currentScreenChanged)

public:
    explicit Gui(QObject* parent = nullptr);
    ~Gui() override;

    Defines::Screen currentScreen() const { return m_currentScreen; }

    Q_INVOKABLE void splashScreenFinished();
    Q_INVOKABLE void welcomeScreenFinished();
    Q_INVOKABLE bool isWindowingSystemOk() const;
    Q_INVOKABLE void showWindow(Defines::Window appWindow, int param);

    Q_INVOKABLE void openUrlCorvane();
    Q_INVOKABLE void openUrlDashboard();
    Q_INVOKABLE void openUrlForgotPassword();
    Q_INVOKABLE void openUrlHelpCenter();
    Q_INVOKABLE void openUrlActivity();
    Q_INVOKABLE void openUrlOrganization();
    Q_INVOKABLE void openUrlRegister();
    Q_INVOKABLE void openUrlSchedule();
    Q_INVOKABLE void openUrlReviewTime();
    Q_INVOKABLE void openUrlDownload();
    Q_INVOKABLE void openUrlFullTaskDetails(int taskId, const QString& taskKey);
    Q_INVOKABLE void openURL(const QString& strUrl);

    Q_INVOKABLE QString format_str(const QString& str) const;
    // Someone else's rich text as it may be shown: text, formatting and links, and no picture,
    // background or style sheet that would be fetched (see RichTextFilter).
    Q_INVOKABLE QString safeRichText(const QString& html) const;
    Q_INVOKABLE QString appName() const;
    // Host name of the web application, which notices name as the place to work on.
    Q_INVOKABLE QString webAppHost() const;
    // A tray message's text as the desktop will show it literally: notification services on the
    // session bus read markup in a message's body, so service and member texts are escaped there.
    Q_INVOKABLE QString trayMessageText(const QString& text) const;
    Q_INVOKABLE QString appVersion() const { return m_version; }

    Q_INVOKABLE bool checkPermissions() const;
    Q_INVOKABLE void grantPermissions();
    Q_INVOKABLE QPointF getMousePos() const;
    Q_INVOKABLE int screenX() const;
    Q_INVOKABLE int screenY() const;
    Q_INVOKABLE int screenWidth() const;
    Q_INVOKABLE int screenHeight() const;
    Q_INVOKABLE int screensTotalWidth() const;
    Q_INVOKABLE int screensTotalHeight() const;
    Q_INVOKABLE bool isLinuxOs() const { return true; }
    Q_INVOKABLE bool isMacOs() const { return false; }
    Q_INVOKABLE bool isWinOs() const { return false; }

    // Window-system hooks that only other platforms act on.
    Q_INVOKABLE void changeIconMode(int) {}
    Q_INVOKABLE void nativeHideWindow() {}
    Q_INVOKABLE void nativeUnhideWindow() {}
    Q_INVOKABLE void changeState(bool) {}
    Q_INVOKABLE void hideBar() {}

    // For Base.
    void skipWelcomeScreen() { m_skipWelcome = true; }
    void skipLoginScreen() { m_skipLogin = true; }
    void showLoginScreen();
    void showTimerScreen();

    // Opens a web address with the desktop's handler, but only for http, https and mailto:
    // addresses come from the service and from task descriptions, and must not start programs.
    static bool openExternalUrl(const QUrl& url);

public slots:
    void onRunningTaskIdChanged(int taskId);

signals:
    void currentScreenChanged();
    void signalShowWindow(Defines::Window appWindow, int param);
    void appMenuItemClicked(int index);
    void popMainWindow();

private:
    void prepareAppFinished();
    void loadFonts();

    QString m_version;
    Defines::Screen m_currentScreen = Defines::Screen::ScreenSplash;
    bool m_skipWelcome = false;
    bool m_skipLogin = false;
};

#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

// Settings kept between runs: preferences, the stored sign-in, the last selected and running
// task, the update check date and the stored task times. Lives in the GUI thread.
class Prefs : public QObject
{
    Q_OBJECT

public:
    explicit Prefs(QObject* parent = nullptr);
    ~Prefs() override;

    Q_INVOKABLE int showIconMode() const { return m_showIconMode; }
    Q_INVOKABLE bool isShowNotificationTimer() const { return m_showNotificationTimer; }
    Q_INVOKABLE bool isShowNotificationProjectTask() const { return m_showNotificationProjectTask; }
    Q_INVOKABLE bool isShowNotificationScreenshot() const { return m_showNotificationScreenshot; }
    Q_INVOKABLE bool isAutoStart() const { return m_autoStart; }
    Q_INVOKABLE bool isUseCamera() const { return m_useCamera; }
    Q_INVOKABLE QString selectedCamera() const { return m_selectedCamera; }
    Q_INVOKABLE int adjustZoom() const { return m_adjustZoom; }
    Q_INVOKABLE int adjustZoomMin() const;
    Q_INVOKABLE int adjustZoomMax() const;
    Q_INVOKABLE int userId() const { return m_userId; }
    Q_INVOKABLE int getRunningTaskId();
    Q_INVOKABLE QString getRunningTaskName();
    Q_INVOKABLE void save(int showIconMode, bool showNotificationTimer,
                          bool showNotificationProjectTask, bool showNotificationScreenshot,
                          bool autoStart, int adjustZoom, bool isUseCamera,
                          const QString& selectedCamera);
    // Removes the data folder's contents but the offline upload queues, and the stored
    // sign-in. False, with cacheClearFailed(), when something could not be removed.
    Q_INVOKABLE bool clearCache();

    // For Base.
    bool isLaunched() const { return m_launched; }
    QString credentials(int& userId) const;
    QByteArray publicKey() const { return m_publicKey; }
    void updateCredentials(int userId, const QString& authToken);
    // Follows a sign-in or sign-out that is not stored (the staging server).
    void setUserId(int userId) { m_userId = userId; }
    void setIsLaunched(bool launched);
    int getSelectedTask();

signals:
    // A clearing of the cache left something behind; the confirmation tells the member.
    void cacheClearFailed();

public slots:
    void onUpdatePublicKey(const QByteArray& publicKey);
    void onSaveSelectedTaskId(int taskId);
    void onSaveRunningTaskId(int taskId);
    void onSaveRunningTaskName(const QString& taskName);
    void onSaveLatestUpdateCheckDate(const QString& date);
    QString onGetLatestUpdateCheckDate();

    // Stored task times.
    void onSaveWorkTime(const QMap<int, int>& map);
    void onSaveTasksTime(const QMap<int, int>& estimated, const QMap<int, int>& tracked);
    bool onCheckWorkTime();
    QMap<int, int> onGetWorkTimeData();
    QMap<int, int> getTasksEstimatedTrackedTime(const QString& time);

private:
    QVariant value(const QString& key);
    void setValue(const QString& key, const QVariant& value);
    void loadToken(bool fileHasToken, const QString& fileToken, std::optional<int> tokenUserId);
    void noteTokenUserId(int userId);

    QSettings m_settings;
    QString m_authToken;
    QByteArray m_publicKey;
    int m_userId = 0;
    int m_showIconMode = 0;
    int m_adjustZoom = 100;
    bool m_launched = false;
    bool m_showNotificationTimer = true;
    bool m_showNotificationProjectTask = true;
    bool m_showNotificationScreenshot = true;
    bool m_autoStart = false;
    bool m_useCamera = false;
    QString m_selectedCamera;
};

// The desktop's autostart entry for the tracker, which starts it through the start script in
// the parent folder of the executable's folder.
namespace Autostart {

// The exact bytes of the entry for an executable in `applicationDirPath`.
QByteArray entryText(const QString& applicationDirPath);

} // namespace Autostart

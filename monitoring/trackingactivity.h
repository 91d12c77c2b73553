#pragma once

#include "monitoring/browserhistory.h"
#include "monitoring/camerasource.h"
#include "monitoring/screenshotcapture.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class ActiveWindowReader;
class InputEventController;

struct Activity
{
    int timeSpent = 0;
    int visitCount = 0;
};

struct ImgData
{
    QString url;
    QString thumbnailUrl;
    qint64 time = 0;
};

// Seconds of the open interval with input, as one consistent snapshot.
struct InputCounts
{
    int input = 0;
    int keyboard = 0;
    int mouse = 0;
};

// JPEG through TurboJPEG (4:4:4, accurate DCT) as a "data:image/jpeg;base64," URL; empty when
// the image is null or cannot be encoded.
QString pixmapToBase64(const QPixmap& pixmap, int quality);
QByteArray encodeJpeg(const QImage& image, int quality);

// Quality and target width that keep one screenshot near the upload budget.
struct CompressionChoice
{
    int quality = 60;
    int width = 0;
};
CompressionChoice chooseCompression(int width, int height);

// Collects the open interval of the running task: seconds with input, applications, web pages
// and the screenshots the service accepted, and builds the interval's activity record.
class TrackingActivity : public QObject
{
    Q_OBJECT

public:
    TrackingActivity();
    ~TrackingActivity() override;

    void initNewInterval();
    void resetInterval();

    // Called by the input reader threads.
    void updateKeyboardActivity();
    void updateMouseActivity();

    void updateAppActivity(const QString& name);
    void updateUrlActivity(const QString& url);
    void updateBrowserIntervals(bool active);
    QMap<QString, qint64> mergeTimeIntervals() const;
    QJsonObject dumpActivityData(int& count);

    // The per-second interval step: 1 at a ten-minute mark of the clock, else 0.
    int newUpdateStatus();
    int configureCompression(const QPixmap& pixmap);

    void onUpdateSettings(int timeout);
    int getPermissions() const { return m_permissions; }
    QString lastActiveApp() const { return m_activeApp; }

    void startTracking();
    void stopTracking();
    void checkPlatformUpdates();

    void prepare_camera(const QString& camera);
    void re_init_camera(const QString& camera);
    // Null until a camera is prepared, and when the camera module cannot be loaded.
    CameraSource* camera() const { return m_camera.get(); }

    bool isIdle() const { return m_isIdle; }
    void setIdle(bool idle) { m_isIdle = idle; }
    int idleThreshold() const { return m_idleThreshold; }
    qint64 currentTimeStamp() const;
    void setCurrentTimeStamp(qint64 secs);
    qint64 lastInputTime() const;
    void setLastInputTime(qint64 secs);
    void clearInputMarks();
    int secondIndex() const;
    qint64 intervalStart() const { return m_intervalStart; }
    InputCounts inputCounts() const;
    int screenshotQuality() const { return m_screenshotQuality; }
    QList<int> screenshotSeconds() const;
    int runningReaders() const;

public slots:
    void onAddScreenshotUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    void onAddPhotoUrl(const QString& url, const QString& thumbnail_url, qlonglong time);
    void slot_new_photo(const QPixmap& photo, int fc);
    void set_is_use_camera(bool st);

signals:
    void signalSendScreenshot(const QJsonObject& screenshotData);
    void signalNewScreenshot();
    void signalSendPhoto(const QJsonObject& screenshotData);
    void signalStop();

private:
    void markInput(bool keyboard);
    void takeScreenshot();
    void notePageVisit();

    // Everything the input readers touch, read and reset together under one lock.
    struct InputState
    {
        int inputSeconds = 0;
        int keyboardSeconds = 0;
        int lastKeyboardSecond = -1;
        int mouseSeconds = 0;
        int lastMouseSecond = -1;
        qint64 lastInputTime = 0;
        int secondIndex = 0;
        qint64 currentTimeStamp = 0;
    };
    mutable std::mutex m_inputMutex;
    InputState m_input;
    // The open interval's input counts, started again in the same step, so no input that
    // comes meanwhile is lost.
    InputState takeInput();

    int m_idleThreshold = 300;
    qint64 m_intervalStart = 0;
    bool m_isIdle = false;
    QMap<QString, Activity> m_apps;
    QString m_activeApp;
    int m_appStartIndex = 0;
    BrowserHistory m_browserHistory;
    ScreenshotCapture m_screenshotCapture;
    std::unique_ptr<CameraSource> m_camera;
    QList<ImgData> m_screenshots;
    QList<ImgData> m_photos;
    int m_screenshotSeconds[4] = {10, 0, 0, 0};
    int m_permissions = 7;
    int m_lastMinuteDigit = -1;
    qint64 m_browserSpanStart = 0;
    QList<std::pair<qint64, qint64>> m_browserSpans;
    QList<std::pair<QString, std::pair<qint64, qint64>>> m_pageVisits;
    bool m_useCamera = false;
    int m_screenshotQuality = 60;
    unsigned long m_lastActiveWindow = 0;
    std::unique_ptr<ActiveWindowReader> m_activeWindow;
    std::vector<std::unique_ptr<InputEventController>> m_readers;
};

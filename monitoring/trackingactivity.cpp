#include "monitoring/trackingactivity.h"

#include "monitoring/cameraloader.h"
#include "monitoring/monitorclock.h"

#include <QJsonArray>
#include <QRandomGenerator64>
#include <QTime>

#include <turbojpeg.h>

#include <cmath>

namespace {

const QString cKeyActivity = QStringLiteral("activity");
const QString cKeyKeyboardActivity = QStringLiteral("keyboard_activity");
const QString cKeyMouseActivity = QStringLiteral("mouse_activity");
const QString cKeyDateStart = QStringLiteral("date_start");
const QString cKeyDateEnd = QStringLiteral("date_end");
const QString cKeyApps = QStringLiteral("apps");
const QString cKeyAppName = QStringLiteral("app_name");
const QString cKeyTimeSpent = QStringLiteral("time_spent");
const QString cKeyVisitCount = QStringLiteral("visit_count");
const QString cKeyUrls = QStringLiteral("urls");
const QString cKeyTitle = QStringLiteral("title");
const QString cKeyUrl = QStringLiteral("url");
const QString cKeyScreenshots = QStringLiteral("screenshots");
const QString cKeyScreenshotUrl = QStringLiteral("screenshot_url");
const QString cKeyScreenshotThumbnailUrl = QStringLiteral("screenshot_thumbnail_url");
const QString cKeyScreenshotTime = QStringLiteral("screenshot_time");
const QString cKeyPhotoFace = QStringLiteral("isFaceDetected");
const QString cDataUrlPrefix = QStringLiteral("data:image/jpeg;base64,");

// For images of about cScreenshotSizes[i] pixels a JPEG of quality q takes about
// q * cScreenshotSizeTrendCoefs[i] + cScreenshotSizeTrendConsts[i] bytes.
constexpr qint64 cScreenshotSizes[6] = {921600, 1440000, 2073600, 3686400, 5760000, 8294400};
constexpr double cScreenshotSizeTrendCoefs[6] = {1803.85, 2596.37, 2793.64,
                                                 3290.61, 4370.39, 6281.91};
constexpr double cScreenshotSizeTrendConsts[6] = {35507.89,  48430.39,  77073.1,
                                                  127352.75, 195446.54, 316081.43};
constexpr double cScreenshotByteBudget = 149253;
constexpr int cQualities[] = {80, 70, 60, 50, 40, 30, 20};
constexpr int cThumbnailHeight = 128;

int percentOf(int count, int length)
{
    if (length <= 0)
        return 0;
    return qMin(100, int(qint64(count) * 100 / length));
}

} // namespace

CompressionChoice chooseCompression(int width, int height)
{
    const qint64 pixels = qint64(width) * height;
    if (pixels < cScreenshotSizes[0])
        return {60, width};

    int row = 5;
    while (row > 0 && cScreenshotSizes[row] > pixels)
        --row;
    int quality = 0;
    qint64 target = cScreenshotSizes[0];
    for (; row >= 0 && quality == 0; --row) {
        for (int q : cQualities) {
            if (q * cScreenshotSizeTrendCoefs[row] + cScreenshotSizeTrendConsts[row] <
                cScreenshotByteBudget) {
                quality = q;
                target = cScreenshotSizes[row];
                break;
            }
        }
    }
    if (quality == 0) {
        quality = 20;
        target = cScreenshotSizes[0];
    }
    const double root = std::sqrt(double(pixels) / double(target));
    return {quality, root > 1.0 ? int(width / root) : width};
}

QByteArray encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    // A grabbed desktop is opaque 32-bit RGB, which the encoder reads as it lies in memory;
    // only other formats pay for a converted copy.
    const bool opaque32 = image.format() == QImage::Format_RGB32;
    const QImage rgb = opaque32 ? image : image.convertToFormat(QImage::Format_RGB888);
    const int pixelFormat =
        !opaque32 ? TJPF_RGB : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB);
    tjhandle handle = tjInitCompress();
    if (!handle)
        return {};
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int result =
        tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                    pixelFormat, &jpeg, &jpegSize, TJSAMP_444, quality, TJFLAG_ACCURATEDCT);
    tjDestroy(handle);
    QByteArray bytes;
    if (result >= 0 && jpeg && jpegSize > 0)
        bytes = QByteArray(reinterpret_cast<const char*>(jpeg), qsizetype(jpegSize));
    tjFree(jpeg);
    return bytes;
}

QString pixmapToBase64(const QPixmap& pixmap, int quality)
{
    if (pixmap.isNull())
        return {};
    const QByteArray jpeg = encodeJpeg(pixmap.toImage(), quality);
    if (jpeg.isEmpty())
        return {};
    return cDataUrlPrefix + QString::fromLatin1(jpeg.toBase64());
}

qint64 TrackingActivity::currentTimeStamp() const
{
    std::lock_guard lock(m_inputMutex);
    return m_input.currentTimeStamp;
}

void TrackingActivity::setCurrentTimeStamp(qint64 secs)
{
    std::lock_guard lock(m_inputMutex);
    m_input.currentTimeStamp = secs;
}

qint64 TrackingActivity::lastInputTime() const
{
    std::lock_guard lock(m_inputMutex);
    return m_input.lastInputTime;
}

void TrackingActivity::setLastInputTime(qint64 secs)
{
    std::lock_guard lock(m_inputMutex);
    m_input.lastInputTime = secs;
}

void TrackingActivity::clearInputMarks()
{
    std::lock_guard lock(m_inputMutex);
    m_input.lastKeyboardSecond = -1;
    m_input.lastMouseSecond = -1;
}

int TrackingActivity::secondIndex() const
{
    std::lock_guard lock(m_inputMutex);
    return m_input.secondIndex;
}

InputCounts TrackingActivity::inputCounts() const
{
    std::lock_guard lock(m_inputMutex);
    return {m_input.inputSeconds, m_input.keyboardSeconds, m_input.mouseSeconds};
}

QList<int> TrackingActivity::screenshotSeconds() const
{
    return {m_screenshotSeconds[0], m_screenshotSeconds[1], m_screenshotSeconds[2],
            m_screenshotSeconds[3]};
}

void TrackingActivity::initNewInterval()
{
    const qint64 now = MonitorClock::secsSinceEpoch();
    // The input counts started again when the last record took them (or when tracking
    // started); input since then belongs to this interval.
    setCurrentTimeStamp(now);
    m_apps.clear();
    m_activeApp.clear();
    m_appStartIndex = 0;

    m_browserSpanStart = 0;
    m_browserSpans.clear();
    m_pageVisits.clear();

    m_screenshots.clear();

    m_screenshotSeconds[0] = 10;
    for (int i = 1; i < 4; ++i)
        m_screenshotSeconds[i] = int(QRandomGenerator64::global()->generate64() % 580) + 11;
    m_lastMinuteDigit = -1;

    m_intervalStart = now;
    checkPlatformUpdates();
}

void TrackingActivity::resetInterval()
{
    m_lastMinuteDigit = MonitorClock::now().time().minute() % 10;
    updateAppActivity(QString());
    updateUrlActivity(QString());
}

TrackingActivity::InputState TrackingActivity::takeInput()
{
    std::lock_guard lock(m_inputMutex);
    const InputState taken = m_input;
    m_input.secondIndex = 0;
    m_input.inputSeconds = 0;
    m_input.keyboardSeconds = 0;
    m_input.mouseSeconds = 0;
    m_input.lastKeyboardSecond = -1;
    m_input.lastMouseSecond = -1;
    return taken;
}

void TrackingActivity::markInput(bool keyboard)
{
    std::lock_guard lock(m_inputMutex);
    InputState& s = m_input;
    int& mine = keyboard ? s.lastKeyboardSecond : s.lastMouseSecond;
    const int other = keyboard ? s.lastMouseSecond : s.lastKeyboardSecond;
    if (mine >= s.secondIndex)
        return;
    ++(keyboard ? s.keyboardSeconds : s.mouseSeconds);
    mine = s.secondIndex;
    if (other < s.secondIndex) {
        ++s.inputSeconds;
        s.lastInputTime = s.currentTimeStamp;
    }
}

void TrackingActivity::updateKeyboardActivity()
{
    markInput(true);
}

void TrackingActivity::updateMouseActivity()
{
    markInput(false);
}

void TrackingActivity::updateAppActivity(const QString& name)
{
    if (name == m_activeApp)
        return;
    const int index = secondIndex();
    auto it = m_apps.find(m_activeApp);
    if (it == m_apps.end()) {
        m_apps.insert(m_activeApp, Activity{index - m_appStartIndex, 1});
    } else {
        it->timeSpent += index - m_appStartIndex;
        it->visitCount += 1;
    }
    m_activeApp = name;
    m_appStartIndex = index;
}

void TrackingActivity::updateUrlActivity(const QString&) {}

void TrackingActivity::updateBrowserIntervals(bool active)
{
    const qint64 now = MonitorClock::msecsSinceEpoch();
    if (active) {
        if (m_browserSpanStart == 0)
            m_browserSpanStart = now;
    } else if (m_browserSpanStart != 0) {
        m_browserSpans.append({m_browserSpanStart, now});
        m_browserSpanStart = 0;
    }
}

QMap<QString, qint64> TrackingActivity::mergeTimeIntervals() const
{
    QMap<QString, qint64> result;
    for (const auto& visit : m_pageVisits) {
        qint64 start = visit.second.first;
        const qint64 end = visit.second.second;
        qint64& seconds = result[visit.first];
        for (const auto& span : m_browserSpans) {
            if (span.first > end)
                break;
            if (span.second < start)
                continue;
            start = qMax(start, span.first);
            if (span.second >= end) {
                seconds += (end - start) / 1000;
                break;
            }
            seconds += (span.second - start) / 1000;
        }
    }
    return result;
}

void TrackingActivity::notePageVisit()
{
    const QList<HistoryEntry> newest = m_browserHistory.newDumpHistory({}, secondIndex(), 0);
    if (newest.isEmpty() || newest.constFirst().url.isEmpty())
        return;
    const HistoryEntry& entry = newest.constFirst();
    const qint64 now = MonitorClock::msecsSinceEpoch();
    if (!m_pageVisits.isEmpty() && m_pageVisits.constLast().first == entry.url)
        m_pageVisits.last().second.second = now;
    else
        m_pageVisits.append({entry.url, {entry.time, now}});
}

QJsonObject TrackingActivity::dumpActivityData(int& count)
{
    updateAppActivity(QString());
    updateUrlActivity(QString());
    const qint64 end = MonitorClock::secsSinceEpoch();

    const InputState input = takeInput();
    if (input.secondIndex <= 9) {
        count = input.secondIndex;
        return {};
    }

    // A wall clock set back during the interval leaves no usable length; the ticks counted
    // stand in for it, so the shares stay meaningful.
    qint64 length = end - m_intervalStart;
    if (length <= 0)
        length = input.secondIndex;
    const int l = int(qMin<qint64>(length, std::numeric_limits<int>::max()));

    QJsonObject record;
    record.insert(cKeyActivity, percentOf(input.inputSeconds, l));
    record.insert(cKeyKeyboardActivity, percentOf(input.keyboardSeconds, l));
    record.insert(cKeyMouseActivity, percentOf(input.mouseSeconds, l));
    record.insert(cKeyDateStart, QString::number(m_intervalStart));
    record.insert(cKeyDateEnd, QString::number(end));

    QJsonArray apps;
    for (auto it = m_apps.cbegin(); it != m_apps.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        apps.append(QJsonObject{{cKeyAppName, it.key()},
                                {cKeyTimeSpent, it->timeSpent},
                                {cKeyVisitCount, it->visitCount}});
    }
    record.insert(cKeyApps, apps);

    QMap<QString, qint64> pages = mergeTimeIntervals();
    const QList<HistoryEntry> others =
        m_browserHistory.newDumpHistory(pages.keys(), input.secondIndex, 1);
    for (const HistoryEntry& entry : others)
        pages.insert(entry.url, pages.value(entry.url, 0));
    QJsonArray urls;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        urls.append(
            QJsonObject{{cKeyTitle, it.key()}, {cKeyUrl, it.key()}, {cKeyTimeSpent, it.value()}});
    }
    record.insert(cKeyUrls, urls);

    QJsonArray screenshots;
    for (const ImgData& shot : std::as_const(m_screenshots)) {
        screenshots.append(QJsonObject{{cKeyScreenshotUrl, shot.url},
                                       {cKeyScreenshotThumbnailUrl, shot.thumbnailUrl},
                                       {cKeyScreenshotTime, shot.time}});
    }
    record.insert(cKeyScreenshots, screenshots);
    count = input.secondIndex;
    return record;
}

int TrackingActivity::newUpdateStatus()
{
    int index = 0;
    {
        std::lock_guard lock(m_inputMutex);
        index = ++m_input.secondIndex;
    }

    const int minuteDigit = MonitorClock::now().time().minute() % 10;
    if (minuteDigit != m_lastMinuteDigit) {
        m_lastMinuteDigit = minuteDigit;
        if (minuteDigit == 0 && index > 9) {
            updateAppActivity(QString());
            updateUrlActivity(QString());
            updateBrowserIntervals(false);
            return 1;
        }
    }

    checkPlatformUpdates();
    notePageVisit();

    for (int second : m_screenshotSeconds) {
        if (second != index)
            continue;
        takeScreenshot();
        if (m_useCamera && m_camera)
            m_camera->start_camera();
    }
    return 0;
}

void TrackingActivity::takeScreenshot()
{
    qint64 now = 0;
    qint64 lastInput = 0;
    {
        std::lock_guard lock(m_inputMutex);
        now = m_input.currentTimeStamp;
        lastInput = m_input.lastInputTime;
    }
    const bool idle = m_idleThreshold > 0 && now - lastInput >= m_idleThreshold;
    const QPixmap pixmap = m_screenshotCapture.takeScreenshot(idle);
    if (pixmap.isNull())
        return;

    const int width = configureCompression(pixmap);
    QJsonObject upload;
    upload.insert(cKeyScreenshotTime, QString::number(MonitorClock::secsSinceEpoch()));
    upload.insert(
        cKeyScreenshotUrl,
        pixmapToBase64(pixmap.scaledToWidth(width, Qt::SmoothTransformation), m_screenshotQuality));
    upload.insert(cKeyScreenshotThumbnailUrl,
                  pixmapToBase64(pixmap.scaledToHeight(cThumbnailHeight, Qt::SmoothTransformation),
                                 m_screenshotQuality));
    emit signalSendScreenshot(upload);
    emit signalNewScreenshot();
}

int TrackingActivity::configureCompression(const QPixmap& pixmap)
{
    const CompressionChoice choice = chooseCompression(pixmap.width(), pixmap.height());
    m_screenshotQuality = choice.quality;
    return choice.width;
}

void TrackingActivity::onUpdateSettings(int timeout)
{
    m_idleThreshold = timeout;
}

void TrackingActivity::onAddScreenshotUrl(const QString& url, const QString& thumbnail_url,
                                          qlonglong time)
{
    m_screenshots.append({url, thumbnail_url, time});
}

void TrackingActivity::onAddPhotoUrl(const QString& url, const QString& thumbnail_url,
                                     qlonglong time)
{
    m_photos.append({url, thumbnail_url, time});
}

void TrackingActivity::set_is_use_camera(bool st)
{
    m_useCamera = st;
    if (!st && m_camera)
        m_camera->cancel();
}

void TrackingActivity::prepare_camera(const QString& camera)
{
    m_camera.reset();
    CameraProvider* provider = CameraLoader::provider();
    if (!provider)
        return;
    m_camera = provider->createSource(
        camera, [this](const QPixmap& photo, int face) { slot_new_photo(photo, face); });
}

void TrackingActivity::re_init_camera(const QString& camera)
{
    if (m_camera)
        m_camera->re_run(camera);
    else
        prepare_camera(camera);
}

void TrackingActivity::slot_new_photo(const QPixmap& photo, int fc)
{
    // A photo that was under way when photos were switched off is not sent.
    if (photo.isNull() || !m_useCamera)
        return;
    QJsonObject upload;
    upload.insert(cKeyScreenshotTime, QString::number(MonitorClock::secsSinceEpoch()));
    const int width = configureCompression(photo);
    upload.insert(
        cKeyScreenshotUrl,
        pixmapToBase64(photo.scaledToWidth(width, Qt::SmoothTransformation), m_screenshotQuality));
    upload.insert(cKeyPhotoFace, fc);
    emit signalSendPhoto(upload);
}

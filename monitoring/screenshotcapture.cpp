#include "monitoring/screenshotcapture.h"

#include "monitoring/monitorclock.h"
#include "monitoring/x11shmgrabber.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// The tick waits for the desktop service; a service that hangs must not stall tracking.
constexpr int cDbusTimeoutMs = 3000;

} // namespace

ScreenshotCapture::ScreenshotCapture(const QProcessEnvironment& environment)
{
    m_isWayland =
        environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland") ||
        environment.value(QStringLiteral("WAYLAND_DISPLAY"))
            .contains(QLatin1String("wayland"), Qt::CaseInsensitive);
    if (!m_isWayland)
        return;
    if (environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
            .contains(QLatin1String("GNOME"), Qt::CaseInsensitive) ||
        !environment.value(QStringLiteral("GNOME_DESKTOP_SESSION_ID")).isEmpty()) {
        m_desktopKind = Gnome;
    } else if (!environment.value(QStringLiteral("KDE_FULL_SESSION")).isEmpty() ||
               environment.value(QStringLiteral("DESKTOP_SESSION")) ==
                   QLatin1String("kde-plasma")) {
        m_desktopKind = Kde;
    }
}

ScreenshotCapture::~ScreenshotCapture() = default;

QPixmap ScreenshotCapture::takeGnomeScreenshot() const
{
    // A private folder: nobody else can place or swap the file the service writes.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString fileName =
        folder.filePath(QStringLiteral("CorvaneTimeTracker_") +
                        QString::number(MonitorClock::msecsSinceEpoch()) + QStringLiteral(".png"));
    QDBusInterface shell(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QDBusConnection::sessionBus());
    if (!shell.isValid())
        return {};
    shell.setTimeout(cDbusTimeoutMs);
    const QDBusMessage reply =
        shell.call(QDBus::AutoDetect, QStringLiteral("Screenshot"), false, false, fileName);
    QPixmap pixmap;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
        reply.arguments().constFirst().toBool()) {
        pixmap.load(fileName);
    }
    return pixmap;
}

QPixmap ScreenshotCapture::takeKdeScreenshot() const
{
    QDBusInterface kwin(QStringLiteral("org.kde.KWin"), QStringLiteral("/Screenshot"),
                        QStringLiteral("org.kde.kwin.Screenshot"), QDBusConnection::sessionBus());
    if (!kwin.isValid())
        return {};
    kwin.setTimeout(cDbusTimeoutMs);
    const QDBusMessage reply = kwin.call(QDBus::AutoDetect, QStringLiteral("screenshotFullscreen"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QString path = reply.arguments().constFirst().toString();
    // The service names the file; only a plain file inside our own temporary folder is read
    // or deleted, so a wrong answer can never make us remove someone else's file.
    const QFileInfo info(path);
    const QString tempRoot = QFileInfo(QDir::tempPath()).canonicalFilePath();
    const QString canonical = info.canonicalFilePath();
    if (path.isEmpty() || info.isSymLink() || !info.isFile() || canonical.isEmpty() ||
        QFileInfo(canonical).absolutePath() != tempRoot || info.ownerId() != uint(getuid())) {
        return {};
    }
    QPixmap pixmap(canonical);
    if (!pixmap.isNull())
        QFile::remove(canonical);
    return pixmap;
}

QPixmap ScreenshotCapture::grabScreensShared(const QList<QScreen*>& screens) const
{
    // Only where the toolkit itself draws on X: another platform's screens are not the X
    // display's root, which could be an empty one beside a Wayland desktop.
    if (screens.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    if (!m_shmGrabber)
        m_shmGrabber = std::make_unique<X11ShmGrabber>();
    // Several X screens have roots of their own; those, and scaled screens, are grabbed the
    // ordinary way.
    if (!m_shmGrabber->isAvailable() || m_shmGrabber->screenCount() != 1)
        return {};
    int width = 0;
    int height = 0;
    bool sameHeights = true;
    for (const QScreen* screen : screens) {
        if (screen->devicePixelRatio() != 1.0)
            return {};
        width += screen->geometry().width();
        sameHeights = sameHeights && (height == 0 || height == screen->geometry().height());
        height = qMax(height, screen->geometry().height());
    }
    if (width <= 0 || height <= 0)
        return {};
    // A screenshot comes every few minutes: the segment, as large as the desktop, is not kept
    // in between.
    const auto release = qScopeGuard([this] { m_shmGrabber->release(); });
    QImage desktop(width, height, QImage::Format_RGB32);
    // Below a lower screen the desktop stays black; otherwise every pixel is grabbed.
    if (!sameHeights)
        desktop.fill(Qt::black);
    int x = 0;
    for (const QScreen* screen : screens) {
        if (!m_shmGrabber->grabInto(screen->geometry(), desktop, QPoint(x, 0)))
            return {};
        x += screen->geometry().width();
    }
    return QPixmap::fromImage(std::move(desktop));
}

QPixmap ScreenshotCapture::grabScreens(bool idle) const
{
    QList<QScreen*> screens = QGuiApplication::screens();
    if (idle)
        screens = screens.mid(0, 1);
    const QPixmap shared = grabScreensShared(screens);
    if (!shared.isNull())
        return shared;

    QList<QPixmap> grabs;
    int width = 0;
    int height = 0;
    for (QScreen* screen : std::as_const(screens)) {
        QPixmap grab = screen->grabWindow(0, 0, 0, -1, -1);
        grab.setDevicePixelRatio(1.0);
        width += grab.width();
        height = qMax(height, grab.height());
        grabs.append(grab);
    }
    if (grabs.isEmpty() || width <= 0 || height <= 0)
        return {};
    QPixmap desktop(width, height);
    desktop.fill(Qt::black);
    QPainter painter(&desktop);
    int x = 0;
    for (const QPixmap& grab : grabs) {
        painter.drawPixmap(x, 0, grab);
        x += grab.width();
    }
    return desktop;
}

QPixmap ScreenshotCapture::takeScreenshot(bool idle) const
{
    QPixmap pixmap;
    if (m_isWayland && m_desktopKind == Gnome)
        pixmap = takeGnomeScreenshot();
    else if (m_isWayland && m_desktopKind == Kde)
        pixmap = takeKdeScreenshot();
    if (pixmap.isNull())
        pixmap = grabScreens(idle);
    return pixmap;
}

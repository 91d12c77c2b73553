#include "core/gui.h"

#include "core/buildconfig.h"
#include "core/richtextfilter.h"
#include "core/version.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unistd.h>

namespace {

const QString cAppName = QStringLiteral("Corvane Time Tracker");
const QString cWebApp = QString::fromUtf8(cWebAppUrl);
const QString cUrlCorvane = cWebApp + QStringLiteral("/");
const QString cUrlDashboard = cWebApp + QStringLiteral("/home");
const QString cUrlForgotPassword = cWebApp + QStringLiteral("/password/reset");
const QString cUrlHelpCenter = QString::fromUtf8(cSupportUrl) + QStringLiteral("/");
const QString cUrlActivity = cWebApp + QStringLiteral("/activity");
const QString cUrlReviewActivity = cUrlActivity;
const QString cUrlOrganization = cWebApp + QStringLiteral("/organization");
const QString cUrlSchedule = cWebApp + QStringLiteral("/timemanagement/schedule");
const QString cUrlDownload = cWebApp + QStringLiteral("/app/download");
const QString cUrlRegister = cWebApp + QStringLiteral("/register");
const QString cUrlFullTaskDetails = cWebApp + QStringLiteral("/taskmanager/task/");

// The families the user interface asks for, and the faces compiled in for them.
const QString cFamilyText = QStringLiteral("SF Pro Text");
const QString cFamilyHouse = QStringLiteral("Corvane Sans");
const QString cFontText = QStringLiteral(":/fonts/SFProText.ttf");
const char* const cFontsHouse[] = {
    ":/fonts/CorvaneSansBold.ttf",    ":/fonts/CorvaneSansBoldItalic.ttf",
    ":/fonts/CorvaneSansLight.ttf",   ":/fonts/CorvaneSansLightItalic.ttf",
    ":/fonts/CorvaneSansRegular.ttf", ":/fonts/CorvaneSansRegularItalic.ttf",
};

// Finds the first web address in text; the address ends before a quote character.
bool check_url(const QString& text, QString& url, qsizetype& position)
{
    static const QRegularExpression pattern(QStringLiteral("(?:https?|ftp)://\\S+"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    position = match.capturedStart();
    url = match.captured();
    const qsizetype apostrophe = url.indexOf(QLatin1Char('\''));
    const qsizetype quote = url.indexOf(QLatin1Char('"'));
    qsizetype cut = -1;
    if (apostrophe >= 0 && quote >= 0)
        cut = qMin(apostrophe, quote);
    else
        cut = qMax(apostrophe, quote);
    if (cut >= 0)
        url.truncate(cut);
    return true;
}

void writeLink(QXmlStreamWriter& writer, const QString& url, const QString& text)
{
    writer.writeStartElement(QStringLiteral("a"));
    writer.writeAttribute(QStringLiteral("href"), url);
    writer.writeCharacters(text);
    writer.writeEndElement();
}

QString readVersion()
{
    QString dir = QCoreApplication::applicationDirPath();
    const qsizetype slash = dir.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        dir.truncate(slash);
    QFile file(dir + QStringLiteral("/version"));
    if (!file.open(QIODevice::ReadOnly))
        return QString::fromLatin1(cBuiltInVersion);
    return QString::fromUtf8(file.readAll());
}

} // namespace

Gui::Gui(QObject* parent)
    : QObject(parent)
    , m_version(readVersion())
{
    loadFonts();
}

Gui::~Gui() = default;

void Gui::loadFonts()
{
    const int textId = QFontDatabase::addApplicationFont(cFontText);
    if (textId != -1) {
        const QStringList families = QFontDatabase::applicationFontFamilies(textId);
        if (!families.isEmpty()) {
            QGuiApplication::setFont(QFont(families.first(), -1, -1, false));
            QFont::insertSubstitution(cFamilyText, families.first());
        }
    }

    QString houseFamily;
    for (const char* path : cFontsHouse) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        if (id != -1 && houseFamily.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                houseFamily = families.first();
        }
    }
    if (!houseFamily.isEmpty())
        QFont::insertSubstitution(cFamilyHouse, houseFamily);
}

void Gui::splashScreenFinished()
{
    if (m_skipWelcome)
        prepareAppFinished();
    else
        m_currentScreen = Defines::Screen::ScreenWelcome;
    emit currentScreenChanged();
}

void Gui::welcomeScreenFinished()
{
    prepareAppFinished();
    emit currentScreenChanged();
}

void Gui::prepareAppFinished()
{
    if (!isWindowingSystemOk())
        m_currentScreen = Defines::Screen::ScreenWindowingSystemMessage;
    else if (m_skipLogin)
        m_currentScreen = Defines::Screen::ScreenTimer;
    else
        m_currentScreen = Defines::Screen::ScreenLogin;
}

bool Gui::isWindowingSystemOk() const
{
    const QString sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    const QString waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    return sessionType == QLatin1String("x11") &&
           !waylandDisplay.contains(QLatin1String("wayland"), Qt::CaseInsensitive);
}

void Gui::showWindow(Defines::Window appWindow, int param)
{
    emit signalShowWindow(appWindow, param);
}

void Gui::showLoginScreen()
{
    m_currentScreen = Defines::Screen::ScreenLogin;
    emit currentScreenChanged();
}

void Gui::showTimerScreen()
{
    m_currentScreen = Defines::Screen::ScreenTimer;
    emit currentScreenChanged();
}

void Gui::onRunningTaskIdChanged(int taskId)
{
    emit signalShowWindow(Defines::Window::WindowNotificationTimer, taskId);
}

bool Gui::openExternalUrl(const QUrl& url)
{
    static const QStringList allowedSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("mailto")};
    if (!url.isValid() || !allowedSchemes.contains(url.scheme().toLower())) {
        qDebug() << "Refused to open an address with the scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void Gui::openUrlCorvane()
{
    openExternalUrl(QUrl(cUrlCorvane));
}

void Gui::openUrlDashboard()
{
    openExternalUrl(QUrl(cUrlDashboard));
}

void Gui::openUrlForgotPassword()
{
    openExternalUrl(QUrl(cUrlForgotPassword));
}

void Gui::openUrlHelpCenter()
{
    openExternalUrl(QUrl(cUrlHelpCenter));
}

void Gui::openUrlActivity()
{
    openExternalUrl(QUrl(cUrlActivity));
}

void Gui::openUrlOrganization()
{
    openExternalUrl(QUrl(cUrlOrganization));
}

void Gui::openUrlRegister()
{
    openExternalUrl(QUrl(cUrlRegister));
}

void Gui::openUrlSchedule()
{
    openExternalUrl(QUrl(cUrlSchedule));
}

void Gui::openUrlReviewTime()
{
    openExternalUrl(QUrl(cUrlReviewActivity));
}

void Gui::openUrlDownload()
{
    openExternalUrl(QUrl(cUrlDownload));
}

void Gui::openUrlFullTaskDetails(int taskId, const QString& taskKey)
{
    if (taskId <= 0)
        return;
    // The key comes from the service; encoded, it can only ever be one path segment.
    openExternalUrl(
        QUrl(cUrlFullTaskDetails + QString::fromLatin1(QUrl::toPercentEncoding(taskKey))));
}

void Gui::openURL(const QString& strUrl)
{
    const QUrl url(strUrl, QUrl::TolerantMode);
    if (url.isValid())
        openExternalUrl(url);
}

QString Gui::safeRichText(const QString& html) const
{
    return RichTextFilter::safeHtml(html);
}

QString Gui::format_str(const QString& str) const
{
    QString output;
    QXmlStreamReader reader(str);
    QXmlStreamWriter writer(&output);
    bool inParagraph = false;

    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("p")) {
                writer.writeStartElement(QStringLiteral("p"));
                inParagraph = true;
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("p"))
                writer.writeEndElement();
        } else if (reader.isCharacters()) {
            const QString piece = reader.text().toString();
            if (!inParagraph || piece == QLatin1String("\n"))
                continue;
            QString url;
            qsizetype position = 0;
            if (!check_url(piece, url, position)) {
                writer.writeCharacters(piece);
                continue;
            }
            if (position > 0)
                writer.writeCharacters(piece.left(position));
            writeLink(writer, url, url);
            const QString rest = piece.mid(position + url.size());
            if (!rest.isEmpty())
                writer.writeCharacters(rest);
        }
    }
    return output;
}

QString Gui::appName() const
{
    return cAppName;
}

QString Gui::trayMessageText(const QString& text) const
{
    // The tray goes through the session bus exactly when a status-notifier host is there;
    // otherwise Qt draws its own balloon, which shows the text as it is.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const bool viaBus =
        bus && bus->isServiceRegistered(QStringLiteral("org.kde.StatusNotifierWatcher")).value();
    return viaBus ? text.toHtmlEscaped() : text;
}

QString Gui::webAppHost() const
{
    return QUrl(QString::fromLatin1(cWebAppUrl)).host();
}

bool Gui::checkPermissions() const
{
    return access("/dev/input/mice", R_OK) == 0 && access("/dev/input/event0", R_OK) == 0;
}

void Gui::grantPermissions()
{
    // Access to the input devices is granted by the system's administrator (the "input"
    // group); the tracker asks for no privileges itself.
    qDebug() << "Input devices are not readable; access is granted by the administrator";
}

QPointF Gui::getMousePos() const
{
    return QCursor::pos();
}

int Gui::screenX() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().x() : 0;
}

int Gui::screenY() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().y() : 0;
}

int Gui::screenWidth() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int Gui::screenHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int Gui::screensTotalWidth() const
{
    int total = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        total += screen->geometry().width();
    return total;
}

int Gui::screensTotalHeight() const
{
    int highest = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        highest = qMax(highest, screen->geometry().height());
    return highest;
}

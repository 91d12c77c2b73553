/*
 * Qt Test suite that checks Gui: which windowing system it accepts based on environment variables,
 * the screen sequence after splash and welcome, description formatting, reading the version file,
 * which addresses it hands to the desktop, escaping of tray text, and rich text that must not load
 * any outside resource. init resets the environment to X11 and sends every tested URL scheme to
 * UrlCatcher, so nothing reaches the real desktop and tests can count what was opened. Each test
 * builds its own Gui, and each _data function supplies rows to the test function of the same name.
 */
#include "core/buildconfig.h"
#include "core/gui.h"
#include "support/fifowatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QtTest>

// Catches what would be handed to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Addresses received, in call order; init empties it before each test and each data row, so a
    // count only covers the current case.
    QList<QUrl> opened;

public slots:
    // Registered with QDesktopServices::setUrlHandler by the name "open", so it must stay a slot
    // for that lookup by name to succeed.
    void open(const QUrl& url) { opened.append(url); }
};

class TestGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void windowingSystem_data();
    void windowingSystem();
    void screenFlow_data();
    void screenFlow();
    void screenChangeIsAlwaysAnnounced();
    void formatDescription_data();
    void formatDescription();
    void versionFile_data();
    void versionFile();
    void opensOnlyWebAddresses_data();
    void opensOnlyWebAddresses();
    void taskDetailsAddress();
    void houseFontsResolve();
    void trayMessagesStayText();
    void safeRichTextKeepsTextFormattingAndLinks();
    void safeRichTextFetchesNothing_data();
    void safeRichTextFetchesNothing();

private:
    // Lives as long as the test object, so the handlers registered in init always point at a live
    // receiver.
    UrlCatcher m_catcher;
};

void TestGui::init()
{
    // Every test starts from an accepted X11 session, so Gui checks in unrelated tests never end
    // on the windowing-system message.
    qputenv("XDG_SESSION_TYPE", "x11");
    qunsetenv("WAYLAND_DISPLAY");
    m_catcher.opened.clear();
    // Schemes the tests expect to be refused are registered too, so a wrongly opened address is
    // recorded and counted instead of launching a real program.
    for (const char* scheme : {"http", "https", "mailto", "file", "ftp", "javascript", "sh"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
}

void TestGui::windowingSystem_data()
{
    // A null array unsets the variable, while the "empty" row sets it to an empty string, so the
    // two cases stay apart.
    QTest::addColumn<QByteArray>("sessionType"); // null: unset
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("ok");

    QTest::newRow("x11") << QByteArray("x11") << QByteArray() << true;
    QTest::newRow("x11, other display") << QByteArray("x11") << QByteArray(":1") << true;
    // These rows expect "x11" to match only in lower case, and reject any WAYLAND_DISPLAY that
    // contains "wayland" in any letter case, while ":1" passes.
    QTest::newRow("X11 in capitals") << QByteArray("X11") << QByteArray() << false;
    QTest::newRow("unset") << QByteArray() << QByteArray() << false;
    QTest::newRow("empty") << QByteArray("") << QByteArray() << false;
    QTest::newRow("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << false;
    QTest::newRow("x11 with Wayland-0") << QByteArray("x11") << QByteArray("Wayland-0") << false;
    QTest::newRow("x11 with WAYLAND") << QByteArray("x11") << QByteArray("my-WAYLAND") << false;
}

void TestGui::windowingSystem()
{
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, ok);

    // The variables are set before Gui is built.
    if (sessionType.isNull())
        qunsetenv("XDG_SESSION_TYPE");
    else
        qputenv("XDG_SESSION_TYPE", sessionType);
    if (waylandDisplay.isNull())
        qunsetenv("WAYLAND_DISPLAY");
    else
        qputenv("WAYLAND_DISPLAY", waylandDisplay);

    Gui gui;
    QCOMPARE(gui.isWindowingSystemOk(), ok);
    // Skipping welcome and then finishing the splash should lead straight to the windowing-system
    // message exactly when the check fails.
    gui.skipWelcomeScreen();
    gui.splashScreenFinished();
    QCOMPARE(gui.currentScreen() == Defines::Screen::ScreenWindowingSystemMessage, !ok);
}

void TestGui::screenFlow_data()
{
    QTest::addColumn<bool>("launched");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("x11");
    // The first entry is expected after the splash and the second, if present, after welcome
    // finishes.
    QTest::addColumn<QList<Defines::Screen>>("screens"); // after splash, then after welcome

    using S = Defines::Screen;
    QTest::newRow("first start") << false << false << true
                                 << QList<S>{S::ScreenWelcome, S::ScreenLogin};
    QTest::newRow("first start, signed in")
        << false << true << true << QList<S>{S::ScreenWelcome, S::ScreenTimer};
    QTest::newRow("launched, signed in") << true << true << true << QList<S>{S::ScreenTimer};
    QTest::newRow("launched, signed out") << true << false << true << QList<S>{S::ScreenLogin};
    // An unusable windowing system takes priority over the timer screen even when signed in, but
    // the welcome screen still comes first on a first start.
    QTest::newRow("launched, not X11")
        << true << true << false << QList<S>{S::ScreenWindowingSystemMessage};
    QTest::newRow("first start, not X11")
        << false << false << false << QList<S>{S::ScreenWelcome, S::ScreenWindowingSystemMessage};
}

void TestGui::screenFlow()
{
    QFETCH(bool, launched);
    QFETCH(bool, signedIn);
    QFETCH(bool, x11);
    QFETCH(QList<Defines::Screen>, screens);

    // "tty" is any non-X11 value; WAYLAND_DISPLAY is already unset by init.
    qputenv("XDG_SESSION_TYPE", x11 ? "x11" : "tty");
    Gui gui;
    // Whatever the flags, a new Gui begins on the splash screen.
    QCOMPARE(gui.currentScreen(), Defines::Screen::ScreenSplash);
    if (launched)
        gui.skipWelcomeScreen();
    if (signedIn)
        gui.skipLoginScreen();

    gui.splashScreenFinished();
    QCOMPARE(gui.currentScreen(), screens.at(0));
    if (screens.size() > 1) {
        gui.welcomeScreenFinished();
        QCOMPARE(gui.currentScreen(), screens.at(1));
    }
}

void TestGui::screenChangeIsAlwaysAnnounced()
{
    Gui gui;
    QSignalSpy spy(&gui, &Gui::currentScreenChanged);
    gui.showLoginScreen();
    gui.showLoginScreen();
    gui.showTimerScreen();
    // Three emissions although the second showLoginScreen repeats the current screen: the signal
    // is expected even when nothing changes.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(gui.currentScreen(), Defines::Screen::ScreenTimer);
}

void TestGui::formatDescription_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");

    QTest::newRow("plain paragraph") << "<html><body><p>Hello</p></body></html>"
                                     << "<p>Hello</p>";
    // Rows expect that a bare address becomes a link, that the link stops at an apostrophe, and
    // that only the first address in a paragraph is linked.
    QTest::newRow("address is the whole piece")
        << "<p>https://a.example/x</p>"
        << "<p><a href=\"https://a.example/x\">https://a.example/x</a></p>";
    QTest::newRow("address first, text after")
        << "<p>ftp://a.example/f and more</p>"
        << "<p><a href=\"ftp://a.example/f\">ftp://a.example/f</a> and more</p>";
    QTest::newRow("address ends before an apostrophe")
        << "<p>see http://a.example/x'quoted words</p>"
        << "<p>see <a href=\"http://a.example/x\">http://a.example/x</a>'quoted words</p>";
    QTest::newRow("only the first of two addresses")
        << "<p>a https://one.example b https://two.example</p>"
        << "<p>a <a href=\"https://one.example\">https://one.example</a> b "
           "https://two.example</p>";
    // Head content is dropped and span tags are removed while their text stays; paragraphs are
    // joined with no newlines between them.
    QTest::newRow("head text dropped, span text kept")
        << "<html><head><style>p { color: red }</style></head><body>\n"
           "<p>one <span style=\"x\">two</span></p>\n<p>three</p></body></html>"
        << "<p>one two</p><p>three</p>";
    QTest::newRow("markup in text is escaped") << "<p>a &lt;b&gt; &amp; c</p>"
                                               << "<p>a &lt;b&gt; &amp; c</p>";
    // Content outside any paragraph produces an empty result.
    QTest::newRow("no paragraph") << "<div>text</div>"
                                  << "";
    // On a tag that is never closed, the output keeps everything up to that point and leaves the
    // last paragraph open.
    QTest::newRow("broken input keeps what came before")
        << "<body><p>kept</p><p>lost <b></p></body>"
        << "<p>kept</p><p>lost ";
}

void TestGui::formatDescription()
{
    QFETCH(QString, input);
    QFETCH(QString, output);

    Gui gui;
    QCOMPARE(gui.format_str(input), output);
}

void TestGui::versionFile_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("version");

    // A missing file falls back to "0.11.88a"; an existing file is returned unchanged, so an empty
    // file gives an empty version rather than the fallback.
    QTest::newRow("no file") << QByteArray() << "0.11.88a";
    QTest::newRow("line break kept") << QByteArray("0.12.1\n") << "0.12.1\n";
    QTest::newRow("empty file") << QByteArray("") << "";
}

void TestGui::versionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, version);

    // The file lives in the parent folder of the executable's folder.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../version");
    QFile file(path);
    if (!content.isNull()) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    // The file is deleted right after construction, yet appVersion must still return its content,
    // so the test expects the read to happen when Gui is built.
    const Gui gui;
    // Removed before the comparison, because a failing QCOMPARE returns at once and would
    // otherwise leave the file in place for the next row.
    QFile::remove(path);
    QCOMPARE(gui.appVersion(), version);
}

void TestGui::opensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    // Only http, https and mailto are expected to reach the handler.
    QTest::newRow("https") << "https://a.example/page?q=1" << true;
    QTest::newRow("http") << "http://a.example/" << true;
    QTest::newRow("mailto") << "mailto:someone@a.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://a.example/file" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("other program") << "sh:/bin/true" << false;
    QTest::newRow("relative") << "a.example/page" << false;
}

void TestGui::opensOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);

    Gui gui;
    gui.openURL(address);
    QCOMPARE(m_catcher.opened.size(), opened ? 1 : 0);
}

void TestGui::taskDetailsAddress()
{
    Gui gui;
    // A task id of 0 opens nothing.
    gui.openUrlFullTaskDetails(0, QStringLiteral("KEY-1"));
    QVERIFY(m_catcher.opened.isEmpty());

    // The key is expected to be percent-encoded into one path segment: space, slash and question
    // mark become %20, %2F and %3F, so "KEY 1/../x?y" cannot change the path or add a query.
    gui.openUrlFullTaskDetails(5, QStringLiteral("KEY 1/../x?y"));
    QCOMPARE(m_catcher.opened.size(), 1);
    QCOMPARE(m_catcher.opened.first().toString(QUrl::FullyEncoded),
             QString::fromUtf8(cWebAppUrl) +
                 QStringLiteral("/taskmanager/task/KEY%201%2F..%2Fx%3Fy"));
}

void TestGui::houseFontsResolve()
{
    const Gui gui;
    // The families the interface asks for resolve to the faces compiled into the program.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("SF Pro Text"))).family(), QStringLiteral("Inter"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Corvane Sans"))).family(),
             QStringLiteral("Open Sans"));
    // Building Gui is expected to make Inter the default application font as well.
    QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Inter"));
}

void TestGui::trayMessagesStayText()
{
    Gui gui;
    const QString text = QStringLiteral("New task \"<b>Fix</b> & <img src=x>\" added");
    // Qt's own balloon shows text literally.
    QCOMPARE(gui.trayMessageText(text), text);
    // With a status-notifier host on the bus, messages go to a service that reads markup.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Claiming the watcher name on the session bus makes a status-notifier host appear present;
    // this needs a session bus, and the name is released afterwards so later code sees no host.
    QVERIFY(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    // Quotes, angle brackets and ampersands are all escaped as entities.
    QCOMPARE(gui.trayMessageText(text),
             QStringLiteral(
                 "New task &quot;&lt;b&gt;Fix&lt;/b&gt; &amp; &lt;img src=x&gt;&quot; added"));
    QVERIFY(bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")));
}

void TestGui::safeRichTextKeepsTextFormattingAndLinks()
{
    Gui gui;
    const QString safe =
        gui.safeRichText(QStringLiteral("<h2>Steps</h2><p>Open <b>the form</b>, <i>fill</i> it, "
                                        "<span style=\"color:#ff0000\">check</span> "
                                        "<a href=\"https://example.org/guide\">the guide</a>.</p>"
                                        "<ul><li>one</li><li>two</li></ul>"
                                        "<p><img src=\"qrc:/icons/other/logo.svg\"></p>"));
    QTextDocument shown;
    shown.setHtml(safe);
    // The heading and each list item end their own block, and the kept picture shows up as one
    // object replacement character.
    QCOMPARE(shown.toPlainText(),
             QStringLiteral("Steps\nOpen the form, fill it, check the guide.\none\ntwo\n") +
                 QChar(QChar::ObjectReplacementCharacter));
    QVERIFY(safe.contains(QLatin1String("href=\"https://example.org/guide\"")));
    // Bold and italic are expected to survive as CSS properties in the returned HTML.
    QVERIFY(safe.contains(QLatin1String("font-weight:700")));
    QVERIFY(safe.contains(QLatin1String("font-style:italic")));
    QVERIFY(safe.contains(QLatin1String("color:#ff0000")));
    // Our own pictures stay.
    QVERIFY(safe.contains(QLatin1String("src=\"qrc:/icons/other/logo.svg\"")));
    // No font of its own: the item that shows the text sets it.
    QVERIFY(!safe.contains(QLatin1String("<body style")));
    // An empty input returns an empty string.
    QCOMPARE(gui.safeRichText(QString()), QString());
}

void TestGui::safeRichTextFetchesNothing_data()
{
    QTest::addColumn<QString>("html");

    // %1 is a pipe that holds whoever opens it to read.
    QTest::newRow("picture") << QStringLiteral("<p>before<img src=\"%1\">after</p>");
    QTest::newRow("picture with a size")
        << QStringLiteral("<p>before<img src=\"%1\" width=\"20\" height=\"20\">after</p>");
    QTest::newRow("remote picture")
        << QStringLiteral("<p>before<img src=\"https://example.org/p.png\">after</p>");
    QTest::newRow("relative picture") << QStringLiteral("<p>before<img src=\"p.png\">after</p>");
    QTest::newRow("body background")
        << QStringLiteral("<body background=\"%1\"><p>beforeafter</p></body>");
    QTest::newRow("table background")
        << QStringLiteral("<table background=\"%1\"><tr><td background=\"%1\">before"
                          "</td><td>after</td></tr></table>");
    QTest::newRow("paragraph background")
        << QStringLiteral("<p style=\"background-image:url(%1)\">beforeafter</p>");
    QTest::newRow("span background")
        << QStringLiteral("<p><span style=\"background-image:url('%1')\">before</span>after</p>");
    QTest::newRow("style sheet") << QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
        "</head><body><p>beforeafter</p></body></html>");
    QTest::newRow("style element")
        << QStringLiteral("<html><head><style>p { background-image: url(%1); }</style></head>"
                          "<body><p>beforeafter</p></body></html>");
}

void TestGui::safeRichTextFetchesNothing()
{
    QFETCH(QString, html);
    // The pipe is placed in the home folder; wasOpened later tells whether any reader touched it.
    const FifoWatch pipe(QDir::homePath() + QStringLiteral("/picture.png"));
    QVERIFY(pipe.created());
    // Every %1 is replaced, including both occurrences in the table row.
    html.replace(QLatin1String("%1"), pipe.url());

    Gui gui;
    const QString safe = gui.safeRichText(html);
    // Showing the result, laid out and drawn, reads nothing either.
    QTextDocument shown;
    shown.setHtml(safe);
    // Layout and painting are the steps that would load pictures and backgrounds, so the result is
    // drawn on a 300 by 100 canvas and not only parsed.
    shown.setTextWidth(300);
    QImage canvas(300, 100, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    shown.drawContents(&painter);
    QVERIFY(!pipe.wasOpened());
    // Newlines are removed because the table row puts "before" and "after" in separate cells, and
    // so on separate lines.
    QVERIFY(shown.toPlainText().remove(QLatin1Char('\n')).contains(QLatin1String("beforeafter")));
    // The returned HTML is printed when a check fails, to show which reference survived.
    QVERIFY2(!safe.contains(QLatin1String("picture.png")), qPrintable(safe));
    QVERIFY2(!safe.contains(QLatin1String("example.org")), qPrintable(safe));
    QVERIFY2(!safe.contains(QLatin1String("<img")), qPrintable(safe));
}

// Creates the application object and runs each private slot, calling init before each test and
// each data row.
QTEST_MAIN(TestGui)
#include "tst_gui.moc"

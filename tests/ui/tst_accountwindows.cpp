/*
 * Drives the real interface's secondary windows, loaded by UiHost, against a local HTTPS
 * ServiceStandIn. A test scripts a reply with setRoute or setHandler, provokes the request through
 * Base, Network or a click, and then checks several things: the window that opens, its texts, its
 * size at a zoom, the tray notifications and the requests the server recorded. Session bundles the
 * service, the host and spies on Base's rejection signals. Its signIn must run before a test
 * scripts verdicts, so that the sign-in's own checks are already past. init wipes the data folder
 * and the stored token before each test, and any warning from a qrc:/ document fails that test.
 */
#include "uihost.h"

#include "OfflineStorage/encryption.h"
#include "core/appdata.h"
#include "core/metatypes.h"
#include "core/secretstore.h"
#include "network/network.h"

#include "support/servicestandin.h"
#include "support/testenv.h"
#include "support/testpki.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlContext>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Prefix of every service path the server records, so a request for "screenmonitor/userTracker" is
// looked up as "/api/v1/screenmonitor/userTracker".
const QString cApi = QStringLiteral("/api/v1/");
const QString cUserTracker = QStringLiteral("screenmonitor/userTracker");
// The fixed text the no-shift notice shows in place of the service's own message.
const QString cShiftText = QStringLiteral(
    "Cannot start timer as you can’t track time outside of your shift. Please contact your "
    "manager to re-schedule your shift if you want to track time today.");

// The rest of the answer keeps TestResponse's defaults: status 200, Content-Length framing, no
// headers, no pause, no drop.
TestResponse jsonReply(const QByteArray& body)
{
    TestResponse response;
    response.body = body;
    return response;
}

// Wraps fields as the value of timeTracking. For example, fields "disable","reason":"inactive"
// give {"success":{"timeTracking":"disable","reason":"inactive"}}. The fragment therefore starts
// with the quoted word and carries any further members after a comma.
TestResponse verdict(const QByteArray& fields)
{
    return jsonReply(R"({"success":{"timeTracking":)" + fields + "}}");
}

// Filters everything the server has recorded since its last reset by exact path, keeping the order
// of arrival. An empty list means no request reached that path.
QList<TestRequest> requestsTo(ServiceStandIn& standIn, const QString& apiPath)
{
    QList<TestRequest> found;
    for (const TestRequest& request : standIn.server().requests())
        if (request.path() == cApi + apiPath)
            found.append(request);
    return found;
}

// Counts are compared before and after an action to see whether a request went out, because
// recorded requests pile up for the whole test.
int requestCount(ServiceStandIn& standIn, const QString& apiPath)
{
    return int(requestsTo(standIn, apiPath).size());
}

// The tray messages of verdicts; the sign-in and timer messages ("Time Tracker") are left out.
QStringList verdictMessages(UiHost& host)
{
    // Notifications read as "title|text", and the sign-in and timer titles are "Time Tracker".
    // Removing them leaves only the verdict messages a test compares.
    QStringList messages = host.notifications();
    messages.removeIf(
        [](const QString& m) { return m.startsWith(QStringLiteral("Time Tracker|")); });
    return messages;
}

bool isShown(UiHost& host, const QString& window)
{
    // Reads the window's own isShown mark, which the tests use to tell whether a closed notice
    // stays silenced. host.find must know the window's name.
    return host.find(window)->property("isShown").toBool();
}

// The main window and every secondary window, signed in at the stand-in.
struct Session
{
    // standIn is declared before host, so it is built first and its apiBase() exists when host is
    // made. Swapping the two member declarations would hand host an address from an unbuilt
    // object.
    Session()
        : standIn(TestPki::localServerIdentity())
        , host(standIn.apiBase())
    {
    }

    // The spies are made only after load succeeds, so they watch the Base the host has just built.
    // They sit behind unique_ptr because QSignalSpy, being a QObject, can be neither copied nor
    // moved into the vector.
    bool start()
    {
        if (!host.load())
            return false;
        // Every verdict the service sends reaches the main window through one of these.
        for (const auto signal :
             {QMetaMethod::fromSignal(&Base::signalWindowRejectedUserDisabled),
              QMetaMethod::fromSignal(&Base::signalWindowRejectedDailyTimeLimit),
              QMetaMethod::fromSignal(&Base::signalWindowRejectedWeeklyTimeLimit),
              QMetaMethod::fromSignal(&Base::signalWindowRejectedWeekday),
              QMetaMethod::fromSignal(&Base::signalWindowUserNotVerified)})
            rejections.push_back(std::make_unique<QSignalSpy>(&host.base(), signal));
        // From here on rejectionsDelivered counts every rejection signal the five spies have
        // caught.
        return true;
    }

    // Runs the whole first-start path: the splash ends, a login with the ServiceStandIn's
    // credentials, then waiting until the user id matches and the timer screen shows.
    void signIn()
    {
        // These checks sit in a void member, so a failure returns only from signIn and the caller
        // goes on. The test is still marked failed.
        QVERIFY(host.endSplash());
        QVERIFY(host.base().userLogin(standIn.email(), standIn.password()));
        // Ten seconds, because the sign-in crosses the network thread and the TLS handshake.
        QTRY_COMPARE_WITH_TIMEOUT(host.base().userId(), standIn.userId(), 10000);
        QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenTimer);
        // The sign-in asks for a verdict and, with tracking allowed, refreshes the lists; the
        // refresh's own check falls within the throttle. Both go by before the test scripts its
        // verdicts.
        QTRY_VERIFY_WITH_TIMEOUT(!host.base().lastUpdatedDate().isEmpty(), 20000);
        // At least one userTracker check must already have gone out, so the next one counted comes
        // from the test.
        QVERIFY(requestCount(standIn, cUserTracker) >= 1);
        // From here on every check the test causes goes out at once.
        host.inNetworkThread([](Network* n) {
            // A default Intervals object with only the throttle changed. Every other interval of
            // Network goes back to its default value.
            Network::Intervals intervals;
            // With a throttle of 0, every check that pressStartAnswering causes reaches the server
            // at once instead of being swallowed inside the throttle window.
            intervals.userTrackerThrottleMs = 0;
            n->setIntervals(intervals);
        });
    }

    // Verdicts of refusal that have reached the main window so far.
    int rejectionsDelivered() const
    {
        // The sum of every spy's caught emissions, whichever kind of rejection they are. For
        // example, two inactive verdicts and one daily limit give 3.
        int count = 0;
        for (const auto& spy : rejections)
            count += int(spy->size());
        return count;
    }

    // A press of the timer's start button, whose check the stand-in answers with verdict.
    void pressStartAnswering(const TestResponse& answer, bool checkDisabled = false)
    {
        // setRoute replaces the previous answer for the path, so each press can script a new
        // verdict.
        standIn.server().setRoute(cApi + cUserTracker, answer);
        // The count is taken before the press, so the wait below proves that this press caused a
        // request.
        const int before = requestCount(standIn, cUserTracker);
        // Task 0 is started. When checkDisabled is true, the start is pressed while tracking is
        // off, and no waiting on the server follows: the caller waits for the visible effect
        // instead.
        host.base().toggleTaskTimer(0, false, false, checkDisabled);
        if (!checkDisabled)
            QTRY_VERIFY_WITH_TIMEOUT(requestCount(standIn, cUserTracker) > before, 20000);
    }

    // Owns the local HTTPS server, whose routes the tests set and whose requests they read.
    ServiceStandIn standIn;
    UiHost host;
    std::vector<std::unique_ptr<QSignalSpy>> rejections;
};

// The item of that name in window: declared by the window's document or below its content.
QQuickItem* findIn(QQuickWindow* window, const QString& objectName)
{
    // Objects a window's document declares are children of the window itself. Items placed inside
    // the window hang below contentItem, so both places are searched, the window first.
    QQuickItem* item = window->findChild<QQuickItem*>(objectName);
    return item ? item : window->contentItem()->findChild<QQuickItem*>(objectName);
}

// Clicks the item of that name in window, as a person does.
void clickItem(QQuickWindow* window, const QString& objectName)
{
    // What a window's document declares hangs below the window object.
    QQuickItem* item = findIn(window, objectName);
    // The object name is printed when the item is missing, so a failure names what was looked for.
    QVERIFY2(item, qPrintable(objectName));
    // A hidden item would take no click, so a silent miss is turned into a failure here.
    QVERIFY(item->isVisible());
    // For an item 100 wide and 40 high, the local centre (50,20) is mapped into the window's scene
    // coordinates, where the mouse event is delivered.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The click goes to the window the item really sits in, which can differ from the window it
    // was found through.
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

// Every secondary window closes through an item named dotClose, found by the window's name.
void clickCloseDot(UiHost& host, const QString& window)
{
    clickItem(host.secondaryWindow(window), QStringLiteral("dotClose"));
}

QString labelText(QQuickWindow* window, const QString& objectName)
{
    // A missing label yields an empty string rather than a crash, so a QCOMPARE reports the absent
    // text.
    QObject* label = window->findChild<QObject*>(objectName);
    return label ? label->property("text").toString() : QString();
}

// The clear-cache confirmation as the preferences window holds it: its approval clears the
// cache and, when that worked, signs the member out.
std::unique_ptr<QQuickWindow> clearCacheConfirmation(UiHost& host)
{
    // The component shares the host's engine, so it sees the Prefs and Base singletons the real
    // windows use.
    QQmlComponent component(&host.engine());
    // The inline document's qrc:/ address makes its warnings match the failOnWarning pattern set
    // in init, so an error in it fails the test. Prefs.clearCache() must return true before
    // Base.signOut() runs.
    component.setData("import QtQuick\n"
                      "import Corvane\n"
                      "WindowClearCache {\n"
                      "    onApproved: if (Prefs.clearCache()) Base.signOut()\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/clearcachehost.qml")));
    // The caller owns the created window through the returned pointer. It is null when creation
    // fails, and the error is logged first.
    QObject* created = component.create();
    if (!created)
        qWarning() << component.errorString();
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(created));
}

// Lists every file under the data folder, hidden ones and those in subfolders included, as sorted
// paths relative to it, for example "OfflineStorage/data/1700000000123", so tests can look one up
// by that relative form.
QStringList dataFolderFiles()
{
    QStringList files;
    QDirIterator it(AppData::folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(AppData::folder()).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// The windows through which the service's verdicts and the member's few decisions outside the
// main window pass, driven by the stand-in's replies.
class TestAccountWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any test.
    void initTestCase();
    // Runs before each test and each data row.
    void init();

    // Each row is one kind of refusal and its notice.
    void rejectionOpensItsNoticeOnce_data();
    void rejectionOpensItsNoticeOnce();
    void stoppedTaskNoticeOpensAgainAfterClosing();
    void accountNoticeOffersOrganizationAndSignIn();
    void serverChoice_data();
    void serverChoice();
    void wrongClockNotice_data();
    void wrongClockNotice();
    void accessReviewFollowsTheWord_data();
    void accessReviewFollowsTheWord();
    void aboutShowsVersionAndCredits();
    void installerTurnsToItsSecondPage();
    void windowsFollowTheZoom_data();
    void windowsFollowTheZoom();
    void clearCacheKeepsTheQueueAndSignsOut();
    void clearCacheThatFailsSaysSo();
    void clearCacheSaysWhatGoesAndWhatStays();
};

// Registers the types that signals carry between the network thread and the interface, and
// Defines::Window for queued or QML use.
void TestAccountWindows::initTestCase()
{
    registerCrossThreadMetaTypes();
    qRegisterMetaType<Defines::Window>();
    // Sets the session type the interface reads at start. It has to be in the environment before
    // any UiHost loads.
    qputenv("XDG_SESSION_TYPE", "x11");
    // The ServiceStandIn serves HTTPS with the local identity, and requests reach it only once its
    // authority is trusted in this process.
    TestPki::trustInThisProcess(TestPki::localServerIdentity().authority);
}

// The token's deletion is checked, so a stored sign-in from an earlier test cannot leak into this
// one.
void TestAccountWindows::init()
{
    // Every test starts as a first start: no stored sign-in, no data folder.
    QDir(AppData::folder()).removeRecursively();
    QVERIFY(SecretStore::deleteToken());
    // Any warning of our own documents (an unknown name, a failing binding, a missing image).
    // Icons that the shared artwork does not provide yet are let through; nothing else is.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("qrc:/")));
}

// Each fields value is the tail after "timeTracking": in verdict(). notification is "title|text"
// as the tray gets it.
void TestAccountWindows::rejectionOpensItsNoticeOnce_data()
{
    // The raw members put into the verdict.
    QTest::addColumn<QByteArray>("fields");
    // The object name of the notice expected to open.
    QTest::addColumn<QString>("window");
    // The single verdict message expected in the tray.
    QTest::addColumn<QString>("notification");
    QTest::addColumn<QString>("shown"); // the notice's message; empty for the account notices

    // Markup in a service message is shown as the characters it is.
    const QByteArray msg = R"("message":"Limit <b>reached</b>")";
    // Each limit row pairs a reason word with its tray title and checks that the HTML tags come
    // through unchanged.
    QTest::newRow("daily limit") << QByteArray(R"("disable","reason":"daily-limit",)" + msg)
                                 << "windowRejectedTracking"
                                 << "Daily Time Limit|Limit <b>reached</b>"
                                 << "Limit <b>reached</b>";
    QTest::newRow("weekly limit") << QByteArray(R"("disable","reason":"weekly-limit",)" + msg)
                                  << "windowRejectedTracking"
                                  << "Weekly Time Limit|Limit <b>reached</b>"
                                  << "Limit <b>reached</b>";
    QTest::newRow("weekday") << QByteArray(R"("disable","reason":"day-notAllowed",)" + msg)
                             << "windowRejectedTracking"
                             << "Not on schedule|Limit <b>reached</b>"
                             << "Limit <b>reached</b>";
    // The notification carries the service's words, the notice the fixed shift text.
    QTest::newRow("no shift") << QByteArray(R"("disable","reason":"no-shift",)" + msg)
                              << "windowRejectedTracking"
                              << "No shift scheduled|Limit <b>reached</b>" << cShiftText;
    // The account rows expect their own notice windows and leave shown empty, so the message label
    // is not checked for them.
    QTest::newRow("account disabled")
        << QByteArray(R"("disable","reason":"inactive",)" + msg) << "windowRejectedUserDisabled"
        << "You've been disconnected|Limit <b>reached</b>" << QString();
    // This verdict has no message, so both the tray title and the text are fixed wording.
    QTest::newRow("account not verified")
        << QByteArray(R"("disable","isVerified":false)") << "windowUserNotVerified"
        << "Account not verified|Your account on CORVANE is not verified yet. Please verify in "
           "order to track time!"
        << QString();
}

// Tests three phases: the first refusal opens the notice and one notification; after closing it,
// the same refusal stays silent; a start with tracking off brings both back once.
void TestAccountWindows::rejectionOpensItsNoticeOnce()
{
    QFETCH(QByteArray, fields);
    QFETCH(QString, window);
    QFETCH(QString, notification);
    QFETCH(QString, shown);

    // Each row builds a fresh Session, because init has cleared the data folder and the token.
    Session session;
    QVERIFY(session.start());
    session.signIn();
    UiHost& host = session.host;
    // The notice is made only on the first refusal, so it must not exist yet.
    QVERIFY(!host.secondaryWindow(window));

    // Sign-in notifications are dropped so that only this verdict's message is compared.
    host.clearNotifications();
    session.pressStartAnswering(verdict(fields));
    // The notice's window object is created asynchronously, so existence and visibility are both
    // waited for.
    QTRY_VERIFY(host.secondaryWindow(window) && host.secondaryWindow(window)->isVisible());
    QQuickWindow* notice = host.secondaryWindow(window);
    QCOMPARE(verdictMessages(host), QStringList{notification});
    // Opening sets the notice's isShown mark, which later silences repeats of the kind.
    QVERIFY(isShown(host, window));
    // Its design width at the window's zoom, in whole pixels.
    const double zoom = host.style()->property("sizeCoeff").toDouble();
    // Design widths at zoom 1. The expected width is truncated: 480 at 1.25 gives 600, and 476 at
    // 1.1 gives 523.6, compared as 523.
    const QHash<QString, int> designWidths{{QStringLiteral("windowRejectedTracking"), 480},
                                           {QStringLiteral("windowRejectedUserDisabled"), 476},
                                           {QStringLiteral("windowUserNotVerified"), 476}};
    // A new notice name must be added to the table, or the row fails here with the name printed.
    QVERIFY2(designWidths.contains(window), qPrintable(window));
    QCOMPARE(notice->width(), int(designWidths.value(window) * zoom));
    // Only the tracking notice shows a message label. It must use plain text so that "<b>" stays
    // visible characters.
    if (!shown.isEmpty()) {
        QCOMPARE(labelText(notice, QStringLiteral("lblMessage")), shown);
        QCOMPARE(notice->findChild<QObject*>(QStringLiteral("lblMessage"))
                     ->property("textFormat")
                     .toInt(),
                 int(Qt::PlainText));
    }
    // The data tag names the picture, with spaces turned to dashes: "daily limit" gives
    // "notice-daily-limit".
    host.grab(notice, QStringLiteral("notice-") + QString::fromLatin1(QTest::currentDataTag())
                                                      .replace(QLatin1Char(' '), QLatin1Char('-')));

    // Closed, it stays closed and quiet for every later rejection of the kind.
    clickCloseDot(host, window);
    // Closing through the dot is checked to have hidden the window before the repeat.
    QTRY_VERIFY(!notice->isVisible());
    // The repeat's tray messages are collected from empty.
    host.clearNotifications();
    // No window appears for a silenced refusal, so the spies' count is the only sign that the
    // verdict arrived.
    const int delivered = session.rejectionsDelivered();
    session.pressStartAnswering(verdict(fields));
    // Waits until the repeated refusal has reached the main window before judging silence.
    QTRY_VERIFY(session.rejectionsDelivered() > delivered);
    QVERIFY(!notice->isVisible());
    // A silenced refusal adds no tray message either.
    QCOMPARE(verdictMessages(host), QStringList{});

    // A start while tracking is off clears the marks and repeats the last rejection: the
    // notice and its notification come back once.
    session.pressStartAnswering(verdict(fields), true);
    // With the marks cleared, the last rejection is repeated without any new request, so the
    // notice shows again.
    QTRY_VERIFY(notice->isVisible());
    // Exactly one notification: the repeat is not doubled.
    QCOMPARE(verdictMessages(host), QStringList{notification});
}

// A task refused by its project budget opens its notice every time, because closing the window
// drops its mark, unlike the verdict notices.
void TestAccountWindows::stoppedTaskNoticeOpensAgainAfterClosing()
{
    // A fresh signed-in session, as in every network-driven test.
    Session session;
    QVERIFY(session.start());
    session.signIn();
    UiHost& host = session.host;
    // The budget route carries the task id, here 21, which must match the id given to
    // toggleTaskTimer below.
    session.standIn.server().setRoute(
        cApi + QStringLiteral("screenmonitor/getProjectBudget/21"),
        jsonReply(R"({"success":{"timeTracking":"disable","message":"Budget of Website spent"}})"));

    // Round 0 opens and closes the notice. Round 1 proves that the same refusal opens it again.
    for (int round = 0; round < 2; ++round) {
        host.clearNotifications();
        // Starting task 21 makes the client ask for that project's budget, which the route above
        // refuses.
        host.base().toggleTaskTimer(21);
        QTRY_VERIFY(host.isOpen(QStringLiteral("windowStoppedInvalidTask")));
        QQuickWindow* notice = host.secondaryWindow(QStringLiteral("windowStoppedInvalidTask"));
        // The header is fixed text, while the message carries the service's words unchanged.
        QCOMPARE(labelText(notice, QStringLiteral("lblHeader")),
                 QStringLiteral("Time tracking for this task is stopped"));
        QCOMPARE(labelText(notice, QStringLiteral("lblMessage")),
                 QStringLiteral("Budget of Website spent"));
        // The tray title names the budget and the text repeats the service's message, as one
        // "title|text" entry.
        QCOMPARE(verdictMessages(host),
                 QStringList{QStringLiteral(
                     "The project budget limit is reached|Budget of Website spent")});
        // The picture is taken once; the second round only repeats the checks.
        if (round == 0)
            host.grab(notice, QStringLiteral("notice-budget"));
        // Its mark goes with the window.
        clickCloseDot(host, QStringLiteral("windowStoppedInvalidTask"));
        // Waits for the close to take effect before checking the mark.
        QTRY_VERIFY(!notice->isVisible());
        // The cleared mark is what lets the next round open the notice again.
        QVERIFY(!isShown(host, QStringLiteral("windowStoppedInvalidTask")));
    }
}

// The disabled-account notice offers two links and a way back to the sign-in screen.
void TestAccountWindows::accountNoticeOffersOrganizationAndSignIn()
{
    // Signed in, so that a verdict can disable the account.
    Session session;
    QVERIFY(session.start());
    session.signIn();
    UiHost& host = session.host;
    // An inactive verdict with the message "off" opens the account notice.
    session.pressStartAnswering(verdict(R"("disable","reason":"inactive","message":"off")"));
    QTRY_VERIFY(host.isOpen(QStringLiteral("windowRejectedUserDisabled")));
    // Held to click its buttons and check its visibility.
    QQuickWindow* notice = host.secondaryWindow(QStringLiteral("windowRejectedUserDisabled"));

    // Both buttons hand an address to the desktop, which UiHost records instead of opening.
    clickItem(notice, QStringLiteral("btnContact"));
    clickItem(notice, QStringLiteral("btnCreate"));
    // Two clicks give two recorded addresses, identical and ending in /organization.
    QCOMPARE(host.openedUrls().size(), 2);
    QCOMPARE(host.openedUrls().at(0), host.openedUrls().at(1));
    QVERIFY(host.openedUrls().at(0).path().endsWith(QStringLiteral("/organization")));
    // Neither link closes the notice.
    QVERIFY(notice->isVisible());

    // "Log in" closes the notice, keeps its mark and signs the member out.
    clickItem(notice, QStringLiteral("lblLogIn"));
    // The notice hides at once on the click, while the sign-out is waited for.
    QVERIFY(!notice->isVisible());
    QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    QTRY_COMPARE(host.base().userId(), 0);
    // Unlike the dot on the budget notice, "Log in" leaves the notice's isShown mark set.
    QVERIFY(isShown(host, QStringLiteral("windowRejectedUserDisabled")));
}

// Each row is a way of answering the server question and whether it leaves the client staged.
void TestAccountWindows::serverChoice_data()
{
    // The item name used below to pick which button is clicked.
    QTest::addColumn<QString>("answer"); // the item clicked
    // Whether the answer leaves the client on the staged server.
    QTest::addColumn<bool>("staged");

    // Only "yes" stages the client; the other two answers leave it unstaged.
    QTest::newRow("yes") << "maYes" << true;
    QTest::newRow("no") << "maNo" << false;
    QTest::newRow("close dot") << "dotClose" << false;
}

// A sign-in answered with isQA raises the server question. "Yes" stages the client without signing
// in; "no" or the dot repeats the same sign-in, which then succeeds.
void TestAccountWindows::serverChoice()
{
    // The answer to give.
    QFETCH(QString, answer);
    // The staged state expected afterwards.
    QFETCH(bool, staged);

    // No signIn here: this test makes its own sign-in through the form.
    Session session;
    QVERIFY(session.start());
    // Shorthand for the host.
    UiHost& host = session.host;
    // Shorthand for the server's owner.
    ServiceStandIn& standIn = session.standIn;
    // The service marks this member for testing.
    standIn.server().setHandler(
        cApi + QStringLiteral("screenmonitor/user/login"), [&standIn](const TestRequest&) {
            // Builds the login success by hand: the ServiceStandIn's id, token and public key,
            // plus isQA true. The lambda holds standIn by reference, which stays valid because the
            // server answering belongs to standIn.
            return jsonReply(
                QJsonDocument(
                    QJsonObject{{QStringLiteral("success"),
                                 QJsonObject{{QStringLiteral("id"), standIn.userId()},
                                             {QStringLiteral("token"), standIn.token()},
                                             {QStringLiteral("publickey"),
                                              QString::fromUtf8(standIn.keys().publicPem)},
                                             {QStringLiteral("isQA"), true}}}})
                    .toJson(QJsonDocument::Compact));
        });
    // A first start lands on the welcome screen, and welcomeScreenFinished moves on to the login
    // screen.
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenWelcome, 5000);
    host.gui().welcomeScreenFinished();
    QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);

    // Typed into the sign-in form, so that a repeat sends the same words.
    QObject* email = host.find(QStringLiteral("tiEmail"));
    // The form's fields are needed to type the credentials into.
    QObject* password = host.find(QStringLiteral("tiPassword"));
    QVERIFY2(email && password, "the sign-in form has no email or password field");
    // The text is set on the fields themselves, so a repeated sign-in takes the same words from
    // the form.
    email->setProperty("text", standIn.email());
    password->setProperty("text", standIn.password());
    // The page's own userLogin is called, as its button would call it.
    host.callOn(QStringLiteral("viewLoginPage"), "userLogin", {false});
    const QString login = QStringLiteral("screenmonitor/user/login");
    // The question window opens in answer to the isQA login.
    QTRY_VERIFY(host.isOpen(QStringLiteral("wndSelectServer")));
    QQuickWindow* choice = host.secondaryWindow(QStringLiteral("wndSelectServer"));
    // Exactly one login so far: the question holds the sign-in back.
    QCOMPARE(requestCount(standIn, login), 1);
    // The form is blocked while the question shows (the window may still be settling after the
    // main window's own screen change on a loaded machine).
    QTRY_VERIFY(host.item(QStringLiteral("viewLoginPage"))->property("blocked").toBool());
    // The question window itself is still up while the form is blocked.
    QVERIFY(choice->isVisible());
    // No user is set while the question is open.
    QCOMPARE(host.base().userId(), 0);
    host.grab(choice, QStringLiteral("server-choice"));

    // The dot and the "no" button must behave alike, and both are compared with the staged value.
    if (answer == QLatin1String("dotClose"))
        clickCloseDot(host, QStringLiteral("wndSelectServer"));
    else
        clickItem(choice, answer == QLatin1String("maYes") ? QStringLiteral("btnYes")
                                                           : QStringLiteral("btnNo"));
    // Any answer hides the question at once and unblocks the form.
    QVERIFY(!choice->isVisible());
    // The window's own isStaged records the answer, and Base's staged state must follow it.
    QCOMPARE(choice->property("isStaged").toBool(), staged);
    QTRY_COMPARE(host.base().getIsStaged(), staged);
    QVERIFY(!host.item(QStringLiteral("viewLoginPage"))->property("blocked").toBool());
    // A staged client waits for the member; only the unstaged answers repeat the sign-in.
    if (staged) {
        // No sign-in follows by itself.
        QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
        // The count stays at one: no second login went out.
        QCOMPARE(requestCount(standIn, login), 1);
        // The staged case ends here.
        return;
    }
    // Not staged: the same login goes out a second time.
    QTRY_COMPARE(requestCount(standIn, login), 2);
    // Other requests follow a sign-in at once: the repeat is looked up by its address.
    const QList<TestRequest> signIns = requestsTo(standIn, login);
    // The repeat's body must carry the typed email and password and match the first body byte for
    // byte.
    const QJsonObject repeat = QJsonDocument::fromJson(signIns.last().body).object();
    QCOMPARE(repeat.value(QStringLiteral("email")).toString(), standIn.email());
    QCOMPARE(repeat.value(QStringLiteral("password")).toString(), standIn.password());
    QCOMPARE(signIns.last().body, signIns.first().body);
    // The repeat succeeds and the member is signed in.
    QTRY_COMPARE(host.base().userId(), standIn.userId());
    QVERIFY(!choice->isVisible());
}

// Each row is a currentTime reply and whether the clock notice should open.
void TestAccountWindows::wrongClockNotice_data()
{
    // The raw body the clock route answers with.
    QTest::addColumn<QByteArray>("reply");
    // Whether windowTimeProblem should open.
    QTest::addColumn<bool>("shown");

    // 12 seconds after the epoch is far behind any current clock, so the notice must open.
    QTest::newRow("far behind") << QByteArray(R"({"success":{"currentTime":12}})") << true;
    // The current time is computed when the rows are built, just before the test runs, so it
    // matches the local clock.
    QTest::newRow("right") << QByteArray(R"({"success":{"currentTime":)" +
                                         QByteArray::number(QDateTime::currentSecsSinceEpoch()) +
                                         "}}")
                           << false;
    // A time sent as text counts as no time, and no notice follows.
    QTest::newRow("time as text") << QByteArray(R"({"success":{"currentTime":"12"}})") << false;
    // A reply without currentTime opens no notice.
    QTest::newRow("no time") << QByteArray(R"({"success":{}})") << false;
}

// The clock check opens its notice only for a numeric time far from the local one, opens it once
// however often the check runs, and keeps it through a sign-out.
void TestAccountWindows::wrongClockNotice()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, shown);

    // A signed-in session, as the clock check follows sign-in.
    Session session;
    QVERIFY(session.start());
    session.signIn();
    // Shorthand for the host.
    UiHost& host = session.host;
    // The clock check's service path.
    const QString clock = QStringLiteral("screenmonitor/getCurrentTime");
    // Every row's reply is set before any check is triggered.
    session.standIn.server().setRoute(cApi + clock, jsonReply(reply));
    // Twice: an open notice stays one notice.
    for (int i = 0; i < 2; ++i) {
        // Each pass waits for its own request to arrive, so the second check really ran while the
        // notice was already open.
        const int before = requestCount(session.standIn, clock);
        // Triggers the clock check inside the network thread, where Network lives.
        host.inNetworkThread([](Network* n) { n->onCheckSystemTime(101); });
        QTRY_VERIFY(requestCount(session.standIn, clock) > before);
    }
    // A notice might open only after the reply is handled, so waiting until the network has
    // settled is what makes its absence meaningful.
    if (!shown) {
        QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
        QVERIFY(!host.isOpen(QStringLiteral("windowTimeProblem")));
        return;
    }
    // The notice is waited for, then checked.
    QTRY_VERIFY(host.isOpen(QStringLiteral("windowTimeProblem")));
    QQuickWindow* notice = host.secondaryWindow(QStringLiteral("windowTimeProblem"));
    // The header is fixed text.
    QCOMPARE(labelText(notice, QStringLiteral("lblHeader")),
             QStringLiteral("Your system clock is incorrect"));
    host.grab(notice, QStringLiteral("wrong-clock"));
    // Sign-out leaves it; its pill closes it.
    host.base().signOut();
    QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
    // Still visible on the login screen.
    QVERIFY(notice->isVisible());
    // Its close button, not only its dot, hides it.
    clickItem(notice, QStringLiteral("btnClose"));
    QVERIFY(!notice->isVisible());
}

void TestAccountWindows::accessReviewFollowsTheWord_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("icon");

    QTest::newRow("keyboard missing") << 6 << "qrc:/icons/timer/quit_time_track_red.svg";
    QTest::newRow("keyboard granted") << 5 << "qrc:/icons/timer/tick.png";
    QTest::newRow("nothing granted") << 0 << "qrc:/icons/timer/quit_time_track_red.svg";
}

// The launch check opens the access review with an icon that follows the word. Closing it returns
// to the main window or asks to quit, depending on checkPermissions.
void TestAccountWindows::accessReviewFollowsTheWord()
{
    // The word passed to finishLaunch.
    QFETCH(int, word);
    // The keyboard icon expected for that word.
    QFETCH(QString, icon);

    // No ServiceStandIn is needed: the review opens before any sign-in.
    UiHost host;
    QVERIFY(host.load());
    QQuickWindow* main = host.window();
    // A zoom of 1 fixes the height at 460 for the position check.
    host.style()->setProperty("sizeCoeff", 1.0);
    // The launch check, as it runs when the monitor reports a missing access.
    host.call(QStringLiteral("finishLaunch"), {word});
    // The review exists right after finishLaunch, without any wait.
    QQuickWindow* review = host.secondaryWindow(QStringLiteral("windowPermissions"));
    QVERIFY(review);
    QVERIFY(review->isVisible());
    // The main window stays hidden while the review shows.
    QVERIFY(!main->isVisible());
    QCOMPARE(review->height(), 460);
    // The window is centred on the screen but kept at least 70 from the top. With screenY 0 and
    // screenHeight 1080, y = 540 - 230 = 310; with a height of 200, 100 - 230 is negative and y is
    // 70.
    QCOMPARE(review->y(), qMax(70, host.gui().screenY() + host.gui().screenHeight() / 2 - 230));
    QCOMPARE(host.item(QStringLiteral("iconKeyboard"))->property("source").toUrl(), QUrl(icon));
    // The macRows item stays hidden in these runs.
    QVERIFY(!host.item(QStringLiteral("macRows"))->isVisible());
    // The picture names carry the word, for example "access-review-6".
    host.grab(review, QStringLiteral("access-review-") + QString::number(word));

    // Closing: back to the main window when the devices can be read, else the program ends.
    const bool readable = host.gui().checkPermissions();
    clickCloseDot(host, QStringLiteral("windowPermissions"));
    // The dot hides the review at once.
    QVERIFY(!review->isVisible());
    // Either the main window comes back or a quit is requested, never both.
    QCOMPARE(main->isVisible(), readable);
    QCOMPARE(host.quitRequests() > 0, !readable);
}

// The about window shows the name and version and a credits text whose links open through the
// desktop only.
void TestAccountWindows::aboutShowsVersionAndCredits()
{
    // No ServiceStandIn is needed.
    UiHost host;
    QVERIFY(host.load());
    // Past the splash: its end moves the main window, which takes its windows along.
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenWelcome, 5000);
    // The about window opens on request, past the splash.
    host.gui().showWindow(Defines::Window::WindowAbout, 0);
    QTRY_VERIFY(host.isOpen(QStringLiteral("wndAbout")));
    // Held for its size, its labels and the picture.
    QQuickWindow* about = host.secondaryWindow(QStringLiteral("wndAbout"));
    // A fixed size, which windowsFollowTheZoom also shows does not scale.
    QCOMPARE(about->size(), QSize(420, 435));
    QCOMPARE(labelText(about, QStringLiteral("lblName")), QStringLiteral("Corvane Time Tracker"));
    // The version label follows the application's own version string.
    QCOMPARE(labelText(about, QStringLiteral("lblVersion")),
             QStringLiteral("Version: ") + host.gui().appVersion());

    // The credits field is checked to be read-only and to hold every name.
    QObject* credits = host.find(QStringLiteral("txtCredits"));
    QVERIFY(credits->property("readOnly").toBool());
    // Read once and searched for the names and links.
    const QString text = credits->property("text").toString();
    // Neither string may appear in the credits.
    QVERIFY(!text.contains(QStringLiteral("1.1")));
    QVERIFY(!text.contains(QStringLiteral("SPI")));
    // Each name must appear, and there is exactly one link for each.
    const QStringList names = {QStringLiteral("Qt 6"),   QStringLiteral("OpenSSL 3"),
                               QStringLiteral("OpenCV"), QStringLiteral("libjpeg-turbo"),
                               QStringLiteral("libX11"), QStringLiteral("QtKeychain")};
    for (const QString& name : names)
        QVERIFY2(text.contains(name), qPrintable(name));
    // The picture is taken before any link is followed.
    host.grab(about, QStringLiteral("about"));

    // Every address in the credits opens through the desktop, and only those.
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    // The captured addresses, in the order they appear.
    QStringList links;
    for (const QRegularExpressionMatch& match : link.globalMatch(text))
        links.append(match.captured(1));
    // One link per credited name.
    QCOMPARE(links.size(), names.size());
    // linkActivated is the label's signal, invoked directly as a click on each link would fire it.
    for (const QString& address : links)
        QMetaObject::invokeMethod(credits, "linkActivated", Q_ARG(QString, address));
    // The addresses as URLs, for comparison with what the host recorded.
    QList<QUrl> expected;
    for (const QString& address : links)
        expected.append(QUrl(address));
    // The recorded addresses match the links one for one and in order, so no other address went to
    // the desktop.
    QCOMPARE(host.openedUrls(), expected);
    // Every credit link is HTTPS.
    for (const QUrl& url : expected)
        QCOMPARE(url.scheme(), QStringLiteral("https"));
}

// The installer starts on the agreement page, closes on "disagree", and after "agree" shows its
// second page, which it keeps when closed and opened again.
void TestAccountWindows::installerTurnsToItsSecondPage()
{
    // No ServiceStandIn is needed.
    UiHost host;
    QVERIFY(host.load());
    // Past the splash: its end moves the main window, which takes its windows along.
    QTRY_COMPARE_WITH_TIMEOUT(host.gui().currentScreen(), Defines::Screen::ScreenWelcome, 5000);
    // Opens the installer past the splash.
    host.gui().showWindow(Defines::Window::WindowInstaller, 77);
    QTRY_VERIFY(host.isOpen(QStringLiteral("wndInstaller")));
    // Held for its clicks and the pictures.
    QQuickWindow* installer = host.secondaryWindow(QStringLiteral("wndInstaller"));
    QVERIFY(host.item(QStringLiteral("pageEula"))->isVisible());
    // The agreement text has a fixed length, so a change to it shows up here.
    QCOMPARE(host.find(QStringLiteral("txtAgreement"))->property("text").toString().size(), 1563);
    host.grab(installer, QStringLiteral("installer-agreement"));
    // Print and save both leave the installer open.
    clickItem(installer, QStringLiteral("btnPrint"));
    clickItem(installer, QStringLiteral("btnSave"));
    QVERIFY(installer->isVisible());
    // Disagreeing closes the installer.
    clickItem(installer, QStringLiteral("btnDisagree"));
    QVERIFY(!installer->isVisible());

    // Reopened after disagreeing, it is back on the agreement page.
    host.gui().showWindow(Defines::Window::WindowInstaller, 0);
    QTRY_VERIFY(installer->isVisible());
    QVERIFY(host.item(QStringLiteral("pageEula"))->isVisible());
    // Agreeing turns to the install page.
    clickItem(installer, QStringLiteral("btnAgree"));
    QVERIFY(host.item(QStringLiteral("pageInstall"))->isVisible());
    QVERIFY(!host.item(QStringLiteral("pageEula"))->isVisible());
    host.grab(installer, QStringLiteral("installer-drag"));
    // After closing with the dot, the next opening keeps the install page.
    clickCloseDot(host, QStringLiteral("wndInstaller"));
    host.gui().showWindow(Defines::Window::WindowInstaller, 0);
    QTRY_VERIFY(installer->isVisible());
    QVERIFY(host.item(QStringLiteral("pageInstall"))->isVisible());
}

// Each row is a window and its expected size at zoom 1 and 1.5.
void TestAccountWindows::windowsFollowTheZoom_data()
{
    // The window's object name.
    QTest::addColumn<QString>("window");
    // Its size at zoom 1.
    QTest::addColumn<QSize>("atOne");
    // Its size at zoom 1.5.
    QTest::addColumn<QSize>("atOneAndAHalf");

    // Sizes at 1.5 are truncated: 475 times 1.5 is 712.5, expected as 712, while 290 times 1.5
    // gives exactly 435.
    QTest::newRow("wrong clock") << "windowTimeProblem" << QSize(475, 290) << QSize(712, 435);
    QTest::newRow("server choice") << "wndSelectServer" << QSize(420, 240) << QSize(630, 360);
    QTest::newRow("account disabled")
        << "windowRejectedUserDisabled" << QSize(476, 590) << QSize(714, 885);
    QTest::newRow("update") << "wndUpdate" << QSize(330, 350) << QSize(495, 525);
    QTest::newRow("access review") << "windowPermissions" << QSize(850, 460) << QSize(1275, 690);
    // The about and installer windows keep one size at every zoom.
    QTest::newRow("about") << "wndAbout" << QSize(420, 435) << QSize(420, 435);
    QTest::newRow("installer") << "wndInstaller" << QSize(620, 440) << QSize(620, 440);
}

// Each secondary window's size must follow the style's sizeCoeff as the row gives it.
void TestAccountWindows::windowsFollowTheZoom()
{
    // The window under test.
    QFETCH(QString, window);
    // Its size at zoom 1.
    QFETCH(QSize, atOne);
    // Its size at zoom 1.5.
    QFETCH(QSize, atOneAndAHalf);

    // No ServiceStandIn: the windows are opened by signals and calls, not by replies.
    UiHost host;
    QVERIFY(host.load());
    // Each window is made when first opened, here the way the member's road opens it.
    if (window == QLatin1String("windowTimeProblem"))
        emit host.base().signalShowIncorrectTime();
    else if (window == QLatin1String("wndSelectServer"))
        emit host.base().signalSelectServer();
    else if (window == QLatin1String("windowRejectedUserDisabled"))
        emit host.base().signalWindowRejectedUserDisabled(QStringLiteral("off"));
    else if (window == QLatin1String("wndUpdate"))
        host.gui().showWindow(Defines::Window::WindowUpdate, 0);
    else if (window == QLatin1String("windowPermissions"))
        host.call(QStringLiteral("finishLaunch"), {0});
    else if (window == QLatin1String("wndAbout"))
        host.gui().showWindow(Defines::Window::WindowAbout, 0);
    else if (window == QLatin1String("wndInstaller"))
        host.gui().showWindow(Defines::Window::WindowInstaller, 0);
    // Each opening above must create the window right away, since no wait comes before this
    // lookup.
    QQuickWindow* w = host.secondaryWindow(window);
    QVERIFY(w);
    QObject* global = host.style();
    QVERIFY(global);
    // Changing sizeCoeff on the live window must resize it at once, with no wait between setting
    // and comparing.
    global->setProperty("sizeCoeff", 1.0);
    // The size at zoom 1.
    QCOMPARE(w->size(), atOne);
    global->setProperty("sizeCoeff", 1.5);
    // The size at zoom 1.5, truncated as in the rows.
    QCOMPARE(w->size(), atOneAndAHalf);
    // Only the clock notice is pictured at 1.5.
    if (window == QLatin1String("windowTimeProblem")) {
        // Shown before grabbing, since it may still be hidden.
        w->show();
        host.grab(w, QStringLiteral("wrong-clock-zoom-150"));
    }
}

// A clearing keeps an unsent upload and its owner record but signs out. The next start with a new
// host sends that upload and removes it from the queue.
void TestAccountWindows::clearCacheKeepsTheQueueAndSignsOut()
{
    // The ServiceStandIn outlives both hosts, so the upload after the restart reaches the same
    // server and keys.
    ServiceStandIn standIn(TestPki::localServerIdentity());
    // The queued file's path relative to the data folder, as dataFolderFiles lists it.
    const QString queued = QStringLiteral("OfflineStorage/data/1700000000123");
    // n is a marker read back from the decrypted upload at the end.
    const QJsonObject record{{QStringLiteral("task_id"), 101}, {QStringLiteral("n"), 42}};
    {
        // Scoped, so this host is destroyed before the second one starts, as at a restart.
        UiHost host(standIn.apiBase());
        QVERIFY(host.load());
        // A real sign-in creates preferences.ini, which the clearing later rewrites.
        QVERIFY(host.base().userLogin(standIn.email(), standIn.password()));
        QTRY_COMPARE_WITH_TIMEOUT(host.base().userId(), standIn.userId(), 10000);
        // preferences.ini is written after the sign-in, so it is waited for before the queue is
        // filled.
        QTRY_VERIFY(QFileInfo::exists(AppData::folder() + QStringLiteral("/preferences.ini")));
        // An upload the service never confirmed, waiting in the queue.
        QFile file(AppData::folder() + QLatin1Char('/') + queued);
        // Both the queue and the owners folders are created before their files are written.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The record is encrypted with the ServiceStandIn's public key, so its decrypted envelope
        // can be checked on arrival.
        file.write(encryptEnvelope(QJsonDocument(record).toJson(QJsonDocument::Indented),
                                   standIn.keys().publicPem));
        file.close();
        // Recorded under this member, who may send it again after signing in.
        QFile owner(AppData::folder() +
                    QStringLiteral("/OfflineStorage/owners/data/1700000000123"));
        // The owner record sits at the same relative name under owners.
        QVERIFY(QDir().mkpath(QFileInfo(owner).absolutePath()));
        QVERIFY(owner.open(QIODevice::WriteOnly));
        // The owner file holds the member's id followed by " production" and a newline.
        owner.write(QByteArray::number(standIn.userId()) + " production\n");
        owner.close();

        // The inline confirmation, which owns nothing of the host and is deleted at the end of the
        // scope.
        const std::unique_ptr<QQuickWindow> confirmation = clearCacheConfirmation(host);
        QVERIFY(confirmation);
        // showEx is called as the preferences window would call it.
        QMetaObject::invokeMethod(confirmation.get(), "showEx");
        QVERIFY(confirmation->isVisible());
        // The picture is taken before any answer.
        host.grab(confirmation.get(), QStringLiteral("clear-cache"));
        // "No" changes nothing.
        clickItem(confirmation.get(), QStringLiteral("btnNo"));
        // The answer hides the confirmation at once.
        QVERIFY(!confirmation->isVisible());
        // "No" leaves the sign-in and the settings untouched.
        QCOMPARE(host.base().userId(), standIn.userId());
        QVERIFY(QFileInfo::exists(AppData::folder() + QStringLiteral("/preferences.ini")));

        // Shown again for the real clearing.
        QMetaObject::invokeMethod(confirmation.get(), "showEx");
        clickItem(confirmation.get(), QStringLiteral("btnYes"));
        // Yes hides the confirmation, and no failure label is shown.
        QVERIFY(!confirmation->isVisible());
        QVERIFY(!findIn(confirmation.get(), QStringLiteral("lblFailed"))->isVisible());
        // The clearing worked, so the inline handler signs out and the login screen follows.
        QTRY_COMPARE(host.base().userId(), 0);
        QTRY_COMPARE(host.gui().currentScreen(), Defines::Screen::ScreenLogin);
        // The sign-out may write its own few settings again; nothing of the session comes back.
        QVERIFY(dataFolderFiles().contains(queued));
        // The stored PublicKey setting of the session must be gone.
        QVERIFY(!TestEnv::readAll(AppData::folder() + QStringLiteral("/preferences.ini"))
                     .contains(QStringLiteral("PublicKey")));
    }
    // The next start: signed in again, the kept upload goes out and leaves the queue.
    UiHost host(standIn.apiBase());
    // The second host starts from the same data folder, with the kept queue.
    QVERIFY(host.load());
    // Signing in again lets the kept upload be sent.
    QVERIFY(host.base().userLogin(standIn.email(), standIn.password()));
    // Up to 20 seconds are allowed for the sign-in and the upload.
    QTRY_VERIFY_WITH_TIMEOUT(!standIn.uploads().isEmpty(), 20000);
    // The first upload to arrive is the queued record, sent to the add path.
    QCOMPARE(standIn.uploads().first().path, QStringLiteral("screenmonitor/add"));
    // Its envelope opened with the ServiceStandIn's key.
    QVERIFY(standIn.uploads().first().envelope.ok);
    // The decrypted body still holds n = 42, so it is the record written above.
    QCOMPARE(QJsonDocument::fromJson(standIn.uploads().first().envelope.body)
                 .object()
                 .value(QStringLiteral("n"))
                 .toInt(),
             42);
    // Once the upload is confirmed, the file leaves the queue.
    QTRY_VERIFY(!dataFolderFiles().contains(queued));
}

// When one entry of the data folder cannot be removed, the confirmation stays open with its
// failure label and the member stays signed in. The next showing starts without the label.
void TestAccountWindows::clearCacheThatFailsSaysSo()
{
    // A real session, so that a clearing would otherwise sign out.
    ServiceStandIn standIn(TestPki::localServerIdentity());
    UiHost host(standIn.apiBase());
    QVERIFY(host.load());
    // Signed in before the clearing is tried.
    QVERIFY(host.base().userLogin(standIn.email(), standIn.password()));
    QTRY_COMPARE_WITH_TIMEOUT(host.base().userId(), standIn.userId(), 10000);
    // One entry of the data folder resists removal.
    const QString resisting = AppData::folder() + QStringLiteral("/locked");
    // A folder too deep to remove makes the clearing fail.
    QVERIFY(TestEnv::makeTooDeepFolder(resisting));
    // The guard removes it however the test ends, so the next init's removeRecursively does not
    // trip on it.
    const auto unlock = qScopeGuard([resisting] { TestEnv::removeTooDeepFolder(resisting); });

    // The same inline confirmation as in the successful clearing.
    const std::unique_ptr<QQuickWindow> confirmation = clearCacheConfirmation(host);
    QVERIFY(confirmation);
    QMetaObject::invokeMethod(confirmation.get(), "showEx");
    // The clearing fails on the deep folder.
    clickItem(confirmation.get(), QStringLiteral("btnYes"));
    // The member is told, and stays signed in.
    QVERIFY(confirmation->isVisible());
    // The failure label is an item of the window, found through findIn.
    QVERIFY(findIn(confirmation.get(), QStringLiteral("lblFailed"))->isVisible());
    // Waits for pending network work before checking that no sign-out happened.
    QTRY_VERIFY_WITH_TIMEOUT(host.networkSettled(), 30000);
    // The member is still signed in.
    QCOMPARE(host.base().userId(), standIn.userId());
    // The failure state is pictured.
    host.grab(confirmation.get(), QStringLiteral("clear-cache-failed"));
    // The next showing starts clean.
    clickItem(confirmation.get(), QStringLiteral("btnNo"));
    // After "No", a new showEx must reset the label.
    QMetaObject::invokeMethod(confirmation.get(), "showEx");
    // The failure label is hidden again.
    QVERIFY(!findIn(confirmation.get(), QStringLiteral("lblFailed"))->isVisible());
}

// The upload queue survives a clearing: the confirmation no longer warns of lost work.
void TestAccountWindows::clearCacheSaysWhatGoesAndWhatStays()
{
    // No ServiceStandIn: only the wording and its fit are checked.
    UiHost host;
    QVERIFY(host.load());
    // As the preferences window's "Clear cache" opens it.
    host.gui().showWindow(Defines::Window::WindowPreferences, 0);
    host.callOn(QStringLiteral("wndPreferences"), QStringLiteral("clearCache"));
    // Looked up right after the call, so the window must be created synchronously.
    QQuickWindow* confirmation = host.secondaryWindow(QStringLiteral("wndClearCache"));
    QVERIFY(confirmation);
    QTRY_VERIFY(confirmation->isVisible());
    // The two lines are joined by a newline and checked as exact text.
    QCOMPARE(labelText(confirmation, QStringLiteral("lblMessage")),
             QStringLiteral("Saved lists and your sign-in will be removed.\n"
                            "Tracked time not yet uploaded is kept."));
    // Waits until the window is exposed, so the picture and the geometry below are final.
    QVERIFY(QTest::qWaitForWindowExposed(confirmation));
    // The picture of the two-line message.
    host.grab(confirmation, QStringLiteral("clear-cache-texts"));
    // Both lines fit the window.
    QQuickItem* message = findIn(confirmation, QStringLiteral("lblMessage"));
    // The label's left edge at x 0 and its right edge at its width, mapped into the window, must
    // both fall within 0 and the window's width.
    QVERIFY(message->mapToScene(QPointF()).x() >= 0);
    QVERIFY(message->mapToScene(QPointF(message->width(), 0)).x() <= confirmation->width());
}

// Creates the application, runs every private slot of TestAccountWindows in order with init before
// each, and returns the failure count.
QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"

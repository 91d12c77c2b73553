#pragma once

#include "uihost.h"

#include "core/appdata.h"
#include "core/metatypes.h"
#include "support/servicestandin.h"
#include "support/testpki.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

// What the tests of the secondary windows share: a primary screen of a chosen size, a signed-in
// main window against the service stand-in, and a way to reach and click what a window shows.
namespace WindowTest {

const QString cApi = QStringLiteral("/api/v1/");

// What a window's document declares hangs below the window object; what its frame draws, below
// its content item. A window declared inside another (the cache confirmation inside the
// preferences) hangs below it too: its items are skipped for the outer one.
inline QObject* objectIn(QQuickWindow* window, const QString& objectName)
{
    if (!window)
        return nullptr;
    QList<QObject*> found = window->findChildren<QObject*>(objectName);
    found += window->contentItem()->findChildren<QObject*>(objectName);
    for (QObject* object : found) {
        const auto* item = qobject_cast<QQuickItem*>(object);
        if (!item || item->window() == window)
            return object;
    }
    return found.isEmpty() ? nullptr : found.first();
}

// An item of the visual tree under root; a view's delegates are found only this way.
inline QQuickItem* visualItem(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = visualItem(child, objectName))
            return found;
    }
    return nullptr;
}

inline QQuickItem* itemIn(QQuickWindow* window, const QString& objectName)
{
    return qobject_cast<QQuickItem*>(objectIn(window, objectName));
}

// A click in the middle of an item, as a person makes it.
inline void click(QQuickItem* item)
{
    QVERIFY(item);
    QVERIFY(item->isVisible());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
}

// Typing into the window's focused input, one key at a time (keyClicks takes widgets only).
inline void typeText(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// A request as "VERB path body", the path taken after the API base.
inline QString describe(const TestRequest& request)
{
    QString text =
        QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path().section(cApi, 1);
    if (!request.body.isEmpty())
        text += QLatin1Char(' ') + QString::fromUtf8(request.body);
    return text;
}

// The requests that reached the stand-in on the task paths (create, edit, comment, delete), in
// order of arrival: what the windows cause, without the list refreshes around them.
inline QStringList taskRequests(ServiceStandIn& standIn)
{
    QStringList out;
    for (const TestRequest& request : standIn.server().requests()) {
        const QString path = request.path().section(cApi, 1);
        if (path.startsWith(QLatin1String("screenmonitor/task/create")) ||
            path.startsWith(QLatin1String("screenmonitor/task/edit/")) ||
            path.startsWith(QLatin1String("screenmonitor/task/delete/")) ||
            path.startsWith(QLatin1String("screenmonitor/comment/add")))
            out.append(describe(request));
    }
    return out;
}

// A list of requests in a fixed order, for requests that travel side by side: a comment and the
// edit sent with it leave on connections of their own, and either may reach the service first.
inline QStringList sorted(QStringList requests)
{
    requests.sort();
    return requests;
}

// After each change of screen the main window raises the zoom by a tenth of a percent for 900 ms
// to have everything drawn anew; sizes are checked only once it has settled again.
inline bool waitForSteadyZoom(UiHost& host)
{
    QObject* preferences = host.style();
    QObject* timerFix = host.find(QStringLiteral("timerFix"));
    return preferences && timerFix &&
           QTest::qWaitFor(
               [&] {
                   const double value = preferences->property("zoom").toDouble();
                   return !timerFix->property("running").toBool() && value == std::floor(value);
               },
               5000);
}

// Until the main window has left the splash screen for the given one and its zoom has settled.
inline bool waitForScreen(UiHost& host, Defines::Screen screen)
{
    return QTest::qWaitFor([&] { return host.gui().currentScreen() == screen; }, 10000) &&
           waitForSteadyZoom(host);
}

// A task record as the service sends it, for the stand-in's data set.
inline QJsonObject taskRecord(int id, const QString& name, int projectId, int clientId,
                              const QString& status, const QString& priority, int creatorId,
                              const QString& dueDate, const QString& description)
{
    const auto idName = [](int recordId, const QString& recordName) {
        return QJsonObject{{QStringLiteral("id"), recordId}, {QStringLiteral("name"), recordName}};
    };
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("task_name"), name},
        {QStringLiteral("status"),
         QJsonObject{{QStringLiteral("id"), 0}, {QStringLiteral("status"), status}}},
        {QStringLiteral("priority"),
         QJsonObject{{QStringLiteral("id"), 0}, {QStringLiteral("priority"), priority}}},
        {QStringLiteral("project_id"),
         QJsonObject{{QStringLiteral("id"), projectId},
                     {QStringLiteral("project"), QStringLiteral("Website")}}},
        {QStringLiteral("client"), idName(clientId, QStringLiteral("Northwind"))},
        {QStringLiteral("user_id"), idName(creatorId, QStringLiteral("Creator"))},
        {QStringLiteral("team_id"), 1},
        {QStringLiteral("due_date"), dueDate},
        {QStringLiteral("description"), description},
    };
}

// The real main window, signed in against the stand-in, with its task list loaded.
class SignedIn
{
public:
    SignedIn()
        : standIn(TestPki::localServerIdentity())
        , host((clearAppData(), standIn.apiBase()))
    {
    }

    // Lists and settings that an earlier case saved would otherwise be shown before the fresh
    // ones arrive.
    static void clearAppData() { QDir(AppData::folder()).removeRecursively(); }

    // Call with QVERIFY: the main window loads, the member signs in, the lists arrive.
    bool start()
    {
        if (!host.load() || !host.endSplash())
            return false;
        if (!host.base().userLogin(standIn.email(), standIn.password()))
            return false;
        if (!QTest::qWaitFor([this] { return host.base().userId() == standIn.userId(); }, 10000))
            return false;
        return waitForTask(
                   standIn.tasks().first().toObject().value(QStringLiteral("id")).toInt()) &&
               waitForScreen(host, Defines::Screen::ScreenTimer);
    }

    // Until the models hold the task (after a refresh the test asked for).
    bool waitForTask(int taskId)
    {
        return QTest::qWaitFor(
            [this, taskId] { return !host.models().taskIdToTaskName(taskId).isEmpty(); }, 10000);
    }

    // Has the service's lists fetched again and waits until the models hold them.
    bool refresh(int taskIdToExpect)
    {
        host.base().apiUpdateAll();
        return waitForTask(taskIdToExpect);
    }

    QQuickWindow* window(const QString& objectName) { return host.secondaryWindow(objectName); }

    ServiceStandIn standIn;
    UiHost host;
};

} // namespace WindowTest

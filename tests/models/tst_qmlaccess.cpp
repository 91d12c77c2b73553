/*
 * Drives Models from a QML component the way the user interface does: Models is set as a context
 * property, a Repeater binds to its task model through required properties named after the roles,
 * and JavaScript functions call its invokable methods and read and write its properties. Each
 * function returns the rows shown, joined into one string, and the C++ side compares it, so row
 * order, filtering, role names and the organization property are checked in a single pass. init
 * removes saved files and restores the task model's initial sort order.
 */
#include "modelfixtures.h"
#include "models/models.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <memory>

using namespace ModelFixtures;

// The user interface reaches the models only through QML: the context property "Models", its
// model properties, its invokable methods and the role names.
class TestQmlAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void taskListThroughQml();
};

void TestQmlAccess::init()
{
    removeSavedFiles();
    // restoreInitialSortOrder is called on the class, not on an instance, so the sort order is
    // reset before each test to keep an earlier sort from changing the first shown order.
    TaskModel::restoreInitialSortOrder();
}

void TestQmlAccess::taskListThroughQml()
{
    Models models;
    models.onUpdateOrganizationModel(records(R"([{"id": 9, "name": "Nine"}])"));
    models.onUpdateTaskModel(records(R"([
        {"id": 1, "task_name": "beta", "status": {"status": "Todo"}},
        {"id": 2, "task_name": "Alpha", "status": {"status": "Completed"}},
        {"id": 3, "task_name": "gamma fix", "status": {"status": "On Hold"}}
    ])"));

    QQmlEngine engine;
    // The name "Models" must match the one the QML text uses.
    engine.rootContext()->setContextProperty(QStringLiteral("Models"), &models);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            Repeater {
                id: rows
                model: Models.taskModel
                delegate: Item {
                    required property int elId
                    required property string elTaskName
                    required property string elStatus
                }
            }
            function shown() {
                var list = [];
                for (var i = 0; i < rows.count; ++i)
                    list.push(rows.itemAt(i).elId + " " + rows.itemAt(i).elTaskName + " "
                              + rows.itemAt(i).elStatus);
                return list.join("|");
            }
            function sortByName() { Models.sortModel(0, true); return shown(); }
            function search(text) { Models.filterTasksByKeyword(text); return shown(); }
            function pickOrganization(id) {
                Models.currentOrganization = id;
                return Models.currentOrganizationName;
            }
            function priority(name) { return Models.normalizePriority(name); }
        }
    )",
                      QUrl());
    // The unique_ptr deletes the root even when a QVERIFY below returns early.
    std::unique_ptr<QObject> root(component.create());
    // On failure the QML errors are printed with the check.
    QVERIFY2(root, qPrintable(component.errorString()));

    // QML functions take and return var, so arguments and answers are QVariants; a call that is
    // not invoked returns "<not invoked>" so the comparison output shows it.
    auto call = [&root](const char* function, const QVariant& argument = {}) {
        QVariant answer;
        const bool invoked =
            argument.isValid()
                ? QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, answer),
                                            Q_ARG(QVariant, argument))
                : QMetaObject::invokeMethod(root.get(), function, Q_RETURN_ARG(QVariant, answer));
        return invoked ? answer : QVariant(QStringLiteral("<not invoked>"));
    };

    // The first order is by name ignoring case, Alpha, beta, gamma fix; the call to sortModel(0,
    // true) below gives the reverse of it.
    QCOMPARE(call("shown").toString(),
             QStringLiteral("2 Alpha Completed|1 beta Todo|3 gamma fix On Hold"));
    QCOMPARE(call("sortByName").toString(),
             QStringLiteral("3 gamma fix On Hold|1 beta Todo|2 Alpha Completed"));
    // "FIX" matches "gamma fix" ignoring case.
    QCOMPARE(call("search", QStringLiteral("FIX")).toString(),
             QStringLiteral("3 gamma fix On Hold"));
    // Writing the property selects organization 9, and the name then comes from the organization
    // list loaded above.
    QCOMPARE(call("pickOrganization", 9).toString(), QStringLiteral("Nine"));
    QCOMPARE(models.currentOrganization(), 9);
    QCOMPARE(call("priority", QStringLiteral("High")).toInt(), 2);
}

QTEST_MAIN(TestQmlAccess)
#include "tst_qmlaccess.moc"

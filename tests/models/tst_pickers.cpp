/*
 * Tests the picker models that list only the projects and clients the tasks name, their narrowing
 * by keyword and by client, when they reset, and how they follow newly arrived lists. fill loads
 * clients, then projects, then tasks, and the ids() and names() helpers read one role per row back
 * out. projectModel is the form list holding every project record, filterTasksByProjectsModel the
 * picker built from the tasks, and filterTasksReassignByProjectsModel a second project picker that
 * keyword narrowing leaves whole. init removes saved files so each test starts from empty lists.
 */
#include "modelfixtures.h"
#include "models/models.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace ModelFixtures;

namespace {

// Id 5 appears twice, with the lower-case "apollo" first; project 9 is named by no task, and
// project 6 has no client_id.
const char* const cProjects = R"([
    {"id": 3, "project": "Gemini", "client_id": {"id": 20}},
    {"id": 5, "project": "apollo", "client_id": {"id": 21}},
    {"id": 9, "project": "Unused", "client_id": {"id": 20}},
    {"id": 6, "project": "Mercury"},
    {"id": 5, "project": "Apollo again", "client_id": {"id": 20}}
])";

const char* const cClients = R"([
    {"id": 20, "name": "ACME"},
    {"id": 21, "name": "Globex"},
    {"id": 22, "name": "Initech"}
])";

// Projects 5, 3, 5 and 6 have tasks; the others name no project the list knows.
const char* const cTasks = R"([
    {"id": 1, "project_id": {"id": 5}, "client": {"id": 21}},
    {"id": 2, "project_id": {"id": 3}, "client": {"id": 20}},
    {"id": 3, "project_id": {"id": 5}, "client": {"id": 21}},
    {"id": 4},
    {"id": 5, "project_id": {"id": 0}, "client": 22},
    {"id": 6, "project_id": {"id": 77}, "client": {"id": 99}},
    {"id": 7, "project_id": {"id": 6}, "client": {"id": 0}}
])";

// Clients and projects are loaded before tasks, so the pickers can name everything the tasks refer
// to.
void fill(Models& models)
{
    models.onUpdateClientsModel(records(cClients));
    models.onUpdateProjectModel(records(cProjects));
    models.onUpdateTaskModel(records(cTasks));
}

// Reads the "elName" role of each row in order.
QStringList names(const QAbstractItemModel* model)
{
    QStringList list;
    for (const QVariant& name : column(model, "elName"))
        list.append(name.toString());
    return list;
}

} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void pickersListWhatTasksName();
    void keyword_data();
    void keyword();
    void clientFilter_data();
    void clientFilter();
    void resets_data();
    void resets();
    void narrowingSurvivesNewLists();
    void newClientsShowAtOnce();
};

void TestPickers::init()
{
    removeSavedFiles();
}

void TestPickers::pickersListWhatTasksName()
{
    Models models;
    // The testers are attached before fill so they check every signal the models emit while
    // loading.
    QAbstractItemModelTester projectTester(models.filterTasksByProjectsModel());
    QAbstractItemModelTester clientTester(models.filterTasksByClientsModel());
    fill(models);

    // In the order of the first task naming each, once each; of two projects with one id the
    // first stands.
    QCOMPARE(ids(models.filterTasksByProjectsModel()), QList<int>({5, 3, 6}));
    QCOMPARE(names(models.filterTasksByProjectsModel()),
             QStringList({"apollo", "Gemini", "Mercury"}));
    QCOMPARE(ids(models.filterTasksReassignByProjectsModel()), QList<int>({5, 3, 6}));
    QCOMPARE(ids(models.filterTasksByClientsModel()), QList<int>({21, 20}));
    QCOMPARE(names(models.filterTasksByClientsModel()), QStringList({"Globex", "ACME"}));
    // The forms list every project.
    QCOMPARE(ids(models.projectModel()), QList<int>({3, 5, 9, 6, 5}));

    const QAbstractItemModel* picker = models.filterTasksByProjectsModel();
    // A role the picker does not answer, an invalid index, and row 3 past the three rows each give
    // an invalid QVariant.
    QVERIFY(!picker->data(picker->index(0, 0), 2).isValid());
    QVERIFY(!picker->data(QModelIndex(), 0).isValid());
    QVERIFY(!picker->data(picker->index(3, 0), 1).isValid());
}

void TestPickers::keyword_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("expected");

    // Each row names both the narrowing method and the model property, so one test body covers
    // both pickers through invokeMethod and QObject::property.
    const QByteArray projects = "filterProjectsByKeyword";
    const QByteArray projectPicker = "filterTasksByProjectsModel";
    const QByteArray clients = "filterClientsByKeyword";
    const QByteArray clientPicker = "filterTasksByClientsModel";
    // Keyword matching ignores case in both directions: "gem" finds "Gemini" and "APOL" finds
    // "apollo".
    QTest::newRow("projects, lower-case keyword, capital name")
        << projects << projectPicker << "gem" << QList<int>{3};
    QTest::newRow("projects, capital keyword, lower-case name")
        << projects << projectPicker << "APOL" << QList<int>{5};
    // "m" is in "Gemini" and "Mercury" but not "apollo", and the picker keeps its own order, 3
    // then 6.
    QTest::newRow("projects, letter in several names")
        << projects << projectPicker << "m" << QList<int>{3, 6};
    QTest::newRow("projects, empty keyword")
        << projects << projectPicker << "" << QList<int>{5, 3, 6};
    QTest::newRow("projects, no match") << projects << projectPicker << "zzz" << QList<int>{};
    QTest::newRow("clients, lower-case keyword")
        << clients << clientPicker << "acm" << QList<int>{20};
    QTest::newRow("clients, capital keyword")
        << clients << clientPicker << "GLOB" << QList<int>{21};
    QTest::newRow("clients, empty keyword") << clients << clientPicker << "" << QList<int>{21, 20};
}

void TestPickers::keyword()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, property);
    QFETCH(QString, keyword);
    QFETCH(QList<int>, expected);

    Models models;
    fill(models);
    QVERIFY(QMetaObject::invokeMethod(&models, method.constData(), Q_ARG(QString, keyword)));

    // The property comes back as a QVariant holding the model pointer.
    QCOMPARE(ids(models.property(property.constData()).value<QAbstractItemModel*>()), expected);
    // The second project picker is never narrowed.
    QCOMPARE(ids(models.filterTasksReassignByProjectsModel()), QList<int>({5, 3, 6}));
}

void TestPickers::clientFilter_data()
{
    QTest::addColumn<int>("clientId");
    QTest::addColumn<QList<int>>("pickerIds");
    QTest::addColumn<QList<int>>("formIds");

    // Mercury (6) has no client: only the unfiltered lists show it.
    QTest::newRow("every client") << 0 << QList<int>{5, 3, 6} << QList<int>{3, 5, 9, 6, 5};
    // Worked case for client 20: the picker shows only 3, because project 5's first record belongs
    // to client 21, while the form shows 3, 9 and the second id-5 record, "Apollo again".
    QTest::newRow("client 20") << 20 << QList<int>{3} << QList<int>{3, 9, 5};
    QTest::newRow("client 21") << 21 << QList<int>{5} << QList<int>{5};
    // Client 22 exists but owns no project, so both lists are empty.
    QTest::newRow("client without projects") << 22 << QList<int>{} << QList<int>{};
}

void TestPickers::clientFilter()
{
    QFETCH(int, clientId);
    QFETCH(QList<int>, pickerIds);
    QFETCH(QList<int>, formIds);

    Models models;
    fill(models);
    // The two calls narrow different models: the first the picker, the second the form list.
    models.filterProjectsByClient(clientId);
    models.filterProjectsModelByClient(clientId);

    QCOMPARE(ids(models.filterTasksByProjectsModel()), pickerIds);
    QCOMPARE(ids(models.projectModel()), formIds);
}

void TestPickers::resets_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<int>("resets");

    // A keyword resets the picker even when it is the one already set; a client id only when it
    // changes. Each call below is made twice.
    QTest::newRow("project keyword")
        << QByteArray("filterTasksByProjectsModel") << QByteArray("filterProjectsByKeyword")
        << QVariant(QStringLiteral("a")) << 2;
    QTest::newRow("client keyword")
        << QByteArray("filterTasksByClientsModel") << QByteArray("filterClientsByKeyword")
        << QVariant(QStringLiteral("a")) << 2;
    QTest::newRow("picker client") << QByteArray("filterTasksByProjectsModel")
                                   << QByteArray("filterProjectsByClient") << QVariant(20) << 1;
    QTest::newRow("form client") << QByteArray("projectModel")
                                 << QByteArray("filterProjectsModelByClient") << QVariant(20) << 1;
    // The form list starts with client 0, so setting 0 is no change and gives no reset.
    QTest::newRow("form client unchanged")
        << QByteArray("projectModel") << QByteArray("filterProjectsModelByClient") << QVariant(0)
        << 0;
}

void TestPickers::resets()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, method);
    QFETCH(QVariant, argument);
    QFETCH(int, resets);

    Models models;
    fill(models);
    auto* model = models.property(property.constData()).value<QAbstractItemModel*>();
    QAbstractItemModelTester tester(model);
    // Counts only modelReset; the tester attached above still checks every other signal.
    QSignalSpy spy(model, &QAbstractItemModel::modelReset);

    for (int call = 0; call < 2; ++call) {
        // invokeMethod needs the exact parameter type, so the argument is passed as a QString or
        // an int according to the variant's type.
        const bool invoked = argument.typeId() == QMetaType::QString
                                 ? QMetaObject::invokeMethod(&models, method.constData(),
                                                             Q_ARG(QString, argument.toString()))
                                 : QMetaObject::invokeMethod(&models, method.constData(),
                                                             Q_ARG(int, argument.toInt()));
        QVERIFY(invoked);
    }
    QCOMPARE(spy.count(), resets);
}

void TestPickers::narrowingSurvivesNewLists()
{
    Models models;
    fill(models);
    models.filterProjectsByKeyword(QStringLiteral("GEM"));
    models.filterClientsByKeyword(QStringLiteral("glob"));
    models.filterProjectsModelByClient(21);

    // New lists arrive after all three narrowings are set, and the checks below show each
    // narrowing is kept.
    models.onUpdateTaskModel(records(cTasks));
    models.onUpdateProjectModel(records(cProjects));

    // "GEM" still matches only Gemini, and the "glob" keyword keeps only Globex.
    QCOMPARE(ids(models.filterTasksByProjectsModel()), QList<int>({3}));
    QCOMPARE(ids(models.filterTasksByClientsModel()), QList<int>({21}));
    QCOMPARE(ids(models.projectModel()), QList<int>({5}));
}

void TestPickers::newClientsShowAtOnce()
{
    // A first sign-in: the task list comes before any client is known, and the picker can
    // name none of them.
    Models models;
    // No client list is loaded yet.
    models.onUpdateProjectModel(records(cProjects));
    models.onUpdateTaskModel(records(cTasks));
    QCOMPARE(names(models.filterTasksByClientsModel()), QStringList());

    // The clients arrive: the picker lists those the tasks name, without waiting for the next
    // task list; a later renaming shows at once too.
    models.onUpdateClientsModel(records(cClients));
    QCOMPARE(names(models.filterTasksByClientsModel()), QStringList({"Globex", "ACME"}));
    // The new list renames 20 and drops 22. The picker keeps the order in which tasks name
    // clients, while clientsModel follows the new list's order.
    models.onUpdateClientsModel(
        records(R"([{"id": 20, "name": "Acme Ltd"}, {"id": 21, "name": "Globex"}])"));
    QCOMPARE(names(models.filterTasksByClientsModel()), QStringList({"Globex", "Acme Ltd"}));
    QCOMPARE(names(models.clientsModel()), QStringList({"Acme Ltd", "Globex"}));
}

QTEST_GUILESS_MAIN(TestPickers)
#include "tst_pickers.moc"

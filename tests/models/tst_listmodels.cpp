/*
 * Tests the list models owned by Models. Each update slot fills its model from JSON records, and
 * every model exposes the same role table. Names and ids are derived from record fields, with
 * empty defaults when a field has the wrong type. Writing currentOrganization through the property
 * system emits change signals. init clears the saved files before each test, so a saved orgId
 * cannot leak from one test into the next. The data-driven tests pick slots and models by name
 * through the meta-object system, so those strings must match real slot and property names.
 */
#include "modelfixtures.h"
#include "models/models.h"

#include <QSignalSpy>

using namespace ModelFixtures;

namespace {

// One record in every list, so that every model has a row.
void fillEveryList(Models& models)
{
    models.onUpdateClientsModel(records(R"([{"id": 3, "name": "Acme"}])"));
    // The task record's nested project and client ids match the project 2 and client 3 records
    // given to the other slots.
    models.onUpdateProjectModel(
        records(R"([{"id": 2, "project": "Apollo", "client_id": {"id": 3}}])"));
    models.onUpdateContactModel(records(R"([{"id": 5, "firstname": "Ann"}])"));
    // Membership and team records carry their id and name inside user_id and team_id, as the
    // member and team rows of nameAndId also show.
    models.onUpdateMembershipModel(records(R"([{"user_id": {"id": 6, "name": "Bo"}}])"));
    models.onUpdateTeamModel(records(R"([{"team_id": {"id": 7, "name": "Core"}}])"));
    models.onUpdateOrganizationModel(records(R"([{"id": 8, "name": "Org"}])"));
    models.onUpdateTaskModel(
        records(R"([{"id": 1, "task_name": "t", "project_id": {"id": 2}, "client": {"id": 3}}])"));
}

QAbstractItemModel* modelByName(Models& models, const QByteArray& property)
{
    // A name that is not a property yields an invalid QVariant and so a null pointer; roleTable
    // checks for that, and nameAndId relies on its names being right.
    return models.property(property.constData()).value<QAbstractItemModel*>();
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roleTable_data();
    void roleTable();
    void nameAndId_data();
    void nameAndId();
    void rowsOutsideTheRecords();
    void currentOrganization_data();
    void currentOrganization();
};

void TestListModels::init()
{
    removeSavedFiles();
}

void TestListModels::roleTable_data()
{
    QTest::addColumn<QByteArray>("property");
    // Each property name is also the row tag, so a failure names the model. Eleven models are
    // listed, including filter and reassign models that fillEveryList does not fill directly.
    for (const char* property :
         {"contactModel", "clientsModel", "membershipModel", "filterTasksByClientsModel",
          "filterTasksByProjectsModel", "filterTasksReassignByProjectsModel", "projectModel",
          "taskModel", "taskModelReassign", "teamModel", "organizationModel"})
        QTest::newRow(property) << QByteArray(property);
}

void TestListModels::roleTable()
{
    QFETCH(QByteArray, property);
    Models models;
    fillEveryList(models);
    QAbstractItemModel* model = modelByName(models, property);
    QVERIFY(model);

    // Roles 5 and 6 are missing from the table, and the checks below expect data for them to be
    // invalid.
    const QHash<int, QByteArray> expected = {
        {0, "elName"},           {1, "elId"},
        {2, "elPriority"},       {3, "elDueDate"},
        {4, "elStatus"},         {7, "elProjectId"},
        {8, "elProjectName"},    {9, "elTaskName"},
        {10, "elTaskStatus"},    {11, "elTaskPriority"},
        {12, "elTaskDueDate"},   {13, "elTaskActive"},
        {14, "elTaskProjectId"}, {15, "elTaskClientId"},
    };
    QCOMPARE(model->roleNames(), expected);

    // One row per model after fillEveryList, the filter and reassign models included.
    QCOMPARE(model->rowCount(), 1);
    const QModelIndex row = model->index(0, 0);
    // A valid parent has no children, so the models are flat lists.
    QCOMPARE(model->rowCount(row), 0);
    QVERIFY(!model->data(row, 5).isValid());
    QVERIFY(!model->data(row, 6).isValid());
    QCOMPARE(value(model, 0, "elId").typeId(), QMetaType::Int);
    QCOMPARE(value(model, 0, "elName").typeId(), QMetaType::QString);
}

void TestListModels::nameAndId_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");

    const QByteArray clients = "onUpdateClientsModel";
    const QByteArray contacts = "onUpdateContactModel";
    QTest::newRow("client") << clients << QByteArray("clientsModel")
                            << QByteArray(R"({"id": 7, "name": "Acme"})") << "Acme" << 7;
    // Wrong types are not converted. The id "7" given as text and the fractional 7.5 both read as
    // 0, and a numeric name reads as an empty string.
    QTest::newRow("client id as text")
        << clients << QByteArray("clientsModel") << QByteArray(R"({"id": "7", "name": "Acme"})")
        << "Acme" << 0;
    QTest::newRow("client id fractional") << clients << QByteArray("clientsModel")
                                          << QByteArray(R"({"id": 7.5, "name": 1})") << "" << 0;
    QTest::newRow("organization") << QByteArray("onUpdateOrganizationModel")
                                  << QByteArray("organizationModel")
                                  << QByteArray(R"({"id": 9, "name": "Org"})") << "Org" << 9;
    QTest::newRow("member") << QByteArray("onUpdateMembershipModel")
                            << QByteArray("membershipModel")
                            << QByteArray(R"({"id": 1, "user_id": {"id": 3, "name": "Ann"}})")
                            << "Ann" << 3;
    // With user_id given as a plain number, both name and id fall back to defaults despite the
    // record's own top-level name and id, so membership takes both only from user_id.
    QTest::newRow("member user as number")
        << QByteArray("onUpdateMembershipModel") << QByteArray("membershipModel")
        << QByteArray(R"({"id": 1, "name": "x", "user_id": 3})") << "" << 0;
    QTest::newRow("team") << QByteArray("onUpdateTeamModel") << QByteArray("teamModel")
                          << QByteArray(R"({"id": 1, "team_id": {"id": 4, "name": "Core"}})")
                          << "Core" << 4;
    // Parts are joined with single spaces, and a middle name of "undefined" is dropped: "Ann",
    // "undefined", "Lee" gives "Ann Lee". Empty or non-text parts are skipped, while the id is
    // still read.
    QTest::newRow("contact, middle name undefined")
        << contacts << QByteArray("contactModel")
        << QByteArray(
               R"({"id": 5, "firstname": "Ann", "middlename": "undefined", "lastname": "Lee"})")
        << "Ann Lee" << 5;
    QTest::newRow("contact, all three names")
        << contacts << QByteArray("contactModel")
        << QByteArray(R"({"id": 5, "firstname": "Mary Ann", "middlename": "J", "lastname": "Lee"})")
        << "Mary Ann J Lee" << 5;
    QTest::newRow("contact, empty first name")
        << contacts << QByteArray("contactModel")
        << QByteArray(R"({"id": 5, "firstname": "", "lastname": "Lee"})") << "Lee" << 5;
    QTest::newRow("contact, names not text")
        << contacts << QByteArray("contactModel")
        << QByteArray(R"({"id": 5, "firstname": 1, "lastname": null})") << "" << 5;
    QTest::newRow("contact, empty record")
        << contacts << QByteArray("contactModel") << QByteArray("{}") << "" << 0;
}

void TestListModels::nameAndId()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(int, id);

    Models models;
    const QList<QJsonObject> list{record(json.constData())};
    // invokeMethod returns false when no slot of that name takes a QList<QJsonObject>, failing the
    // test before the model is read.
    QVERIFY(QMetaObject::invokeMethod(&models, slot.constData(), Q_ARG(QList<QJsonObject>, list)));
    QAbstractItemModel* model = modelByName(models, property);

    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(value(model, 0, "elName"), QVariant(name));
    QCOMPARE(value(model, 0, "elId"), QVariant(id));
    // elStatus is in the role table but holds no value for these records.
    QVERIFY(!value(model, 0, "elStatus").isValid());
}

void TestListModels::rowsOutsideTheRecords()
{
    Models models;
    models.onUpdateClientsModel(records(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "B"}])"));
    // The cast reaches objectAt, which QAbstractItemModel does not declare.
    auto* clients = qobject_cast<BaseModel*>(models.clientsModel());
    QVERIFY(clients);

    // With two rows, -1 and 2 are both outside the records and give empty objects, while 1 gives
    // the second record.
    QVERIFY(clients->objectAt(-1).isEmpty());
    QVERIFY(clients->objectAt(2).isEmpty());
    QCOMPARE(clients->objectAt(1).value("name").toString(), QStringLiteral("B"));
    // An index that does not point at a record reads as the empty record.
    QCOMPARE(clients->data(QModelIndex(), 0), QVariant(QString()));
    // These defaults match the "contact, empty record" row of nameAndId: an empty name and id 0.
    QCOMPARE(clients->data(QModelIndex(), 1), QVariant(0));
}

void TestListModels::currentOrganization_data()
{
    QTest::addColumn<int>("newId");
    QTest::addColumn<QStringList>("signalsSeen");
    QTest::addColumn<QString>("name");

    // Keeping id 8 emits nothing. Any other id emits the id signal and then the name signal, even
    // for 99 or 0, which match no organization and leave the name empty.
    const QStringList both{QStringLiteral("id"), QStringLiteral("name")};
    QTest::newRow("same id") << 8 << QStringList() << "First";
    QTest::newRow("known id") << 9 << both << "Second";
    QTest::newRow("unknown id") << 99 << both << "";
    QTest::newRow("none") << 0 << both << "";
}

void TestListModels::currentOrganization()
{
    QFETCH(int, newId);
    QFETCH(QStringList, signalsSeen);
    QFETCH(QString, name);

    Models models;
    models.onUpdateOrganizationModel(
        records(R"([{"id": 8, "name": "First"}, {"id": 9, "name": "Second"}])"));
    // The service's report sets organization 8, and the spies are connected after it so its
    // signals are not counted. Per the last check, this report is what writes orgId.
    models.onUpdateOrganization(8, QStringLiteral("First"));

    QStringList seen;
    connect(&models, &Models::currentOrganizationChanged, this,
            [&seen]() { seen.append(QStringLiteral("id")); });
    connect(&models, &Models::currentOrganizationNameChanged, this,
            [&seen]() { seen.append(QStringLiteral("name")); });
    // Read between the report and the property write, so the later comparison shows the write
    // leaves the saved name untouched.
    const QByteArray savedName = TestEnv::readAll(savedFilePath("orgName")).toUtf8();

    // The way the user interface writes it.
    QVERIFY(models.setProperty("currentOrganization", newId));

    QCOMPARE(seen, signalsSeen);
    QCOMPARE(models.property("currentOrganization").toInt(), newId);
    QCOMPARE(models.property("currentOrganizationName").toString(), name);
    // Only the service's report is saved.
    QCOMPARE(TestEnv::readAll(savedFilePath("orgName")).toUtf8(), savedName);
    // orgId keeps the reported 8 whatever newId was written.
    QCOMPARE(TestEnv::readAll(savedFilePath("orgId")), QStringLiteral("8"));
}

QTEST_GUILESS_MAIN(TestListModels)
#include "tst_listmodels.moc"

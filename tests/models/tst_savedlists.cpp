/*
 * Tests the files Models keeps in AppData::folder(). Each list's update method writes its own
 * file, with records as indented JSON separated by cSyn, and a new Models reads every file back
 * when it is constructed. A damaged file yields the records whose pieces still parse. The chosen
 * organization is kept in orgId and orgName, a missing folder is created on the next write, and
 * folder and files end up readable by their owner only. Tests that check a restart put the first
 * Models in its own block so it is gone before the second is built.
 */
#include "modelfixtures.h"
#include "models/models.h"

#include <QSignalSpy>

using namespace ModelFixtures;

namespace {

// Indented JSON of one record as it must appear on disk, written out by hand.
const QByteArray cClientA = "{\n    \"id\": 1,\n    \"name\": \"A\"\n}\n";
// The name is stored as its UTF-8 bytes, and the nested array is indented four more spaces.
const QByteArray cClientZoe = "{\n    \"id\": 2,\n    \"name\": \"Zo\xc3\xab\",\n"
                              "    \"tags\": [\n        \"x\"\n    ]\n}\n";
// Goes between records on disk.
const QByteArray cSyn = "\x16";

// Returns "<missing>" when the file cannot be opened, so a missing file and an empty one compare
// differently.
QByteArray fileContent(const QString& name)
{
    QFile file(savedFilePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void writeFile(const QString& name, const QByteArray& content)
{
    // The folder is created first because writeFile may run before any Models exists.
    QVERIFY(QDir().mkpath(AppData::folder()));
    QFile file(savedFilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// All seven list files, checked so that only the one for the reporting list exists.
const char* const cDataFiles[] = {"data_tasks",        "data_projects",    "data_clients",
                                  "data_contacts",     "data_memberships", "data_teams",
                                  "data_organizations"};

} // namespace

class TestSavedLists : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void bytesOnDisk_data();
    void bytesOnDisk();
    void eachReportWritesItsOwnFile_data();
    void eachReportWritesItsOwnFile();
    void startShowsTheSavedLists();
    void damagedFiles_data();
    void damagedFiles();
    void savedOrganization_data();
    void savedOrganization();
    void organizationReport();
    void missingFolderIsCreated();
    void filesAreTheOwnersOnly();
};

void TestSavedLists::init()
{
    removeSavedFiles();
}

void TestSavedLists::bytesOnDisk_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("bytes");

    // An empty list writes an empty file, not "[]".
    QTest::newRow("empty list") << QByteArray("[]") << QByteArray();
    // The input gives "name" before "id", yet the file has "id" first, so keys are written sorted.
    QTest::newRow("one record") << QByteArray(R"([{"name": "A", "id": 1}])") << cClientA;
    // The separator goes only between records, never after the last.
    QTest::newRow("two records")
        << QByteArray(R"([{"id": 1, "name": "A"}, {"id": 2, "name": "Zoë", "tags": ["x"]}])")
        << cClientA + cSyn + cClientZoe;
}

void TestSavedLists::bytesOnDisk()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, bytes);

    {
        Models models;
        models.onUpdateClientsModel(records(json.constData()));
        QCOMPARE(fileContent("data_clients"), bytes);
    }

    // The next start reads the same records back.
    Models restarted;
    // Cast to BaseModel to reach allObjects; the records read back must equal those given.
    QCOMPARE(static_cast<BaseModel*>(restarted.clientsModel())->allObjects(),
             records(json.constData()));
}

void TestSavedLists::eachReportWritesItsOwnFile_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("file");

    QTest::newRow("tasks") << QByteArray("onUpdateTaskModel") << "data_tasks";
    QTest::newRow("projects") << QByteArray("onUpdateProjectModel") << "data_projects";
    QTest::newRow("clients") << QByteArray("onUpdateClientsModel") << "data_clients";
    QTest::newRow("contacts") << QByteArray("onUpdateContactModel") << "data_contacts";
    QTest::newRow("memberships") << QByteArray("onUpdateMembershipModel") << "data_memberships";
    QTest::newRow("teams") << QByteArray("onUpdateTeamModel") << "data_teams";
    QTest::newRow("organizations")
        << QByteArray("onUpdateOrganizationModel") << "data_organizations";
}

void TestSavedLists::eachReportWritesItsOwnFile()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, file);

    Models models;
    const QList<QJsonObject> list = records(R"([{"id": 1, "name": "A"}])");
    // A second report replaces the file whole.
    QVERIFY(QMetaObject::invokeMethod(&models, slot.constData(),
                                      Q_ARG(QList<QJsonObject>, list + list)));
    QVERIFY(QMetaObject::invokeMethod(&models, slot.constData(), Q_ARG(QList<QJsonObject>, list)));

    for (const char* name : cDataFiles) {
        const QByteArray expected = file == QLatin1String(name) ? cClientA : "<missing>";
        QCOMPARE(fileContent(name), expected);
    }
}

void TestSavedLists::startShowsTheSavedLists()
{
    {
        Models previousRun;
        previousRun.onUpdateOrganizationModel(
            records(R"([{"id": 8, "name": "Org A"}, {"id": 9, "name": "Org B"}])"));
        previousRun.onUpdateContactModel(records(R"([{"id": 4, "firstname": "Ann"}])"));
        // Team and membership records take their ids from the nested team_id and user_id objects,
        // which is why ids() gives 2 and 6 below.
        previousRun.onUpdateTeamModel(records(R"([{"team_id": {"id": 2, "name": "Core"}}])"));
        previousRun.onUpdateMembershipModel(records(R"([{"user_id": {"id": 6, "name": "Bo"}}])"));
        previousRun.onUpdateClientsModel(
            records(R"([{"id": 21, "name": "Globex"}, {"id": 20, "name": "ACME"}])"));
        previousRun.onUpdateProjectModel(records(R"([{"id": 5, "project": "Apollo"}])"));
        previousRun.onUpdateTaskModel(records(R"([
            {"id": 3, "task_name": "b", "client": {"id": 20}, "project_id": {"id": 5},
             "status": {"status": "Completed"}},
            {"id": 1, "task_name": "a", "client": {"id": 21}, "project_id": {"id": 5}}
        ])"));
        previousRun.onUpdateOrganization(9, QStringLiteral("Org B"));
    }

    Models models;
    QCOMPARE(ids(models.organizationModel()), QList<int>({8, 9}));
    QCOMPARE(ids(models.contactModel()), QList<int>({4}));
    QCOMPARE(ids(models.teamModel()), QList<int>({2}));
    QCOMPARE(ids(models.membershipModel()), QList<int>({6}));
    QCOMPARE(ids(models.clientsModel()), QList<int>({21, 20}));
    QCOMPARE(ids(models.projectModel()), QList<int>({5}));
    // Rows show tasks sorted, 1 then 3, while position 0 gives 3, so the saved order is kept
    // underneath.
    QCOMPARE(ids(models.taskModel()), QList<int>({1, 3}));
    QCOMPARE(models.taskNumToTaskId(0), 3);
    // Only the task list is restored, not its hidden twin.
    QCOMPARE(models.taskModelReassign()->rowCount(), 0);
    // The client picker is rebuilt from the saved tasks and clients; the project picker waits
    // for the service.
    QCOMPARE(ids(models.filterTasksByClientsModel()), QList<int>({20, 21}));
    QCOMPARE(models.filterTasksByProjectsModel()->rowCount(), 0);
    QCOMPARE(models.currentOrganization(), 9);
    QCOMPARE(models.currentOrganizationName(), QStringLiteral("Org B"));
    QVERIFY(models.isCompleted(3));
    QVERIFY(models.completedTaskIds().contains(3));
}

void TestSavedLists::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("expected");

    const QByteArray b = "{\"id\": 2}";
    // Empty pieces from a leading, trailing or doubled separator are skipped, as is any piece that
    // fails to parse, and the records around them are kept.
    QTest::newRow("clean") << cClientA + cSyn + b << QList<int>{1, 2};
    QTest::newRow("separator first") << cSyn + cClientA + cSyn + b << QList<int>{1, 2};
    QTest::newRow("separator last") << cClientA + cSyn + b + cSyn << QList<int>{1, 2};
    QTest::newRow("separator twice") << cClientA + cSyn + cSyn + b << QList<int>{1, 2};
    QTest::newRow("cut in the last record")
        << cClientA + cSyn + "{\"id\": 2, \"na" << QList<int>{1};
    QTest::newRow("bad piece between")
        << cClientA + cSyn + "not json" + cSyn + b << QList<int>{1, 2};
    // Bytes from which no piece parses give an empty list.
    QTest::newRow("garbage") << QByteArray::fromHex("00fffe2067617262616765201601") << QList<int>{};
    QTest::newRow("empty") << QByteArray() << QList<int>{};
}

void TestSavedLists::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, expected);

    writeFile("data_clients", content);
    // The same bytes go into both files, so clients and tasks are shown to be read by the same
    // rule.
    writeFile("data_tasks", content);
    Models models;
    QCOMPARE(ids(models.clientsModel()), expected);
    QCOMPARE(ids(models.taskModel()), expected);
}

void TestSavedLists::savedOrganization_data()
{
    QTest::addColumn<QByteArray>("idFile");
    QTest::addColumn<QByteArray>("nameFile");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("idFileAfter");

    QTest::newRow("saved") << QByteArray("42") << QByteArray("Zo\xc3\xab Ltd") << 42
                           << QStringLiteral("Zoë Ltd") << QByteArray("42");
    // A negative id is kept as read.
    QTest::newRow("negative") << QByteArray("-3") << QByteArray("N") << -3 << "N"
                              << QByteArray("-3");
    // No files at first start: the id reads as 0 and the name as empty, and orgId is then written
    // as "0" and orgName as empty.
    QTest::newRow("first start") << QByteArray() << QByteArray() << 0 << "" << QByteArray("0");
    // "4x" is not a number, so the id is 0 and the name shown is empty; orgId is rewritten as "0"
    // while orgName still holds "X".
    QTest::newRow("not a number") << QByteArray("4x") << QByteArray("X") << 0 << ""
                                  << QByteArray("0");
}

void TestSavedLists::savedOrganization()
{
    QFETCH(QByteArray, idFile);
    QFETCH(QByteArray, nameFile);
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QByteArray, idFileAfter);

    if (!idFile.isEmpty()) {
        writeFile("orgId", idFile);
        writeFile("orgName", nameFile);
    }
    Models models;
    QCOMPARE(models.currentOrganization(), id);
    QCOMPARE(models.currentOrganizationName(), name);
    // Both files are written back with what was read.
    QCOMPARE(fileContent("orgId"), idFileAfter);
    QCOMPARE(fileContent("orgName"), nameFile);
}

void TestSavedLists::organizationReport()
{
    Models models;
    QStringList seen;
    connect(&models, &Models::currentOrganizationChanged, this,
            [&seen]() { seen.append(QStringLiteral("id")); });
    connect(&models, &Models::currentOrganizationNameChanged, this,
            [&seen]() { seen.append(QStringLiteral("name")); });

    models.onUpdateOrganization(7, QStringLiteral("Seven"));
    // The id signal comes before the name signal.
    QCOMPARE(seen, QStringList({"id", "name"}));
    QCOMPARE(models.currentOrganizationName(), QStringLiteral("Seven"));

    // A new name for the same organization is saved but not shown.
    seen.clear();
    models.onUpdateOrganization(7, QStringLiteral("Renamed"));
    QCOMPARE(seen, QStringList());
    QCOMPARE(models.currentOrganizationName(), QStringLiteral("Seven"));
    QCOMPARE(fileContent("orgId"), QByteArray("7"));
    QCOMPARE(fileContent("orgName"), QByteArray("Renamed"));
}

void TestSavedLists::missingFolderIsCreated()
{
    Models models;
    // The folder is removed after construction, so the writes below must create it themselves.
    removeSavedFiles();
    QVERIFY(!QDir(AppData::folder()).exists());

    models.onUpdateClientsModel(records(R"([{"id": 1, "name": "A"}])"));
    models.onUpdateOrganization(5, QStringLiteral("Five"));

    QCOMPARE(fileContent("data_clients"), cClientA);
    QCOMPARE(fileContent("orgId"), QByteArray("5"));
    // Nothing is left behind but the files themselves.
    QCOMPARE(QDir(AppData::folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"data_clients", "orgId", "orgName"}));
}

// The lists hold task descriptions, contacts and member lists: no other user may read them,
// and files an older version left open are closed with their next write.
void TestSavedLists::filesAreTheOwnersOnly()
{
    // Starts from files and a folder that group and others can read.
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther;
    writeFile("data_clients", "[]");
    QVERIFY(QFile::setPermissions(savedFilePath("data_clients"), open));
    QVERIFY(QFile::setPermissions(AppData::folder(), open | QFileDevice::ExeOwner |
                                                         QFileDevice::ExeGroup |
                                                         QFileDevice::ExeOther));

    Models models;
    models.onUpdateClientsModel(records(R"([{"id": 1, "name": "A"}])"));
    models.onUpdateOrganization(5, QStringLiteral("Five"));

    // ReadUser and the other User flags are those of the current user, who owns the files, so they
    // match the owner flags.
    QCOMPARE(QFile::permissions(AppData::folder()),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (const char* name : {"data_clients", "orgId", "orgName"})
        QCOMPARE(QFile::permissions(savedFilePath(name)),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
    // The file written with open permissions is still replaced by the new list.
    QCOMPARE(fileContent("data_clients"), cClientA);
}

QTEST_GUILESS_MAIN(TestSavedLists)
#include "tst_savedlists.moc"

/*
 * Checks how task times become text and back, and how Prefs saves and restores work time and task
 * times in preferences.ini under the AppData folder. The data rows of toText and parse pin down
 * the text form: pieces "key:value" joined by "|" and the two parse rules, WorkedTime and
 * Estimate. The Prefs tests write through one Prefs object, end it, then read the file directly
 * with QSettings or through a fresh Prefs, as a later start would. init deletes the whole folder
 * first, so no test sees another test's file.
 */
#include "core/appdata.h"
#include "core/prefs.h"
#include "core/tasktimes.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

using TimeMap = QMap<int, int>;

namespace {

QString prefsPath()
{
    // The file Prefs is expected to write; the helpers below open it directly with QSettings, so
    // the stored text is checked without going through Prefs.
    return AppData::folder() + QStringLiteral("/preferences.ini");
}

QString dayText(int daysFromToday)
{
    // Gives the same eight-digit yyyyMMdd form the tests expect in LastWorkDate; for example -1
    // gives yesterday's date and 1 gives tomorrow's.
    return QDate::currentDate().addDays(daysFromToday).toString(QStringLiteral("yyyyMMdd"));
}

QString storedValue(const QString& key)
{
    const QSettings settings(prefsPath(), QSettings::IniFormat);
    // The keys live in the Preferences group of the INI file, and a missing key reads as an empty
    // string.
    return settings.value(QStringLiteral("Preferences/") + key).toString();
}

bool storedContains(const QString& key)
{
    const QSettings settings(prefsPath(), QSettings::IniFormat);
    // Tells a key that is absent from one that is stored with an empty value, which storedValue
    // cannot do.
    return settings.contains(QStringLiteral("Preferences/") + key);
}

// Readable in failure messages, and independent of the code under test.
QString show(const TimeMap& map)
{
    QStringList entries;
    // QMap walks its keys in ascending order, so two maps with equal contents give equal text; for
    // example {{3, 60}, {1, 5}} gives "{1: 5, 3: 60}".
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

class TestTaskTimes : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void toText_data();
    void toText();
    void parse_data();
    void parse();

    void workTimeRoundTrip_data();
    void workTimeRoundTrip();
    void workTimeOnlyForToday_data();
    void workTimeOnlyForToday();
    void tasksTimeKeepsEstimatedKeys();
};

void TestTaskTimes::init()
{
    // Runs before every test function and every data row. removeRecursively also returns true when
    // the folder is already gone, so the first run passes as well.
    QVERIFY(QDir(AppData::folder()).removeRecursively());
}

void TestTaskTimes::toText_data()
{
    QTest::addColumn<TimeMap>("map");
    QTest::addColumn<QString>("text");

    // An empty map gives a null string with no separators at all.
    QTest::newRow("empty") << TimeMap{} << QString();
    // The keys come out in ascending order whatever order they were inserted in.
    QTest::newRow("ascending keys") << TimeMap{{3, 60}, {1, 5}} << QStringLiteral("1:5|3:60");
    QTest::newRow("negative key") << TimeMap{{-1, 120}, {7, 30}} << QStringLiteral("-1:120|7:30");
    QTest::newRow("zero and negative values")
        << TimeMap{{5, 0}, {6, -3}} << QStringLiteral("5:0|6:-3");
    // The largest int key is written out in full.
    QTest::newRow("large") << TimeMap{{2147483647, 86400}} << QStringLiteral("2147483647:86400");
}

void TestTaskTimes::toText()
{
    QFETCH(TimeMap, map);
    QFETCH(QString, text);
    QCOMPARE(TaskTimes::toText(map), text);
}

void TestTaskTimes::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TimeMap>("workedTime");
    QTest::addColumn<TimeMap>("estimate");

    QTest::newRow("empty") << QString() << TimeMap{} << TimeMap{};
    QTest::newRow("plain") << QStringLiteral("1:5|3:60") << TimeMap{{1, 5}, {3, 60}}
                           << TimeMap{{1, 5}, {3, 60}};
    // A negative key is dropped under both rules, so the -1:120 piece never reaches the map.
    QTest::newRow("negative key") << QStringLiteral("-1:120|7:30") << TimeMap{{7, 30}}
                                  << TimeMap{{7, 30}};
    // Under WorkedTime, values of 0 and below are dropped, while Estimate keeps them.
    QTest::newRow("zero and negative values")
        << QStringLiteral("5:0|6:-3|7:10") << TimeMap{{7, 10}} << TimeMap{{5, 0}, {6, -3}, {7, 10}};
    // Traced piece by piece: "x:5" has no numeric key, ":7" has an empty key and "8" has no colon,
    // so all three are dropped. In "9:abc" the value fails to parse and counts as 0, so Estimate
    // keeps 9:0 and WorkedTime drops it.
    QTest::newRow("broken pieces")
        << QStringLiteral("x:5|:7|8|9:abc") << TimeMap{} << TimeMap{{9, 0}};
    // A repeated key keeps the value of its last piece.
    QTest::newRow("later key wins")
        << QStringLiteral("4:10|4:20") << TimeMap{{4, 20}} << TimeMap{{4, 20}};
    // The value "5:7" is not a number, so 12 gets 0 and only Estimate keeps it.
    QTest::newRow("second colon") << QStringLiteral("12:5:7|13:8") << TimeMap{{13, 8}}
                                  << TimeMap{{12, 0}, {13, 8}};
    // Empty pieces, at either end or between two separators, are skipped.
    QTest::newRow("empty pieces") << QStringLiteral("|2:3||4:5|") << TimeMap{{2, 3}, {4, 5}}
                                  << TimeMap{{2, 3}, {4, 5}};
    // A key one past the int range is dropped rather than wrapped, and the next piece is still
    // read.
    QTest::newRow("key overflow") << QStringLiteral("2147483648:5|1:1") << TimeMap{{1, 1}}
                                  << TimeMap{{1, 1}};
}

void TestTaskTimes::parse()
{
    QFETCH(QString, text);
    QFETCH(TimeMap, workedTime);
    QFETCH(TimeMap, estimate);
    // The same text goes through both rules, and both results are compared as rendered text so a
    // failure prints the whole maps.
    QCOMPARE(show(TaskTimes::parse(text, TaskTimes::Rule::WorkedTime)), show(workedTime));
    QCOMPARE(show(TaskTimes::parse(text, TaskTimes::Rule::Estimate)), show(estimate));
}

void TestTaskTimes::workTimeRoundTrip_data()
{
    QTest::addColumn<TimeMap>("saved");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<bool>("check");
    QTest::addColumn<TimeMap>("readBack");

    QTest::newRow("two tasks") << TimeMap{{3, 60}, {1, 5}} << QStringLiteral("1:5|3:60") << true
                               << TimeMap{{1, 5}, {3, 60}};
    // The -1 entry is stored as it is but is not given back on reading.
    QTest::newRow("time outside tasks")
        << TimeMap{{-1, 120}, {7, 30}} << QStringLiteral("-1:120|7:30") << true << TimeMap{{7, 30}};
    // The check only asks whether stored text exists, so it is true here even though the 0 value
    // leaves nothing to read back.
    QTest::newRow("only zero") << TimeMap{{5, 0}} << QStringLiteral("5:0") << true << TimeMap{};
    // An empty map stores an empty value, which the check treats as having no work time.
    QTest::newRow("empty") << TimeMap{} << QString() << false << TimeMap{};
}

void TestTaskTimes::workTimeRoundTrip()
{
    QFETCH(TimeMap, saved);
    QFETCH(QString, storedText);
    QFETCH(bool, check);
    QFETCH(TimeMap, readBack);

    {
        // The inner block ends this Prefs before the file is read, so the checks see only what one
        // object left behind.
        Prefs prefs;
        prefs.onSaveWorkTime(saved);
    }
    QCOMPARE(storedValue(QStringLiteral("WorkTimeData")), storedText);
    // Saving work time also stamps today's date next to it.
    QCOMPARE(storedValue(QStringLiteral("LastWorkDate")), dayText(0));

    // As the next start on the same day sees it.
    Prefs prefs;
    QCOMPARE(prefs.onCheckWorkTime(), check);
    QCOMPARE(show(prefs.onGetWorkTimeData()), show(readBack));
}

void TestTaskTimes::workTimeOnlyForToday_data()
{
    QTest::addColumn<QString>("fileLines");
    QTest::addColumn<bool>("check");
    QTest::addColumn<TimeMap>("readBack");

    const QString today = dayText(0);
    // The check is true only when the date is today's and the work time text is not empty.
    QTest::newRow("today") << QStringLiteral("LastWorkDate=%1\nWorkTimeData=1:5\n").arg(today)
                           << true << TimeMap{{1, 5}};
    QTest::newRow("previous day")
        << QStringLiteral("LastWorkDate=%1\nWorkTimeData=1:5\n").arg(dayText(-1)) << false
        << TimeMap{};
    // A date after today is refused just as one before it is.
    QTest::newRow("next day")
        << QStringLiteral("LastWorkDate=%1\nWorkTimeData=1:5\n").arg(dayText(1)) << false
        << TimeMap{};
    QTest::newRow("no date") << QStringLiteral("WorkTimeData=1:5\n") << false << TimeMap{};
    QTest::newRow("no work time") << QStringLiteral("LastWorkDate=%1\n").arg(today) << false
                                  << TimeMap{};
    QTest::newRow("empty work time")
        << QStringLiteral("LastWorkDate=%1\nWorkTimeData=\n").arg(today) << false << TimeMap{};
    // The check looks at the stored text and not at the parsed result: both entries are dropped on
    // reading, yet the check is true.
    QTest::newRow("nothing survives parsing")
        << QStringLiteral("LastWorkDate=%1\nWorkTimeData=-1:60|2:0\n").arg(today) << true
        << TimeMap{};
}

void TestTaskTimes::workTimeOnlyForToday()
{
    QFETCH(QString, fileLines);
    QFETCH(bool, check);
    QFETCH(TimeMap, readBack);

    QVERIFY(QDir().mkpath(AppData::folder()));
    QFile file(prefsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is written by hand with the Preferences group header that the helpers read, so each
    // row controls exactly which keys exist.
    file.write("[Preferences]\n" + fileLines.toUtf8());
    file.close();

    Prefs prefs;
    QCOMPARE(prefs.onCheckWorkTime(), check);
    QCOMPARE(show(prefs.onGetWorkTimeData()), show(readBack));
}

void TestTaskTimes::tasksTimeKeepsEstimatedKeys()
{
    {
        Prefs prefs;
        // The first map is the estimates and the second the tracked times.
        prefs.onSaveTasksTime({{2, 600}, {9, 60}}, {{2, 30}, {5, 10}});
    }
    QCOMPARE(storedValue(QStringLiteral("estimatedTime")), QStringLiteral("2:600|9:60"));
    // Tracked time is kept only for keys that have an estimate, and a missing one is given 0: key
    // 5 is dropped and key 9 gets 0.
    QCOMPARE(storedValue(QStringLiteral("trackedTime")), QStringLiteral("2:30|9:0"));
    // Task times do not stamp a date, unlike work time.
    QVERIFY(!storedContains(QStringLiteral("LastWorkDate")));

    {
        Prefs prefs;
        QCOMPARE(show(prefs.getTasksEstimatedTrackedTime(QStringLiteral("estimated"))),
                 show({{2, 600}, {9, 60}}));
        QCOMPARE(show(prefs.getTasksEstimatedTrackedTime(QStringLiteral("tracked"))),
                 show({{2, 30}, {9, 0}}));
        // The name must match exactly: a different case or an empty name gives an empty map.
        QCOMPARE(show(prefs.getTasksEstimatedTrackedTime(QStringLiteral("Estimated"))), show({}));
        QCOMPARE(show(prefs.getTasksEstimatedTrackedTime(QString())), show({}));

        // Estimates have no date and keep values of 0 and below.
        prefs.onSaveTasksTime({{4, 0}, {6, -3}}, {});
    }
    // The tracked map is rebuilt from the new estimate's keys 4 and 6. The old entries 2:30 and
    // 9:0 are not carried over, and since tracked is empty, both keys get 0.
    QCOMPARE(storedValue(QStringLiteral("trackedTime")), QStringLiteral("4:0|6:0"));
    Prefs prefs;
    QCOMPARE(show(prefs.getTasksEstimatedTrackedTime(QStringLiteral("estimated"))),
             show({{4, 0}, {6, -3}}));
}

QTEST_GUILESS_MAIN(TestTaskTimes)
#include "tst_tasktimes.moc"

/*
 * Tests OfflineStorage, the on-disk queue under AppData that encrypts record, screenshot and photo
 * uploads, pairs screenshots with records and posts them back through its resend signals. Each
 * test starts from a wiped AppData folder and a new storage that has the test public key, with
 * member 7 signed in and not staged. Service stands in for the far end: it decrypts each posted
 * envelope with the matching private key and answers with the clear and finish calls the storage
 * waits for. Tests check post order, pairing windows, file modes, the size bound, owner separation
 * and how bad files are set aside.
 */
#include "OfflineStorage/offlinestorage.h"
#include "core/appdata.h"
#include "core/logger.h"

#include "support/servicestandin.h"
#include "support/testenv.h"
#include "support/testpki.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using IdList = QList<qint64>;
using PairTable = QHash<qint64, QList<qint64>>;

namespace {

// One post seen by Service: the kind tag chosen in Service's constructor for the signal that
// carried it, the upload id and the decrypted body.
struct Sent
{
    int kind;
    qint64 id;
    QByteArray body;
};

// An empty sub gives the queue root itself, which filesArePrivateAndWhole uses to check the root
// folder's mode.
QString queuePath(const QString& sub)
{
    return AppData::folder() + QStringLiteral("/OfflineStorage/") + sub;
}

// The unencrypted copy of a stored record, named by its id; tests read it to see what was stored
// and which screenshot addresses were added to it.
QString plainCopy(qint64 id)
{
    return AppData::folder() + QStringLiteral("/OfflineStorageTest/data/") + QString::number(id) +
           QStringLiteral(".txt");
}

// Indented JSON keyed by kind and id, so a decrypted body can be compared byte for byte; for
// example ("image", 10) is an object with what "image" and n 10.
QByteArray uploadBody(const QString& what, qint64 id)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("what"), what}, {QStringLiteral("n"), id}})
        .toJson(QJsonDocument::Indented);
}

// Masks with 0777 so only permission bits remain and a private file reads 0600. A failed stat
// gives 0, so a missing path never matches an expected mode.
unsigned mode(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

} // namespace

// Answers the queue's posts the way the service and the network thread would: every post is
// confirmed, a screenshot with its address first.
class Service : public QObject
{
public:
    // The two Offline signals are the ones the paired case of drainOrder shows for records with
    // screenshots in their window (27) and for those screenshots (26).
    Service(OfflineStorage& storage, const QByteArray& privatePem)
        : m_storage(storage)
        , m_privatePem(privatePem)
    {
        watch(&OfflineStorage::resendScreenMonitorData, 17);
        watch(&OfflineStorage::resendScreenMonitorDataOffline, 27);
        watch(&OfflineStorage::resendImageData, 16);
        watch(&OfflineStorage::resendImageDataOffline, 26);
        watch(&OfflineStorage::resendPhotoData, 28);
    }

    // Kept in the order the signals fired; drainOrder and unreadableOldestUploadHoldsNothing
    // compare this order directly.
    QList<Sent> sent;
    // When false, posts are still recorded but never answered, so they stay in flight.
    bool confirm = true;

private:
    // The slot takes only the envelope and id from the four signal arguments. A failed decryption
    // fails the running test and records nothing.
    void watch(void (OfflineStorage::*signal)(const QByteArray&, qlonglong, int, bool), int kind)
    {
        connect(&m_storage, signal, this, [this, kind](const QByteArray& envelope, qlonglong id) {
            const OpenedEnvelope opened = ServiceStandIn::openEnvelope(envelope, m_privatePem);
            QVERIFY2(opened.ok, qPrintable(opened.problem));
            sent.append({kind, id, opened.body});
            if (!confirm)
                return;
            // The answer is queued, so it runs only after the storage's emit has returned, not
            // from inside it. The QTRY macros spin the event loop that delivers these answers, and
            // each answer leads to the next post.
            QMetaObject::invokeMethod(
                this, [this, kind, id] { answer(kind, id); }, Qt::QueuedConnection);
        });
    }

    void answer(int kind, qint64 id)
    {
        const QString url = QStringLiteral("https://shots/") + QString::number(id);
        switch (kind) {
        case 16:
            m_storage.onClearRequest(id, 2);
            break;
        case 26:
            m_storage.slot_add_data_url(url, url + QStringLiteral("-t"), id / 1000);
            m_storage.on_clear_request_offline(id, 2);
            break;
        case 27:
            m_storage.on_clear_request_offline(id, 1);
            break;
        case 17:
            m_storage.onClearRequest(id, 1);
            break;
        case 28:
            m_storage.onClearRequest(id, 3);
            break;
        }
        // Without this call every confirmed id would stay in flight, as uploadsInFlightAreSkipped
        // shows, and later scans would skip it.
        m_storage.onUploadFinished(id);
    }

    OfflineStorage& m_storage;
    QByteArray m_privatePem;
};

class TestOfflineStorage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pairing_data();
    void pairing();
    void drainOrder_data();
    void drainOrder();
    void pairedRecordCarriesItsScreenshots();
    void confirmationLine();
    void sizeBound();
    void namesThatAreNotIdsAreIgnored();
    void filesArePrivateAndWhole();
    void sideFoldersAndLogArePrivate_data();
    void sideFoldersAndLogArePrivate();
    void storeNeverReplacesAWaitingUpload();
    void uploadsInFlightAreSkipped();
    void emptyPlainCopyGetsTheAddress();
    void uploadsGoOutOnlyForTheirOwner();
    void unreadableOldestUploadHoldsNothing();
    void ownersAreGivenOnce();
    void nothingIsStoredForNobody();

private:
    void store(const IdList& records, const IdList& images, const IdList& photos);

    TestPki::KeyPair m_keys;
    // Some tests replace this to act out a restart; a replacement needs the key and owner set
    // again.
    std::unique_ptr<OfflineStorage> m_storage;
};

// The logger is installed so TestEnv::logText sees the storage's log lines. One RSA key pair is
// made for the run; init hands its public half to each new storage.
void TestOfflineStorage::initTestCase()
{
    Logger::setup();
    Logger::install();
    m_keys = TestPki::generateRsaKeyPair(2048);
}

void TestOfflineStorage::init()
{
    // Removes queue, owners, rejected folders and the log, so no file from an earlier test is
    // picked up.
    QDir(AppData::folder()).removeRecursively();
    m_storage = std::make_unique<OfflineStorage>();
    m_storage->onUpdatePublicKey(m_keys.publicPem);
    m_storage->onOwnerChanged(7, false);
}

// Each body names its kind and id. Kinds are stored one after another rather than mixed in id
// order; the drain order comes from the ids alone, as the unsorted rows show.
void TestOfflineStorage::store(const IdList& records, const IdList& images, const IdList& photos)
{
    for (const qint64 id : records)
        m_storage->onAddAndEncryptRequest(id, uploadBody(QStringLiteral("record"), id), true, 1);
    for (const qint64 id : images)
        m_storage->onAddAndEncryptRequest(id, uploadBody(QStringLiteral("image"), id), true, 2);
    for (const qint64 id : photos)
        m_storage->onAddAndEncryptRequest(id, uploadBody(QStringLiteral("photo"), id), true, 3);
}

// Each record after the lowest opens a window back to the record before it. For records 0, 100,
// 300: 50 falls to 100 and 200 to 300. Image 300, equal to record 300, is not in any window, and
// 400 lies past the last record. The lowest record gets no entry, and a record with an empty
// window keeps an empty list.
void TestOfflineStorage::pairing_data()
{
    QTest::addColumn<IdList>("records");
    QTest::addColumn<IdList>("images");
    QTest::addColumn<PairTable>("expected");

    QTest::newRow("windows") << IdList{0, 100, 300} << IdList{50, 200, 300, 400}
                             << PairTable{{100, {50}}, {300, {200}}};
    QTest::newRow("unsorted input")
        << IdList{300, 0, 100} << IdList{400, 200, 50} << PairTable{{100, {50}}, {300, {200}}};
    QTest::newRow("only the zero") << IdList{0} << IdList{5, 6} << PairTable{};
    QTest::newRow("empty window kept")
        << IdList{0, 10, 20} << IdList{15} << PairTable{{10, {}}, {20, {15}}};
}

// The second compare shows the call leaves the caller's record list as it was, even when it came
// in unsorted.
void TestOfflineStorage::pairing()
{
    QFETCH(IdList, records);
    QFETCH(IdList, images);
    QFETCH(PairTable, expected);
    const IdList recordsBefore = records;
    QCOMPARE(OfflineStorage::select_elements_between(records, images), expected);
    QCOMPARE(records, recordsBefore);
}

// Entries read kind:id. Without records, screenshots go as plain 16 in id order before the later
// photo. Records alone go as 17 sorted by id. In the paired row, each window's screenshots go as
// 26 ahead of their record's 27.
void TestOfflineStorage::drainOrder_data()
{
    QTest::addColumn<IdList>("records");
    QTest::addColumn<IdList>("images");
    QTest::addColumn<IdList>("photos");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("screenshots, then the photo")
        << IdList{} << IdList{10, 20} << IdList{15} << QStringList{"16:10", "16:20", "28:15"};
    QTest::newRow("records alone")
        << IdList{30, 10} << IdList{} << IdList{} << QStringList{"17:10", "17:30"};
    // The photo goes out beside the paired chain; the screenshots outside every window go right
    // after the last record.
    QTest::newRow("paired") << IdList{100, 300} << IdList{50, 200, 300, 400} << IdList{150}
                            << QStringList{"26:50",  "28:150", "27:100", "26:200",
                                           "27:300", "16:300", "16:400"};
}

// A single scan drives the whole drain, because each queued confirmation brings the next post. The
// wait after the count lets any extra post arrive so the compare would catch it. A second scan
// must then find every queue folder and every plain copy gone.
void TestOfflineStorage::drainOrder()
{
    QFETCH(IdList, records);
    QFETCH(IdList, images);
    QFETCH(IdList, photos);
    QFETCH(QStringList, expected);
    store(records, images, photos);

    Service service(*m_storage, m_keys.privatePem);
    m_storage->onUploadPendingRequests();
    QTRY_COMPARE(service.sent.size(), expected.size());
    QTest::qWait(50);
    QStringList order;
    for (const Sent& s : service.sent)
        order.append(QString::number(s.kind) + QLatin1Char(':') + QString::number(s.id));
    QCOMPARE(order, expected);
    m_storage->onUploadPendingRequests();
    QTest::qWait(50);
    for (const QString& sub :
         {QStringLiteral("data"), QStringLiteral("image"), QStringLiteral("photo")})
        QVERIFY(QDir(queuePath(sub)).isEmpty());
    QVERIFY(QDir(AppData::folder() + QStringLiteral("/OfflineStorageTest/data")).isEmpty());
}

void TestOfflineStorage::pairedRecordCarriesItsScreenshots()
{
    // 50 and 60 fall in record 100's window and 200 in 300's, giving five posts: three as 26 and
    // two as 27.
    store({100, 300}, {50, 60, 200}, {});
    Service service(*m_storage, m_keys.privatePem);
    m_storage->onUploadPendingRequests();
    QTRY_COMPARE(service.sent.size(), 5);
    QHash<qint64, QStringList> urls;
    for (const Sent& s : service.sent) {
        // Only record posts carry the screenshots array, in the order the addresses arrived.
        if (s.kind != 27)
            continue;
        const QJsonArray shots =
            QJsonDocument::fromJson(s.body).object().value(QStringLiteral("screenshots")).toArray();
        for (const QJsonValue& shot : shots)
            urls[s.id].append(shot.toObject().value(QStringLiteral("screenshot_url")).toString());
    }
    QCOMPARE(urls.value(100), (QStringList{"https://shots/50", "https://shots/60"}));
    QCOMPARE(urls.value(300), QStringList{"https://shots/200"});
}

void TestOfflineStorage::confirmationLine()
{
    // The log file lives in the AppData folder that init removed, so the folder is made first.
    QDir().mkpath(AppData::folder());
    // Clearing an id that was never stored, with a type no store used, still writes exactly one
    // line.
    m_storage->onClearRequest(1700000000000, 7);
    const QString text = TestEnv::readAll(AppData::folder() + QStringLiteral("/TEST.txt"));
    // Anchored at both ends with a single newline, so the log must hold this one line: the id with
    // its UTC text, then the send moment in milliseconds with its own UTC text.
    static const QRegularExpression line(QStringLiteral(
        "^1700000000000 \\(2023-11-14 22:13:20 UTC\\) request was successfully sent at (\\d+) "
        "\\((\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) UTC\\)\\n$"));
    const QRegularExpressionMatch match = line.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    const QDateTime sentAt =
        QDateTime::fromMSecsSinceEpoch(match.captured(1).toLongLong(), Qt::UTC);
    // Checks that the printed send time agrees with the millisecond value on the same line.
    QCOMPARE(match.captured(2), sentAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void TestOfflineStorage::sizeBound()
{
    // Files are written straight into the queue with no owner, so adoptUnownedUploads(7) must give
    // them to the signed-in member before a scan will post them.
    QDir().mkpath(queuePath(QStringLiteral("image")));
    // The older file is one byte over the bound: moved aside; the one at the bound goes.
    QFile over(queuePath(QStringLiteral("image/1000")));
    QVERIFY(over.open(QIODevice::WriteOnly) && over.resize(536870913));
    over.close();
    QFile at(queuePath(QStringLiteral("image/2000")));
    QVERIFY(at.open(QIODevice::WriteOnly) && at.resize(536870912));
    at.close();
    m_storage->adoptUnownedUploads(7);

    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageData);
    m_storage->onUploadPendingRequests();
    // One scan posts one image, so the single signal shows the oversized older file was passed
    // over and 2000 was sent. The bound is inclusive: 536870912 bytes goes out, 536870913 does
    // not.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toLongLong(), 2000);
    QCOMPARE(spy.at(0).at(0).toByteArray().size(), 536870912);
    // Moved aside, not deleted.
    QVERIFY(!QFile::exists(queuePath(QStringLiteral("image/1000"))));
    QCOMPARE(QFileInfo(queuePath(QStringLiteral("rejected/image/1000"))).size(), 536870913);
}

void TestOfflineStorage::namesThatAreNotIdsAreIgnored()
{
    QDir().mkpath(queuePath(QStringLiteral("image")));
    // Each name fails to be a positive whole number: letters, zero, an extension, a sign, a
    // leading dot. None is posted, even after adoption.
    for (const char* name : {"abc", "0", "12.json", "-5", ".7"}) {
        QFile file(queuePath(QStringLiteral("image/")) + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"data\":\"x\"}");
    }
    m_storage->adoptUnownedUploads(7);
    QSignalSpy images(m_storage.get(), &OfflineStorage::resendImageData);
    QSignalSpy photos(m_storage.get(), &OfflineStorage::resendPhotoData);
    m_storage->onUploadPendingRequests();
    QCOMPARE(images.size(), 0);
    QCOMPARE(photos.size(), 0);
    // The scan makes the folders it did not find.
    QVERIFY(QDir(queuePath(QStringLiteral("photo"))).exists());
}

void TestOfflineStorage::filesArePrivateAndWhole()
{
    // Distinct ids across the three kinds so each folder holds exactly one file.
    store({1700000000001}, {1700000000002}, {1700000000003});
    const unsigned file = 0600;
    const unsigned folder = 0700;
    for (const QString& sub :
         {QStringLiteral("data"), QStringLiteral("image"), QStringLiteral("photo")}) {
        const QDir dir(queuePath(sub));
        // Nothing but the finished file: no temporary left beside it.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(mode(dir.path()), folder);
        QCOMPARE(mode(dir.filePath(dir.entryList(QDir::Files).first())), file);
    }
    QCOMPARE(mode(queuePath(QString())), folder);
    QCOMPARE(mode(plainCopy(1700000000001)), file);
    // The plain copy matches the stored body exactly, so it is the unencrypted input.
    QCOMPARE(TestEnv::readAll(plainCopy(1700000000001)).toUtf8(),
             uploadBody(QStringLiteral("record"), 1700000000001));
}

// The second row loosens folders to 0755 and the log to 0644 before the storage is built, to see
// whether they are tightened again.
void TestOfflineStorage::sideFoldersAndLogArePrivate_data()
{
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("made now") << false;
    QTest::newRow("left open by an earlier version") << true;
}

// The owners name the member of each upload, the uploads set aside hold their activity, and the
// log tells when they worked.
void TestOfflineStorage::sideFoldersAndLogArePrivate()
{
    QFETCH(bool, leftOpen);
    const QString log = AppData::folder() + QStringLiteral("/TEST.txt");
    const QStringList folders{
        queuePath(QStringLiteral("owners")), queuePath(QStringLiteral("owners/image")),
        queuePath(QStringLiteral("rejected")), queuePath(QStringLiteral("rejected/image"))};
    if (leftOpen) {
        for (const QString& folder : folders) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        }
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(::chmod(QFile::encodeName(log).constData(), 0644) == 0);
        // As the tracker starts.
        m_storage = std::make_unique<OfflineStorage>();
        for (const QString& folder : folders)
            QCOMPARE(mode(folder), 0700u);
        QCOMPARE(mode(log), 0600u);
        // The rejected folder and log are loosened again so the checks at the end show the refusal
        // and the clear tighten them too, not only construction.
        QVERIFY(::chmod(QFile::encodeName(folders.at(2)).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(log).constData(), 0644) == 0);
        m_storage->onUpdatePublicKey(m_keys.publicPem);
        m_storage->onOwnerChanged(7, false);
    }
    store({}, {10, 20}, {});
    // The refusal moves screenshot 10 to rejected/image; the clear of 20 writes a log line. Both
    // must leave modes at 0700 and 0600.
    m_storage->onUploadRefused(10, 2, QStringLiteral("a test"));
    m_storage->onClearRequest(20, 2);
    QVERIFY(QFile::exists(queuePath(QStringLiteral("rejected/image/10"))));
    for (const QString& folder : folders)
        QCOMPARE(mode(folder), 0700u);
    QCOMPARE(mode(log), 0600u);
}

// An id that names a waiting upload is never given to another one; should it come anyway, the
// waiting upload stays as it is.
void TestOfflineStorage::storeNeverReplacesAWaitingUpload()
{
    store({}, {10}, {});
    m_storage->onAddAndEncryptRequest(10, uploadBody(QStringLiteral("another"), 10), true, 2);
    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageData);
    // No finish is reported, so the first post stays in flight; the spy would still show any
    // second file posted for id 10.
    for (int scan = 0; scan < 2; ++scan)
        m_storage->onUploadPendingRequests();
    QCOMPARE(spy.size(), 1);
    const OpenedEnvelope opened =
        ServiceStandIn::openEnvelope(spy.at(0).at(0).toByteArray(), m_keys.privatePem);
    QCOMPARE(opened.body, uploadBody(QStringLiteral("image"), 10));
}

void TestOfflineStorage::uploadsInFlightAreSkipped()
{
    store({}, {10, 20}, {});
    // Marks 10 as travelling, so the scan skips it and posts 20 even though 10 is lower.
    m_storage->onUploadStarted(10);
    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageData);
    m_storage->onUploadPendingRequests();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toLongLong(), 20);
    // A second scan while 20 travels posts nothing.
    m_storage->onUploadPendingRequests();
    QCOMPARE(spy.size(), 1);
    // Only 10 is finished; 20 stays in flight, so the next scan can post nothing but 10.
    m_storage->onUploadFinished(10);
    m_storage->onUploadPendingRequests();
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(1).toLongLong(), 10);
}

void TestOfflineStorage::emptyPlainCopyGetsTheAddress()
{
    // Record 100 is stored with an empty object as its body; screenshot 50 falls in its window and
    // so goes out as paired.
    m_storage->onAddAndEncryptRequest(100, "{}", true, 1);
    store({}, {50}, {});
    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageDataOffline);
    m_storage->onUploadPendingRequests();
    QCOMPARE(spy.size(), 1);
    // The address is given before the clear, as Service does for kind 26; the clear then writes it
    // into record 100's plain copy.
    m_storage->slot_add_data_url(QStringLiteral("u"), QStringLiteral("t"), 1700000000);
    m_storage->on_clear_request_offline(50, 2);
    // The empty object gains a screenshots array holding this one entry, time passed through
    // unchanged, and the storage logs that it met empty JSON.
    QCOMPARE(
        QJsonDocument::fromJson(TestEnv::readAll(plainCopy(100)).toUtf8()).object(),
        QJsonObject({{QStringLiteral("screenshots"),
                      QJsonArray{QJsonObject{{QStringLiteral("screenshot_url"), "u"},
                                             {QStringLiteral("screenshot_thumbnail_url"), "t"},
                                             {QStringLiteral("screenshot_time"), 1700000000}}}}}));
    QVERIFY(TestEnv::logText().contains(QStringLiteral("JSON isEmpty format!")));
}

void TestOfflineStorage::uploadsGoOutOnlyForTheirOwner()
{
    // A screenshot left by a version that noted no owner, then one each of member 7 on
    // production, member 8 and member 7 on staging.
    QVERIFY(QDir().mkpath(queuePath(QStringLiteral("image"))));
    {
        QFile older(queuePath(QStringLiteral("image/10")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("{\"data\":\"x\"}");
    }
    m_storage->adoptUnownedUploads(7);
    store({}, {20}, {});
    m_storage->onOwnerChanged(8, false);
    store({}, {30}, {});
    // After the switch to staged, the key is given again before 40 is stored.
    m_storage->onOwnerChanged(7, true);
    m_storage->onUpdatePublicKey(m_keys.publicPem);
    store({}, {40}, {});

    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageData);
    // Each scan sends the first waiting upload of the member signed in, which stays in flight;
    // -1 marks an upload sent for anybody else.
    const auto sentAs = [this, &spy](int userId, bool staged) {
        spy.clear();
        m_storage->onOwnerChanged(userId, staged);
        for (int round = 0; round < 5; ++round)
            m_storage->onUploadPendingRequests();
        QSet<qint64> ids;
        for (const QList<QVariant>& sent : std::as_const(spy)) {
            // Signal arguments 2 and 3 carry the owner id and staged flag of the post.
            const bool own = sent.at(2).toInt() == userId && sent.at(3).toBool() == staged;
            ids.insert(own ? sent.at(1).toLongLong() : -1);
        }
        return ids;
    };
    // Member 0 means nobody is signed in, so nothing goes out. Five rounds cover every waiting
    // file despite one post per scan.
    QCOMPARE(sentAs(0, false), QSet<qint64>{});
    QCOMPARE(sentAs(8, false), QSet<qint64>{30});
    QCOMPARE(sentAs(7, true), QSet<qint64>{40});
    QCOMPARE(sentAs(7, false), (QSet<qint64>{10, 20}));
    // Nothing was touched on the way.
    QCOMPARE(QDir(queuePath(QStringLiteral("image"))).entryList(QDir::Files).size(), 4);
}

// What a power cut can leave: an empty record and screenshot with the lowest id. They are moved
// aside and the backlog behind them goes out, the screenshots after the last record included.
void TestOfflineStorage::unreadableOldestUploadHoldsNothing()
{
    // Screenshots 10 to 50 fall in record 60's window; 70 lies past the last record and goes as
    // plain 16.
    store({60}, {10, 20, 30, 40, 50, 70}, {});
    for (const QString& name : {QStringLiteral("data/5"), QStringLiteral("image/5")}) {
        QFile empty(queuePath(name));
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    // The two empty files were written directly with no owner, so adoption gives them to member 7
    // like any other unowned file.
    m_storage->adoptUnownedUploads(7);
    Service service(*m_storage, m_keys.privatePem);
    m_storage->onUploadPendingRequests();
    const QStringList expected{"26:10", "26:20", "26:30", "26:40", "26:50", "27:60", "16:70"};
    QTRY_COMPARE(service.sent.size(), expected.size());
    QStringList order;
    for (const Sent& s : service.sent)
        order.append(QString::number(s.kind) + QLatin1Char(':') + QString::number(s.id));
    QCOMPARE(order, expected);
    for (const QString& sub : {QStringLiteral("data"), QStringLiteral("image")}) {
        // The last confirmation comes right after the last post.
        QTRY_VERIFY(QDir(queuePath(sub)).isEmpty());
        QVERIFY(QFile::exists(queuePath(QStringLiteral("rejected/") + sub + QStringLiteral("/5"))));
    }
    // Only screenshot 5 (type 2) must log this line, and exactly once.
    QCOMPARE(TestEnv::logText().count(QStringLiteral("upload 5 of type 2 moved aside")), 1);
}

// Uploads from before owners were noted become the stored member's at the first start that knows
// a member; a file without an owner found at a later start is nobody's.
void TestOfflineStorage::ownersAreGivenOnce()
{
    // Counts adoption log lines, compared with the count from before this test, so earlier tests'
    // lines do not matter.
    const auto adoptions = [] {
        return TestEnv::logText().count(QStringLiteral("without an owner belong to member"));
    };
    const qsizetype adoptedBefore = adoptions();
    QVERIFY(QDir().mkpath(queuePath(QStringLiteral("image"))));
    const auto leave = [](const QString& name) {
        QFile file(queuePath(QStringLiteral("image/")) + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"data\":\"x\"}");
    };
    leave(QStringLiteral("10"));
    // A start without a stored member gives no owner and decides nothing.
    m_storage->adoptUnownedUploads(0);
    leave(QStringLiteral("20"));
    // Adopts 10 and 20 and logs one line; 30, written after, stays unowned.
    m_storage->adoptUnownedUploads(7);
    leave(QStringLiteral("30"));

    // The next start.
    m_storage = std::make_unique<OfflineStorage>();
    m_storage->onUpdatePublicKey(m_keys.publicPem);
    m_storage->onOwnerChanged(7, false);
    // At this second start, adoption gives no owner: 30 is never posted, stays on disk, and the
    // log count rises by one over the whole test.
    m_storage->adoptUnownedUploads(7);
    QSignalSpy spy(m_storage.get(), &OfflineStorage::resendImageData);
    for (int round = 0; round < 4; ++round)
        m_storage->onUploadPendingRequests();
    QSet<qint64> sent;
    for (const QList<QVariant>& upload : std::as_const(spy))
        sent.insert(upload.at(1).toLongLong());
    QCOMPARE(sent, (QSet<qint64>{10, 20}));
    QVERIFY(QFile::exists(queuePath(QStringLiteral("image/30"))));
    QCOMPARE(adoptions(), adoptedBefore + 1);
}

void TestOfflineStorage::nothingIsStoredForNobody()
{
    // Counts drop lines against the count from before, as in ownersAreGivenOnce.
    const auto dropped = [] {
        return TestEnv::logText().count(QStringLiteral("arrived while nobody is signed in"));
    };
    const qsizetype droppedBefore = dropped();
    // Owner 0 means nobody is signed in, so each of the three stores below is dropped.
    m_storage->onOwnerChanged(0, false);
    store({100}, {200}, {300});
    for (const QString& sub : {QStringLiteral("data"), QStringLiteral("image"),
                               QStringLiteral("photo"), QStringLiteral("owners")})
        QVERIFY(QDir(queuePath(sub)).isEmpty());
    // No plain copy either, even for the record.
    QVERIFY(!QFile::exists(plainCopy(100)));
    // Nothing kept in memory for a later scan either.
    m_storage->onOwnerChanged(7, false);
    QSignalSpy records(m_storage.get(), &OfflineStorage::resendScreenMonitorData);
    QSignalSpy images(m_storage.get(), &OfflineStorage::resendImageData);
    QSignalSpy photos(m_storage.get(), &OfflineStorage::resendPhotoData);
    m_storage->onUploadPendingRequests();
    QCOMPARE(records.size() + images.size() + photos.size(), 0);
    // One line each.
    QCOMPARE(dropped(), droppedBefore + 3);
}

QTEST_GUILESS_MAIN(TestOfflineStorage)
#include "tst_offlinestorage.moc"

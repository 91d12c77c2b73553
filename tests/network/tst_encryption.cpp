#include "OfflineStorage/encryption.h"

#include "support/servicestandin.h"
#include "support/testpki.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestEncryption : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void envelopeOpensToTheBody_data();
    void envelopeOpensToTheBody();
    void envelopesOfOneBodyDiffer();
    void unusableKeyGivesNothing_data();
    void unusableKeyGivesNothing();
    void changedKeyIsUsedAtOnce();

private:
    TestPki::KeyPair m_rsa2048;
    TestPki::KeyPair m_rsa3072;
};

void TestEncryption::initTestCase()
{
    m_rsa2048 = TestPki::generateRsaKeyPair(2048);
    m_rsa3072 = TestPki::generateRsaKeyPair(3072);
    QVERIFY(!m_rsa2048.publicPem.isEmpty());
}

void TestEncryption::envelopeOpensToTheBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("keyBlock");
    QTest::addColumn<int>("ciphertext");

    const QByteArray indented =
        QJsonDocument(QJsonObject{{QStringLiteral("task_id"), 5},
                                  {QStringLiteral("note"), QStringLiteral("Grüße \"x\"")}})
            .toJson(QJsonDocument::Indented);
    QTest::newRow("15 bytes") << QByteArray(15, 'a') << 2048 << 256 << 16;
    QTest::newRow("16 bytes") << QByteArray(16, 'a') << 2048 << 256 << 32;
    QTest::newRow("empty") << QByteArray() << 2048 << 256 << 16;
    QTest::newRow("indented json")
        << indented << 2048 << 256 << int((indented.size() / 16 + 1) * 16);
    // Longer than one piece of the chunked cipher, and not a multiple of it.
    QTest::newRow("20000 bytes") << QByteArray(20000, 'z') << 2048 << 256 << 20016;
    QTest::newRow("3072-bit key") << QByteArray(33, 'q') << 3072 << 384 << 48;
}

void TestEncryption::envelopeOpensToTheBody()
{
    QFETCH(QByteArray, body);
    QFETCH(int, bits);
    QFETCH(int, keyBlock);
    QFETCH(int, ciphertext);
    const TestPki::KeyPair& keys = bits == 3072 ? m_rsa3072 : m_rsa2048;

    const QByteArray payload = EncryptData(body, keys.publicPem);
    QCOMPARE(payload.size(), keyBlock + ciphertext);

    const QByteArray text = envelopeText(payload);
    QVERIFY(text.startsWith("{\"data\":\""));
    QVERIFY(!text.contains(' ') && !text.contains('\n'));
    const OpenedEnvelope opened = ServiceStandIn::openEnvelope(text, keys.privatePem);
    QCOMPARE(opened.keyBlockBytes, keyBlock);
    QCOMPARE(opened.ciphertextBytes, ciphertext);
    QCOMPARE(opened.body, body);
}

void TestEncryption::envelopesOfOneBodyDiffer()
{
    const QByteArray body(64, 'b');
    const QByteArray first = EncryptData(body, m_rsa2048.publicPem);
    const QByteArray second = EncryptData(body, m_rsa2048.publicPem);
    QCOMPARE(first.size(), second.size());
    QVERIFY(first.left(256) != second.left(256));
    // Fresh key and IV: not even one cipher block repeats.
    for (int offset = 256; offset < first.size(); offset += 16)
        QVERIFY(first.mid(offset, 16) != second.mid(offset, 16));
}

void TestEncryption::unusableKeyGivesNothing_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not pem") << QByteArray("hello");
    QTest::newRow("ec key") << TestPki::generateEcKeyPair().publicPem;
    QTest::newRow("truncated") << m_rsa2048.publicPem.left(m_rsa2048.publicPem.size() / 2);
}

void TestEncryption::unusableKeyGivesNothing()
{
    QFETCH(QByteArray, key);
    QVERIFY(EncryptData("body", key).isEmpty());
    QVERIFY(encryptEnvelope("body", key).isEmpty());
}

// The key of the last PEM text is kept between calls: a new key (after a sign-in elsewhere) must
// take effect at the next envelope, and an unusable key must never fall back on the kept one.
void TestEncryption::changedKeyIsUsedAtOnce()
{
    const QByteArray body("{\"task_id\":5}");
    const QList<const TestPki::KeyPair*> sequence = {&m_rsa2048, &m_rsa3072, &m_rsa3072,
                                                     &m_rsa2048};
    for (const TestPki::KeyPair* keys : sequence) {
        const QByteArray text = encryptEnvelope(body, keys->publicPem);
        const OpenedEnvelope opened = ServiceStandIn::openEnvelope(text, keys->privatePem);
        QCOMPARE(opened.keyBlockBytes, keys == &m_rsa3072 ? 384 : 256);
        QCOMPARE(opened.body, body);
        QVERIFY(EncryptData(body, keys->publicPem.left(keys->publicPem.size() / 2)).isEmpty());
        QVERIFY(EncryptData(body, "hello").isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestEncryption)
#include "tst_encryption.moc"

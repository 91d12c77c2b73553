#include "core/metatypes.h"
#include "monitoring/camera/camerahandler.h"
#include "monitoring/trackingactivity.h"
#include "monitortestclock.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime cStart(QDate(2026, 12, 14), QTime(9, 0, 0));

bool rowsHave(const QImage& image, int top, int bottom, const std::function<bool(QColor)>& test)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 60; ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerCrossThreadMetaTypes(); }

    void unknownCameraOpensNothing();
    void photoIsMarkedAndLabelled_data();
    void photoIsMarkedAndLabelled();
    void missingModelIsLoggedOncePerPath();
    void photoUpload();
    void photosOffSendNothing();
};

void TestCamera::unknownCameraOpensNothing()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    TestClock clock(cStart);
    TrackingActivity activity;
    QSignalSpy photos(&activity, &TrackingActivity::signalSendPhoto);
    activity.set_is_use_camera(true);
    activity.prepare_camera(QStringLiteral("Integrated Camera"));
    activity.re_init_camera(QString());
    const auto* handler = dynamic_cast<CameraHandler*>(activity.camera());
    QVERIFY(handler);
    const auto* warmUp = handler->findChild<QTimer*>();
    QVERIFY(warmUp);
    activity.initNewInterval();
    // The screenshot moment triggers the camera, which has nothing to take a photo with: no
    // capture is scheduled, so no attempt on a camera that is not there follows.
    while (activity.secondIndex() < 10) {
        clock.advance(1);
        activity.newUpdateStatus();
        QVERIFY(!warmUp->isActive());
    }
    QCOMPARE(activity.screenshotSeconds().constFirst(), 10);
    QCOMPARE(photos.count(), 0);
}

void TestCamera::photoIsMarkedAndLabelled_data()
{
    QTest::addColumn<QByteArray>("model");
    QTest::newRow("no model file") << QByteArray();
    QTest::newRow("model file that cannot be loaded") << QByteArray("not an onnx model");
}

void TestCamera::photoIsMarkedAndLabelled()
{
    QFETCH(QByteArray, model);
    const QString modelPath = CameraHandler::modelPath();
    QCOMPARE(QFileInfo(modelPath).absolutePath(), QDir::currentPath());
    QFile::remove(modelPath);
    if (!model.isEmpty()) {
        QFile file(modelPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(model);
    }

    CameraHandler handler(QStringLiteral("Integrated Camera"), nullptr);
    QSignalSpy ready(&handler, &CameraHandler::sig_photo_ready);
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(Qt::white);
    handler.processImage(frame);

    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.constFirst().at(1).toInt(), 0);
    const QImage photo = ready.constFirst().at(0).value<QPixmap>().toImage();
    QCOMPARE(photo.size(), frame.size());
    // The name twice at the top left: red on the first line, black on the second.
    QVERIFY(rowsHave(photo, 3, 16, [](QColor c) { return c.red() > 150 && c.green() < 100; }));
    QVERIFY(!rowsHave(photo, 3, 16, [](QColor c) { return c.red() < 60 && c.green() < 60; }));
    QVERIFY(rowsHave(photo, 19, 32, [](QColor c) { return c.red() < 60 && c.green() < 60; }));
    QVERIFY(!rowsHave(photo, 40, 240, [](QColor c) { return c != QColor(Qt::white); }));
    QFile::remove(modelPath);
}

namespace {

QtMessageHandler gPreviousHandler = nullptr;
QStringList gMessages;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    gMessages.append(message);
    gPreviousHandler(type, context, message);
}

} // namespace

// The log is never rotated: a model that cannot be used is reported once per model path, not
// at every photo.
void TestCamera::missingModelIsLoggedOncePerPath()
{
    gMessages.clear();
    gPreviousHandler = qInstallMessageHandler(recordMessage);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(gPreviousHandler); });
    const auto reports = [] {
        return gMessages.filter(QStringLiteral("Face detection unavailable")).size();
    };

    const cv::Mat image(240, 320, CV_8UC3, cv::Scalar(255, 255, 255));
    const QString missing = QDir::current().filePath(QStringLiteral("missing-model.onnx"));
    for (int photo = 0; photo < 3; ++photo)
        QVERIFY(!detectFace(image, missing));
    QCOMPARE(reports(), 1);

    const QString other = QDir::current().filePath(QStringLiteral("other-model.onnx"));
    QVERIFY(!detectFace(image, other));
    QVERIFY(!detectFace(image, missing));
    QVERIFY(!detectFace(image, other));
    QCOMPARE(reports(), 2);
}

void TestCamera::photoUpload()
{
    TestClock clock(cStart);
    TrackingActivity activity;
    QSignalSpy photos(&activity, &TrackingActivity::signalSendPhoto);
    activity.set_is_use_camera(true);
    QPixmap photo(1280, 960);
    photo.fill(Qt::darkGray);
    activity.slot_new_photo(photo, 1);

    QCOMPARE(photos.count(), 1);
    const QJsonObject upload = photos.constFirst().at(0).toJsonObject();
    QCOMPARE(upload.keys(), (QStringList{"isFaceDetected", "screenshot_time", "screenshot_url"}));
    QVERIFY(upload.value("isFaceDetected").isDouble());
    QCOMPARE(upload.value("isFaceDetected").toInt(), 1);
    QCOMPARE(upload.value("screenshot_time").toString(),
             QString::number(cStart.toSecsSinceEpoch()));
    const QString url = upload.value("screenshot_url").toString();
    QVERIFY(url.startsWith(QStringLiteral("data:image/jpeg;base64,")));
    const QImage sent = QImage::fromData(QByteArray::fromBase64(url.mid(23).toLatin1()), "JPEG");
    QCOMPARE(sent.width(), chooseCompression(1280, 960).width);
}

void TestCamera::photosOffSendNothing()
{
    TrackingActivity activity;
    QSignalSpy photos(&activity, &TrackingActivity::signalSendPhoto);
    QPixmap photo(64, 48);
    photo.fill(Qt::gray);

    activity.set_is_use_camera(true);
    activity.slot_new_photo(QPixmap(), 1);
    QCOMPARE(photos.count(), 0);

    // A photo still on its way when photos are switched off is dropped.
    activity.set_is_use_camera(false);
    activity.slot_new_photo(photo, 0);
    QCOMPARE(photos.count(), 0);
}

QTEST_MAIN(TestCamera)
#include "tst_camera.moc"

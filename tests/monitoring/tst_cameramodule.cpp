#include "monitoring/cameraloader.h"
#include "monitoring/camerasource.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The camera module as the tracker ships it: a library of its own, loaded from the folder of the
// executable.
class TestCameraModule : public QObject
{
    Q_OBJECT

private slots:
    void shippedModuleLoads();
    void missingModuleLeavesPhotosOff();
};

void TestCameraModule::shippedModuleLoads()
{
    CameraProvider* cameras = CameraLoader::loadFrom(QStringLiteral(CAMERA_MODULE_DIR));
    QVERIFY(cameras);
    // No camera here: the list is empty, and a source for a camera that is not attached takes
    // no photo and stays quiet.
    QVERIFY(!cameras->cameraNames().contains(QStringLiteral("Integrated Camera")));
    int photos = 0;
    std::unique_ptr<CameraSource> source = cameras->createSource(
        QStringLiteral("Integrated Camera"), [&photos](const QPixmap&, int) { ++photos; });
    QVERIFY(source);
    source->start_camera();
    source->re_run(QString());
    source->cancel();
    // Nothing was scheduled: whatever is pending is delivered now.
    QCoreApplication::processEvents();
    QCOMPARE(photos, 0);
}

void TestCameraModule::missingModuleLeavesPhotosOff()
{
    QTemporaryDir empty;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Camera module unavailable")));
    QVERIFY(!CameraLoader::loadFrom(empty.path()));
}

QTEST_MAIN(TestCameraModule)
#include "tst_cameramodule.moc"

#include "monitoring/x11testserver.h"

#include <QProcess>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QtTest>

// The tracker's own start draws with the software renderer unless the environment names
// another one.
class TestAppStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sceneGraph_data();
    void sceneGraph();

private:
    // An X server, where Qt offers every renderer (the offscreen platform has no OpenGL and
    // falls back to the software renderer by itself).
    Xvfb m_xvfb;
};

void TestAppStart::initTestCase()
{
    QVERIFY(m_xvfb.start({QSize(640, 480)}));
}

void TestAppStart::sceneGraph_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("api");
    QTest::newRow("no environment")
        << QString() << QString() << int(QSGRendererInterface::Software);
    QTest::newRow("QSG_RHI_BACKEND") << QStringLiteral("QSG_RHI_BACKEND") << QStringLiteral("null")
                                     << int(QSGRendererInterface::Null);
    // Qt's own default renderer, OpenGL (under Xvfb, Mesa's software emulation of it).
    QTest::newRow("QT_QUICK_BACKEND") << QStringLiteral("QT_QUICK_BACKEND") << QStringLiteral("rhi")
                                      << int(QSGRendererInterface::OpenGL);
}

void TestAppStart::sceneGraph()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(int, api);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.remove(QStringLiteral("QSG_RHI_BACKEND"));
    if (!variable.isEmpty())
        environment.insert(variable, value);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    QTemporaryDir workDir;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir.path());
    process.start(QStringLiteral(SCENEGRAPH_MAIN_PATH), {});
    QVERIFY(process.waitForStarted());
    QVERIFY2(process.waitForFinished(120000), "no frame was drawn");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), api);
}

QTEST_GUILESS_MAIN(TestAppStart)
#include "tst_appstart.moc"

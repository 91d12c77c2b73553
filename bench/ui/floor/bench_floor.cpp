// The floor of the user interface benchmarks: a bare Qt Quick window (a clock redrawn every
// second and a list of 1,000 rows) on the same Qt, drawn the way the tracker draws by default.
//
//   bench_floor                          runs until it is ended
//   bench_floor START_NS RESULT_FILE     writes "<ns from START_NS to the first frame> <VmRSS KiB>"
//                                        to RESULT_FILE at its first frame and ends
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// The clock and the reading of /proc of the benchmarks, written out here: the floor links
// nothing but Qt Quick.
qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 residentKiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // The same choice of renderer as the tracker's start.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") &&
        qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const bool timed = argc == 3;
    const qint64 startNs = timed ? std::stoll(argv[1]) : 0;
    const QString resultPath = timed ? QString::fromLocal8Bit(argv[2]) : QString();

    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
                     [&](QObject* object, const QUrl&) {
                         auto* window = qobject_cast<QQuickWindow*>(object);
                         if (!window) {
                             QCoreApplication::exit(1);
                             return;
                         }
                         if (!timed)
                             return;
                         QObject::connect(
                             window, &QQuickWindow::frameSwapped, window,
                             [startNs, resultPath] {
                                 const qint64 elapsed = monotonicNs() - startNs;
                                 QFile result(resultPath);
                                 if (result.open(QIODevice::WriteOnly))
                                     result.write(QByteArray::number(elapsed) + ' ' +
                                                  QByteArray::number(residentKiB()));
                                 result.close();
                                 std::_Exit(0);
                             },
                             Qt::DirectConnection);
                     });
    engine.load(QUrl(QStringLiteral("qrc:/floor/Floor.qml")));
    return app.exec();
}

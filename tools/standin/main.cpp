// Local stand-in of the service for trying the tracker on one machine: serves the demo data over
// HTTPS on 127.0.0.1 with a certificate authority made at start. Only the authority's
// certificate is written out; its private key never leaves this process.

#include "support/servicestandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the tracker's service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (default 8443)."),
                                        QStringLiteral("port"), QStringLiteral("8443"));
    const QCommandLineOption caOption(QStringLiteral("ca-out"),
                                      QStringLiteral("Where to write the authority's certificate."),
                                      QStringLiteral("file"));
    parser.addOption(portOption);
    parser.addOption(caOption);
    parser.process(app);

    const TestPki::ServerIdentity identity = TestPki::newServerIdentity();
    ServiceStandIn standIn(identity, static_cast<quint16>(parser.value(portOption).toUInt()));
    QTextStream out(stdout);
    if (!standIn.server().isListening()) {
        out << "Cannot listen on 127.0.0.1:" << parser.value(portOption) << Qt::endl;
        return 1;
    }
    if (parser.isSet(caOption)) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file as it was.
        QSaveFile file(parser.value(caOption));
        if (!file.open(QIODevice::WriteOnly) || file.write(identity.authority.toPem()) < 0 ||
            !file.commit()) {
            out << "Cannot write " << parser.value(caOption) << Qt::endl;
            return 1;
        }
    }
    // The lambda captures out by reference; this holds because out lives in main until exec
    // returns.
    QObject::connect(
        &standIn, &ServiceStandIn::uploadReceived, &app, [&out](const ReceivedUpload& upload) {
            out << "upload " << upload.path << ": "
                << (upload.envelope.ok ? QStringLiteral("ok") : upload.envelope.problem)
                << Qt::endl;
        });
    // Printed only after the certificate file is in place, so a script that waits for this line
    // can already read the file.
    out << "Service stand-in at " << standIn.apiBase() << Qt::endl
        << "Sign in with e-mail " << standIn.email() << " and password " << standIn.password()
        << Qt::endl;
    // Serves until the process is ended from outside; nothing here calls quit.
    return app.exec();
}

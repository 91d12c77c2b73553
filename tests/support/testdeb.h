#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace TestDeb {

// A Debian package as dpkg-deb builds it, whose control data gives version and which carries
// payload as one uncompressed file; empty when it cannot be built.
inline QByteArray build(const QString& version, const QByteArray& payload)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    const QString control = root + QStringLiteral("/DEBIAN");
    const QString files = root + QStringLiteral("/opt/corvane");
    if (!dir.isValid() || !QDir().mkpath(control) || !QDir().mkpath(files))
        return {};
    // dpkg-deb takes no control folder that others may write to, nor one they may not read.
    QFile::setPermissions(control, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                       QFile::ExeOther);
    const QByteArray fields = "Package: corvane-time-tracker\nVersion: " + version.toUtf8() +
                              "\nArchitecture: amd64\nMaintainer: Corvane <dev@corvane.example>\n"
                              "Description: Corvane Time Tracker\n";
    QFile controlFile(control + QStringLiteral("/control"));
    QFile payloadFile(files + QStringLiteral("/payload"));
    if (!controlFile.open(QIODevice::WriteOnly) || controlFile.write(fields) != fields.size() ||
        !payloadFile.open(QIODevice::WriteOnly) || payloadFile.write(payload) != payload.size())
        return {};
    controlFile.close();
    payloadFile.close();
    const QString package = dir.filePath(QStringLiteral("package.deb"));
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg-deb"),
               {QStringLiteral("--root-owner-group"), QStringLiteral("-Znone"),
                QStringLiteral("--build"), root, package});
    if (!dpkg.waitForFinished(60000) || dpkg.exitCode() != 0)
        return {};
    QFile built(package);
    return built.open(QIODevice::ReadOnly) ? built.readAll() : QByteArray();
}

} // namespace TestDeb

#include "core/packageversion.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// dpkg-deb reads only the package's first members; a package it cannot read within this time
// is refused like one it cannot read at all.
constexpr int cReadTimeoutMs = 15000;

} // namespace

namespace PackageVersion {

// dpkg-deb is on every system that installs these packages at all, and it reads the package's
// ar, tar and compressed members itself, so the tracker carries no reader of those formats. It
// runs without a shell, on the absolute path of the downloaded file.
QString ofDebianPackage(const QString& path, QString* problem)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
    if (program.isEmpty()) {
        *problem = QStringLiteral("dpkg-deb is not installed");
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("--field"), path, QStringLiteral("Version")});
    if (!process.waitForFinished(cReadTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        *problem = QStringLiteral("dpkg-deb did not finish");
        return {};
    }
    const QString version = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
        version.isEmpty() || version.contains(QLatin1Char('\n'))) {
        *problem = QStringLiteral("it is not a package with a version: ") +
                   QString::fromUtf8(process.readAllStandardError()).trimmed();
        return {};
    }
    return version;
}

QString upstreamOf(const QString& debianVersion)
{
    // The epoch ends at the first colon, the revision begins at the last hyphen.
    const QString upstream = debianVersion.mid(debianVersion.indexOf(QLatin1Char(':')) + 1);
    const qsizetype revision = upstream.lastIndexOf(QLatin1Char('-'));
    return revision < 0 ? upstream : upstream.left(revision);
}

} // namespace PackageVersion

#pragma once

#include <QString>

// The version a Debian package gives itself in its control data, which its file name need not
// tell truthfully.
namespace PackageVersion {

// The "Version" field of the package at path, as dpkg-deb reads it from the package's control
// data; empty, with the reason in problem, when the file is no package it can read.
QString ofDebianPackage(const QString& path, QString* problem);

// The upstream part of a Debian version ("1:0.11.89-2" gives "0.11.89"), which is what the
// tracker's own version names: the epoch and the package's own revision are the packager's.
QString upstreamOf(const QString& debianVersion);

} // namespace PackageVersion

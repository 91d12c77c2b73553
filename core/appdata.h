#pragma once

#include <QFileDevice>
#include <QString>

namespace AppData {

// The per-user data folder shared by every part of the tracker (preferences, saved lists,
// offline queue, idle override). It does not depend on the executable's name, so tools and
// test binaries see the same folder as the shipped program.
QString folder();

// The folder's own name below the user's data folder.
inline constexpr char cFolderName[] = "CorvaneTimeTracker";

// The folder holds task descriptions, contacts and member lists: only its owner may enter it
// or read its files.
inline constexpr QFileDevice::Permissions cFolderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
inline constexpr QFileDevice::Permissions cFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates the folder when it is missing and closes it to everybody but its owner, also when an
// older version left it open. False when it cannot be created.
bool ensureFolder();

} // namespace AppData

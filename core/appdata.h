#pragma once

#include <QString>

namespace AppData {

// The per-user data folder shared by every part of the tracker (preferences, saved lists,
// offline queue, idle override). It does not depend on the executable's name, so tools and
// test binaries see the same folder as the shipped program.
QString folder();

// The folder's own name below the user's data folder.
inline constexpr char cFolderName[] = "CorvaneTimeTracker";

} // namespace AppData

#pragma once

#include <QString>

namespace AppData {

// The per-user data folder shared by every part of the tracker (preferences, saved lists,
// offline queue, idle override). It does not depend on the executable's name, so tools and
// test binaries see the same folder as the shipped program.
QString folder();

// The name the folder path must end with; clearing the cache refuses any other path.
inline constexpr char cFolderName[] = "CorvaneTimeTracker";

} // namespace AppData

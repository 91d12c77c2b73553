#pragma once

// The version the tracker reports when no version file is installed beside it.
inline constexpr char cBuiltInVersion[] = "0.11.88a";

#pragma once
// Where the working settings live between runs: QSettings under the organisation "Tovira" and
// the application "ZANOR618" (an INI file in the user's configuration folder on Linux). Value
// names are the fields of TParamWork; booleans and integers are stored as 32-bit numbers.

#include "files/FileNameMask.h"

namespace zanor {

// The stored settings; each value that is missing or unreadable takes its default, and
// ListPathSave defaults to programDir. A settings file that is not a regular file (a FIFO
// would block) is not read: the defaults are used and the log says so once.
TParamWork ReadParamWork(const std::string& programDir);

// Stores every field but ProgramDir. False when the settings could not be written, or a
// settings file is not a regular file.
[[nodiscard]] bool WriteParamWork(const TParamWork& work);

} // namespace zanor

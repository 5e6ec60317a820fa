#pragma once
// The tool's standard streams where the systems differ: on Windows the configuration text must
// reach stdout as its bytes (no LF to CR LF), and a console shows UTF-8 only when it is handed
// UTF-16.

#include <string>
#include <string_view>
#include <vector>

namespace zanor::platform {

// Makes stdout pass bytes unchanged.
void SetStdoutBinary();

// Writes a message for people to stderr: as UTF-16 to a console, else as its UTF-8 bytes.
void WriteToStderr(std::string_view utf8);

#ifdef _WIN32
// The command line's arguments, given as UTF-16, as UTF-8.
std::vector<std::string> ArgumentsAsUtf8(int argc, wchar_t** argv);
#endif

} // namespace zanor::platform

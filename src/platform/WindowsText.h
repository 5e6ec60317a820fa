#pragma once
// UTF-8 and UTF-16 for the Windows files of the platform layer.
#ifdef _WIN32

#include <string>
#include <string_view>

namespace zanor::platform {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// The C library's error code for a Win32 one, so messages read as on POSIX.
int ErrnoFromWin32(unsigned long error);

} // namespace zanor::platform

#endif

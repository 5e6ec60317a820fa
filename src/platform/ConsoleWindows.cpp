/*
 * These are the Windows console helpers: stdout switches to binary, and stderr text goes to a
 * console as UTF-16 or elsewhere as raw bytes.
 */
#include "platform/Console.h"
#include "platform/WindowsText.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace zanor::platform {

void SetStdoutBinary() {
    // Flushing first sends out text buffered under the old mode before the mode changes.
    std::fflush(stdout);
    (void)::_setmode(::_fileno(stdout), _O_BINARY);
}

void WriteToStderr(std::string_view utf8) {
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console handle, which tells a console apart from a pipe
    // or file.
    if (err != INVALID_HANDLE_VALUE && err != nullptr && ::GetConsoleMode(err, &mode)) {
        const std::wstring wide = Utf8ToWide(utf8);
        DWORD written = 0;
        // If WriteConsoleW fails, the message falls through to the byte path below.
        if (::WriteConsoleW(err, wide.data(), DWORD(wide.size()), &written, nullptr))
            return;
    }
    // A pipe or a file takes the UTF-8 bytes, line ends as on Linux.
    std::fflush(stderr);
    (void)::_setmode(::_fileno(stderr), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

std::vector<std::string> ArgumentsAsUtf8(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    args.reserve(std::size_t(argc > 0 ? argc : 0));
    for (int i = 0; i < argc; ++i)
        args.push_back(WideToUtf8(argv[i]));
    return args;
}

} // namespace zanor::platform

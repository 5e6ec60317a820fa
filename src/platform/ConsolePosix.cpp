/*
 * POSIX streams already pass bytes unchanged, so no mode switch is needed.
 */
#include "platform/Console.h"

#include <cstdio>

namespace zanor::platform {

void SetStdoutBinary() {}

void WriteToStderr(std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
}

} // namespace zanor::platform

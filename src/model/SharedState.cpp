/*
 * Derives the program folder from a path and creates the long-lived shared objects.
 */
#include "model/SharedState.h"

namespace zanor {

std::string ProgramDirFromPath(std::string_view programPath, char separator) {
    const std::size_t last = programPath.rfind(separator);
    if (last == std::string_view::npos)
        return {};
    // The separator is kept, so "/opt/z/run" with '/' gives "/opt/z/".
    return std::string(programPath.substr(0, last + 1));
}

void SharedState::CreateObjects() {
    LexPipe = std::make_unique<TLexPipe>();
    CurLexema = std::make_unique<TLexema>();
    WorkConfig = std::make_unique<T_Command_DEVICE>();
    // This is created last, so Created() is true only once all four exist.
    ScratchConfig = std::make_unique<T_Command_DEVICE>();
}

} // namespace zanor

#pragma once
// The objects that live for the whole run of the configurator and that its windows share.

#include "model/DeviceConfig.h"
#include "textformat/Lexems.h"

#include <memory>
#include <string>
#include <string_view>

namespace zanor {

// The folder part of a program path: everything up to and including the last `separator`;
// empty when the path holds none.
std::string ProgramDirFromPath(std::string_view programPath, char separator);

struct SharedState {
    std::string ProgramDir; // native path bytes, ends with the separator (or is empty)
    std::unique_ptr<TLexPipe> LexPipe;
    std::unique_ptr<TLexema> CurLexema;
    std::unique_ptr<T_Command_DEVICE> WorkConfig;    // the configuration being edited
    std::unique_ptr<T_Command_DEVICE> ScratchConfig; // reads files that are not opened for editing

    // Creates the pipe, its lexeme and the two configurations, in that order. Start-up runs it
    // after the windows are built, so window construction must not touch these objects.
    void CreateObjects();
    bool Created() const { return ScratchConfig != nullptr; }
};

} // namespace zanor

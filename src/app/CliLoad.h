#pragma once
// Loading a configuration file for the tool's subcommands, the way the configurator opens it.

#include "model/DeviceConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace zanorcfg {

// Reads FILE into `config`: plain text through the configuration reader, ".cry" (any letter
// case) as an encrypted file. `key` (Windows-1251) completes the file keys as the configurator
// does. Returns an exit code of ZanorCfg.h; on failure the one-line message is already printed.
int LoadConfigForTool(const std::string& path, const std::optional<std::string>& key,
                      zanor::T_Command_DEVICE& config);

// The whole of an input file other than a configuration (at most 64 MiB, a regular file), or
// nullopt after complaining; `what` names the file in the messages ("user list").
std::optional<std::string> ReadWholeFileForTool(const std::string& path, std::string_view what);

// Writes raw bytes to stdout; kExitOk, or kExitCannotOpen (with a message) when that fails.
int WriteToStdout(const std::string& bytes);

} // namespace zanorcfg

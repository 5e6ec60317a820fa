#pragma once
// Turning a configuration file into a configuration: the plain file's bytes become text with
// CR LF line ends, then the target is reset, read and given its file keys.

#include "model/DeviceConfig.h"
#include "textformat/Lexems.h"

#include <string>
#include <string_view>

namespace zanor {

// The file's lines, split at every CR LF, lone CR or lone LF, each followed by CR LF. A file
// that ends with a line break gains no empty line; an empty file gives an empty text.
std::string PlainFileToConfigText(std::string_view fileBytes);

// True when the name ends in ".cry" in any letter case: an encrypted configuration file.
bool IsEncryptedFileName(std::string_view path);

// Resets `target` to its defaults, reads `text` into it through `lexPipe` and `lexema`, then
// completes the file keys: an empty key 1 takes key 2, else `key`; an empty key 2 takes a
// non-empty `key`.
void LoadFormFromFile(T_Command_DEVICE& target, TLexPipe& lexPipe, TLexema& lexema,
                      std::string text, std::string_view key);

} // namespace zanor

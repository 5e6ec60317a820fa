#pragma once
// Turning a configuration file into a configuration: the plain file's bytes become text with
// CR LF line ends, then the target is reset, read and given its file keys.

#include "model/DeviceConfig.h"
#include "platform/FileSystem.h"
#include "textformat/Lexems.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zanor {

// ---- Reading a file that may be hostile -------------------------------------------------
// A configuration is about 28 KB; anything beyond this is not one and is refused before it is
// read, so a huge or sparse file cannot exhaust memory.
inline constexpr std::uint64_t kConfigFileLimit = std::uint64_t(64) << 20;

// Whether `path` (symbolic links followed) is a regular file of at most kConfigFileLimit
// bytes, without opening it, so a FIFO cannot block the caller.
FileReadResult CheckConfigFile(const std::filesystem::path& path);

// The whole file into `bytes`, read once into a buffer of the file's size: a regular file of
// at most kConfigFileLimit bytes, else the reason and an empty `bytes`.
FileReadResult ReadConfigFile(const std::filesystem::path& path, std::string& bytes);

#ifndef _WIN32
// The same for `name` in the open folder `folderFd`, without following a symbolic link there
// (which gives CannotOpen with ELOOP): a file on a disk that is not this computer's must not
// lead elsewhere on it.
FileReadResult ReadConfigFileAt(int folderFd, const std::string& name, std::string& bytes);

// The same for a file already open (for reading, non-blocking): refused unless it is regular.
FileReadResult ReadConfigFileFrom(int fd, std::string& bytes);
#endif

// The first `count` bytes of a regular file of any size (all of a shorter one), for files of
// which only the head counts, such as encrypted ones.
FileReadResult ReadFileHead(const std::filesystem::path& path, std::size_t count,
                            std::string& bytes);
// ---- end of reading ---------------------------------------------------------------------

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

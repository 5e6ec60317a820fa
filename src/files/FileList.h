#pragma once
// The list of a folder's configuration files: which files it holds, the alias and identifier
// that an encrypted file carries in plain text, and the comparison the list sorts with.

#include "platform/FileSystem.h"
#include "textformat/ConfigLoad.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zanor {

// Formats a character string into padded runs. Allowed characters collect into runs; at every
// other character (and at the end, for a non-empty run) the run is padded to runLength with
// `pad`, after the run for a positive width and before it for a negative one. Then the other
// characters are dropped and the text is padded to |width| (at the end for a positive width,
// else at the start). When grouped, the first |width| characters are taken and `separator`
// goes after every runLength of them but the last.
std::string PadCharRuns(std::string_view text, std::string_view allowed, char separator,
                        bool grouped, int width, int runLength, char pad);

// An identifier as the list shows it: hexadecimal digits in three groups of four,
// e.g. "ABC" gives ABC0-0000-0000.
std::string FormatIdentifier(std::string_view raw);

inline constexpr std::string_view kUntestedAlias = "??????????";
inline constexpr std::string_view kUntestedIdentifier = "\?\?\?\?-\?\?\?\?-\?\?\?\?";
inline constexpr std::size_t kFileListHeaderBytes = 100; // what is read of an encrypted file

// The list's kind image: text files first.
enum class ConfigFileKind : int { Text = 0, Encrypted = 1 };

struct FileListRow {
    ConfigFileKind kind = ConfigFileKind::Text;
    std::string name;                                // file name without folder, as on disk
    std::string alias = std::string(kUntestedAlias); // Windows-1251 bytes
    std::string identifier = std::string(kUntestedIdentifier);
    bool tested = false;
};

struct FileListAlias {
    std::string alias;      // Windows-1251 bytes, as in the file
    std::string identifier; // formatted
};

// Alias and identifier from the first bytes of an encrypted file. A file of another device, or
// one that ends before the byte after the two fields, gives an empty alias and 0000-0000-0000.
FileListAlias AliasFromCryptoHeader(std::string_view firstBytes);
// The same read from the file's first 100 bytes; a file that can't be read counts as foreign.
FileListAlias ReadCryptoFileAlias(const std::filesystem::path& path);

// A text file's configuration is read for the list only up to this size: a larger "*.ini" is no
// configuration, and reading it whole would hold up the list.
inline constexpr std::size_t kFileListTextLimit = std::size_t(1) << 20;

// Reads one row, for the tool and the window alike: fills the alias and identifier (an
// encrypted file's from its header, a text file's empty) and marks the row tested. The file is
// `folder` / the row's name as bytes. Only a regular file is read: a FIFO or a device put in a
// listed file's place is refused without blocking. When `configText` is given, a text file's
// lines are read into it as configuration text (CR LF line ends); a file over kFileListTextLimit
// gives TooLarge and no text. Without `configText` a text file is not opened.
FileReadResult ReadFileListRow(const std::filesystem::path& folder, FileListRow& row,
                               std::string* configText = nullptr);

// ReadFileListRow without the configuration text, for callers that only show the row.
void TestFileListRow(const std::filesystem::path& folder, FileListRow& row);
// The same through a folder held open, for many rows of one folder.
void TestFileListRow(const platform::OpenFolder& folder, FileListRow& row);

// The list's text order: Windows-1251 upper case (Latin and Cyrillic), then unsigned bytes, a
// prefix first. Negative, 0 or positive.
int CompareListText(std::string_view a, std::string_view b);
// The ascending comparison of a list column: 0 kind, 1 alias, 2 identifier, 3 file name (taken
// as Windows-1251 where it converts).
int CompareFileListRows(const FileListRow& a, const FileListRow& b, int column);

// True when the name ends in `extension` (".ini") in any ASCII letter case.
bool HasExtensionNoCase(std::string_view name, std::string_view extension);

enum class FolderListStatus {
    Ok,
    Missing,    // no such folder: an empty list
    NotAFolder, // the path names something else
    Unreadable, // the folder exists but can't be searched
};

struct [[nodiscard]] ConfigFolderListing {
    FolderListStatus status = FolderListStatus::Ok;
    std::vector<FileListRow> rows; // untested
};

// The regular files (links followed) named "*.ini", then those named "*.cry", each kind in
// byte order of name.
ConfigFolderListing ListConfigFolder(const std::filesystem::path& folder);
// The same of a folder held open, whose rows can then be tested through it.
ConfigFolderListing ListConfigFolder(platform::OpenFolder& folder);

} // namespace zanor

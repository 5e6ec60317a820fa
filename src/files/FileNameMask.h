#pragma once
// The program's working settings and the mask that builds a file name proposed on saving.
// Texts here are UTF-8: they are file-system paths and parts of file names, not panel data.

#include <cstdint>
#include <string>
#include <string_view>

namespace zanor {

// What one element of the file-name mask stands for.
enum TMaskElement : std::uint8_t {
    meEmpty = 0,
    mePrefix = 1,
    meAlias = 2,
    meIdent = 3,
    meSuffix = 4,
};

// The working settings; field names are the names under which they are stored.
struct TParamWork {
    bool HideHint = false;
    std::int32_t PortTM = 0; // an iButton reader's port: kept, used by nothing
    std::string ProgramDir;  // the program's folder with a trailing separator; never stored
    bool ListModeOpenSave = false;
    std::string ListPathSave; // the save folder; defaults to ProgramDir
    bool MaskMode = true;
    std::string MaskPref = "QZT7";
    std::string MaskDelim1 = "_";
    std::string MaskDelim2 = "_";
    std::string MaskDelim3 = "_";
    std::string MaskSuff;
    std::uint8_t MaskIdent1 = mePrefix;
    std::uint8_t MaskIdent2 = meAlias;
    std::uint8_t MaskIdent3 = meIdent;
    std::uint8_t MaskIdent4 = meSuffix;

    // The settings of a machine that has none stored.
    static TParamWork Defaults(std::string programDir);
};

inline constexpr int kMaskElementCount = 4;
inline constexpr std::size_t kMaskTextLimit = 10; // characters of the prefix and the suffix

// What the settings dialog shows as its example.
inline constexpr std::string_view kMaskSampleAlias = "ПСЕВДОНИМN";
inline constexpr std::string_view kMaskSampleIdent = "AAAABBBBCCCC";

// The default kind of element 1..4 (prefix, alias, identifier, suffix); meEmpty for others.
std::uint8_t DefaultMaskElement(int element);
// A stored kind for element 1..4: a value outside 0..4 reads as the element's default.
std::uint8_t MaskElementFromStored(int element, std::int64_t stored);

// Joins the non-empty elements, each separated from the next by the delimiter that belongs to
// the earlier one, and appends ".ini". Kinds outside 0..4 count as empty.
std::string BuildMaskFileName(std::uint8_t ident1, std::uint8_t ident2, std::uint8_t ident3,
                              std::uint8_t ident4, std::string_view prefix, std::string_view suffix,
                              std::string_view delim1, std::string_view delim2,
                              std::string_view delim3, std::string_view alias,
                              std::string_view identifier);
// The same from the settings.
std::string BuildMaskFileName(const TParamWork& work, std::string_view alias,
                              std::string_view identifier);

// The characters a file name can't hold: " * / : < > ? \ | and the control characters
bool IsCharNotInFileName(char c);
bool ContainsCharNotInFileName(std::string_view text);

// A folder text as stored on confirming the settings: with a trailing path separator (an empty
// text becomes the separator alone).
std::string WithTrailingSeparator(std::string_view folder);

} // namespace zanor

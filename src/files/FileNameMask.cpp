/*
 * Default working settings and the pieces the settings and save code relies on: element kinds read
 * back from storage, the file name joined from up to four mask elements, and the characters a name
 * or folder text may not hold.
 */
#include "files/FileNameMask.h"

#include <filesystem>

namespace zanor {

TParamWork TParamWork::Defaults(std::string programDir) {
    TParamWork work;
    work.ListPathSave = programDir;
    work.ProgramDir = std::move(programDir);
    return work;
}

std::uint8_t DefaultMaskElement(int element) {
    if (element < 1 || element > kMaskElementCount)
        return meEmpty;
    return static_cast<std::uint8_t>(element); // elements 1..4 default to kinds 1..4
}

std::uint8_t MaskElementFromStored(int element, std::int64_t stored) {
    // Any stored value from meEmpty to meSuffix is kept, meEmpty included, so an element switched
    // off stays off; e.g. stored 7 for element 2 gives meAlias.
    if (stored >= meEmpty && stored <= meSuffix)
        return static_cast<std::uint8_t>(stored);
    return DefaultMaskElement(element);
}

std::string BuildMaskFileName(std::uint8_t ident1, std::uint8_t ident2, std::uint8_t ident3,
                              std::uint8_t ident4, std::string_view prefix, std::string_view suffix,
                              std::string_view delim1, std::string_view delim2,
                              std::string_view delim3, std::string_view alias,
                              std::string_view identifier) {
    const std::uint8_t kinds[kMaskElementCount] = {ident1, ident2, ident3, ident4};
    // The fourth element has no delimiter of its own, since nothing can follow it.
    const std::string_view delims[kMaskElementCount] = {delim1, delim2, delim3, {}};
    std::string name;
    // The delimiter of the last element written, added only once a later non-empty element
    // follows, so no name ends in one. With the default kinds, prefix QZT7, an empty alias and
    // identifier ABC give QZT7_ABC.ini joined by delim1.
    std::string_view pending;
    for (int i = 0; i < kMaskElementCount; ++i) {
        std::string_view value;
        switch (kinds[i]) {
        case mePrefix:
            value = prefix;
            break;
        case meAlias:
            value = alias;
            break;
        case meIdent:
            value = identifier;
            break;
        case meSuffix:
            value = suffix;
            break;
        default:
            break;
        }
        if (value.empty())
            continue;
        name += pending;
        name += value;
        pending = delims[i];
    }
    // With every element empty the name is ".ini" alone.
    return name + ".ini";
}

std::string BuildMaskFileName(const TParamWork& work, std::string_view alias,
                              std::string_view identifier) {
    return BuildMaskFileName(work.MaskIdent1, work.MaskIdent2, work.MaskIdent3, work.MaskIdent4,
                             work.MaskPref, work.MaskSuff, work.MaskDelim1, work.MaskDelim2,
                             work.MaskDelim3, alias, identifier);
}

bool IsCharNotInFileName(char c) {
    // Control characters (line feeds, tabs) are allowed by Linux but make names that no one
    // can type or read back.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F ||
           std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
}

bool ContainsCharNotInFileName(std::string_view text) {
    for (const char c : text)
        if (IsCharNotInFileName(c))
            return true;
    return false;
}

std::string WithTrailingSeparator(std::string_view folder) {
    constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string out(folder);
    // Either separator already ending the text counts, so "/tmp/" is left as it is.
    if (out.empty() || (out.back() != kSeparator && out.back() != '/'))
        out += kSeparator;
    return out;
}

} // namespace zanor

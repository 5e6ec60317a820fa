#include "files/FileList.h"

#include "crypto/CryptoFile.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace zanor {

namespace {

using CharTable = std::array<bool, 256>;

CharTable TableOf(std::string_view chars) {
    CharTable table{};
    for (const char c : chars)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}

// PadCharRuns with its allowed characters as a byte table: every listed file goes through
// here, so it makes one pass and builds no temporary strings.
std::string PadCharRunsIn(std::string_view text, const CharTable& isAllowed, char separator,
                          bool grouped, int width, int runLength, char pad) {
    const bool padAfter = width > 0;
    const std::size_t wanted = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    const std::size_t runSize = runLength > 0 ? static_cast<std::size_t>(runLength) : 0;
    const bool padKept = isAllowed[static_cast<unsigned char>(pad)];

    // The allowed characters of the text, each run of them padded to its length; every other
    // character ends a run, an empty one too.
    std::string kept;
    kept.reserve(std::max(text.size(), wanted));
    const auto addRun = [&](std::size_t from, std::size_t length) {
        const std::size_t fill = padKept && length < runSize ? runSize - length : 0;
        if (!padAfter)
            kept.append(fill, pad);
        kept.append(text.substr(from, length));
        if (padAfter)
            kept.append(fill, pad);
    };
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isAllowed[static_cast<unsigned char>(text[i])])
            continue;
        addRun(runStart, i - runStart);
        runStart = i + 1;
    }
    if (runStart < text.size())
        addRun(runStart, text.size() - runStart);
    if (kept.size() < wanted)
        kept.insert(padAfter ? kept.size() : 0, wanted - kept.size(), pad);
    if (!grouped)
        return kept;

    kept.resize(std::min(kept.size(), wanted));
    const std::size_t separators = runSize > 0 && !kept.empty() ? (kept.size() - 1) / runSize : 0;
    std::string out(kept.size() + separators, separator);
    for (std::size_t k = 0, o = 0; k < kept.size(); ++k, ++o) {
        if (k > 0 && runSize > 0 && k % runSize == 0)
            ++o; // the separator already stands there
        out[o] = kept[k];
    }
    return out;
}

} // namespace

std::string PadCharRuns(std::string_view text, std::string_view allowed, char separator,
                        bool grouped, int width, int runLength, char pad) {
    return PadCharRunsIn(text, TableOf(allowed), separator, grouped, width, runLength, pad);
}

std::string FormatIdentifier(std::string_view raw) {
    static const CharTable hexDigits = TableOf("0123456789ABCDEFabcdef");
    return PadCharRunsIn(raw, hexDigits, '-', true, 12, 4, '0');
}

FileListAlias AliasFromCryptoHeader(std::string_view firstBytes) {
    const CryptoHeader header = ParseCryptoHeader(firstBytes);
    FileListAlias out;
    // The fields count only when the byte after them was read too.
    if (header.signatureOk && header.bodyOffset < firstBytes.size()) {
        out.alias = std::string(header.alias);
        out.identifier = std::string(header.identifier);
    }
    out.identifier = FormatIdentifier(out.identifier);
    return out;
}

namespace {

FileReadResult ReadCryptoAlias(const std::filesystem::path& path, FileListAlias& out) {
    // Exactly the header's bytes, no stream buffer's worth; a file that cannot be read, or is
    // no regular file, shows as one without a header.
    std::string bytes;
    const FileReadResult read = ReadFileHead(path, kFileListHeaderBytes, bytes);
    if (!read.Ok())
        bytes.clear();
    out = AliasFromCryptoHeader(bytes);
    return read;
}

} // namespace

FileListAlias ReadCryptoFileAlias(const std::filesystem::path& path) {
    FileListAlias out;
    (void)ReadCryptoAlias(path, out);
    return out;
}

FileReadResult ReadFileListRow(const std::filesystem::path& folder, FileListRow& row,
                               std::string* configText) {
    const std::filesystem::path path = folder / platform::PathFromUtf8(row.name);
    if (configText)
        configText->clear();
    FileReadResult read;
    if (row.kind == ConfigFileKind::Encrypted) {
        FileListAlias found;
        read = ReadCryptoAlias(path, found);
        row.alias = std::move(found.alias);
        row.identifier = std::move(found.identifier);
    } else {
        row.alias.clear();
        row.identifier.clear();
        if (configText) {
            // One byte over the limit tells a file that is too large without reading it whole.
            std::string bytes;
            read = ReadFileHead(path, kFileListTextLimit + 1, bytes);
            if (read.Ok() && bytes.size() > kFileListTextLimit)
                read = {FileReadStatus::TooLarge, 0};
            else if (read.Ok())
                *configText = PlainFileToConfigText(bytes);
        }
    }
    row.tested = true;
    return read;
}

void TestFileListRow(const std::filesystem::path& folder, FileListRow& row) {
    (void)ReadFileListRow(folder, row);
}

void TestFileListRow(const platform::OpenFolder& folder, FileListRow& row) {
    // The tool's listing: the folder is held open, so each header is read relative to it.
    if (row.kind == ConfigFileKind::Encrypted) {
        // One buffer for the whole listing, not one for each file.
        thread_local std::string bytes;
        if (!folder.ReadHead(row.name, kFileListHeaderBytes, bytes).Ok())
            bytes.clear();
        FileListAlias found = AliasFromCryptoHeader(bytes);
        row.alias = std::move(found.alias);
        row.identifier = std::move(found.identifier);
    } else {
        row.alias.clear();
        row.identifier.clear();
    }
    row.tested = true;
}

int CompareListText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Cp1251Upper(static_cast<unsigned char>(a[i]));
        const unsigned char y = Cp1251Upper(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int CompareFileListRows(const FileListRow& a, const FileListRow& b, int column) {
    switch (column) {
    case 0:
        return static_cast<int>(a.kind) - static_cast<int>(b.kind);
    case 1:
        return CompareListText(a.alias, b.alias);
    case 2:
        return CompareListText(a.identifier, b.identifier);
    case 3: {
        // Names are the file system's (UTF-8 here); the list orders them as the panel's text.
        auto asText = [](const std::string& name) {
            Cp1251Conversion c = Utf8ToCp1251(name);
            return c.ok ? std::move(c.text) : name;
        };
        return CompareListText(asText(a.name), asText(b.name));
    }
    default:
        return 0;
    }
}

bool HasExtensionNoCase(std::string_view name, std::string_view extension) {
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (lower(tail[i]) != lower(extension[i]))
            return false;
    return true;
}

ConfigFolderListing ListConfigFolder(const std::filesystem::path& folder) {
    platform::OpenFolder open(folder);
    return ListConfigFolder(open);
}

ConfigFolderListing ListConfigFolder(platform::OpenFolder& folder) {
    ConfigFolderListing listing;
    // The names are gathered in one buffer and sorted by their first 16 bytes held as two
    // numbers, so tens of thousands of files sort with next to no string comparisons.
    struct Found {
        std::uint64_t head[2]; // bytes 0-7 and 8-15 of the name, big-endian, zero-filled
        std::size_t offset;
        std::uint32_t size; // a name is at most a few hundred bytes
        ConfigFileKind kind;
    };
    std::string names;
    std::vector<Found> found;
    const auto eightBytes = [](std::string_view name, std::size_t from) {
        std::uint64_t key = 0;
        for (std::size_t i = from; i < from + 8; ++i)
            key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
        return key;
    };
    auto wanted = [](std::string_view name) {
        return HasExtensionNoCase(name, ".ini") || IsEncryptedFileName(name);
    };
    auto take = [&](std::string&& name) {
        const ConfigFileKind kind =
            IsEncryptedFileName(name) ? ConfigFileKind::Encrypted : ConfigFileKind::Text;
        found.push_back({{eightBytes(name, 0), eightBytes(name, 8)},
                         names.size(),
                         static_cast<std::uint32_t>(name.size()),
                         kind});
        names += name;
    };
    switch (folder.ForEachRegularFile(wanted, take)) {
    case platform::FolderStatus::Ok:
        break;
    case platform::FolderStatus::Missing:
        listing.status = FolderListStatus::Missing;
        return listing;
    case platform::FolderStatus::NotAFolder:
        listing.status = FolderListStatus::NotAFolder;
        return listing;
    case platform::FolderStatus::Unreadable:
        listing.status = FolderListStatus::Unreadable;
        return listing;
    }
    const std::string_view all = names;
    const auto nameOf = [all](const Found& f) {
        return all.substr(f.offset, f.size);
    };
    // Text files first, then encrypted ones, each in byte order of name.
    // Names hold no zero byte, so zero-filled heads order as the names do; equal heads are
    // equal names up to 16 bytes, and only longer ones are compared on.
    std::sort(found.begin(), found.end(), [&nameOf](const Found& a, const Found& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        return nameOf(a).substr(std::min<std::size_t>(a.size, 16)) <
               nameOf(b).substr(std::min<std::size_t>(b.size, 16));
    });
    listing.rows.resize(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        listing.rows[i].kind = found[i].kind;
        listing.rows[i].name = nameOf(found[i]);
    }
    return listing;
}

} // namespace zanor

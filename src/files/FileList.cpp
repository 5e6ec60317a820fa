#include "files/FileList.h"

#include "crypto/CryptoFile.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <cstdlib>

namespace zanor {

std::string PadCharRuns(std::string_view text, std::string_view allowed, char separator,
                        bool grouped, int width, int runLength, char pad) {
    // Every listed file goes through here: one pass with a byte table, no temporary strings.
    const bool padAfter = width > 0;
    const std::size_t wanted = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    const std::size_t runSize = runLength > 0 ? static_cast<std::size_t>(runLength) : 0;
    bool isAllowed[256] = {};
    for (const char c : allowed)
        isAllowed[static_cast<unsigned char>(c)] = true;
    const bool padKept = isAllowed[static_cast<unsigned char>(pad)];

    // The allowed characters of the text, each run of them padded to its length; every other
    // character ends a run, an empty one too.
    std::string kept;
    kept.reserve(std::max(text.size(), wanted) + runSize);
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
    std::string out;
    out.reserve(kept.size() + (runSize > 0 ? kept.size() / runSize : 0));
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (k > 0 && runSize > 0 && k % runSize == 0)
            out += separator;
        out += kept[k];
    }
    return out;
}

std::string FormatIdentifier(std::string_view raw) {
    return PadCharRuns(raw, "0123456789ABCDEFabcdef", '-', true, 12, 4, '0');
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
        std::string bytes;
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
    std::vector<std::string> texts;
    std::vector<std::string> encrypted;
    auto wanted = [](std::string_view name) {
        return HasExtensionNoCase(name, ".ini") || IsEncryptedFileName(name);
    };
    auto take = [&](std::string&& name) {
        (IsEncryptedFileName(name) ? encrypted : texts).push_back(std::move(name));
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
    listing.rows.reserve(texts.size() + encrypted.size());
    auto add = [&listing](ConfigFileKind kind, std::vector<std::string>& names) {
        // In byte order: the places are sorted and the names moved once, which for tens of
        // thousands of files is much cheaper than moving the strings about while sorting.
        std::vector<std::size_t> order(names.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
        for (const std::size_t i : order) {
            FileListRow row;
            row.kind = kind;
            row.name = std::move(names[i]);
            listing.rows.push_back(std::move(row));
        }
    };
    add(ConfigFileKind::Text, texts);
    add(ConfigFileKind::Encrypted, encrypted);
    return listing;
}

} // namespace zanor

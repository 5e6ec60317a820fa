#include "files/FileList.h"

#include "crypto/CryptoFile.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <cstdlib>

namespace zanor {

std::string PadCharRuns(std::string_view text, std::string_view allowed, char separator,
                        bool grouped, int width, int runLength, char pad) {
    const bool padAfter = width > 0;
    const std::size_t wanted = static_cast<std::size_t>(std::abs(static_cast<long long>(width)));
    const std::size_t runSize = runLength > 0 ? static_cast<std::size_t>(runLength) : 0;
    auto isAllowed = [allowed](char c) {
        return allowed.find(c) != std::string_view::npos;
    };

    std::string padded;
    std::string run;
    auto flushRun = [&] {
        const std::string fill(run.size() < runSize ? runSize - run.size() : 0, pad);
        padded += padAfter ? run + fill : fill + run;
        run.clear();
    };
    for (const char c : text) {
        if (isAllowed(c)) {
            run += c;
            continue;
        }
        flushRun();
        padded += c;
    }
    if (!run.empty())
        flushRun();

    std::string kept;
    for (const char c : padded)
        if (isAllowed(c))
            kept += c;
    if (kept.size() < wanted) {
        const std::string fill(wanted - kept.size(), pad);
        kept = padAfter ? kept + fill : fill + kept;
    }
    if (!grouped)
        return kept;

    kept.resize(std::min(kept.size(), wanted));
    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && runSize > 0 && i % runSize == 0)
            out += separator;
        out += kept[i];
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
    std::sort(texts.begin(), texts.end());
    std::sort(encrypted.begin(), encrypted.end());
    listing.rows.reserve(texts.size() + encrypted.size());
    auto add = [&listing](ConfigFileKind kind, std::vector<std::string>& names) {
        for (std::string& name : names) {
            FileListRow row;
            row.kind = kind;
            row.name = std::move(name);
            listing.rows.push_back(std::move(row));
        }
    };
    add(ConfigFileKind::Text, texts);
    add(ConfigFileKind::Encrypted, encrypted);
    return listing;
}

} // namespace zanor

#include "textformat/ConfigLoad.h"

#include "textformat/Analyz.h"
#include "textformat/ByteScan.h"

#include <cstring>

namespace zanor {

FileReadResult CheckConfigFile(const std::filesystem::path& path) {
    return platform::CheckRegularFile(path, kConfigFileLimit);
}

FileReadResult ReadConfigFile(const std::filesystem::path& path, std::string& bytes) {
    return platform::ReadRegularFile(path, kConfigFileLimit, bytes);
}

#ifndef _WIN32
FileReadResult ReadConfigFileAt(int folderFd, const std::string& name, std::string& bytes) {
    return platform::ReadRegularFileAt(folderFd, name, kConfigFileLimit, bytes);
}

FileReadResult ReadConfigFileFrom(int fd, std::string& bytes) {
    return platform::ReadRegularFileFrom(fd, kConfigFileLimit, bytes);
}
#endif

FileReadResult ReadFileHead(const std::filesystem::path& path, std::size_t count,
                            std::string& bytes) {
    return platform::ReadRegularFileHead(path, count, bytes);
}

std::string PlainFileToConfigText(std::string_view fileBytes) {
    // A file of CR LF lines, the usual case, is taken as it is.
    if (bytescan::OnlyCrLfBreaks(fileBytes.data(), fileBytes.size())) {
        std::string out;
        out.reserve(fileBytes.size() + 2);
        out.append(fileBytes);
        if (!out.empty() && out.back() != '\n')
            out += "\r\n";
        return out;
    }
    std::string out;
    out.reserve(fileBytes.size() + fileBytes.size() / 16 + 2);
    const char* p = fileBytes.data();
    const char* const end = p + fileBytes.size();
    // Text between `copied` and `p` is already as it must be (lines ended by CR LF) and is
    // copied in one piece when a different line break, or the end, comes.
    const char* copied = p;
    // The next LF is remembered, so text with lone CR line ends is not searched again and
    // again up to a far LF.
    const char* nextLf = nullptr;
    while (p < end) {
        if (!nextLf || nextLf < p) {
            nextLf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!nextLf)
                nextLf = end;
        }
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', nextLf - p));
        if (cr && cr + 1 == nextLf && nextLf < end) {
            p = nextLf + 1; // CR LF: kept as it is
            continue;
        }
        const char* lineEnd = cr ? cr : nextLf;
        out.append(copied, lineEnd);
        out += "\r\n";
        if (lineEnd == end)
            return out;
        p = lineEnd + 1;
        copied = p;
    }
    out.append(copied, end);
    return out;
}

bool IsEncryptedFileName(std::string_view path) {
    if (path.size() < 4)
        return false;
    const std::string_view ext = path.substr(path.size() - 4);
    auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    return ext[0] == '.' && lower(ext[1]) == 'c' && lower(ext[2]) == 'r' && lower(ext[3]) == 'y';
}

void LoadFormFromFile(T_Command_DEVICE& target, TLexPipe& lexPipe, TLexema& lexema,
                      std::string text, std::string_view key) {
    target.SetDefault();
    lexPipe.SetSource(std::move(text));
    T_Command scratch;
    ReadConfigText(scratch, lexPipe, lexema, target);
    // Drop the text: the pipe lives for the whole run and need not hold a large file.
    lexPipe.SetSource(std::string());

    if (target.GetFileKey(1).empty())
        target.SetFileKey(1,
                          !target.GetFileKey(2).empty() ? target.GetFileKey(2) : std::string(key));
    if (target.GetFileKey(2).empty() && !key.empty())
        target.SetFileKey(2, std::string(key));
}

} // namespace zanor

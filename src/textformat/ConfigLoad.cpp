#include "textformat/ConfigLoad.h"

#include "textformat/Analyz.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zanor {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileReadResult CannotOpen(int error) { return {FileReadStatus::CannotOpen, error}; }

FileReadResult CheckStat(const struct stat& st, std::uint64_t sizeLimit) {
    if (S_ISDIR(st.st_mode))
        return CannotOpen(EISDIR);
    if (!S_ISREG(st.st_mode))
        return {FileReadStatus::NotRegularFile, 0};
    if (std::uint64_t(st.st_size) > sizeLimit)
        return {FileReadStatus::TooLarge, 0};
    return {};
}

// Reads up to `want` bytes at `dst`; the count read, or -1 with errno set.
ssize_t ReadFully(int fd, char* dst, std::size_t want) {
    std::size_t done = 0;
    while (done < want) {
        const ssize_t n = ::read(fd, dst + done, want - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return ssize_t(done);
}

// The whole file when `whole` (refused over kConfigFileLimit), else its first `headCount` bytes.
FileReadResult ReadOpenFile(int fd, bool whole, std::size_t headCount, std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return CannotOpen(errno);
    if (const FileReadResult r = CheckStat(st, whole ? kConfigFileLimit : UINT64_MAX); !r.Ok())
        return r;
    try {
        // One byte more than the file's size shows a file that grew meanwhile.
        bytes.resize(whole ? std::size_t(st.st_size) + 1 : headCount);
        std::size_t total = 0;
        for (;;) {
            const ssize_t n = ReadFully(fd, bytes.data() + total, bytes.size() - total);
            if (n < 0) {
                const int error = errno;
                bytes = std::string();
                return CannotOpen(error);
            }
            total += std::size_t(n);
            if (total < bytes.size() || !whole)
                break;
            if (total > kConfigFileLimit) {
                bytes = std::string();
                return {FileReadStatus::TooLarge, 0};
            }
            bytes.resize(std::min(total * 2, std::size_t(kConfigFileLimit) + 1));
        }
        bytes.resize(total);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        return {FileReadStatus::OutOfMemory, 0};
    }
    return {};
}

// Non-blocking, so that opening a FIFO returns at once and fstat can refuse it.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

FileReadResult ReadRegularFile(const std::string& path, bool whole, std::size_t headCount,
                               std::string& bytes) {
    bytes.clear();
    const FileDescriptor fd(::open(path.c_str(), kReadFlags));
    if (fd.get() < 0)
        return CannotOpen(errno);
    return ReadOpenFile(fd.get(), whole, headCount, bytes);
}

} // namespace

FileReadResult CheckConfigFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return CannotOpen(errno);
    return CheckStat(st, kConfigFileLimit);
}

FileReadResult ReadConfigFile(const std::string& path, std::string& bytes) {
    return ReadRegularFile(path, true, 0, bytes);
}

FileReadResult ReadConfigFileAt(int folderFd, const std::string& name, std::string& bytes) {
    bytes.clear();
    const FileDescriptor fd(::openat(folderFd, name.c_str(), kReadFlags | O_NOFOLLOW));
    if (fd.get() < 0)
        return CannotOpen(errno);
    return ReadOpenFile(fd.get(), true, 0, bytes);
}

FileReadResult ReadConfigFileFrom(int fd, std::string& bytes) {
    return ReadOpenFile(fd, true, 0, bytes);
}

FileReadResult ReadFileHead(const std::string& path, std::size_t count, std::string& bytes) {
    return ReadRegularFile(path, false, count, bytes);
}

std::string PlainFileToConfigText(std::string_view fileBytes) {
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

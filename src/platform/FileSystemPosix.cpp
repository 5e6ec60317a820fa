#include "platform/FileSystem.h"

#include "platform/Descriptor.h"
#include "platform/ReadBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zanor::platform {
namespace {

using FileDescriptor = Descriptor;

FileReadResult CannotOpen(int error) {
    return {FileReadStatus::CannotOpen, error};
}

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

// Non-blocking, so that opening a FIFO returns at once and fstat can refuse it.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The whole file when `whole` (refused over `sizeLimit`), else its first `headCount` bytes, of
// a file the caller holds open.
FileReadResult ReadHeldFile(int fd, bool whole, std::uint64_t sizeLimit, std::size_t headCount,
                            std::string& bytes) {
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return CannotOpen(errno);
    if (const FileReadResult r = CheckStat(st, whole ? sizeLimit : UINT64_MAX); !r.Ok())
        return r;
    return ReadIntoBuffer(
        std::uint64_t(st.st_size), whole, sizeLimit, headCount, bytes,
        [fd](char* dst, std::size_t want, std::size_t& got) {
            const ssize_t n = ReadFully(fd, dst, want);
            got = n < 0 ? 0 : std::size_t(n);
            return n >= 0;
        },
        [] { return CannotOpen(errno); });
}

// The same of a file just opened (a negative `rawFd`: the open's errno), closed afterwards.
FileReadResult ReadOpenedFile(int rawFd, bool whole, std::uint64_t sizeLimit, std::size_t headCount,
                              std::string& bytes) {
    bytes.clear();
    const FileDescriptor fd(rawFd);
    if (fd.get() < 0)
        return CannotOpen(errno);
    return ReadHeldFile(fd.get(), whole, sizeLimit, headCount, bytes);
}

} // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return path.native();
}

FileReadResult CheckRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return CannotOpen(errno);
    return CheckStat(st, sizeLimit);
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit,
                               std::string& bytes) {
    return ReadOpenedFile(::open(path.c_str(), kReadFlags), true, sizeLimit, 0, bytes);
}

FileReadResult ReadRegularFileHead(const std::filesystem::path& path, std::size_t count,
                                   std::string& bytes) {
    return ReadOpenedFile(::open(path.c_str(), kReadFlags), false, 0, count, bytes);
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

OpenFolder::OpenFolder(const std::filesystem::path& folder) : path_(folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        status_ = errno == ENOENT ? FolderStatus::Missing : FolderStatus::Unreadable;
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        status_ = FolderStatus::NotAFolder;
        return;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        status_ = FolderStatus::Unreadable;
        return;
    }
    handle_ = dir;
    status_ = FolderStatus::Ok;
}

OpenFolder::~OpenFolder() {
    if (handle_)
        ::closedir(static_cast<DIR*>(handle_));
}

FolderStatus OpenFolder::ForEachRegularFile(const std::function<bool(std::string_view)>& wanted,
                                            const std::function<void(std::string&&)>& take) {
    if (status_ != FolderStatus::Ok)
        return status_;
    DIR* dir = static_cast<DIR*>(handle_);
    const int fd = ::dirfd(dir);
    ::rewinddir(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            return errno == 0 ? FolderStatus::Ok : FolderStatus::Unreadable;
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !wanted(name))
            continue;
        // The entry's own type spares a stat; links and file systems that give no type are
        // asked, links followed.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st {};
            regular = ::fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            take(std::string(name));
    }
}

FileReadResult OpenFolder::ReadHead(std::string_view name, std::size_t count,
                                    std::string& bytes) const {
    if (!handle_) {
        bytes.clear();
        return CannotOpen(ENOENT);
    }
    bytes.clear();
    const std::string file(name);
    const int folderFd = ::dirfd(static_cast<DIR*>(handle_));
    // The entry itself, links not followed: what opens so is this folder's own entry, which its
    // listing saw as a regular file. Only a device node put in its place could read otherwise,
    // and only an administrator can make one; a FIFO, folder or socket fails or reads short.
    // A full read of such an entry therefore needs no fstat, which for tens of thousands of
    // files is a quarter of the work. A link, and any short read, are checked as usual.
    const FileDescriptor own(::openat(folderFd, file.c_str(), kReadFlags | O_NOFOLLOW));
    if (own.get() < 0) {
        if (errno != ELOOP)
            return CannotOpen(errno);
        return ReadOpenedFile(::openat(folderFd, file.c_str(), kReadFlags), false, 0, count, bytes);
    }
    try {
        bytes.resize(count);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        return {FileReadStatus::OutOfMemory, 0};
    }
    const ssize_t n = ReadFully(own.get(), bytes.data(), count);
    const int readError = errno;
    if (n >= 0 && std::size_t(n) == count)
        return {};
    struct stat st {};
    FileReadResult result =
        ::fstat(own.get(), &st) != 0 ? CannotOpen(errno) : CheckStat(st, UINT64_MAX);
    if (result.Ok() && n < 0)
        result = CannotOpen(readError);
    if (!result.Ok())
        bytes = std::string();
    else
        bytes.resize(std::size_t(n));
    return result;
}

FileReadResult ReadRegularFileAt(int folderFd, const std::string& name, std::uint64_t sizeLimit,
                                 std::string& bytes) {
    return ReadOpenedFile(::openat(folderFd, name.c_str(), kReadFlags | O_NOFOLLOW), true,
                          sizeLimit, 0, bytes);
}

FileReadResult ReadRegularFileFrom(int fd, std::uint64_t sizeLimit, std::string& bytes) {
    return ReadHeldFile(fd, true, sizeLimit, 0, bytes);
}

} // namespace zanor::platform

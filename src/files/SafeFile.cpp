#include "files/SafeFile.h"

#include "platform/Descriptor.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zanor {

namespace {

// The longest file name most file systems take, in bytes.
constexpr std::size_t kNameMax = 255;
// The temporary file is the target's name (shortened where needed) with this and six random
// characters after it.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kRandomChars = 6;

using platform::Descriptor;

// A file-size limit kills a process with SIGXFSZ in the middle of a write; ignored, the write
// fails with EFBIG instead and the temporary file can be removed.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
    }
    ~FileSizeSignalIgnored() {
        if (restore_)
            ::sigaction(SIGXFSZ, &old_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction old_ {};
    bool restore_ = false;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at; the path itself when it is no link. A link to
// nothing names the file to create.
std::string FinalTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || std::size_t(n) >= link.size())
            return path;
        link.resize(std::size_t(n));
        path = link.front() == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

// Windows refuses to delete a file with the read-only attribute, whoever asks; a file or folder
// without any write permission bit is treated so here, also for root (whom access() lets write).
bool ReadOnly(const struct stat& info, int folderFd, const char* name) {
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & writeBits) == 0 || ::faccessat(folderFd, name, W_OK, 0) != 0;
}

// The first `limit` bytes of `name`, not cutting a UTF-8 character in two.
std::string Shortened(const std::string& name, std::size_t limit) {
    if (name.size() <= limit)
        return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::string RandomChars() {
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string out;
    for (std::size_t i = 0; i < kRandomChars; ++i)
        out += kChars[pick(generator)];
    return out;
}

mode_t ModeOfNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool Denied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

ssize_t SafeFileWriter::WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool SafeFileWriter::SyncFile(int fd) {
    return ::fsync(fd) == 0;
}

// The rename is only durable once the folder's entry is on disk; some file systems (FAT on
// some kernels) refuse to sync a folder, and the file itself is already safe by then.
void SafeFileWriter::SyncFolder(int folderFd) {
    const Descriptor folder(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        (void)::fsync(folder.get());
}

std::uint64_t SafeFileWriter::FreeSpace(int folderFd) {
    struct statvfs info {};
    if (::fstatvfs(folderFd, &info) != 0)
        return UINT64_MAX; // not known: the write itself will tell
    // Root may also fill the blocks kept back for it.
    const std::uint64_t blocks = ::geteuid() == 0 ? info.f_bfree : info.f_bavail;
    return blocks * info.f_frsize;
}

void SafeFileWriter::DropCachedPages(int fd) {
    (void)::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

SafeWriteResult SafeFileWriter::Write(const std::string& target, std::string_view bytes) {
    const std::string file = FinalTarget(target);
    const std::string folderPath = FolderOf(file);
    int fd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) // a folder that may be written but not listed
        fd = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const Descriptor folder(fd);
    if (folder.get() < 0)
        return SafeWriteResult::CannotCreate;
    return WriteAt(folder.get(), NameOf(file), bytes);
}

SafeWriteResult SafeFileWriter::WriteAt(int folderFd, const std::string& name,
                                        std::string_view bytes) {
    bool nameTaken = false;
    return Store(folderFd, name, bytes, true, ModeOfNewFile(), nameTaken);
}

SafeWriteResult SafeFileWriter::CreateAt(int folderFd, const std::string& name,
                                         std::string_view bytes, mode_t mode, bool& nameTaken) {
    return Store(folderFd, name, bytes, false, mode, nameTaken);
}

SafeWriteResult SafeFileWriter::CheckFolderWritable(int folderFd, std::uint64_t size,
                                                    bool replacing) {
    // Where no new entry may be made, the old file could not have been deleted either.
    const SafeWriteResult refused =
        replacing ? SafeWriteResult::CannotReplace : SafeWriteResult::CannotCreate;
    struct stat folderInfo {};
    if (::fstat(folderFd, &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        return SafeWriteResult::CannotCreate;
    if (ReadOnly(folderInfo, folderFd, "."))
        return refused;
    if (size > FreeSpace(folderFd))
        return SafeWriteResult::CannotCreate;
    return SafeWriteResult::Ok;
}

SafeWriteResult SafeFileWriter::Store(int folderFd, const std::string& name, std::string_view bytes,
                                      bool replace, mode_t newMode, bool& nameTaken) {
    nameTaken = false;
    struct stat existing {};
    const bool exists = ::fstatat(folderFd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !replace) {
        nameTaken = true;
        return SafeWriteResult::CannotCreate;
    }
    // A link in the folder is replaced like a file; anything else but a file is not.
    if (exists && !S_ISLNK(existing.st_mode) &&
        (!S_ISREG(existing.st_mode) || ReadOnly(existing, folderFd, name.c_str())))
        return SafeWriteResult::CannotReplace;
    if (const SafeWriteResult r = CheckFolderWritable(folderFd, bytes.size(), exists);
        r != SafeWriteResult::Ok)
        return r;
    const SafeWriteResult refused =
        exists ? SafeWriteResult::CannotReplace : SafeWriteResult::CannotCreate;

    const FileSizeSignalIgnored noSignal;
    // The temporary name must fit where the target's does: the target's name, shortened as
    // far as the file system wants, with a short random ending.
    std::size_t stemLimit = kNameMax - kTemporaryMark.size() - kRandomChars;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = Shortened(name, stemLimit) + std::string(kTemporaryMark) + RandomChars();
        fd = ::openat(folderFd, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            break;
        if (errno == EEXIST)
            continue;
        if (errno == ENAMETOOLONG && stemLimit > 0) {
            stemLimit /= 2;
            continue;
        }
        return Denied(errno) ? refused : SafeWriteResult::CannotCreate;
    }
    if (fd < 0)
        return SafeWriteResult::CannotCreate;

    auto fail = [&](SafeWriteResult result) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return result;
    };

    // A replacement keeps the permissions of the file it replaces, but never its set-user-ID
    // and set-group-ID bits: whoever writes it would hand out their own rights.
    const mode_t mode = exists && S_ISREG(existing.st_mode) ? existing.st_mode & 0777 : newMode;
    (void)::fchmod(fd, mode); // FAT keeps no permissions and may refuse; that harms nothing

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(SafeWriteResult::CannotCreate);
        done += static_cast<std::size_t>(written);
    }
    if (!SyncFile(fd))
        return fail(SafeWriteResult::CannotCreate);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(SafeWriteResult::CannotCreate);

    if (replace) {
        if (::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0)
            return fail(refused);
    } else if (::renameat2(folderFd, temporary.c_str(), folderFd, name.c_str(), RENAME_NOREPLACE) !=
               0) {
        // File systems without the no-replace rename still refuse to link over a name.
        const bool unsupported = errno == EINVAL || errno == ENOSYS;
        if (!unsupported || ::linkat(folderFd, temporary.c_str(), folderFd, name.c_str(), 0) != 0) {
            nameTaken = errno == EEXIST;
            return fail(SafeWriteResult::CannotCreate);
        }
        ::unlinkat(folderFd, temporary.c_str(), 0);
    }
    SyncFolder(folderFd);
    return SafeWriteResult::Ok;
}

FileReadResult SafeFileWriter::ReadBackAt(int folderFd, const std::string& name,
                                          std::string& bytes) {
    bytes.clear();
    const Descriptor fd(::openat(folderFd, name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return {FileReadStatus::CannotOpen, errno};
    DropCachedPages(fd.get());
    return ReadConfigFileFrom(fd.get(), bytes);
}

bool MakeFolders(const std::string& path, mode_t mode) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace zanor

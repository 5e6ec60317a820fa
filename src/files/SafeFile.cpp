#include "files/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zanor {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Windows refuses to delete a file with the read-only attribute, whoever asks; a file or folder
// without any write permission bit is treated so here, also for root (whom access() lets write).
bool ReadOnly(const struct stat& info, const std::string& path) {
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    return (info.st_mode & writeBits) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The rename is only durable once the folder's entry is on disk; some file systems (FAT on
// some kernels) refuse to sync a folder, and the file itself is already safe by then.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

ssize_t SafeFileWriter::WriteSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

bool SafeFileWriter::SyncFile(int fd) {
    return ::fsync(fd) == 0;
}

SafeWriteResult SafeFileWriter::Write(const std::string& target, std::string_view bytes) {
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ReadOnly(existing, target)))
        return SafeWriteResult::CannotReplace;

    // Where no new entry may be made, the old file could not have been deleted either.
    const SafeWriteResult refused =
        exists ? SafeWriteResult::CannotReplace : SafeWriteResult::CannotCreate;
    const std::string folder = FolderOf(target);
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode) &&
        ReadOnly(folderInfo, folder))
        return refused;
    std::string pattern = target + ".tmpXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        const bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
        return denied ? refused : SafeWriteResult::CannotCreate;
    }
    const std::string temporary(name.data());

    auto fail = [&](SafeWriteResult result) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return result;
    };

    // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
    mode_t mode = 0666;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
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
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return SafeWriteResult::CannotCreate;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return exists ? SafeWriteResult::CannotReplace : SafeWriteResult::CannotCreate;
    }
    SyncFolder(folder);
    return SafeWriteResult::Ok;
}

} // namespace zanor

/*
 * Builds paths of files on the panel's disk and pins a folder by identity. Identify reads a
 * folder's device, inode, mount number and birth time through statx. IdentifyFolder applies it to
 * a path, and OpenIdentifiedFolder checks the opened descriptor against an identity taken earlier.
 */
#include "files/DeviceFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zanor {

namespace {

std::optional<FolderIdentity> Identify(int dirFd, const char* path, int flags) {
    struct statx info {};
    if (::statx(dirFd, path, flags,
                STATX_TYPE | STATX_INO | STATX_NLINK | STATX_BTIME | STATX_MNT_ID,
                &info) != 0 ||
        !S_ISDIR(info.stx_mode) || info.stx_nlink == 0) // a removed folder keeps no links
        return std::nullopt;
    FolderIdentity id;
    // Major number in the high 32 bits and minor in the low ones, so devices differ when either
    // number does; e.g. 8:1 gives 0x800000001.
    id.device = (std::uint64_t(info.stx_dev_major) << 32) | info.stx_dev_minor;
    id.inode = info.stx_ino;
    if (info.stx_mask & STATX_MNT_ID)
        id.mount = info.stx_mnt_id;
    if (info.stx_mask & STATX_BTIME) {
        id.bornSeconds = info.stx_btime.tv_sec;
        id.bornNanoseconds = info.stx_btime.tv_nsec;
    }
    return id;
}

} // namespace

std::string DeviceFilePath(std::string_view root, std::string_view name) {
    std::string path(root);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::optional<FolderIdentity> IdentifyFolder(const std::string& path) {
    return Identify(AT_FDCWD, path.c_str(), 0);
}

FolderHandle OpenIdentifiedFolder(const std::string& path, const FolderIdentity& expected) {
    FolderHandle folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return {};
    // The open descriptor itself is examined, not the path again, so a folder put at the path
    // after open() cannot pass.
    const std::optional<FolderIdentity> found = Identify(folder.get(), "", AT_EMPTY_PATH);
    if (!found || *found != expected)
        return {};
    return folder;
}

} // namespace zanor

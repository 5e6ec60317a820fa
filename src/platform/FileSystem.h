#pragma once
// The core's file-system calls where POSIX and Windows differ: reading a file that may be
// hostile, listing a folder, telling whether two names are one file. FileSystemPosix.cpp and
// FileSystemWindows.cpp implement it; paths are std::filesystem::path, so wide (UTF-16)
// names work on Windows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zanor {

enum class FileReadStatus {
    Ok,
    CannotOpen,     // missing, unreadable, a folder, or a read error; `error` holds errno
    NotRegularFile, // FIFO, device, socket: reading could block or never end
    TooLarge,       // a regular file over the size limit
    OutOfMemory,
};

struct [[nodiscard]] FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    int error = 0; // errno for CannotOpen (Windows errors are mapped to the same codes), else 0
    bool Ok() const { return status == FileReadStatus::Ok; }
};

namespace platform {

// Text given by people or printed for them (command-line arguments, file names in the tool's
// output) is UTF-8; a file name is the system's. On POSIX both are the same bytes; on Windows
// the name is UTF-16.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// Whether `path` (links followed) is a regular file of at most `sizeLimit` bytes, without
// reading it (and without opening it where opening could block).
FileReadResult CheckRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit);

// The whole of a regular file of at most `sizeLimit` bytes, read into a buffer of the file's
// size; else the reason and an empty `bytes`.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit,
                               std::string& bytes);

// The first `count` bytes of a regular file of any size (all of a shorter one).
FileReadResult ReadRegularFileHead(const std::filesystem::path& path, std::size_t count,
                                   std::string& bytes);

#ifndef _WIN32
// ReadRegularFile of `name` in the open folder `folderFd`, without following a symbolic link
// there (CannotOpen with ELOOP).
FileReadResult ReadRegularFileAt(int folderFd, const std::string& name, std::uint64_t sizeLimit,
                                 std::string& bytes);
// ReadRegularFile of a file the caller holds open (for reading, non-blocking).
FileReadResult ReadRegularFileFrom(int fd, std::uint64_t sizeLimit, std::string& bytes);
#endif

// What makes a file itself, whatever name reaches it: device and inode on POSIX, volume serial
// number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file `path` names (links followed); nullopt when it cannot be reached.
std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& path);

enum class FolderStatus {
    Ok,
    Missing,    // no such folder
    NotAFolder, // the path names something else
    Unreadable, // the folder exists but can't be searched
};

// A folder held open while its files are listed and read: on POSIX each file is opened
// relative to the folder, so the system does not walk the folder's path again for each.
class OpenFolder {
public:
    explicit OpenFolder(const std::filesystem::path& folder);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    FolderStatus Status() const { return status_; }

    // Calls `take` with the name (as PathToUtf8 gives it) of every regular file in the folder,
    // links followed, in the system's order; `wanted` sees each name first, so files whose
    // names don't count are not looked at further. Unreadable when reading stopped part way.
    FolderStatus ForEachRegularFile(const std::function<bool(std::string_view)>& wanted,
                                    const std::function<void(std::string&&)>& take);

    // ReadRegularFileHead of the file `name` (as ForEachRegularFile gives it) in this folder.
    // An entry that is no link is opened without following links and is trusted to be the
    // regular file the listing saw unless it reads short.
    FileReadResult ReadHead(std::string_view name, std::size_t count, std::string& bytes) const;

private:
    std::filesystem::path path_;
    FolderStatus status_ = FolderStatus::Unreadable;
    void* handle_ = nullptr; // the system's open folder, when it keeps one
};

} // namespace platform
} // namespace zanor

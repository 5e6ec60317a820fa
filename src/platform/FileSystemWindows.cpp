/*
 * Windows side of the platform file layer: converts between UTF-8 and UTF-16, maps Win32 error
 * codes to errno values, and checks, reads and identifies files through CreateFileW handles. Whole
 * and head reads both go OpenExisting, then CheckHandle, then ReadIntoBuffer, with a Handle
 * closing the file on every return. OpenFolder keeps only its path and status; listing uses
 * FindFirstFileExW, and each head read reopens the file by its joined path.
 */
#include "platform/FileSystem.h"
#include "platform/ReadBuffer.h"
#include "platform/WindowsText.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <windows.h>

namespace zanor::platform {

// Two passes: the first call only measures the UTF-16 length, the second fills a string of that
// size; a failed measure (0) gives an empty string.
std::wstring Utf8ToWide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), n);
    return wide;
}

std::string WideToUtf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string utf8(std::size_t(std::max(n, 0)), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr,
                              nullptr);
    return utf8;
}

// Any code not listed falls to EIO, so a CannotOpen result always carries some errno value.
int ErrnoFromWin32(unsigned long error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

namespace {

// Owns one Win32 handle and closes it on destruction; INVALID_HANDLE_VALUE means none, so a failed
// open needs no special case, and copying is deleted so it is closed once.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

FileReadResult CannotOpen(int error) {
    return {FileReadStatus::CannotOpen, error};
}
// Must run straight after the failing call, before anything else can overwrite the thread's
// last-error value.
FileReadResult LastError() {
    return CannotOpen(ErrnoFromWin32(::GetLastError()));
}

// Opens `path` (links followed) for reading, or only for asking about it; a folder is
// refused as EISDIR, as on POSIX.
FileReadResult OpenExisting(const std::filesystem::path& path, bool read, HANDLE& out) {
    out = INVALID_HANDLE_VALUE;
    // The folder test comes first because CreateFileW without backup semantics fails on a folder
    // with an access error, which would report EACCES instead of EISDIR; unreadable attributes
    // leave CreateFileW to report why.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CannotOpen(EISDIR);
    // All three share modes let other programs keep writing, renaming or deleting the file while
    // it is open; without `read`, only attributes are requested.
    out = ::CreateFileW(path.c_str(), read ? GENERIC_READ : FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return LastError();
    return {};
}

// Devices, consoles and pipes are no configuration: only disk files count.
FileReadResult CheckHandle(HANDLE h, std::uint64_t sizeLimit, std::uint64_t& size) {
    // GetFileType tells disk files from character devices and pipes, which are refused before
    // anything is read.
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return {FileReadStatus::NotRegularFile, 0};
    LARGE_INTEGER li{};
    if (!::GetFileSizeEx(h, &li))
        return LastError();
    size = std::uint64_t(li.QuadPart);
    if (size > sizeLimit)
        return {FileReadStatus::TooLarge, 0};
    return {};
}

// Reads up to `want` bytes at `dst`; false on a read error.
bool ReadFully(HANDLE h, char* dst, std::size_t want, std::size_t& done) {
    done = 0;
    while (done < want) {
        // ReadFile takes a DWORD count, so reads go in pieces of at most 1 GiB: 3 GiB wanted is
        // three reads of 1 GiB each.
        const DWORD chunk = DWORD(std::min<std::size_t>(want - done, 1u << 30));
        DWORD n = 0;
        if (!::ReadFile(h, dst + done, chunk, &n, nullptr))
            return false;
        // Zero bytes on success means end of file; `done` then stays short of `want`, which
        // ReadIntoBuffer takes as the file's end.
        if (n == 0)
            break;
        done += n;
    }
    return true;
}

FileReadResult ReadWholeOrHead(const std::filesystem::path& path, bool whole,
                               std::uint64_t sizeLimit, std::size_t headCount, std::string& bytes) {
    bytes.clear();
    HANDLE raw = INVALID_HANDLE_VALUE;
    if (const FileReadResult r = OpenExisting(path, true, raw); !r.Ok())
        return r;
    const Handle h(raw);
    std::uint64_t size = 0;
    if (const FileReadResult r = CheckHandle(h.get(), whole ? sizeLimit : UINT64_MAX, size);
        !r.Ok())
        return r;
    return ReadIntoBuffer(
        size, whole, sizeLimit, headCount, bytes,
        [&h](char* dst, std::size_t want, std::size_t& got) {
            return ReadFully(h.get(), dst, want, got);
        },
        [] { return LastError(); });
}

// Whether the found entry is a regular file, a link to one counting as one.
bool IsRegularEntry(const std::filesystem::path& folder, const WIN32_FIND_DATAW& found) {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    // For a reparse point the joined path's attributes decide: unreadable attributes or a folder
    // flag leave the entry out.
    const DWORD target = ::GetFileAttributesW((folder / found.cFileName).c_str());
    return target != INVALID_FILE_ATTRIBUTES && !(target & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(Utf8ToWide(utf8));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    return WideToUtf8(path.native());
}

FileReadResult CheckRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit) {
    HANDLE raw = INVALID_HANDLE_VALUE;
    if (const FileReadResult r = OpenExisting(path, false, raw); !r.Ok())
        return r;
    const Handle h(raw);
    std::uint64_t size = 0;
    return CheckHandle(h.get(), sizeLimit, size);
}

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::uint64_t sizeLimit,
                               std::string& bytes) {
    return ReadWholeOrHead(path, true, sizeLimit, 0, bytes);
}

FileReadResult ReadRegularFileHead(const std::filesystem::path& path, std::size_t count,
                                   std::string& bytes) {
    return ReadWholeOrHead(path, false, 0, count, bytes);
}

std::optional<FileIdentity> IdentifyFile(const std::filesystem::path& path) {
    // Backup semantics let a folder be opened too.
    const Handle h(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.ok() || !::GetFileInformationByHandle(h.get(), &info))
        return std::nullopt;
    // The two 32-bit halves of the index join into one: high 1, low 2 gives 0x100000002; the
    // 32-bit volume serial is widened.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// No folder handle is opened here: handle_ stays null and only the status is decided; any error
// other than not-found makes it Unreadable.
OpenFolder::OpenFolder(const std::filesystem::path& folder) : path_(folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        status_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? FolderStatus::Missing
                      : FolderStatus::Unreadable;
        return;
    }
    status_ = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FolderStatus::Ok : FolderStatus::NotAFolder;
}

OpenFolder::~OpenFolder() = default;

FolderStatus OpenFolder::ForEachRegularFile(const std::function<bool(std::string_view)>& wanted,
                                            const std::function<void(std::string&&)>& take) {
    if (status_ != FolderStatus::Ok)
        return status_;
    WIN32_FIND_DATAW found{};
    // The "*" pattern matches every entry; FindExInfoBasic leaves out the short 8.3 names, which
    // are not used here.
    const HANDLE search =
        ::FindFirstFileExW((path_ / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A search that finds nothing reports ERROR_FILE_NOT_FOUND, taken as an empty folder.
    if (search == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? FolderStatus::Ok
                                                        : FolderStatus::Unreadable;
    FolderStatus status = FolderStatus::Ok;
    for (;;) {
        const std::wstring_view wide = found.cFileName;
        if (wide != L"." && wide != L"..") {
            std::string name = WideToUtf8(wide);
            // `wanted` runs first, so the attribute lookup for reparse points is made only for
            // names that count.
            if (wanted(name) && IsRegularEntry(path_, found))
                take(std::move(name));
        }
        // The first entry came from FindFirstFileExW, so each pass handles `found` before asking
        // for the next; any stop other than ERROR_NO_MORE_FILES marks the listing Unreadable.
        if (!::FindNextFileW(search, &found)) {
            if (::GetLastError() != ERROR_NO_MORE_FILES)
                status = FolderStatus::Unreadable;
            break;
        }
    }
    ::FindClose(search);
    return status;
}

FileReadResult OpenFolder::ReadHead(std::string_view name, std::size_t count,
                                    std::string& bytes) const {
    // No folder handle is held, so the file is reached by the joined path and read as
    // ReadRegularFileHead reads any path, links followed.
    return ReadRegularFileHead(path_ / PathFromUtf8(name), count, bytes);
}

} // namespace zanor::platform

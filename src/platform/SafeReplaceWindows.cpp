/*
 * Writes the new bytes to a freshly created file with a short random name beside the target,
 * flushes it, and moves it over the target with MoveFileExW. The write and flush go through the
 * caller's ReplaceCalls on a C-library descriptor wrapping the handle, so a test can make them
 * fail. Every failure after the temporary file is created deletes it again.
 */
#include "platform/SafeReplace.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace zanor::platform {
namespace {

// A short name, so that it fits where the target's own name barely does (FAT, long paths).
std::wstring TemporaryName(unsigned attempt) {
    // The counter and the attempt number change the seed between calls and retries in one process,
    // even within one tick.
    static unsigned counter = 0;
    const std::uint32_t seed = ::GetCurrentProcessId() * 2654435761u ^
                               std::uint32_t(::GetTickCount64()) ^ (++counter << 16) ^ attempt;
    wchar_t name[24];
    // Eight hex digits of the seed, so a name is 15 characters and fits the 24-slot buffer.
    swprintf(name, sizeof name / sizeof name[0], L"~zc%08x.tmp", unsigned(seed));
    return name;
}

bool Denied(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
           error == ERROR_SHARING_VIOLATION;
}

} // namespace

long long WriteDescriptor(int fd, const char* data, std::size_t size) {
    // _write takes an unsigned count and returns an int, so one call writes at most INT_MAX bytes;
    // the caller's loop writes the rest.
    return ::_write(fd, data, unsigned(std::min<std::size_t>(size, INT_MAX)));
}

bool SyncDescriptor(int fd) {
    const intptr_t handle = ::_get_osfhandle(fd);
    return handle != -1 && ::FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

ReplaceResult ReplaceFileSafely(const std::filesystem::path& target, std::string_view bytes,
                                const ReplaceCalls& calls) {
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // A read-only or folder target is refused before any temporary file is made.
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return ReplaceResult::CannotReplace;
    // Where no new entry may be made, the old file could not have been replaced either.
    const ReplaceResult refused =
        exists ? ReplaceResult::CannotReplace : ReplaceResult::CannotCreate;

    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = L".";
    std::filesystem::path temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a name clash, which tries another name, up to 100
    // times; any other error ends at once.
    for (unsigned attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = folder / TemporaryName(attempt);
        handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return Denied(::GetLastError()) ? refused : ReplaceResult::CannotCreate;
    }
    if (handle == INVALID_HANDLE_VALUE)
        return ReplaceResult::CannotCreate;
    // From here the descriptor owns the handle, so it is closed through _close rather than
    // CloseHandle.
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        ::CloseHandle(handle);
        ::DeleteFileW(temporary.c_str());
        return ReplaceResult::CannotCreate;
    }
    auto fail = [&](ReplaceResult result) {
        ::_close(fd);
        ::DeleteFileW(temporary.c_str());
        return result;
    };

    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long written = calls.writeSome(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return fail(ReplaceResult::CannotCreate);
        done += std::size_t(written);
    }
    if (!calls.sync(fd))
        return fail(ReplaceResult::CannotCreate);
    if (::_close(fd) != 0) {
        ::DeleteFileW(temporary.c_str());
        return ReplaceResult::CannotCreate;
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(temporary.c_str());
        return exists ? ReplaceResult::CannotReplace : ReplaceResult::CannotCreate;
    }
    return ReplaceResult::Ok;
}

} // namespace zanor::platform

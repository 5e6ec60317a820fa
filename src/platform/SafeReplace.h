#pragma once
// Replacing a file so that a failure never destroys the file that was there, on Windows: the
// bytes go to a new file in the same folder, which is flushed to the disk and then moved over
// the target in one step (MoveFileExW, replacing and writing through). The POSIX counterpart
// is the safe writer's own (files/SafeFile.cpp).
#ifdef _WIN32

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace zanor::platform {

enum class ReplaceResult {
    Ok,
    CannotReplace, // the existing file is read-only, a folder, or could not be replaced
    CannotCreate,  // the new file could not be created, written or flushed
};

// The calls on the new file, through the C library's descriptor of it, so a test can fail
// them on purpose.
struct ReplaceCalls {
    // One write: bytes written, or -1. Short writes are retried.
    std::function<long long(int fd, const char* data, std::size_t size)> writeSome;
    std::function<bool(int fd)> sync;
};

// Writes `bytes` to `target` as described above. On any failure the target is as it was and
// no temporary file is left behind.
[[nodiscard]] ReplaceResult ReplaceFileSafely(const std::filesystem::path& target,
                                              std::string_view bytes, const ReplaceCalls& calls);

// The plain calls: the C library's write, and FlushFileBuffers of the descriptor's handle.
long long WriteDescriptor(int fd, const char* data, std::size_t size);
bool SyncDescriptor(int fd);

} // namespace zanor::platform

#endif

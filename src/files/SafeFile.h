#pragma once
// Storing a file so that a failure never destroys the file that was there: the bytes go to a
// temporary file in the same folder, which is synced and then renamed over the target.

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zanor {

enum class SafeWriteResult {
    Ok,
    CannotReplace, // the existing file is read-only, a folder, or could not be replaced
    CannotCreate,  // the new file could not be created, written or synced (no room, no folder)
};

// The file-system calls the safe write makes through; tests derive from it to fail on purpose.
class SafeFileWriter {
public:
    virtual ~SafeFileWriter() = default;

    // Writes `bytes` to `target` (a path in the system's encoding) and makes sure they have
    // reached the disk before returning Ok. On any failure the target is as it was and no
    // temporary file is left behind.
    [[nodiscard]] SafeWriteResult Write(const std::string& target, std::string_view bytes);

protected:
    // One write call: bytes written, or -1 with errno set. Short writes are retried.
    virtual ssize_t WriteSome(int fd, const char* data, std::size_t size);
    virtual bool SyncFile(int fd);
};

} // namespace zanor

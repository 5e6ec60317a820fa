// The safe writer's public interface on Windows, carried out by the platform's replace; the
// POSIX body (files/SafeFile.cpp) is not built there.
#include "files/SafeFile.h"
#include "platform/FileSystem.h"
#include "platform/SafeReplace.h"

namespace zanor {

ssize_t SafeFileWriter::WriteSome(int fd, const char* data, std::size_t size) {
    return ssize_t(platform::WriteDescriptor(fd, data, size));
}

bool SafeFileWriter::SyncFile(int fd) {
    return platform::SyncDescriptor(fd);
}

// A replace with MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
void SafeFileWriter::SyncFolder(int) {}

// The seams below serve the writes into a folder held open (the panel write), which the
// window makes and which is not built for Windows yet.
std::uint64_t SafeFileWriter::FreeSpace(int) {
    return UINT64_MAX;
}

void SafeFileWriter::DropCachedPages(int) {}

SafeWriteResult SafeFileWriter::Write(const std::string& target, std::string_view bytes) {
    const platform::ReplaceCalls calls{
        [this](int fd, const char* data, std::size_t size) {
            return static_cast<long long>(WriteSome(fd, data, size));
        },
        [this](int fd) { return SyncFile(fd); },
    };
    switch (platform::ReplaceFileSafely(platform::PathFromUtf8(target), bytes, calls)) {
    case platform::ReplaceResult::Ok:
        return SafeWriteResult::Ok;
    case platform::ReplaceResult::CannotReplace:
        return SafeWriteResult::CannotReplace;
    case platform::ReplaceResult::CannotCreate:
        break;
    }
    return SafeWriteResult::CannotCreate;
}

} // namespace zanor

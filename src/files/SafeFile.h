#pragma once
// Storing a file so that a failure never destroys the file that was there: the bytes go to a
// temporary file in the same folder, which is synced and then renamed over the target.

#include "textformat/ConfigLoad.h"

#include <cstddef>
#include <cstdint>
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
    // temporary file is left behind. A symbolic link is followed to the file it names, so the
    // link stays a link and its file gets the bytes.
    [[nodiscard]] SafeWriteResult Write(const std::string& target, std::string_view bytes);

    // The same for `name` in the open folder `folderFd`; a link there is replaced, not
    // followed. Whatever happens to the folder's path meanwhile, the file lands in that folder.
    [[nodiscard]] SafeWriteResult WriteAt(int folderFd, const std::string& name,
                                          std::string_view bytes);

    // Whether the folder takes a file of `size` bytes now: not read-only, on a file system
    // that is neither read-only nor full. Asked by Write before the first byte, and by callers
    // that must know before they ask the user anything. `replacing`: a file of that name is
    // there, which the refusal names (CannotReplace rather than CannotCreate).
    [[nodiscard]] SafeWriteResult CheckFolderWritable(int folderFd, std::uint64_t size,
                                                      bool replacing);

    // A new file with `mode` that never replaces one: when `name` is taken, `nameTaken` is set
    // and nothing is written.
    [[nodiscard]] SafeWriteResult CreateAt(int folderFd, const std::string& name,
                                           std::string_view bytes, mode_t mode, bool& nameTaken);

    // Reads `name` back from the medium rather than from what the system still holds of it in
    // memory, so a disk that acknowledged bytes it did not keep is found out. A link is not
    // followed.
    FileReadResult ReadBackAt(int folderFd, const std::string& name, std::string& bytes);

protected:
    // One write call: bytes written, or -1 with errno set. Short writes and interruptions are
    // retried.
    virtual ssize_t WriteSome(int fd, const char* data, std::size_t size);
    virtual bool SyncFile(int fd);
    // Makes a rename in the folder durable; once after every file stored.
    virtual void SyncFolder(int folderFd);
    // Bytes this process may still write on the folder's file system.
    virtual std::uint64_t FreeSpace(int folderFd);
    // Forgets the file's pages held in memory, so the next read goes to the medium.
    virtual void DropCachedPages(int fd);

private:
    SafeWriteResult Store(int folderFd, const std::string& name, std::string_view bytes,
                          bool replace, mode_t newMode, bool& nameTaken);
};

// Creates `path` and any missing folder above it with `mode`. True when it is a folder now.
bool MakeFolders(const std::string& path, mode_t mode);

} // namespace zanor

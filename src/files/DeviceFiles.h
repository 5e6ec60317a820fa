#pragma once
// The files on the panel's disk that the configurator knows, and the disk's root folder held
// open while they are written.

#include "platform/Descriptor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zanor {

inline constexpr std::string_view kDeviceConfigFileName = "config.ini";
// Written after the configuration; the panel takes the time of its last change.
inline constexpr std::string_view kClockFileName = "clock.txt";
inline constexpr std::string_view kClockFileText = "ZANOR T7QZ clock file"; // no line end
// Present while the panel is armed; only its presence counts.
inline constexpr std::string_view kLockFileName = "lock.txt";

// `name` in the drive's root folder (a path in the system's encoding).
std::string DeviceFilePath(std::string_view root, std::string_view name);

// What tells one folder from another that later takes its path: a disk unmounted from its
// mount point, a folder removed and made again, another disk mounted there.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t mount = 0;      // the mount's number, new at every mounting; 0 where not known
    std::int64_t bornSeconds = 0; // creation time where the file system keeps one, else 0
    std::uint32_t bornNanoseconds = 0;

    bool operator==(const FolderIdentity&) const = default;
};

// The identity of the folder at `path` (links followed); nothing when it is not a folder.
std::optional<FolderIdentity> IdentifyFolder(const std::string& path);

// An open folder, closed with the object.
using FolderHandle = platform::Descriptor;

// The folder at `path`, opened, when it is still the folder identified as `expected` and has
// not been removed; an empty handle otherwise. Files written through it land in that folder
// whatever happens to the path afterwards.
FolderHandle OpenIdentifiedFolder(const std::string& path, const FolderIdentity& expected);

} // namespace zanor

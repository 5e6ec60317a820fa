#pragma once
// The files on the panel's disk that the configurator knows.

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

} // namespace zanor

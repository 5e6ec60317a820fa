#pragma once
// Drive letters as Windows reports them: which letters exist and of what type each is. The
// device-disk window lists the removable ones; the Win32 calls are in DriveLettersWindows.cpp.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zanor {

enum class DriveType { Removable, Fixed, Remote, CdRom, Ram, Unknown };

namespace platform {

struct DriveLetter {
    char letter = 'A';
    DriveType type = DriveType::Unknown;
    bool operator==(const DriveLetter&) const = default;
};

// The root folder of a drive letter: "E:\".
std::string DriveRoot(char letter);

// The drives of a logical-drive mask (bit 0 is A:) in letter order, each typed by `typeOf`
// (given the root, returning a GetDriveType code).
std::vector<DriveLetter> DrivesOfMask(std::uint32_t mask,
                                      const std::function<unsigned(const std::string&)>& typeOf);

// The type of a GetDriveType code; codes for no drive or an unknown one give Unknown.
DriveType DriveTypeOfCode(unsigned code);

// Only the removable ones, still in letter order.
std::vector<DriveLetter> RemovableOnly(const std::vector<DriveLetter>& drives);

#ifdef _WIN32
// This computer's drive letters (GetLogicalDrives and GetDriveTypeW).
std::vector<DriveLetter> SystemDriveLetters();
#endif

} // namespace platform
} // namespace zanor

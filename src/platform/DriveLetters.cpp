/*
 * Turns a logical-drive bit mask into drive letters, each typed through a lookup function passed
 * in, and filters the list down to removable drives. No Win32 call is made here; the caller
 * supplies the type codes.
 */
#include "platform/DriveLetters.h"

namespace zanor::platform {

std::string DriveRoot(char letter) {
    return std::string(1, letter) + ":\\";
}

std::vector<DriveLetter> DrivesOfMask(std::uint32_t mask,
                                      const std::function<unsigned(const std::string&)>& typeOf) {
    std::vector<DriveLetter> drives;
    // Only bits 0..25 are read, one per letter A..Z. For example, mask 0x14 sets bits 2 and 4 and
    // gives C: and E:.
    for (int i = 0; i < 26; ++i) {
        if (!(mask & (std::uint32_t(1) << i)))
            continue;
        const char letter = char('A' + i);
        drives.push_back({letter, DriveTypeOfCode(typeOf(DriveRoot(letter)))});
    }
    return drives;
}

DriveType DriveTypeOfCode(unsigned code) {
    // The values of DRIVE_REMOVABLE .. DRIVE_RAMDISK; 0 and 1 are no drive or an unknown one.
    switch (code) {
    case 2:
        return DriveType::Removable;
    case 3:
        return DriveType::Fixed;
    case 4:
        return DriveType::Remote;
    case 5:
        return DriveType::CdRom;
    case 6:
        return DriveType::Ram;
    default:
        return DriveType::Unknown;
    }
}

std::vector<DriveLetter> RemovableOnly(const std::vector<DriveLetter>& drives) {
    // Drives are copied in input order, so letter order carries over.
    std::vector<DriveLetter> removable;
    for (const DriveLetter& d : drives)
        if (d.type == DriveType::Removable)
            removable.push_back(d);
    return removable;
}

} // namespace zanor::platform

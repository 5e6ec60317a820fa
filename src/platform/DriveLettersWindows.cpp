/*
 * Lists the system's drive letters by handing the logical-drive bit mask to DrivesOfMask, with a
 * callback that asks Windows each root's drive type.
 */
#include "platform/DriveLetters.h"
#include "platform/WindowsText.h"

#include <windows.h>

namespace zanor::platform {

static_assert(DRIVE_REMOVABLE == 2 && DRIVE_FIXED == 3 && DRIVE_REMOTE == 4 && DRIVE_CDROM == 5 &&
              DRIVE_RAMDISK == 6);

std::vector<DriveLetter> SystemDriveLetters() {
    return DrivesOfMask(::GetLogicalDrives(), [](const std::string& root) {
        return unsigned(::GetDriveTypeW(Utf8ToWide(root).c_str()));
    });
}

} // namespace zanor::platform

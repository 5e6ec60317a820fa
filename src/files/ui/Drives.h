#pragma once
// The drives the computer sees: the panel shows up as a removable disk, and the folder picker
// lists every mounted volume. Windows code sees drive letters; here each drive is a mount point.
// Callers take a `Drives&` so that tests can hand in a fixed list.

#include "platform/DriveLetters.h"

#include <QList>
#include <QString>

namespace zanor {

struct DriveInfo {
    QString Name;     // what the user sees: the volume's label, else its folder's name
    QString RootPath; // absolute path of the drive's root folder, without a trailing separator
    DriveType Type = DriveType::Unknown;

    bool operator==(const DriveInfo&) const = default;
};

class Drives {
public:
    virtual ~Drives() = default;

    // Every drive, in no particular order: the mounted volumes (the root file system among them)
    // and the folders named in ZANOR_DEVICE_DIRS.
    virtual QList<DriveInfo> List() const = 0;
    // The user's home folder, which the folder picker shows beside the drives.
    virtual QString HomePath() const = 0;
};

// The drives of type removable, in name order (then by root path, for equal names).
QList<DriveInfo> RemovableDrives(const Drives& drives);

// Drive type of a mounted file system: network and memory file systems by their type, CD-ROMs
// by type or device, block devices by the kernel's "removable" flag of the device or of the
// disk it is a partition of (sysClassBlock is /sys/class/block, given for tests).
DriveType DriveTypeOfMount(const QString& fileSystemType, const QString& device,
                           const QString& sysClassBlock = QStringLiteral("/sys/class/block"));

// The folders of a ZANOR_DEVICE_DIRS value (":"-separated; empty parts skipped) as removable
// drives named after their last path element.
QList<DriveInfo> DeviceDirDrives(const QString& value);

// This computer's drives: QStorageInfo's mounted volumes and ZANOR_DEVICE_DIRS.
class SystemDrives : public Drives {
public:
    QList<DriveInfo> List() const override;
    QString HomePath() const override;
};

} // namespace zanor

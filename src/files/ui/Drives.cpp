/*
 * Lists mounted volumes, plus the folders named in ZANOR_DEVICE_DIRS, as drives with a name, a
 * root path and a type. DriveTypeOfMount chooses the type by the file-system type first, then by
 * the device's kernel name, then by the sysfs removable flag of the device or of the disk above
 * it. RemovableDrives keeps only the removable entries of any Drives list and sorts them for
 * display.
 */
#include "files/ui/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace zanor {

namespace {

// "1" or "0" from a sysfs flag file; empty when it is not there.
QByteArray ReadFlag(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Sysfs flag files end in a newline; without trimming, the flag would never equal "1" or "0".
    return file.readAll().trimmed();
}

QString LastElement(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // The file name is empty for "/" or a path ending in a slash; then the whole path stands as
    // the name.
    return name.isEmpty() ? path : name;
}

} // namespace

QList<DriveInfo> RemovableDrives(const Drives& drives) {
    QList<DriveInfo> removable;
    for (const DriveInfo& drive : drives.List())
        if (drive.Type == DriveType::Removable)
            removable.append(drive);
    // Sorted by name, then by root path. Entries equal in both keep the order List gave them.
    std::stable_sort(removable.begin(), removable.end(), [](const DriveInfo& a, const DriveInfo& b) {
        if (const int byName = a.Name.compare(b.Name); byName != 0)
            return byName < 0;
        return a.RootPath < b.RootPath;
    });
    return removable;
}

DriveType DriveTypeOfMount(const QString& fileSystemType, const QString& device,
                           const QString& sysClassBlock) {
    static const QStringList remote = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),     QStringLiteral("fuse.sshfs"),
        QStringLiteral("sshfs"),     QStringLiteral("9p"),        QStringLiteral("afs"),
        QStringLiteral("ceph"),      QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"),
        QStringLiteral("davfs"),     QStringLiteral("fuse.davfs2"),
    };
    // Lower-cased, so "NFS" matches as "nfs" does.
    const QString type = fileSystemType.toLower();
    if (remote.contains(type))
        return DriveType::Remote;
    if (type == QLatin1String("tmpfs") || type == QLatin1String("ramfs"))
        return DriveType::Ram;
    if (type == QLatin1String("iso9660"))
        return DriveType::CdRom;
    // After the file-system checks, a source outside /dev/, such as a network share or "none",
    // cannot be typed any further.
    if (!device.startsWith(QLatin1String("/dev/")))
        return DriveType::Unknown;

    // /dev/disk/by-label/... and /dev/mapper/... are links to the kernel's name.
    const QString real = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath is empty when the device node does not exist, so the given path is used as
    // it stands.
    const QString name = LastElement(real.isEmpty() ? device : real);
    if (name.startsWith(QLatin1String("sr")) || name.startsWith(QLatin1String("scd")))
        return DriveType::CdRom;
    if (name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram")))
        return DriveType::Ram;

    // A partition has no flag of its own; its disk is the folder above it in sysfs.
    const QString node = QFileInfo(sysClassBlock + QLatin1Char('/') + name).canonicalFilePath();
    if (node.isEmpty())
        return DriveType::Unknown;
    QByteArray flag = ReadFlag(node + QLatin1String("/removable"));
    if (flag.isEmpty())
        flag = ReadFlag(QFileInfo(node).absolutePath() + QLatin1String("/removable"));
    if (flag == "1")
        return DriveType::Removable;
    if (flag == "0")
        return DriveType::Fixed;
    return DriveType::Unknown;
}

QList<DriveInfo> DeviceDirDrives(const QString& value) {
    QList<DriveInfo> drives;
    // Colon-separated. Empty parts are skipped, so "::/a" yields one entry.
    for (const QString& part : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo info(part);
        if (!info.isDir())
            continue; // a folder that is not there is like a drive that is not plugged in
        // cleanPath drops a trailing slash, which lets LastElement give the folder's own name.
        // Every such folder counts as removable.
        const QString root = QDir::cleanPath(info.absoluteFilePath());
        drives.append({LastElement(root), root, DriveType::Removable});
    }
    return drives;
}

QList<DriveInfo> SystemDrives::List() const {
    QList<DriveInfo> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A volume that is not ready, such as a drive with no medium, is left out.
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const QString label = volume.name();
        drives.append({label.isEmpty() ? LastElement(root) : label, root,
                       DriveTypeOfMount(QString::fromLatin1(volume.fileSystemType()),
                                        QString::fromLocal8Bit(volume.device()))});
    }
    drives.append(DeviceDirDrives(qEnvironmentVariable("ZANOR_DEVICE_DIRS")));
    return drives;
}

QString SystemDrives::HomePath() const {
    return QDir::homePath();
}

} // namespace zanor

// Drives: the type of a mounted file system, the device folders of the environment, and the
// removable drives in name order.
#include "files/ui/Drives.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zanor;

// Required so DriveType can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(zanor::DriveType)

class TestDrives : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typeOfMount_data();
    void typeOfMount();
    void deviceDirs();
    void removableInNameOrder();
    void systemDrivesListRootAndDeviceDirs();

private:
    // Holds the fake sysfs tree for the whole run. ClassBlock is the path of its class/block
    // folder.
    QTemporaryDir Sys;
    QString ClassBlock;
};

namespace {

// A failing QVERIFY here only returns from this helper. The file is closed when QFile leaves
// scope.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// A small copy of sysfs: the class folder links to the device folders, where a partition's
// folder sits inside its disk's folder and only the disk carries the removable flag.
void TestDrives::initTestCase() {
    QVERIFY(Sys.isValid());
    QDir root(Sys.path());
    QVERIFY(root.mkpath(QStringLiteral("devices/usb/block/sdb/sdb1")));
    QVERIFY(root.mkpath(QStringLiteral("devices/ata/block/sda/sda2")));
    QVERIFY(root.mkpath(QStringLiteral("devices/virtual/block/loop0")));
    QVERIFY(root.mkpath(QStringLiteral("class/block")));
    // sdb's flag is 1 and sda's is 0. loop0 has no flag file at all, which yields Unknown.
    WriteFile(root.filePath(QStringLiteral("devices/usb/block/sdb/removable")), "1\n");
    WriteFile(root.filePath(QStringLiteral("devices/ata/block/sda/removable")), "0\n");
    ClassBlock = root.filePath(QStringLiteral("class/block"));
    const QList<QPair<QString, QString>> links = {
        {QStringLiteral("sdb"), QStringLiteral("../../devices/usb/block/sdb")},
        {QStringLiteral("sdb1"), QStringLiteral("../../devices/usb/block/sdb/sdb1")},
        {QStringLiteral("sda"), QStringLiteral("../../devices/ata/block/sda")},
        {QStringLiteral("sda2"), QStringLiteral("../../devices/ata/block/sda/sda2")},
        {QStringLiteral("loop0"), QStringLiteral("../../devices/virtual/block/loop0")},
    };
    // Relative targets, resolved from class/block, climb two levels to the devices folder, so the
    // links keep working wherever Sys is created.
    for (const auto& [name, target] : links)
        QVERIFY(QFile::link(target, ClassBlock + QLatin1Char('/') + name));
}

void TestDrives::typeOfMount_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("device");
    QTest::addColumn<DriveType>("expected");
    // clang-format off
    QTest::newRow("USB partition: flag of its disk") << "vfat"    << "/dev/sdb1"      << DriveType::Removable;
    QTest::newRow("USB whole disk")                  << "vfat"    << "/dev/sdb"       << DriveType::Removable;
    QTest::newRow("fixed partition")                 << "ext4"    << "/dev/sda2"      << DriveType::Fixed;
    QTest::newRow("device without a flag")           << "ext4"    << "/dev/loop0"     << DriveType::Unknown;
    // No link named nosuch9 exists under class/block, so the type stays Unknown.
    QTest::newRow("device not in sysfs")             << "ext4"    << "/dev/nosuch9"   << DriveType::Unknown;
    QTest::newRow("NFS")                             << "nfs4"    << "srv:/export"    << DriveType::Remote;
    // CIFS in capitals still counts as remote, so the file-system type is compared without regard
    // to case.
    QTest::newRow("SMB, type in capitals")           << "CIFS"    << "//srv/share"    << DriveType::Remote;
    QTest::newRow("tmpfs")                           << "tmpfs"   << "tmpfs"          << DriveType::Ram;
    // iso9660 on sdb gives CdRom even though sdb carries the removable flag, so the file-system
    // type is decided before the device.
    QTest::newRow("CD by file system")               << "iso9660" << "/dev/sdb"       << DriveType::CdRom;
    // The sr0 device gives CdRom even with the udf file system.
    QTest::newRow("CD by device")                    << "udf"     << "/dev/sr0"       << DriveType::CdRom;
    QTest::newRow("overlay")                         << "overlay" << "overlay"        << DriveType::Unknown;
    // clang-format on
}

void TestDrives::typeOfMount() {
    QFETCH(QString, type);
    QFETCH(QString, device);
    QFETCH(DriveType, expected);
    // Passing ClassBlock makes the lookup read the fake tree instead of the real sysfs.
    QCOMPARE(DriveTypeOfMount(type, device, ClassBlock), expected);
}

void TestDrives::deviceDirs() {
    QTemporaryDir base;
    QDir dir(base.path());
    QVERIFY(dir.mkpath(QStringLiteral("panel A")));
    QVERIFY(dir.mkpath(QStringLiteral("stick")));
    const QString a = dir.filePath(QStringLiteral("panel A"));
    const QString stick = dir.filePath(QStringLiteral("stick"));
    // Empty parts and a folder that is not there are skipped; a trailing separator is dropped.
    const QList<DriveInfo> drives =
        DeviceDirDrives(a + QStringLiteral("::") + dir.filePath(QStringLiteral("gone")) +
                        QLatin1Char(':') + stick + QStringLiteral("/:"));
    // Names are the folder names, spaces kept. The trailing slash after stick is dropped, so its
    // root equals stick.
    const QList<DriveInfo> expected = {
        {QStringLiteral("panel A"), a, DriveType::Removable},
        {QStringLiteral("stick"), stick, DriveType::Removable},
    };
    QCOMPARE(drives, expected);
    // A null list of folders yields no drives.
    QVERIFY(DeviceDirDrives(QString()).isEmpty());
}

void TestDrives::removableInNameOrder() {
    testsupport::FakeDrives drives;
    // The two drives named E come out by root path, e1 before e2, although listed the other way
    // round. Fixed, CD and remote drives are dropped.
    drives.Items = {
        {QStringLiteral("G"), QStringLiteral("/media/g"), DriveType::Removable},
        {QStringLiteral("root"), QStringLiteral("/"), DriveType::Fixed},
        {QStringLiteral("E"), QStringLiteral("/media/e2"), DriveType::Removable},
        {QStringLiteral("cd"), QStringLiteral("/media/cd"), DriveType::CdRom},
        {QStringLiteral("E"), QStringLiteral("/media/e1"), DriveType::Removable},
        {QStringLiteral("net"), QStringLiteral("/net"), DriveType::Remote},
    };
    const QList<DriveInfo> removable = RemovableDrives(drives);
    QStringList roots;
    for (const DriveInfo& drive : removable)
        roots << drive.RootPath;
    QCOMPARE(roots, QStringList({"/media/e1", "/media/e2", "/media/g"}));
}

void TestDrives::systemDrivesListRootAndDeviceDirs() {
    QTemporaryDir device;
    // The variable is set only around List and unset right after, so later calls see the
    // environment unchanged.
    qputenv("ZANOR_DEVICE_DIRS", device.path().toLocal8Bit());
    const QList<DriveInfo> drives = SystemDrives().List();
    qunsetenv("ZANOR_DEVICE_DIRS");

    bool root = false;
    for (const DriveInfo& drive : drives)
        root = root || drive.RootPath == QLatin1String("/");
    QVERIFY2(root, "the root file system is listed");
    // The device folder is listed as removable, named after its last path part.
    QVERIFY(drives.contains(
        DriveInfo{QFileInfo(device.path()).fileName(), device.path(), DriveType::Removable}));
    // HomePath matches QDir::homePath.
    QCOMPARE(SystemDrives().HomePath(), QDir::homePath());
}

QTEST_GUILESS_MAIN(TestDrives)
#include "tst_drives.moc"

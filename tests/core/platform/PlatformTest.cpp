/*
 * Tests the platform layer: bounded file reads, listing and reading through an open folder, file
 * identity, UTF-8 path conversion and drive letters, and on Windows the safe file writer. Files
 * are made inside a clitest::TempDir under UTF-8 names, many of them Cyrillic, which PathFromUtf8
 * turns into paths the way the tool treats its command-line names. Each read is checked for its
 * status, its errno value and the bytes left in the caller's string. The drive tests pass
 * DrivesOfMask a stub in place of the system's drive-type query. The Windows writer tests override
 * the write and sync steps so they fail part way.
 */
#include "platform/DriveLetters.h"
#include "platform/FileSystem.h"

#include "cli/CliRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifdef _WIN32
#include "files/SafeFile.h"
#endif

namespace zanor::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A file named by UTF-8 text, as the tool gets it from its command line.
fs::path WriteNamed(const fs::path& folder, const std::string& utf8Name, const std::string& bytes) {
    // The name goes through PathFromUtf8, so non-ASCII names reach the file system by the same
    // route the tool uses.
    const fs::path file = folder / PathFromUtf8(utf8Name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

#ifdef _WIN32
// A path that exists on each platform but is not a regular file, so reads of it must report
// NotRegularFile.
constexpr const char* kDevice = "NUL";
#else
constexpr const char* kDevice = "/dev/zero";
#endif

TEST(PlatformRead, RefusesWhatIsNotARegularFileWithinTheLimit) {
    clitest::TempDir dir;
    const fs::path atLimit = WriteNamed(dir.path(), "ten.ini", "0123456789");
    const fs::path overLimit = WriteNamed(dir.path(), "eleven.ini", "0123456789A");
    const fs::path empty = WriteNamed(dir.path(), "empty.ini", "");
    struct Case {
        fs::path path;
        FileReadStatus status;
        int error;
        std::string bytes;
    };
    // clang-format off
    const Case cases[] = {
        {atLimit,                  FileReadStatus::Ok,             0,      "0123456789"},
        {empty,                    FileReadStatus::Ok,             0,      ""},
        {overLimit,                FileReadStatus::TooLarge,       0,      ""},
        {kDevice,                  FileReadStatus::NotRegularFile, 0,      ""},
        {dir.path(),               FileReadStatus::CannotOpen,     EISDIR, ""},
        {dir.path() / "missing",   FileReadStatus::CannotOpen,     ENOENT, ""},
        {dir.path() / "no" / "x",  FileReadStatus::CannotOpen,     ENOENT, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(PathToUtf8(c.path));
        // With a limit of 10, the 10-byte file is Ok and the 11-byte one TooLarge, so the limit is
        // inclusive. The error is set only for CannotOpen: EISDIR for the folder, and ENOENT both
        // for a missing file and for a missing folder along the path.
        const FileReadResult checked = CheckRegularFile(c.path, 10);
        EXPECT_EQ(checked.status, c.status);
        EXPECT_EQ(checked.error, c.error);
        // The string starts non-empty, so the test catches a failed read that leaves old bytes
        // behind and a successful one that appends instead of replacing.
        std::string bytes = "left over";
        const FileReadResult read = ReadRegularFile(c.path, 10, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(bytes, c.bytes);
    }
    // The head of a file over any limit, and all of a shorter one.
    std::string bytes;
    // ReadRegularFileHead does not fail on a file over the limit. It gives the first 4 bytes of
    // the 11-byte file and all 10 bytes of the shorter one.
    ASSERT_TRUE(ReadRegularFileHead(overLimit, 4, bytes).Ok());
    EXPECT_EQ(bytes, "0123");
    ASSERT_TRUE(ReadRegularFileHead(atLimit, 100, bytes).Ok());
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(ReadRegularFileHead(kDevice, 4, bytes).status, FileReadStatus::NotRegularFile);
}

TEST(PlatformFolder, ListsRegularFilesUnderTheirOwnNames) {
    clitest::TempDir dir;
    WriteNamed(dir.path(), "конфиг.ini", "text");
    WriteNamed(dir.path(), "Склад 2.CRY", "0123456789");
    WriteNamed(dir.path(), "skipped.txt", "x");
    // A folder whose name ends in .ini must still be left out, because it is not a regular file.
    fs::create_directory(dir.path() / PathFromUtf8("папка.ini"));

    OpenFolder folder(dir.path());
    ASSERT_EQ(folder.Status(), FolderStatus::Ok);
    std::vector<std::string> asked;
    std::vector<std::string> names;
    // The first callback decides by name whether an entry is wanted, and the second receives each
    // wanted regular file's name. The filter is asked about the subfolder too, so it sees names
    // before the regular-file check drops them.
    const FolderStatus status = folder.ForEachRegularFile(
        [&](std::string_view name) {
            asked.emplace_back(name);
            // Returning false leaves skipped.txt out of the result, even though it is a regular
            // file.
            return name != "skipped.txt";
        },
        [&](std::string&& name) { names.push_back(std::move(name)); });
    EXPECT_EQ(status, FolderStatus::Ok);
    EXPECT_THAT(names, UnorderedElementsAre("конфиг.ini", "Склад 2.CRY"));
    EXPECT_EQ(asked.size(), 4u); // every entry but "." and ".."

    std::string head;
    // ReadHead takes a UTF-8 name relative to the open folder.
    ASSERT_TRUE(folder.ReadHead("Склад 2.CRY", 4, head).Ok());
    EXPECT_EQ(head, "0123");
    EXPECT_EQ(folder.ReadHead("missing.cry", 4, head).status, FileReadStatus::CannotOpen);
    // A folder gives CannotOpen here, the same status a folder path gets from ReadRegularFile.
    EXPECT_EQ(folder.ReadHead("папка.ini", 4, head).status, FileReadStatus::CannotOpen);
    std::string whole;
    ASSERT_TRUE(ReadRegularFile(dir.path() / PathFromUtf8("конфиг.ini"), 100, whole).Ok());
    EXPECT_EQ(whole, "text");
}

#ifndef _WIN32
// A held folder reads a head without asking the file's type when the read comes out full; what
// reads short or is reached through a link is still looked at, so nothing else slips through.
TEST(PlatformFolder, HeadOfEveryKindOfEntry) {
    clitest::TempDir dir;
    WriteNamed(dir.path(), "full.cry", "0123456789");
    WriteNamed(dir.path(), "short.cry", "01");
    WriteNamed(dir.path(), "empty.cry", "");
    // The link targets are relative, so they resolve inside the temporary folder. The link to
    // full.cry reads through to that file, while the link to the device must still be refused.
    fs::create_symlink("full.cry", dir.path() / "link.cry");
    fs::create_symlink("/dev/zero", dir.path() / "device.cry");
    fs::create_symlink("missing.cry", dir.path() / "dead.cry");
    fs::create_directory(dir.path() / "folder.cry");
    // A FIFO with no writer is included, so ReadHead must return NotRegularFile without waiting
    // for data.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.cry").c_str(), 0600), 0);

    const OpenFolder folder(dir.path());
    struct Case {
        const char* name;
        FileReadStatus status;
        const char* bytes;
    };
    for (const Case& c :
         {Case{"full.cry", FileReadStatus::Ok, "0123"}, Case{"short.cry", FileReadStatus::Ok, "01"},
          Case{"empty.cry", FileReadStatus::Ok, ""}, Case{"link.cry", FileReadStatus::Ok, "0123"},
          Case{"device.cry", FileReadStatus::NotRegularFile, ""},
          Case{"dead.cry", FileReadStatus::CannotOpen, ""},
          Case{"folder.cry", FileReadStatus::CannotOpen, ""},
          Case{"fifo.cry", FileReadStatus::NotRegularFile, ""},
          Case{"missing.cry", FileReadStatus::CannotOpen, ""}}) {
        SCOPED_TRACE(c.name);
        std::string head = "left over";
        EXPECT_EQ(folder.ReadHead(c.name, 4, head).status, c.status);
        EXPECT_EQ(head, c.bytes);
    }
}
#endif

// A missing path and a path to a file give different statuses.
TEST(PlatformFolder, FolderThatCannotBeListed) {
    clitest::TempDir dir;
    const fs::path file = WriteNamed(dir.path(), "config.ini", "x");
    EXPECT_EQ(OpenFolder(dir.path() / "missing").Status(), FolderStatus::Missing);
    EXPECT_EQ(OpenFolder(file).Status(), FolderStatus::NotAFolder);
    OpenFolder missing(dir.path() / "missing");
    int calls = 0;
    // A folder that failed to open reports its status again and calls neither callback, which
    // calls staying at 0 confirms.
    EXPECT_EQ(missing.ForEachRegularFile([&](std::string_view) { return ++calls > 0; },
                                         [&](std::string&&) { ++calls; }),
              FolderStatus::Missing);
    EXPECT_EQ(calls, 0);
}

// IdentifyFile gives the same value for one file reached through "sub/../." or through a hard
// link, a different value for another file, and no value for a missing path.
TEST(PlatformIdentity, OneFileWhateverItsSpelling) {
    clitest::TempDir dir;
    const fs::path a = WriteNamed(dir.path(), "а.ini", "x");
    const fs::path b = WriteNamed(dir.path(), "b.ini", "x");
    fs::create_directory(dir.path() / "sub");
    const fs::path roundabout = dir.path() / "sub" / ".." / "." / PathFromUtf8("а.ini");
    fs::create_hard_link(a, dir.path() / "hard.ini");

    ASSERT_TRUE(IdentifyFile(a).has_value());
    EXPECT_EQ(IdentifyFile(a), IdentifyFile(roundabout));
    EXPECT_EQ(IdentifyFile(a), IdentifyFile(dir.path() / "hard.ini"));
    EXPECT_NE(IdentifyFile(a), IdentifyFile(b));
    EXPECT_FALSE(IdentifyFile(dir.path() / "missing").has_value());
}

TEST(PlatformPath, Utf8NamesRoundTrip) {
    for (const std::string name : {"config.ini", "Конфигурация № 5.cry", "ёЁ.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PathToUtf8(PathFromUtf8(name)), name);
    }
}

TEST(DriveLetters, MaskGivesLettersAndTypes) {
    // GetDriveType codes: 0 unknown, 1 no root folder, 2 removable, 3 fixed, 4 remote, 5 CD-ROM,
    // 6 RAM disk.
    const std::vector<unsigned> codes = {3, 2, 5, 4, 6, 1, 0, 2};
    std::vector<std::string> roots;
    // 0x1FC sets bits 2 to 8, which are C: to I: when bit 0 is A:. Bit 25 is Z:, so eight letters
    // are queried.
    const std::uint32_t mask = 0x1FCu | (1u << 25); // C: to I:, and Z:
    std::size_t next = 0;
    const std::vector<DriveLetter> drives = DrivesOfMask(mask, [&](const std::string& root) {
        roots.push_back(root);
        // The codes are handed out in call order, so this relies on DrivesOfMask querying the
        // letters from lowest to highest.
        return codes[next++];
    });
    EXPECT_THAT(roots, ElementsAre("C:\\", "D:\\", "E:\\", "F:\\", "G:\\", "H:\\", "I:\\", "Z:\\"));
    // Code 1 (no root folder) and code 0 both come out as Unknown.
    EXPECT_THAT(
        drives,
        ElementsAre(DriveLetter{'C', DriveType::Fixed}, DriveLetter{'D', DriveType::Removable},
                    DriveLetter{'E', DriveType::CdRom}, DriveLetter{'F', DriveType::Remote},
                    DriveLetter{'G', DriveType::Ram}, DriveLetter{'H', DriveType::Unknown},
                    DriveLetter{'I', DriveType::Unknown}, DriveLetter{'Z', DriveType::Removable}));
    // RemovableOnly keeps the input order.
    EXPECT_THAT(RemovableOnly(drives), ElementsAre(DriveLetter{'D', DriveType::Removable},
                                                   DriveLetter{'Z', DriveType::Removable}));
    EXPECT_TRUE(DrivesOfMask(0, [](const std::string&) { return 3u; }).empty());
}

#ifdef _WIN32
TEST(DriveLetters, SystemDrivesAsWindowsReportsThem) {
    const std::vector<DriveLetter> drives = SystemDriveLetters();
    // A system with no letters at all is skipped rather than failed.
    if (drives.empty())
        GTEST_SKIP() << "the system reports no drive letters";
    // Every Windows (and Wine) has its system drive C: as a fixed disk.
    const auto c = std::find_if(drives.begin(), drives.end(),
                                [](const DriveLetter& d) { return d.letter == 'C'; });
    ASSERT_NE(c, drives.end());
    EXPECT_EQ(c->type, DriveType::Fixed);
    EXPECT_TRUE(std::is_sorted(
        drives.begin(), drives.end(),
        [](const DriveLetter& a, const DriveLetter& b) { return a.letter < b.letter; }));
}

// The safe writer on Windows: a failure part way leaves the old file and no temporary one.
class FailingWriter : public SafeFileWriter {
public:
    // failAfter is the total number of bytes allowed through. On a 9-byte write with failAfter 2,
    // a call is cut to 2 bytes, and every call after those 2 are written returns -1.
    explicit FailingWriter(std::size_t failAfter, bool failSync = false)
        : failAfter_(failAfter), failSync_(failSync) {}

protected:
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        if (written_ >= failAfter_)
            return -1;
        const std::size_t n = std::min(size, failAfter_ - written_);
        const ssize_t done = SafeFileWriter::WriteSome(fd, data, n);
        // Only a positive result is counted, so an error from the base write does not move the
        // count.
        written_ += done > 0 ? std::size_t(done) : 0;
        return done;
    }
    // failSync makes the sync step fail even after every byte has been written.
    bool SyncFile(int fd) override { return !failSync_ && SafeFileWriter::SyncFile(fd); }

private:
    std::size_t failAfter_;
    bool failSync_;
    std::size_t written_ = 0;
};

// Sorted names let ElementsAre compare whatever order the folder lists in, and they show that no
// temporary file was left.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(PathToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeReplaceWindows, ReplacesOnlyWhenComplete) {
    clitest::TempDir dir;
    const fs::path target = WriteNamed(dir.path(), "конфиг.ini", "old");
    const std::string utf8Target = PathToUtf8(target);

    // A failure mid-write and a failure at the sync both report CannotCreate. The checks below
    // confirm that the old content and the folder are both unchanged.
    EXPECT_EQ(FailingWriter(2).Write(utf8Target, "new bytes"), SafeWriteResult::CannotCreate);
    EXPECT_EQ(FailingWriter(100, true).Write(utf8Target, "new bytes"),
              SafeWriteResult::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(ReadRegularFile(target, 100, bytes).Ok());
    EXPECT_EQ(bytes, "old");
    EXPECT_THAT(Entries(dir.path()), ElementsAre("конфиг.ini"));

    // The bytes come back as given, "\r\n" included, so no line-ending translation happens on
    // Windows.
    EXPECT_EQ(SafeFileWriter().Write(utf8Target, "new\r\nbytes"), SafeWriteResult::Ok);
    ASSERT_TRUE(ReadRegularFile(target, 100, bytes).Ok());
    EXPECT_EQ(bytes, "new\r\nbytes");
    const std::string fresh = PathToUtf8(dir.path() / PathFromUtf8("новый.ini"));
    // Writing to a name that does not exist yet creates the file.
    EXPECT_EQ(SafeFileWriter().Write(fresh, "x"), SafeWriteResult::Ok);
    EXPECT_THAT(Entries(dir.path()), ElementsAre("конфиг.ini", "новый.ini"));
}

TEST(SafeReplaceWindows, RefusesReadOnlyFilesFoldersAndMissingFolders) {
    clitest::TempDir dir;
    const fs::path locked = WriteNamed(dir.path(), "locked.ini", "old");
    // Removing every write bit makes the file read-only for the writer.
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(dir.path() / "folder.ini");

    // A read-only target and a folder in the target's place both give CannotReplace. A missing
    // parent folder gives CannotCreate instead.
    EXPECT_EQ(SafeFileWriter().Write(PathToUtf8(locked), "new"), SafeWriteResult::CannotReplace);
    EXPECT_EQ(SafeFileWriter().Write(PathToUtf8(dir.path() / "folder.ini"), "new"),
              SafeWriteResult::CannotReplace);
    EXPECT_EQ(SafeFileWriter().Write(PathToUtf8(dir.path() / "no" / "x.ini"), "new"),
              SafeWriteResult::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(ReadRegularFile(locked, 100, bytes).Ok());
    EXPECT_EQ(bytes, "old");
    EXPECT_THAT(Entries(dir.path()), ElementsAre("folder.ini", "locked.ini"));
    // Write permission is given back so the temporary folder's cleanup can delete the file.
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
}
#endif

} // namespace
} // namespace zanor::platform

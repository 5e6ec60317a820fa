/*
 * Exercises SafeFileWriter, which stores bytes under a path by way of a temporary file and a
 * rename, against real files in a fresh folder made for each test. SetUp makes that folder, and
 * TearDown gives the owner full rights again before removing it, so a test that makes the folder
 * read-only still leaves nothing behind. FailingWriter overrides the writer's low-level hooks
 * (writing, file sync, folder sync, free space) to inject short writes, signal interruptions, full
 * disks and failed syncs, and it counts what happened. Each test checks the result code and then
 * what the folder holds, through Read and Names.
 */
#include "files/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zanor {
namespace {

namespace fs = std::filesystem;

// Each test owns its folder under /tmp, so Names() lists only what the test and the writer put
// there.
class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array;
        // on success it holds the new folder's path.
        char pattern[] = "/tmp/zanor-safefile-XXXXXX";
        // A fatal failure in SetUp stops the test body from running, so no test writes into a
        // folder that does not exist.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are added back first, because remove_all cannot delete entries of a folder
        // left without write or search rights; the error_code overloads keep teardown from
        // throwing.
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a missing file yields an empty string because the
        // stream fails at once.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are in the file before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir))
            names.push_back(entry.path().filename().string());
        // Sorting makes the comparisons independent of directory iteration order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
};

// Fails the way a full disk does once `limit` bytes are written; may also write in small bits,
// be interrupted by a signal before every other call, or have no room at all. Counts the
// folder syncs.
class FailingWriter : public SafeFileWriter {
public:
    // Total bytes let through before every later write fails with ENOSPC; SIZE_MAX sets no limit.
    std::size_t limit = SIZE_MAX;
    // Largest count handed to one real write, which forces short writes.
    std::size_t chunk = SIZE_MAX;
    bool failSync = false;
    bool interrupt = false;
    // Caps the free space the writer sees; UINT64_MAX leaves the real value.
    std::uint64_t room = UINT64_MAX;
    // Sum of the byte counts the real writes reported, across every call on this writer.
    std::size_t written = 0;
    int folderSyncs = 0;
    int interruptions = 0;

protected:
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        // calls is advanced only while interrupt is set, so the first, third, fifth and later odd
        // calls fail with EINTR and each real write follows one interrupted call, which the writer
        // has to retry.
        if (interrupt && (calls++ % 2) == 0) {
            ++interruptions;
            errno = EINTR;
            return -1;
        }
        // Once the limit is reached every call fails as a full disk does; with limit 0 the very
        // first call fails.
        if (written >= limit) {
            errno = ENOSPC;
            return -1;
        }
        // The clamp cannot underflow, since written < limit here. With limit 5 and chunk 3, the
        // first call writes 3, the second min(size, 3, 2) = 2, and the third gets ENOSPC.
        size = std::min({size, chunk, limit - written});
        const ssize_t result = SafeFileWriter::WriteSome(fd, data, size);
        // A -1 result adds nothing to the count.
        if (result > 0)
            written += static_cast<std::size_t>(result);
        return result;
    }
    // With failSync set, the sync reports failure without the real sync being called.
    bool SyncFile(int fd) override { return !failSync && SafeFileWriter::SyncFile(fd); }
    void SyncFolder(int folderFd) override {
        ++folderSyncs;
        SafeFileWriter::SyncFolder(folderFd);
    }
    std::uint64_t FreeSpace(int folderFd) override {
        // Taking the minimum lets room only lower the free space, never raise it.
        return std::min(room, SafeFileWriter::FreeSpace(folderFd));
    }

private:
    int calls = 0;
};

// kNew is 23 bytes with CRLF line ends; kOld is longer, so a replacement that overwrote in place
// without truncating would leave old tail bytes that the read-back shows.
const std::string kNew = "new text\r\nsecond line\r\n";
const std::string kOld = "the old file, longer than the new one so leftovers would show\r\n";

TEST_F(SafeFileTest, CreatesAndReplacesWithExactBytesAndLeavesNothingElse) {
    const std::string target = PathOf("config.ini");
    SafeFileWriter writer;
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Read(target), kNew);

    // Mode 0640 differs from a fresh file's, so the check below shows that the replacement took
    // over the old file's permissions.
    Put(target, kOld);
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Read(target), kNew);
    // Masking with perms::all compares only the nine read, write and execute bits.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A single entry means no temporary file is left beside the target.
    EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});

    // Empty content is accepted and leaves a zero-length file, not the previous bytes.
    ASSERT_EQ(writer.Write(target, ""), SafeWriteResult::Ok);
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(SafeFileTest, ShortAndInterruptedWritesAreContinued) {
    // A fresh writer for each pass. With chunk 3, the 23 bytes of kNew take 8 real writes (7 of 3
    // and one of 2); with interruptions there are also 8 EINTR calls before them.
    for (const bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "interrupted by a signal" : "short writes");
        FailingWriter writer;
        writer.chunk = 3;
        writer.interrupt = interrupt;
        const std::string target = PathOf("config.ini");
        ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
        EXPECT_EQ(Read(target), kNew);
        EXPECT_EQ(writer.interruptions > 0, interrupt);
        EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
    }
}

// Whatever goes wrong while the new bytes are written, the old file stays byte for byte and
// no temporary file is left.
TEST_F(SafeFileTest, FailureWhileWritingKeepsTheOldFile) {
    // limit caps the bytes written and failSync makes the file sync fail; the no-room case uses
    // neither and instead lowers room below.
    struct Case {
        const char* name;
        std::size_t limit;
        bool failSync;
    };
    // clang-format off
    const Case cases[] = {
        {"no byte written",      0,                 false},
        {"part written",         5,                 false},
        {"all but the last",     kNew.size() - 1,   false},
        {"sync fails",           SIZE_MAX,          true},
        {"no room (found first)", SIZE_MAX,         false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(existed ? "over an old file" : "new file");
            const std::string target = PathOf("config.ini");
            // Each pass starts from nothing, so the new-file case can demand an empty folder
            // afterwards.
            fs::remove(target);
            if (existed)
                Put(target, kOld);
            FailingWriter writer;
            writer.limit = c.limit;
            writer.failSync = c.failSync;
            // The no-room case is recognized by its name; room becomes 22, one byte short of the
            // 23 kNew needs.
            if (std::string_view(c.name).starts_with("no room"))
                writer.room = kNew.size() - 1;
            // Every failure here is reported as CannotCreate, whether or not an old file was
            // there.
            EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotCreate);
            EXPECT_EQ(writer.folderSyncs, 0); // nothing was renamed
            // Only the no-room case has no limit and no sync failure, and it has to be refused
            // after the free-space check and before any byte is written.
            if (c.limit == SIZE_MAX && !c.failSync) {
                EXPECT_EQ(writer.written, 0u); // refused before the first byte
            }
            if (existed) {
                EXPECT_EQ(Read(target), kOld);
                EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
            } else {
                // With no old file, a failed write leaves the folder empty.
                EXPECT_TRUE(Names().empty());
            }
        }
    }
}

// The rename is made durable by syncing its folder, once per file stored.
TEST_F(SafeFileTest, FolderIsSyncedOnceAfterTheRename) {
    FailingWriter writer;
    const std::string target = PathOf("config.ini");
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    // One successful Write gives exactly one folder sync; the second Write, over an existing file,
    // adds exactly one more.
    EXPECT_EQ(writer.folderSyncs, 1);
    ASSERT_EQ(writer.Write(target, kOld), SafeWriteResult::Ok);
    EXPECT_EQ(writer.folderSyncs, 2);
}

// Saving through a symbolic link puts the text into the file the link names; the link stays.
TEST_F(SafeFileTest, LinksAreFollowedToTheirFile) {
    struct Case {
        const char* name;
        // linkTarget is written into the link as is; a relative target resolves against the link's
        // own folder, the test folder.
        std::string linkTarget; // relative to the test folder unless absolute
        std::string fileGettingText;
    };
    // The real subfolder holds the files the links point at.
    fs::create_directory(Dir / "real");
    const Case cases[] = {
        {"relative link", "real/a.ini", "real/a.ini"},
        {"absolute link", (Dir / "real" / "b.ini").string(), "real/b.ini"},
        {"link to a link", "chain.ini", "real/c.ini"},
        {"link to nothing yet", "real/new.ini", "real/new.ini"},
    };
    // chain.ini points at real/c.ini, so in the link-to-a-link case link.ini -> chain.ini ->
    // real/c.ini takes two hops.
    fs::create_symlink("real/c.ini", Dir / "chain.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = PathOf(c.fileGettingText);
        // Every case except the dangling link starts with kOld at the end of the chain; the
        // dangling case shows that the writer creates the named file.
        if (std::string_view(c.name) != "link to nothing yet")
            Put(file, kOld);
        // The link is remade for each case; removing a missing path just returns false.
        fs::remove(Dir / "link.ini");
        fs::create_symlink(c.linkTarget, Dir / "link.ini");
        SafeFileWriter writer;
        ASSERT_EQ(writer.Write(PathOf("link.ini"), kNew), SafeWriteResult::Ok);
        EXPECT_TRUE(fs::is_symlink(Dir / "link.ini"));
        // The link's own text is unchanged, so the writer replaced the file behind it and not the
        // link.
        EXPECT_EQ(fs::read_symlink(Dir / "link.ini").string(), c.linkTarget);
        EXPECT_EQ(Read(file), kNew);
    }
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(Dir / "real"))
        real.push_back(entry.path().filename().string());
    std::sort(real.begin(), real.end());
    // Exactly the four target files remain in real, so no temporary file was left where the text
    // was stored.
    EXPECT_EQ(real, (std::vector<std::string>{"a.ini", "b.ini", "c.ini", "new.ini"}));
}

// A name the file system takes can be saved, however little room it leaves for the temporary
// file's name.
TEST_F(SafeFileTest, LongestNamesSave) {
    // 255 bytes is the common limit on one file-name component, so at these lengths the temporary
    // name cannot simply extend the target name.
    for (const std::size_t length : {245u, 246u, 250u, 255u}) {
        SCOPED_TRACE(length);
        // length counts the ".ini" suffix, so 245 gives 241 'n' characters plus ".ini".
        const std::string name = std::string(length - 4, 'n') + ".ini";
        SafeFileWriter writer;
        ASSERT_EQ(writer.Write(PathOf(name), kOld), SafeWriteResult::Ok);
        // The second Write replaces an existing file, which runs the temporary-name path again
        // with the target present.
        ASSERT_EQ(writer.Write(PathOf(name), kNew), SafeWriteResult::Ok);
        EXPECT_EQ(Read(PathOf(name)), kNew);
        EXPECT_EQ(Names(), std::vector<std::string>{name});
        // Removing the file lets every length start from an empty folder.
        fs::remove(PathOf(name));
    }
    // Multi-byte characters are not cut in two in the temporary name.
    std::string cyrillic;
    // "ж" takes two bytes in UTF-8; the loop stops at 250 bytes (125 characters), and ".ini" makes
    // the name 254 bytes, so cutting the temporary name by an odd byte count would split a
    // character.
    while (cyrillic.size() + 2 <= 251)
        cyrillic += "ж";
    cyrillic += ".ini";
    SafeFileWriter writer;
    ASSERT_EQ(writer.Write(PathOf(cyrillic), kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Names(), std::vector<std::string>{cyrillic});
}

// A file-size limit makes the write fail like a full disk instead of killing the program with
// its temporary file left behind.
TEST_F(SafeFileTest, FileSizeLimitFailsTheWriteAndCleansUp) {
    const std::string target = PathOf("config.ini");
    Put(target, kOld);
    // 64 KiB is far beyond the 4096-byte limit set in the child.
    const std::string big(64 * 1024, 'x');
    // The limit and any signal-disposition change stay in the child process, away from the test
    // runner.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; if the
        // signal is ignored, the write fails with EFBIG instead.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits 0 only if Write reported CannotCreate and SIGXFSZ is back at its default
        // disposition; _exit skips the test framework's exit handlers in the child.
        const SafeWriteResult r = SafeFileWriter().Write(target, big);
        // The limit's signal must not stay ignored for the rest of the program.
        struct sigaction now {};
        ::sigaction(SIGXFSZ, nullptr, &now);
        ::_exit(r == SafeWriteResult::CannotCreate && now.sa_handler == SIG_DFL ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by a signal means the writer let SIGXFSZ through.
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent checks the files after the child is gone: old bytes intact, no temporary file.
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
}

// The replacement keeps the old file's permissions, but not its set-user-ID and set-group-ID
// bits, which would give the writer's rights to whoever runs it.
TEST_F(SafeFileTest, SetIdBitsAreNotCarriedOver) {
    const std::string target = PathOf("tool.ini");
    Put(target, kOld);
    // 06754 is set-user-ID and set-group-ID on top of rwxr-xr--.
    ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
    ASSERT_EQ(SafeFileWriter().Write(target, kNew), SafeWriteResult::Ok);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // Masking with 07777 keeps the set-ID and sticky bits, so their absence is checked along with
    // the kept 0754.
    EXPECT_EQ(info.st_mode & 07777, 0754u);
}

TEST_F(SafeFileTest, CreateAtNeverReplaces) {
    // CreateAt and the other At methods take a folder descriptor and a name relative to it.
    const int folder = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    SafeFileWriter writer;
    // taken starts true so the test can see a success clear it.
    bool taken = true;
    ASSERT_EQ(writer.CreateAt(folder, "copy.ini", kOld, 0600, taken), SafeWriteResult::Ok);
    EXPECT_FALSE(taken);
    // An existing name is refused and reported through taken, and the file keeps its first content
    // and its 0600 mode.
    EXPECT_EQ(writer.CreateAt(folder, "copy.ini", kNew, 0600, taken),
              SafeWriteResult::CannotCreate);
    EXPECT_TRUE(taken);
    ::close(folder);
    EXPECT_EQ(Read(PathOf("copy.ini")), kOld);
    EXPECT_EQ(fs::status(PathOf("copy.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::vector<std::string>{"copy.ini"});
}

// The read-back forgets the cached pages before reading, and reads no link.
TEST_F(SafeFileTest, ReadBackGoesToTheMedium) {
    // Counts cache drops and passes them on to the real writer.
    class Recording : public SafeFileWriter {
    public:
        int drops = 0;

    protected:
        void DropCachedPages(int fd) override {
            ++drops;
            SafeFileWriter::DropCachedPages(fd);
        }
    };
    const int folder = ::open(Dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    Recording writer;
    ASSERT_EQ(writer.WriteAt(folder, "config.ini", kNew), SafeWriteResult::Ok);
    std::string back;
    // Ok() on the FileReadResult reports success; the bytes arrive in back.
    ASSERT_TRUE(writer.ReadBackAt(folder, "config.ini", back).Ok());
    EXPECT_EQ(back, kNew);
    // One read-back drops the cache once.
    EXPECT_EQ(writer.drops, 1);
    fs::create_symlink("config.ini", Dir / "link.ini");
    // Reading through a link fails with CannotOpen and the errno ELOOP, and back is cleared
    // although it held kNew.
    const FileReadResult r = writer.ReadBackAt(folder, "link.ini", back);
    EXPECT_EQ(r.status, FileReadStatus::CannotOpen);
    EXPECT_EQ(r.error, ELOOP);
    EXPECT_EQ(back, "");
    ::close(folder);
}

TEST_F(SafeFileTest, ReadOnlyFileOrFolderIsNotReplaced) {
    const std::string target = PathOf("config.ini");
    Put(target, kOld);
    ::chmod(target.c_str(), 0444);
    SafeFileWriter writer;
    // A read-only file is not replaced even though its folder is writable.
    EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(Read(target), kOld);

    fs::create_directory(PathOf("folder.ini"));
    // A folder at the target name is refused the same way and stays in place.
    EXPECT_EQ(writer.Write(PathOf("folder.ini"), kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(Names(), (std::vector<std::string>{"config.ini", "folder.ini"}));
}

// In a read-only folder an old file could not be deleted, and a new one not made.
TEST_F(SafeFileTest, ReadOnlyFolder) {
    const std::string target = PathOf("config.ini");
    Put(target, kOld);
    ::chmod(Dir.c_str(), 0555);
    SafeFileWriter writer;
    // The result tells the two cases apart: with an old file present it is CannotReplace, with
    // none it is CannotCreate.
    EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(writer.Write(PathOf("other.ini"), kNew), SafeWriteResult::CannotCreate);
    ::chmod(Dir.c_str(), 0755);
    // The folder's rights are restored before the checks so that Names and TearDown can work
    // normally.
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
}

TEST_F(SafeFileTest, MissingFolderCannotBeCreated) {
    SafeFileWriter writer;
    // The writer does not make the missing folder "gone".
    EXPECT_EQ(writer.Write(PathOf("gone/config.ini"), kNew), SafeWriteResult::CannotCreate);
    EXPECT_TRUE(Names().empty());
}

} // namespace
} // namespace zanor

#include "files/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zanor {
namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zanor-safefile-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        Dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(Dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
};

// Fails the way a full disk does once `limit` bytes are written; may also write in small bits.
class FailingWriter : public SafeFileWriter {
public:
    std::size_t limit = SIZE_MAX;
    std::size_t chunk = SIZE_MAX;
    bool failSync = false;
    std::size_t written = 0;

protected:
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        if (written >= limit) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min({size, chunk, limit - written});
        const ssize_t result = SafeFileWriter::WriteSome(fd, data, size);
        if (result > 0)
            written += static_cast<std::size_t>(result);
        return result;
    }
    bool SyncFile(int fd) override { return !failSync && SafeFileWriter::SyncFile(fd); }
};

const std::string kNew = "new text\r\nsecond line\r\n";
const std::string kOld = "the old file, longer than the new one so leftovers would show\r\n";

TEST_F(SafeFileTest, CreatesAndReplacesWithExactBytesAndLeavesNothingElse) {
    const std::string target = PathOf("config.ini");
    SafeFileWriter writer;
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Read(target), kNew);

    Put(target, kOld);
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Read(target), kNew);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});

    ASSERT_EQ(writer.Write(target, ""), SafeWriteResult::Ok);
    EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(SafeFileTest, ShortWritesAreContinued) {
    FailingWriter writer;
    writer.chunk = 3;
    const std::string target = PathOf("config.ini");
    ASSERT_EQ(writer.Write(target, kNew), SafeWriteResult::Ok);
    EXPECT_EQ(Read(target), kNew);
}

// Whatever goes wrong while the new bytes are written, the old file stays byte for byte and
// no temporary file is left.
TEST_F(SafeFileTest, FailureWhileWritingKeepsTheOldFile) {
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
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(existed ? "over an old file" : "new file");
            const std::string target = PathOf("config.ini");
            fs::remove(target);
            if (existed)
                Put(target, kOld);
            FailingWriter writer;
            writer.limit = c.limit;
            writer.failSync = c.failSync;
            EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotCreate);
            if (existed) {
                EXPECT_EQ(Read(target), kOld);
                EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
            } else {
                EXPECT_TRUE(Names().empty());
            }
        }
    }
}

TEST_F(SafeFileTest, ReadOnlyFileOrFolderIsNotReplaced) {
    const std::string target = PathOf("config.ini");
    Put(target, kOld);
    ::chmod(target.c_str(), 0444);
    SafeFileWriter writer;
    EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(Read(target), kOld);

    fs::create_directory(PathOf("folder.ini"));
    EXPECT_EQ(writer.Write(PathOf("folder.ini"), kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(Names(), (std::vector<std::string>{"config.ini", "folder.ini"}));
}

// In a read-only folder an old file could not be deleted, and a new one not made.
TEST_F(SafeFileTest, ReadOnlyFolder) {
    const std::string target = PathOf("config.ini");
    Put(target, kOld);
    ::chmod(Dir.c_str(), 0555);
    SafeFileWriter writer;
    EXPECT_EQ(writer.Write(target, kNew), SafeWriteResult::CannotReplace);
    EXPECT_EQ(writer.Write(PathOf("other.ini"), kNew), SafeWriteResult::CannotCreate);
    ::chmod(Dir.c_str(), 0755);
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"config.ini"});
}

TEST_F(SafeFileTest, MissingFolderCannotBeCreated) {
    SafeFileWriter writer;
    EXPECT_EQ(writer.Write(PathOf("gone/config.ini"), kNew), SafeWriteResult::CannotCreate);
    EXPECT_TRUE(Names().empty());
}

} // namespace
} // namespace zanor

// zanorcfg given hostile input and output: files that never end or are huge, outputs that name
// the input or a device, keys and names with control characters, an output that cannot be
// written. Each must end in one message line and an exit code, never in harm.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using clitest::CliResult;
using clitest::RunProgram;
using clitest::RunZanorcfg;
using clitest::TempDir;
using ::testing::HasSubstr;
using ::testing::Not;

// A full configuration used wherever a command needs a valid input file.
const std::string kRealistic = std::string(ZANOR_FIXTURES_DIR) + "/print/realistic.ini";

void ExpectOneLineMessage(const CliResult& r) {
    EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Runs zanorcfg through the shell, for redirections and resource limits. The script starts the
// tool as `exec "$0" ...`; behind a launcher, "$0" is the launcher and the tool comes first.
CliResult RunInShell(std::string script) {
    const char* launcher = clitest::ZanorcfgLauncher();
    if (!launcher)
        return RunProgram("/bin/sh", {"-c", script, clitest::ZanorcfgProgram()});
    const std::string exec = "exec \"$0\"";
    // Puts the quoted tool path right after the first `exec "$0"`, so the launcher gets the tool
    // as its first argument; every script must contain that text, as find would return npos and
    // replace would throw std::out_of_range.
    script.replace(script.find(exec), exec.size(), exec + " '" + clitest::ZanorcfgProgram() + "'");
    return RunProgram("/bin/sh", {"-c", script, launcher});
}

// The commands that read FILE; print only where the tool can print.
std::vector<std::string> ReadingCommands() {
    std::vector<std::string> commands = {"read", "check"};
    // The Windows build has no print back end, so print is tested only elsewhere.
    if (!clitest::TestingWindowsTool())
        commands.push_back("print");
    return commands;
}

// Sets an environment variable (or removes it, given nullopt) for one scope.
class ScopedEnv {
public:
    // The earlier value is saved before any change, so the destructor can put it back; name is
    // kept as a pointer and must outlive the object, as the string literals used here do.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Puts back the saved value, or removes the variable if there was none before.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is deleted so that no two objects restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// lstat does not follow a link, so only a path that is itself a FIFO counts.
bool IsFifo(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Each input must be refused from its file kind or size alone: a device, a FIFO or a link to
// /dev/zero would block or never end if read.
TEST(CliHostile, InputThatIsNoConfigurationIsRefusedUnread) {
    TempDir dir;
    const std::string fifo = (dir.path() / "config.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Sparse: a size past 64 MiB that takes no disk and, read, would take gigabytes.
    const std::string huge = dir.Write("huge.ini", "");
    // 4 << 30 bytes is 4 GiB, far past the 64 MiB limit.
    ASSERT_EQ(truncate(huge.c_str(), off_t(4) << 30), 0);
    const std::string zeroLink = (dir.path() / "zero.ini").string();
    // The link has a plain ".ini" name, so the kind check must look at what the link names.
    std::filesystem::create_symlink("/dev/zero", zeroLink);
    const std::string fifoCry = (dir.path() / "config.cry").string();
    // A FIFO with a ".cry" name: the encrypted path must check the file kind as well before
    // opening it.
    ASSERT_EQ(mkfifo(fifoCry.c_str(), 0600), 0);

    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/zero", "is not a regular file"}, {"/dev/urandom", "is not a regular file"},
        {fifo, "is not a regular file"},        {fifoCry, "is not a regular file"},
        {zeroLink, "is not a regular file"},    {huge, "is larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        for (const std::string& command : ReadingCommands()) {
            SCOPED_TRACE(command + " " + c.file);
            // "K" is a valid key, so any failure comes from the file, not the key.
            std::vector<std::string> args = {command, "--key", "K", c.file};
            if (command == "print")
                args.insert(args.end(), {"--pdf", (dir.path() / "out.pdf").string()});
            const CliResult r = RunZanorcfg(args);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, "");
            ExpectOneLineMessage(r);
            EXPECT_THAT(r.err, HasSubstr(c.says));
        }
    }
    // No refused input may leave a PDF behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.pdf"));
}

TEST(CliHostile, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer does not run under a memory limit";
#else
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << "Wine does not start under a memory limit";
    TempDir dir;
    // Just under the size limit: reading it and making it a text needs more than the limit.
    const std::string big = dir.Write("big.ini", "");
    // 60 << 20 bytes is 60 MiB, just under the limit, so the size check lets it through.
    ASSERT_EQ(truncate(big.c_str(), off_t(60) << 20), 0);
    // ulimit -v 100000 caps the address space at 100000 KiB, about 98 MiB; the failed allocation
    // must still end in exit 1 and one line, not a crash.
    const CliResult r = RunInShell("ulimit -v 100000; exec \"$0\" read '" + big + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    ExpectOneLineMessage(r);
#endif
}

// An output that is the input file is a usage error, exit 2; one that is a device, FIFO or folder
// gives exit 1. The input must survive in every case.
TEST(CliHostile, OutputNamingTheInputOrASpecialFileIsRefused) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    TempDir dir;
    const std::string input = dir.Write("same.ini", clitest::ReadFileBytes(kRealistic));
    const std::string before = clitest::ReadFileBytes(input);
    const auto in = [&](const char* name) {
        return (dir.path() / name).string();
    };
    // A hard link shares the input's inode, so the check must compare file identity, not path
    // text.
    std::filesystem::create_hard_link(input, in("hard.pdf"));
    // A relative link; it resolves to the input only from inside dir.
    std::filesystem::create_symlink("same.ini", in("link.pdf"));
    std::filesystem::create_symlink("/dev/null", in("null.pdf"));
    ASSERT_EQ(mkfifo(in("fifo.pdf").c_str(), 0600), 0);
    std::filesystem::create_directory(in("sub"));

    struct Case {
        std::string output;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {input, 2, "is the input file"},
        {in("sub") + "/../same.ini", 2, "is the input file"},
        {in("hard.pdf"), 2, "is the input file"},
        {in("link.pdf"), 2, "is the input file"},
        {"/dev/null", 1, "is not a regular file"},
        {in("null.pdf"), 1, "is not a regular file"},
        {in("fifo.pdf"), 1, "is not a regular file"},
        {in("sub"), 1, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const CliResult r = RunZanorcfg({"print", input, "--pdf", c.output});
        EXPECT_EQ(r.exitCode, c.exitCode);
        ExpectOneLineMessage(r);
        EXPECT_THAT(r.err, HasSubstr(c.says));
    }
    // From inside the folder, "./same.ini" is the input too.
    const CliResult dot = RunInShell("cd '" + dir.path().string() +
                                     "' && exec \"$0\" print same.ini --pdf ./same.ini");
    EXPECT_EQ(dot.exitCode, 2) << dot.err;

    // The input is unchanged, the FIFO and the link to /dev/null were not replaced, and /dev/null
    // is still a device.
    EXPECT_EQ(clitest::ReadFileBytes(input), before);
    EXPECT_TRUE(IsFifo(in("fifo.pdf")));
    EXPECT_TRUE(std::filesystem::is_symlink(in("null.pdf")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(CliHostile, OutputNameIsWrittenAsItsBytes) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    TempDir dir;
    // A name that is not UTF-8 must not turn into its nearest UTF-8 neighbour.
    const std::string bytesName = (dir.path() / "victim\xff.pdf").string();
    // The neighbour's name differs from bytesName only in the bytes after "victim"; it must stay
    // untouched.
    const std::string neighbour = dir.Write("victim\xef\xbf\xbd.pdf", "not to be touched");
    const CliResult r = RunZanorcfg({"print", kRealistic, "--pdf", bytesName});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A written PDF starts with "%PDF-".
    EXPECT_EQ(clitest::ReadFileBytes(bytesName).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(clitest::ReadFileBytes(neighbour), "not to be touched");

    // Through a symbolic link the file it names is replaced and the link stays.
    const std::string target = dir.Write("sheet.pdf", "earlier sheet");
    const std::string link = (dir.path() / "latest.pdf").string();
    std::filesystem::create_symlink("sheet.pdf", link);
    ASSERT_EQ(RunZanorcfg({"print", kRealistic, "--pdf", link}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(clitest::ReadFileBytes(target).rfind("%PDF-", 0), 0u);
    // Nothing else was left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4);
}

// Keys with characters outside the key field's set, such as line ends, a tab, a control byte or a
// hyphen, are usage errors (2); blanks, digits and Latin or Cyrillic letters pass, and the plain
// file reads with exit 0.
TEST(CliHostile, KeyTakesOnlyWhatTheKeyFieldTakes) {
    struct Case {
        std::string key;
        int exitCode;
    };
    // clang-format off
    const Case cases[] = {
        {"ab\r\nst-5",                      2},
        {"a\tb",                            2},
        {"\x08",                            2},
        {"key-1",                           2},
        {"\xD1\x91",                        2}, // ё is outside the field's А..я
        {"Key 5",                           0},
        {"\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87 7", 0}, // Ключ 7
    };
    // clang-format on
    for (const Case& c : cases) {
        // PrintToString shows control bytes escaped, so the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(c.key));
        const CliResult r = RunZanorcfg({"read", "--key", c.key, kRealistic});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(r.out, "");
            ExpectOneLineMessage(r);
        }
    }
}

// With the xcb platform and no DISPLAY or WAYLAND_DISPLAY, a tool that needed a display could not
// start.
TEST(CliHostile, PrintNeedsNoDisplay) {
    if (clitest::TestingWindowsTool())
        GTEST_SKIP() << clitest::kNoPrintBackEnd;
    TempDir dir;
    const std::string pdf = (dir.path() / "sheet.pdf").string();
    {
        const ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
        const ScopedEnv display("DISPLAY", std::nullopt);
        const ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
        const CliResult r = RunZanorcfg({"print", kRealistic, "--pdf", pdf});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(clitest::ReadFileBytes(pdf).rfind("%PDF-", 0), 0u);
    }
    // A font configuration that knows no fonts at all: the message names the missing fonts.
    std::filesystem::create_directory(dir.path() / "fonts");
    // A font configuration whose only font folder is empty, with its cache kept in the same
    // temporary folder.
    const std::string conf =
        dir.Write("fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" +
                                    (dir.path() / "fonts").string() + "</dir><cachedir>" +
                                    (dir.path() / "fonts").string() + "</cachedir></fontconfig>");
    // Stays in force until the end of the test.
    const ScopedEnv fonts("FONTCONFIG_FILE", conf);
    const CliResult r =
        RunZanorcfg({"print", kRealistic, "--pdf", (dir.path() / "none.pdf").string()});
    EXPECT_EQ(r.exitCode, 1);
    ExpectOneLineMessage(r);
    EXPECT_THAT(r.err, HasSubstr("\"Liberation Mono\""));
    // The missing font must be reported as itself, not as the "too narrow" failure.
    EXPECT_THAT(r.err, Not(HasSubstr("too narrow")));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.pdf"));
}

TEST(CliHostile, ControlCharactersInNamesShowAsQuestionMarks) {
    TempDir dir;
    // The literal is split so that 'c' is not read as part of the \x9b escape.
    const std::string name = "a\nb\x1b[31m\xc2\x9b"
                             "c\x7f.ini";
    // Each control character becomes one '?': the newline, the ESC, the two-byte sequence and the
    // DEL give the four in "a?b?[31m?c?.ini".
    const std::string shown = "a?b?[31m?c?.ini";
    std::vector<std::vector<std::string>> commands = {
        {"read", (dir.path() / name).string()},
        {"list", dir.Write("y" + name, "")},
    };
    if (!clitest::TestingWindowsTool())
        commands.push_back({"print", (dir.path() / ("x" + name)).string(), "--pdf", "out.pdf"});
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliResult r = RunZanorcfg(args);
        EXPECT_EQ(r.exitCode, 1);
        ExpectOneLineMessage(r);
        EXPECT_THAT(r.err, HasSubstr(shown));
        EXPECT_THAT(r.err, Not(HasSubstr("\x1b")));
        EXPECT_THAT(r.err, Not(HasSubstr("\xc2\x9b")));
    }

    // An alias with the unassigned Windows-1251 byte 0x98 (a C1 control once converted).
    zanor::testsupport::CryptoFileContent content;
    // 0x98 shows as '?', while 0x9b converts to a printable character and is kept; the trailing
    // blanks of the alias stay too.
    content.alias = "Alias\x98\x9b   ";
    // The twelve digits are shown grouped 4-4-4: "0000-0000-0001".
    content.identifier = "000000000001";
    dir.Write("odd.cry", zanor::testsupport::WriteCryptoFile(content));
    const CliResult list = RunZanorcfg({"list", dir.path().string()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_THAT(list.out, HasSubstr("encrypted\tAlias?\xe2\x80\xba   \t0000-0000-0001\todd.cry\n"));
}

// Writes to /dev/full fail with no space left, so even --help and --version must notice the failed
// output and exit 1.
TEST(CliHostile, FailedOutputIsExitOne) {
    const std::string fixtures = ZANOR_FIXTURES_DIR;
    const std::vector<std::string> commands = {
        "--help",
        "--version",
        "default",
        "read '" + kRealistic + "'",
        "check '" + fixtures + "/rules/violations.ini'",
        "list '" + fixtures + "/rules'",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const CliResult r = RunInShell("exec \"$0\" " + command + " > /dev/full");
        EXPECT_EQ(r.exitCode, 1);
        ExpectOneLineMessage(r);
    }
}

} // namespace

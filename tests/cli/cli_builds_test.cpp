// The Windows build of zanorcfg against the Linux build: read, check, list and diff give the
// same bytes and exit codes on the fixtures, an encrypted file with a Cyrillic key and files
// with Cyrillic names among them. Runs when the tool under test is the Windows build.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clitest::CliResult;
using clitest::RunProgram;
using clitest::RunZanorcfg;
using clitest::TempDir;
using zanor::testsupport::CryptoFileContent;
using zanor::testsupport::WriteCryptoFile;

TEST(CliBuilds, WindowsBuildGivesTheLinuxBuildsBytes) {
    if (!clitest::TestingWindowsTool())
        GTEST_SKIP() << "compares the Windows build with this one";
    const std::string fixtures = ZANOR_FIXTURES_DIR;
    TempDir dir;
    const std::string key = "Ключ Склада 7";
    CryptoFileContent c;
    c.text = clitest::ReadFileBytes(fixtures + "/print/realistic.ini");
    c.key = zanor::Utf8ToCp1251Lossy(key);
    c.alias = zanor::Utf8ToCp1251Lossy("Склад №2  ");
    const std::string cry = dir.Write("Склад на Лесной.cry", WriteCryptoFile(c));
    dir.Write("ЧУЖОЙ.CRY", "not an encrypted configuration");
    const std::string plain =
        dir.Write("Объект 5.ini", clitest::ReadFileBytes(fixtures + "/rules/violations.ini"));
    dir.Write("notes.txt", "x");

    const std::vector<std::vector<std::string>> commands = {
        {"default"},
        {"read", fixtures + "/text/default.ini"},
        {"read", fixtures + "/text/sample-lf.ini"},
        {"read", plain},
        {"read", "--key", key, cry},
        {"read", cry},
        {"read", "--key", "wrong", cry},
        {"check", fixtures + "/rules/violations.ini"},
        {"check", fixtures + "/rules/clean.ini"},
        {"check", "--key", key, cry},
        {"list", dir.path().string()},
        {"list", fixtures + "/rules"},
        {"list", (dir.path() / "missing").string()},
        {"diff", fixtures + "/rules/clean.ini", fixtures + "/rules/violations.ini"},
        {"diff", "--key", key, cry, "--key-b", key, plain},
        {"diff", fixtures + "/print/realistic.ini", "--key-b", key, cry},
    };
    for (const std::vector<std::string>& args : commands) {
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CliResult linux = RunProgram(ZANORCFG_PATH, args);
        const CliResult windows = RunZanorcfg(args);
        EXPECT_EQ(windows.exitCode, linux.exitCode) << windows.err;
        EXPECT_EQ(windows.out, linux.out);
        // Messages are the same lines (a pipe takes them as UTF-8, not through a console).
        EXPECT_EQ(windows.err, linux.err);
    }
}

} // namespace

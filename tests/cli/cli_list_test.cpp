// zanorcfg list: KIND<TAB>ALIAS<TAB>IDENTIFIER<TAB>FILE, text files first, then encrypted files.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using clitest::RunZanorcfg;
using clitest::TempDir;
using zanor::testsupport::CryptoFileContent;
using zanor::testsupport::WriteCryptoFile;

void ExpectOneLineMessage(const clitest::CliResult& r) {
    EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(CliList, RowsOfAFolder) {
    TempDir dir;
    CryptoFileContent office;
    office.alias = zanor::Utf8ToCp1251Lossy("Офис 2    ");
    office.identifier = "00aa11BB22cc";
    dir.Write("office.CRY", WriteCryptoFile(office));
    CryptoFileContent odd;
    odd.alias = std::string("Tab\tA\0\0\0\0\0", 10);
    // Blanks in the identifier show as zeros: "12 34" and seven blanks give 1200-3400-0000.
    odd.identifier = "12 34       ";
    dir.Write("Odd.cry", WriteCryptoFile(odd));
    // A file with a wrong signature, and one cut to 30 bytes, are still listed as encrypted by
    // their extension, with an empty alias and a zero identifier.
    dir.Write("foreign.cry", "some other device\r\n0123456789012345678901234567890123");
    dir.Write("short.cry", WriteCryptoFile(office).substr(0, 30));
    dir.Write("b.ini", "vm 1\r\n");
    // An empty ".INI" file is still listed; notes.txt and the folder folder.ini are not.
    dir.Write("A.INI", "");
    dir.Write("notes.txt", "x");
    std::filesystem::create_directory(dir.path() / "folder.ini");

    const clitest::CliResult r = RunZanorcfg({"list", dir.path().string()});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    // Within each kind, rows follow byte order of the name, case-sensitive: 'O' sorts before 'f',
    // so Odd.cry comes before foreign.cry.
    EXPECT_EQ(r.out, "text\t\t\tA.INI\n"
                     "text\t\t\tb.ini\n"
                     "encrypted\tTab?A?????\t1200-3400-0000\tOdd.cry\n"
                     "encrypted\t\t0000-0000-0000\tforeign.cry\n"
                     "encrypted\tОфис 2    \t00aa-11BB-22cc\toffice.CRY\n"
                     "encrypted\t\t0000-0000-0000\tshort.cry\n");
}

TEST(CliList, MissingOrEmptyFolderGivesNoRows) {
    TempDir dir;
    // A missing folder is treated like an empty one: exit 0 and no output.
    for (const std::string& folder : {dir.path().string(), (dir.path() / "none").string()}) {
        const clitest::CliResult r = RunZanorcfg({"list", folder});
        EXPECT_EQ(r.exitCode, 0) << folder;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliList, FileInsteadOfFolderAndUsage) {
    TempDir dir;
    const std::string file = dir.Write("config.ini", "");
    const clitest::CliResult notFolder = RunZanorcfg({"list", file});
    EXPECT_EQ(notFolder.exitCode, 1);
    EXPECT_EQ(notFolder.out, "");
    ExpectOneLineMessage(notFolder);

    // No folder, two folders, or a --key that list does not take are usage errors, exit 2.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"list"}, {"list", "a", "b"}, {"list", "--key", "k", dir.path().string()}}) {
        const clitest::CliResult r = RunZanorcfg(args);
        EXPECT_EQ(r.exitCode, 2) << args.size();
        EXPECT_EQ(r.out, "");
        ExpectOneLineMessage(r);
    }
}

} // namespace

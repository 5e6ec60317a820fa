// zanorcfg diff: the values in which two configuration files differ, and its exit codes.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clitest::RunZanorcfg;
using clitest::TempDir;
using zanor::testsupport::CryptoFileContent;
using zanor::testsupport::WriteCryptoFile;

// The key in UTF-8, as typed on the command line.
const std::string kKey = "Ключ 7";

std::string Cp(const std::string& utf8) {
    // Lossy conversion; every text these tests pass is representable in Windows-1251.
    return zanor::Utf8ToCp1251Lossy(utf8);
}

// The base configuration with CR LF line ends; cases append lines to it, and a later line for the
// same field replaces the earlier one, as "lm3-5.90" after "lm3-7.90" shows.
const std::string kBase = Cp("Velmora-Test 1\r\nst-90\r\nsz-1,3\r\nla2-Склад №2\r\nlm3-7.90\r\n"
                             "ua05-!Office.CBA987654321\r\nzn1-1,2,3\r\n");

// Encrypts under kKey with the writer's default header fields.
std::string Encrypted(const std::string& text) {
    CryptoFileContent c;
    c.text = text;
    c.key = Cp(kKey);
    return WriteCryptoFile(c);
}

// One diff run; out is the expected stdout, one tab-separated row per difference: field, index,
// A's value, B's value.
struct PairCase {
    const char* name;
    std::string fileA; // name of A; ".cry" is written encrypted with kKey
    std::string textA;
    std::string fileB;
    std::string textB;
    std::vector<std::string> options; // before A; "B:" entries go before B without the prefix
    int exit;
    std::string out;
};

// The first case shows that order, comments, blank lines, lone LF or CR line ends, blanks and
// letter case in a key code, and the order of a set do not count. The lm line holds two numbers
// and a row shows only the one that changed: 7.90 to 5.90 prints 7 and 5, 7.90 to 7.30 prints 90
// and 30.
TEST(CliDiff, PairsOfFiles) {
    // clang-format off
    const std::vector<PairCase> cases = {
        {"equal files written differently", "a.ini", kBase, "b.ini",
         Cp("; by hand\nzn1-3, 2 ,1\nua05-!Office    .cba987654321 ; boss\n\nlm3-7.90\r"
            "la2-Склад №2\nsz-3,1\nst-90\nVelmora-Test 1\n"),
         {}, 0, ""},
        {"one loop type changed", "a.ini", kBase, "b.ini", kBase + "lm3-5.90\r\n",
         {}, 4, "lm\t3\t7\t5\n"},
        {"a key code added, as stored", "a.ini", kBase, "b.ini", kBase + "ua07-.fedcba\r\n",
         {}, 4, "ua\t7\t\t000000ABCDEF\n"},
        {"a partition set changed", "a.ini", kBase, "b.ini", kBase + "sz-1,2,3,5\r\n",
         {}, 4, "sz\t0\t1,3\t1-3,5\n"},
        {"a loop name in UTF-8", "a.ini", kBase, "b.ini", kBase + Cp("la2-Тамбур\r\n"),
         {}, 4, "la\t2\tСклад №2\tТамбур\n"},
        {"encrypted against the same text", "a.cry", kBase, "b.ini", kBase,
         {"--key", kKey}, 0, ""},
        {"text against encrypted, key for B only", "a.ini", kBase, "b.cry", kBase + "st-5\r\n",
         {"B:--key-b", "B:" + kKey}, 4,
         "ks\t2\t\t" + kKey + "\nks\t1\t\t" + kKey + "\nst\t0\t90\t5\n"},
        {"encrypted against encrypted, one key for both", "a.cry", kBase, "b.cry",
         kBase + "lm3-7.30\r\n", {"--key", kKey}, 4, "lm\t3\t90\t30\n"},
    };
    // clang-format on
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto write = [&](const std::string& name, const std::string& text) {
            // The extension decides the format, so each case names its encrypted side just by
            // calling it ".cry".
            return dir.Write(name, name.ends_with(".cry") ? Encrypted(text) : text);
        };
        const std::string a = write(c.fileA, c.textA);
        const std::string b = write(c.fileB, c.textB);
        std::vector<std::string> args = {"diff"};
        std::vector<std::string> beforeB;
        for (const std::string& o : c.options)
            (o.starts_with("B:") ? beforeB : args).push_back(o.starts_with("B:") ? o.substr(2) : o);
        args.push_back(a);
        // The order built is: diff, options, A, B's options, B.
        args.insert(args.end(), beforeB.begin(), beforeB.end());
        args.push_back(b);
        const clitest::CliResult r = RunZanorcfg(args);
        EXPECT_EQ(r.exitCode, c.exit) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// Usage errors give 2, unreadable files 1, and key problems the same 13 and 14 as read. Only the
// single line is checked here, not the "zanorcfg: " prefix.
TEST(CliDiff, FailuresGiveTheToolsCodesAndOneLine) {
    TempDir dir;
    const std::string plain = dir.Write("a.ini", kBase);
    const std::string cry = dir.Write("b.cry", Encrypted(kBase));
    const std::string missing = (dir.path() / "none.ini").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"one file only",             {"diff", plain},                                     2},
        {"three files",               {"diff", plain, plain, plain},                       2},
        {"--key-b belongs to diff",   {"read", "--key-b", "k", plain},                     2},
        {"--key-b without its value", {"diff", plain, plain, "--key-b"},                   2},
        {"first file missing",        {"diff", missing, plain},                            1},
        {"second file missing",       {"diff", plain, missing},                            1},
        {"encrypted without a key",   {"diff", plain, cry},                                13},
        {"wrong key for B",           {"diff", "--key", kKey, plain, "--key-b", "x", cry}, 14},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const clitest::CliResult r = RunZanorcfg(c.args);
        EXPECT_EQ(r.exitCode, c.exit);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

} // namespace

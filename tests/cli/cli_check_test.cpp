// zanorcfg check: the violations on stdout, a summary on stderr, exit 3 when there are any.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using clitest::ReadFileBytes;
using clitest::RunZanorcfg;

// Paths come from ZANOR_FIXTURES_DIR, fixed when the tests are built.
std::string Fixture(const std::string& name) {
    return std::string(ZANOR_FIXTURES_DIR) + "/rules/" + name;
}

// The prefix must start at position 0, and the first newline must be the last byte. For example,
// "zanorcfg: x\n" has size 12 and its newline at 11. A second line or a missing newline fails.
void ExpectOneLineMessage(const clitest::CliResult& r) {
    EXPECT_EQ(r.err.rfind("zanorcfg: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Each expected line is a number, a tab, a second number, a tab, then the message and its remedy
// joined by a dash.
const std::string kControlLoops =
    "5\t3\tДля раздела задано больше одного управляющего шлейфа. — Измените тип шлейфа или "
    "номер закрепленного раздела\n"
    // Loop 11 is in no partition in the file; unloading puts it into partition 1, which every
    // user holds.
    "6\t11\tДля управления разделом задан ключ и управляющий шлейф. — Одновременное управление "
    "разделом при помощи шлейфа и ключа недопустимо\n";
// Duplicate control codes are reported once for each of the second numbers 1 and 2.
const std::string kCodes =
    "8\t1\tДля двух или более пользователей заданы одинаковые коды управления — Следует удалить "
    "дублирующиеся коды управления\n"
    "8\t2\tДля двух или более пользователей заданы одинаковые коды управления — Следует удалить "
    "дублирующиеся коды управления\n"
    "9\t0\tПароль администратора должен иметь длину 5 символов — Введите 5 символов пароля "
    "администратора\n";
// Appears only when no key is given on the command line.
const std::string kNoFileKey = "10\t0\tНе задан ключ шифрования файла конфигурации — Для защиты "
                               "информации в приборе следует задать ключ шифрования\n";

TEST(CliCheck, ListsEveryItemsFirstViolation) {
    const clitest::CliResult r = RunZanorcfg({"check", Fixture("violations.ini")});
    EXPECT_EQ(r.exitCode, 3);
    // The groups must come out in this order; the one-line summary goes to stderr.
    EXPECT_EQ(r.out, kControlLoops + kCodes + kNoFileKey);
    ExpectOneLineMessage(r);
}

// With --key the file-key line drops out, but the other violations still give exit 3.
TEST(CliCheck, KeyCompletesTheFileKey) {
    const clitest::CliResult r = RunZanorcfg({"check", "--key", "k", Fixture("violations.ini")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, kControlLoops + kCodes);
}

// Loop 1 is delayed with delay 0 in the file: unloading gives it the default delay first.
TEST(CliCheck, CleanConfigurationPasses) {
    // A clean file gives exit 0 and no summary at all on stderr.
    const clitest::CliResult r = RunZanorcfg({"check", Fixture("clean.ini")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(CliCheck, EncryptedFileIsCheckedWithItsKey) {
    clitest::TempDir dir;
    zanor::testsupport::CryptoFileContent content;
    content.text = ReadFileBytes(Fixture("violations.ini"));
    content.key = "k";
    const std::string file = dir.Write("config.CRY", zanor::testsupport::WriteCryptoFile(content));

    // Decrypted with its key, the file gives the same violations as the plain fixture checked with
    // --key.
    const clitest::CliResult r = RunZanorcfg({"check", "--key", "k", file});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, kControlLoops + kCodes);

    // No key gives 13, while a key differing only in case gives 14, so keys compare case by case.
    const clitest::CliResult noKey = RunZanorcfg({"check", file});
    EXPECT_EQ(noKey.exitCode, 13);
    EXPECT_EQ(noKey.out, "");
    const clitest::CliResult wrongKey = RunZanorcfg({"check", "--key", "K", file});
    EXPECT_EQ(wrongKey.exitCode, 14);
    EXPECT_EQ(wrongKey.out, "");
}

TEST(CliCheck, UnopenableFileAndUsage) {
    clitest::TempDir dir;
    const clitest::CliResult missing = RunZanorcfg({"check", (dir.path() / "none.ini").string()});
    // A file that cannot be opened gives exit 1 and a single message line.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    ExpectOneLineMessage(missing);

    // Usage errors: no file, two files, and an option that check does not take.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"check"},
             {"check", Fixture("clean.ini"), Fixture("clean.ini")},
             {"check", Fixture("clean.ini"), "--pdf", "x.pdf"}}) {
        const clitest::CliResult r = RunZanorcfg(args);
        // The argument count tells which case failed.
        EXPECT_EQ(r.exitCode, 2) << args.size();
        EXPECT_EQ(r.out, "");
        ExpectOneLineMessage(r);
    }
}

} // namespace

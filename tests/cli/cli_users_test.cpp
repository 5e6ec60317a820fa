// zanorcfg users and users-import: the users as a list and a list applied back.
#include "CliRunner.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using clitest::ReadFileBytes;
using clitest::RunZanorcfg;
using clitest::TempDir;

// Held in UTF-8, as passed on the command line; the encrypted fixtures use its Windows-1251 bytes,
// so a match also shows the tool converts a UTF-8 key argument.
const std::string kKey = "Ключ 7";

// Source literals are UTF-8 while the files the tool reads are Windows-1251, so every file fixture
// goes through here.
std::string Cp(const std::string& utf8) {
    return zanor::Utf8ToCp1251Lossy(utf8);
}

// Users as only a file can hold them (a name longer than the editor takes, a blank, a quote, a
// semicolon-free but odd mix, codes hidden and all-zero, partitions out of order and beyond
// 16), beside the rest of a configuration that must come through untouched.
const std::string kRich = Cp("Velmora-Test 1\r\nst-45\r\nla2-Склад №2\r\nlm3-1.30\r\n"
                             "ua01-!Иванов.CBA987654321\r\n"
                             "ua02-*Ночной обход.\r\n"
                             "ua03-Кладовщица_Анна.000000000000\r\n"
                             "ua04-[Охрана]~.**********\r\n"
                             "ua05-О\"Кей.fedcba\r\n"
                             "ua250-Ёлка.1\r\n"
                             "uz1-5,3,0,1\r\nuz2-\r\nuz3-20,2\r\nuz250-16,15,14\r\n");

// Only text and key are set; every other field of the written file keeps its CryptoFileContent
// default.
std::string Encrypted(const std::string& text) {
    zanor::testsupport::CryptoFileContent c;
    c.text = text;
    c.key = Cp(kKey);
    return zanor::testsupport::WriteCryptoFile(c);
}

// Export then import must be lossless: applying the list the users command printed writes a file
// equal to what read prints for the original, and reading that file again prints the same. For the
// encrypted case OUT holds plain text, not a new encrypted file.
TEST(CliUsers, ExportedListWrittenBackGivesTheSameConfiguration) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> key;
    };
    const std::vector<Case> cases = {
        {"plain file", "rich.ini", {}},
        {"encrypted file: OUT is its plain text", "rich.cry", {"--key", kKey}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file =
            dir.Write(c.file, c.file.ends_with(".cry") ? Encrypted(kRich) : kRich);
        // Key options go right after the subcommand name; the plain case inserts nothing. args
        // must not be empty, or begin() + 1 is out of range.
        auto run = [&](std::vector<std::string> args) {
            args.insert(args.begin() + 1, c.key.begin(), c.key.end());
            return RunZanorcfg(args);
        };
        const clitest::CliResult read = run({"read", file});
        const clitest::CliResult users = run({"users", file});
        ASSERT_EQ(users.exitCode, 0) << users.err;
        // The first row shows how stored fields map to the list: the leading '!' becomes the mode
        // column, the stored code CBA987654321 appears reversed as 123456789ABC, and partitions
        // 5,3,0,1 come out sorted as 1,3,5 with 0 dropped.
        EXPECT_TRUE(users.out.starts_with("№;Тип;Имя;Код;Разделы\r\n1;Принуждение;Иванов;"
                                          "123456789ABC;1,3,5\r\n"));
        // The export is saved unchanged as the CSV input for the import.
        const std::string csv = dir.Write("users.csv", users.out);
        const std::string out = (dir.path() / "out.ini").string();
        const clitest::CliResult import = run({"users-import", file, csv, "--out", out});
        ASSERT_EQ(import.exitCode, 0) << import.err;
        EXPECT_EQ(import.out, "");
        EXPECT_EQ(import.err, "");
        // OUT holds exactly the text read prints, so import writes the normalized form rather than
        // patching the original bytes.
        EXPECT_EQ(ReadFileBytes(out), read.out);
        EXPECT_EQ(RunZanorcfg({"read", out}).out, read.out);
    }
}

// The same rows as UTF-8, UTF-8 with a byte-order mark, and Windows-1251 must be read alike; rows
// out of number order and quoted fields are part of the input.
TEST(CliUsers, EveryEncodingGivesTheSameChanges) {
    const std::string rows = "№;Тип;Имя;Код;Разделы\n3;Принуждение;Вася;12ab;1-3,5\n"
                             "1;\"Патруль\";Иванов;\"\";\n";
    std::string crlf;
    for (const char ch : rows)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The dry run prints one TAB-separated line per changed field: prefix, user number, old value,
    // new value, grouped by prefix and then by user number, so user 1 precedes user 3 though its
    // row comes later. A mode sets the name prefix (user 1's quoted mode gives '*'), code 12ab is
    // upper-cased and zero-filled to 12AB00000000, an empty quoted code clears user 1's code, an
    // empty partition cell clears its partitions, and user 3's stored 20,2 shows as 2.
    const std::string expected = "ua\t1\t!Иванов\t*Иванов\n"
                                 "ua\t1\t123456789ABC\t\n"
                                 "ua\t3\tКладовщица_Анна\t!Вася\n"
                                 "ua\t3\t000000000000\t12AB00000000\n"
                                 "uz\t1\t1,3,5\t\n"
                                 "uz\t3\t2\t1-3,5\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"UTF-8, LF", rows},
        {"UTF-8 with byte-order mark, CR LF", "\xEF\xBB\xBF" + crlf},
        {"Windows-1251, CR LF", Cp(crlf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.Write("rich.ini", kRich);
        const std::string out = (dir.path() / "out.ini").string();
        const clitest::CliResult r = RunZanorcfg(
            {"users-import", file, dir.Write("u.csv", c.bytes), "--out", out, "--dry-run"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
        EXPECT_FALSE(std::filesystem::exists(out)) << "a dry run writes nothing";
        // FILE itself is never altered by an import.
        EXPECT_EQ(ReadFileBytes(file), kRich);
    }
}

TEST(CliUsers, BadRowsAreListedAndNothingIsWritten) {
    // A valid title row and a valid row 2, so each case's error lands in row 3 or, for the title
    // cases, in row 1.
    const std::string t = "№;Тип;Имя;Код;Разделы\r\n3;Патруль;Новое;ABC;9\r\n";
    struct Case {
        const char* name;
        std::string csv;
        std::string firstLine; // ROW<TAB>COLUMN<TAB>, and the text where it is the rule's own
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"no title row",         "\r\n",                             "1\t№\t"},
        {"unknown column",       "№;Фамилия\r\n",                    "1\tФамилия\t"},
        {"column twice",         "№;Код;код\r\n",                    "1\tкод\t"},
        {"no number column",     "Имя\r\nИван\r\n",                  "1\t№\t"},
        {"short row",            t + "1;Патруль\r\n",                "3\tИмя\t"},
        {"quote never closed",   t + "1;Патруль;\"Иван;;\r\n",       "3\tИмя\t"},
        {"text after a quote",   t + "1;Патруль;\"Ив\"ан;;\r\n",     "3\tИмя\t"},
        {"not in Windows-1251",  t + "1;Патруль;Ив\xF0\x9F\x98\x80;;\r\n", "3\tИмя\t"},
        {"user 251",             t + "251;Патруль;;;\r\n",           "3\t№\t"},
        {"user twice",           t + "3;Патруль;;;\r\n",             "3\t№\t"},
        {"unknown mode",         t + "1;Охрана;;;\r\n",              "3\tТип\t"},
        {"point in a name",      t + "1;Патруль;И.Петров;;\r\n",     "3\tИмя\t"},
        {"name too long",        t + "1;Патруль;Абвгдежзий;;\r\n",   "3\tИмя\t"},
        {"code letter beyond F", t + "1;Патруль;;12G;\r\n",          "3\tКод\t"},
        {"code too long",        t + "1;Патруль;;1234567890ABC;\r\n", "3\tКод\t"},
        {"code user 1 has",      t + "7;Патруль;;123456789abc;\r\n", "3\tКод\tПовтор (ключ №1)\n"},
        {"partition 17",         t + "1;Патруль;;;1-3,17\r\n",       "3\tРазделы\t"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case holds exactly one bad row; the listing starts with that row and column, and
        // the clash with user 1's code also fixes the message, which shows codes are compared
        // without regard to case and in their listed order 123456789ABC.
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.Write("rich.ini", kRich);
        // OUT is pre-filled so the test can show a failed import leaves an existing file as it
        // was.
        const std::string out = dir.Write("out.ini", "earlier");
        const std::string csv = dir.Write("u.csv", c.csv);
        // Real and dry runs must fail alike, so rows are checked before anything is written.
        for (const bool dryRun : {false, true}) {
            std::vector<std::string> args = {"users-import", file, csv, "--out", out};
            if (dryRun)
                args.push_back("--dry-run");
            const clitest::CliResult r = RunZanorcfg(args);
            EXPECT_EQ(r.exitCode, 3);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.starts_with(c.firstLine)) << r.err;
            const std::string summary = "zanorcfg: 1 bad row(s) in \"" + csv + "\"";
            // The summary follows a newline, so it stands on its own line after the listed rows.
            EXPECT_NE(r.err.find("\n" + summary), std::string::npos) << r.err;
            EXPECT_EQ(ReadFileBytes(out), "earlier");
        }
    }
}

// Every case must fail before touching anything: no OUT appears, and FILE and CSV keep their
// bytes. Exit 2 marks command-line misuse, 1 a CSV that cannot be opened, and 13 and 14 come from
// the two encrypted-file cases.
TEST(CliUsers, UsageAndFileFailures) {
    TempDir dir;
    const std::string file = dir.Write("rich.ini", kRich);
    const std::string cry = dir.Write("rich.cry", Encrypted(kRich));
    const std::string csv = dir.Write("u.csv", "№;Имя\r\n1;Петров\r\n");
    const std::string out = (dir.path() / "out.ini").string();
    const std::string missing = (dir.path() / "none.csv").string();
    // The extra "." component makes OUT name FILE through a different string, so the tool must
    // compare paths, not text; the dry-run case shows the check holds even when nothing would be
    // written.
    const std::string sameFile = (dir.path() / "." / "rich.ini").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exit;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"users without FILE",          {"users"},                                            2},
        {"users with two files",        {"users", file, file},                                2},
        {"users of an encrypted file",  {"users", cry},                                       13},
        {"import without --out",        {"users-import", file, csv},                          2},
        {"import without CSV",          {"users-import", file, "--out", out},                 2},
        {"OUT is FILE",                 {"users-import", file, csv, "--out", sameFile},       2},
        {"OUT is FILE, dry run too",    {"users-import", file, csv, "--out", file, "--dry-run"}, 2},
        {"OUT is CSV",                  {"users-import", file, csv, "--out", csv},            2},
        {"OUT named .cry",              {"users-import", cry, csv, "--key", kKey, "--out",
                                         (dir.path() / "new.CRY").string()},                  2},
        {"--out belongs to users-import", {"read", "--out", out, file},                       2},
        {"--dry-run belongs to users-import", {"users", "--dry-run", file},                   2},
        {"CSV missing",                 {"users-import", file, missing, "--out", out},        1},
        {"CSV a folder",                {"users-import", file, dir.path().string(), "--out", out}, 1},
        {"wrong key",                   {"users-import", "--key", "x", cry, csv, "--out", out}, 14},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const clitest::CliResult r = RunZanorcfg(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.err;
        EXPECT_EQ(r.out, "");
        // Every failure prints exactly one newline-terminated line on stderr.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_EQ(ReadFileBytes(file), kRich);
        EXPECT_EQ(ReadFileBytes(csv), "№;Имя\r\n1;Петров\r\n");
    }
}

} // namespace

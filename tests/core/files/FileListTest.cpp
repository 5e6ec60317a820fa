/*
 * Tests the file list: PadCharRuns and FormatIdentifier shaping identifiers, AliasFromCryptoHeader
 * reading the alias and identifier from an encrypted file's header, and the comparisons that sort
 * rows. ListConfigFolder, TestFileListRow and ReadFileListRow are run against real temporary
 * folders holding files, links, FIFOs and a locked folder, so some tests skip on Windows.
 * PadCharRuns is also checked against a step-by-step rewrite of its rules on random inputs. Rows
 * from ListConfigFolder are expected to start untested with placeholder columns; testing or
 * reading a row fills its alias and identifier.
 */
#include "files/FileList.h"

#include "cli/CliRunner.h"
#include "crypto/CryptoFile.h"
#include "support/CryptoFileWriter.h"
#include "textformat/Cp1251.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>

#include <random>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zanor {
namespace {

using ::testing::ElementsAre;
using testsupport::CryptoFileContent;
using testsupport::WriteCryptoFile;

// Upper and lower case hex digits, the allowed set of identifier characters.
constexpr std::string_view kHex = "0123456789ABCDEFabcdef";

// "12 34       ": the first blank closes the run "12", padded to "1200", and the next closes
// "3400"; each further blank closes an empty run of "0000", and the whole is cut to 12 and grouped
// by four.
TEST(PadCharRunsTest, IdentifierExamples) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"0123456789AB",          "0123-4567-89AB"},
        {"ABC",                   "ABC0-0000-0000"},
        {"12 34       ",          "1200-3400-0000"},  // every blank ends a run of four
        {"0123456789ABCD",        "0123-4567-89AB"},
        {"",                      "0000-0000-0000"},
        {"abc",                   "abc0-0000-0000"},
        {"GHIJ",                  "0000-0000-0000"},  // each foreign character ends an empty run
        {std::string("\0\0AB", 4), "0000-0000-AB00"},
    };
    // clang-format on
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(FormatIdentifier(raw), shown) << '"' << raw << '"';
}

TEST(PadCharRunsTest, NegativeWidthPadsInFrontAndUngroupedTextIsNotCut) {
    // Width -12 pads before: the runs become "0012" and "0034", and the eight digits are filled in
    // front to twelve. The last line uses runs of two: "1.2" gives "10" and "20", filled to six
    // and grouped as "10:20:00".
    EXPECT_EQ(PadCharRuns("12 34", kHex, '-', true, -12, 4, '0'), "0000-0012-0034");
    EXPECT_EQ(PadCharRuns("ABC", kHex, '-', false, 12, 4, '0'), "ABC000000000");
    EXPECT_EQ(PadCharRuns("0123456789ABCDEF", kHex, '-', false, 12, 4, '0'), "0123456789ABCDEF");
    EXPECT_EQ(PadCharRuns("1.2", "0123456789", ':', true, 6, 2, '0'), "10:20:00");
}

// The rules one step at a time, as they read: each run padded on its own, the allowed
// characters kept, the whole padded, then cut and grouped.
std::string PadCharRunsStepByStep(std::string_view text, std::string_view allowed, char separator,
                                  bool grouped, int width, int runLength, char pad) {
    // Positive width pads after, zero or negative pads before. A width of 0 wants nothing, so a
    // grouped result is cut to the empty string.
    const bool padAfter = width > 0;
    const std::size_t wanted = static_cast<std::size_t>(std::abs(width));
    // A run length of zero or below gives runSize 0: runs get no fill, and no separator is ever
    // inserted.
    const std::size_t runSize = runLength > 0 ? static_cast<std::size_t>(runLength) : 0;
    const auto isAllowed = [allowed](char c) {
        return allowed.find(c) != std::string_view::npos;
    };
    std::string padded;
    std::string run;
    const auto flushRun = [&] {
        // A run longer than runSize is kept whole; fill only tops up short runs.
        const std::string fill(run.size() < runSize ? runSize - run.size() : 0, pad);
        padded += padAfter ? run + fill : fill + run;
        run.clear();
    };
    for (const char c : text) {
        if (isAllowed(c)) {
            run += c;
            continue;
        }
        // Every character outside the allowed set closes a run, even an empty one, so with runSize
        // 4 and pad '0' each extra blank adds "0000".
        flushRun();
        // The foreign character is dropped by the filter below; it only marks where a run ends.
        padded += c;
    }
    // Only a non-empty last run is flushed, so text ending in a foreign character gets no extra
    // fill.
    if (!run.empty())
        flushRun();
    // The filter also drops pad characters that are not allowed: with pad 'Z' and hex allowed, the
    // run fills vanish and only the padding to width below remains.
    std::string kept;
    for (const char c : padded)
        if (isAllowed(c))
            kept += c;
    if (kept.size() < wanted) {
        const std::string fill(wanted - kept.size(), pad);
        kept = padAfter ? kept + fill : fill + kept;
    }
    // Ungrouped results are neither cut to the width nor split into groups.
    if (!grouped)
        return kept;
    // Grouped results are cut to |width| and get a separator before every runSize-th character: 12
    // characters in runs of 4 give three groups and two separators.
    kept.resize(std::min(kept.size(), wanted));
    std::string out;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && runSize > 0 && i % runSize == 0)
            out += separator;
        out += kept[i];
    }
    return out;
}

// Compares the two on random inputs with a fixed seed, so any failure repeats; ASSERT_EQ stops at
// the first mismatch and prints its inputs.
TEST(PadCharRunsTest, AgreesWithTheRulesStepByStep) {
    std::mt19937 random(20261213);
    // The NUL is appended on its own because a literal would end the string there; 0xC0 adds a
    // byte over 0x7F.
    const std::string alphabet = std::string("0123456789ABCDEFabcdefGz .-:") + '\0' + "\xC0";
    const std::string_view allowedSets[] = {kHex, "0123456789", "", "0"};
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 24, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const std::string_view allowed = allowedSets[random() % 4];
        const char pad = "0Z-"[random() % 3];
        const bool grouped = random() % 2;
        // random() % 31 gives 0..30, so width spans -15..15; the run length spans -1..5, covering
        // zero and negative runs.
        const int width = int(random() % 31) - 15;
        const int runLength = int(random() % 7) - 1;
        ASSERT_EQ(PadCharRuns(text, allowed, '-', grouped, width, runLength, pad),
                  PadCharRunsStepByStep(text, allowed, '-', grouped, width, runLength, pad))
            << '"' << text << "\" allowed \"" << allowed << "\" pad " << pad << " width " << width
            << " run " << runLength << (grouped ? " grouped" : "");
    }
}

// One file is written with known alias and identifier, then read whole, cut short, with blanks,
// case and line breaks changed around the signature, with another signature, and as an empty
// string. When the header is read, the alias is expected as stored, Windows-1251 with its trailing
// blanks, and the identifier grouped; otherwise the alias is empty and the identifier all zeros.
TEST(CryptoAliasTest, HeaderFieldsOfEncryptedFiles) {
    CryptoFileContent c;
    c.text = "vm\r\n";
    c.alias = Utf8ToCp1251Lossy("Склад 7   ");
    c.identifier = "12 34 ab    ";
    const std::string file = WriteCryptoFile(c);
    const std::string alias1251 = Utf8ToCp1251Lossy("Склад 7   ");

    struct Case {
        const char* what;
        std::string bytes;
        std::string alias;
        std::string identifier;
    };
    CryptoFileContent blank = c;
    // The signature line is the upper-cased device type with blanks around it and the line break
    // "\n\r\n", and the expected result is still the whole header.
    blank.signatureLine = "  " + Cp1251UpperText(Utf8ToCp1251Lossy(kCryptoDeviceType)) + " ";
    blank.lineBreak = "\n\r\n";
    CryptoFileContent foreign = c;
    foreign.signatureLine = "OTHER DEVICE";
    // 22 matches the 10 bytes of this alias plus the 12 of the identifier, so a copy cut exactly
    // at headerEnd is expected to yield nothing, while one byte more is enough.
    const std::size_t headerEnd = file.find(alias1251) + 22;
    const std::vector<Case> cases = {
        {"whole file", file, alias1251, "1200-3400-ab00"},
        {"first 100 bytes", file.substr(0, 100), alias1251, "1200-3400-ab00"},
        {"blanks, case and line breaks", WriteCryptoFile(blank), alias1251, "1200-3400-ab00"},
        {"one byte after the fields", file.substr(0, headerEnd + 1), alias1251, "1200-3400-ab00"},
        {"ends with the fields", file.substr(0, headerEnd), "", "0000-0000-0000"},
        {"foreign signature", WriteCryptoFile(foreign), "", "0000-0000-0000"},
        {"empty file", "", "", "0000-0000-0000"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const FileListAlias found = AliasFromCryptoHeader(k.bytes);
        EXPECT_EQ(found.alias, k.alias);
        EXPECT_EQ(found.identifier, k.identifier);
    }
}

TEST(CryptoAliasTest, UnreadableFileShowsAsForeign) {
    // A path that cannot be opened is expected to look like a foreign file, an empty alias and a
    // zero identifier, with no error of its own.
    const FileListAlias found = ReadCryptoFileAlias("/nonexistent/zanor/config.cry");
    EXPECT_EQ(found.alias, "");
    EXPECT_EQ(found.identifier, "0000-0000-0000");
}

// Only the sign of CompareListText counts. The cases expect case to be ignored for Latin and
// Cyrillic, ё included, Latin before Cyrillic, a prefix before longer text, and "?" before
// letters.
TEST(ListSortTest, TextOrder) {
    const std::string cyrA = Utf8ToCp1251Lossy("а");
    // clang-format off
    const struct { std::string a; std::string b; int sign; } cases[] = {
        {"abc",        "ABD",                            -1},
        {"Z",          cyrA,                             -1},  // Latin before Cyrillic
        {Utf8ToCp1251Lossy("ёж"), Utf8ToCp1251Lossy("ЁЖ"), 0},
        {Utf8ToCp1251Lossy("б"), Utf8ToCp1251Lossy("В"), -1},
        {"AB",         "ab",                              0},
        {"AB",         "ABC",                            -1},
        {"??????????", "A",                              -1},
        {"",           "",                                0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(Cp1251ToUtf8(c.a) + " vs " + Cp1251ToUtf8(c.b));
        const int ab = CompareListText(c.a, c.b);
        const int ba = CompareListText(c.b, c.a);
        // (ab > 0) - (ab < 0) reduces any result to -1, 0 or 1, e.g. -7 to -1; the reverse order
        // must give the opposite sign.
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign);
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign);
    }
}

TEST(ListSortTest, ColumnsCompareTheirOwnValues) {
    FileListRow text;
    text.kind = ConfigFileKind::Text;
    text.name = "б.ini"; // names come from the file system as UTF-8
    text.alias = "";
    text.identifier = "";
    FileListRow crypt;
    crypt.kind = ConfigFileKind::Encrypted;
    crypt.name = "В.cry";
    crypt.alias = "alpha";
    crypt.identifier = "0000-0000-0001";
    // The text row is expected first in the columns 0 to 2 as well.
    EXPECT_LT(CompareFileListRows(text, crypt, 0), 0);
    EXPECT_LT(CompareFileListRows(text, crypt, 1), 0);
    EXPECT_LT(CompareFileListRows(text, crypt, 2), 0);
    // In UTF-8, б is D0 B1 and В is D0 92, so a byte comparison would put В first; column 3 is
    // expected to order by letter.
    EXPECT_LT(CompareFileListRows(text, crypt, 3), 0) << "б comes before В, whatever the bytes";
    EXPECT_EQ(CompareFileListRows(text, text, 3), 0);
}

std::vector<std::string> Names(const ConfigFolderListing& listing, ConfigFileKind kind) {
    // Keeps the listing's order and only filters by kind.
    std::vector<std::string> out;
    for (const FileListRow& row : listing.rows)
        if (row.kind == kind)
            out.push_back(row.name);
    return out;
}

TEST(FolderListTest, TextFilesThenEncryptedEachInByteOrder) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need rights Windows does not give by default; the listing "
                    "there is covered by the platform tests and the tool's list tests";
#endif
    clitest::TempDir dir;
    // Only names ending in .ini or .cry in any case are expected to be listed; "ini", "notes.txt"
    // and "config.ini.bak" are not.
    for (const char* name :
         {"b.ini", "A.INI", "c.Ini", "x.cry", "Y.CRY", "notes.txt", "ini", "config.ini.bak"})
        dir.Write(name, "x");
    // A folder with an .ini name, a link to a regular file and a dangling link: only the link to
    // b.ini is expected in the list.
    std::filesystem::create_directory(dir.path() / "folder.ini");
    std::filesystem::create_symlink("b.ini", dir.path() / "link.ini");
    std::filesystem::create_symlink("missing.cry", dir.path() / "dead.cry");

    const ConfigFolderListing listing = ListConfigFolder(dir.path());
    ASSERT_EQ(listing.status, FolderListStatus::Ok);
    // Byte order puts upper case first, "A.INI" (0x41) before "b.ini" (0x62) and "Y.CRY" before
    // "x.cry"; four text rows come before two encrypted, so rows[3] is the last text row.
    EXPECT_THAT(Names(listing, ConfigFileKind::Text),
                ElementsAre("A.INI", "b.ini", "c.Ini", "link.ini"));
    EXPECT_THAT(Names(listing, ConfigFileKind::Encrypted), ElementsAre("Y.CRY", "x.cry"));
    ASSERT_EQ(listing.rows.size(), 6u);
    EXPECT_EQ(listing.rows[3].kind, ConfigFileKind::Text);
    for (const FileListRow& row : listing.rows) {
        // Listing alone is expected to read no file, so every row still holds the placeholders.
        EXPECT_FALSE(row.tested);
        EXPECT_EQ(row.alias, kUntestedAlias);
        EXPECT_EQ(row.identifier, kUntestedIdentifier);
    }
}

// The listing sorts by the names' first bytes held as numbers; names that agree there, are
// prefixes of one another, or carry bytes over 0x7F must still come out in plain byte order.
TEST(FolderListTest, ByteOrderAcrossLongSharedBeginnings) {
    clitest::TempDir dir;
    // Fixed names that share long beginnings, contain one another as prefixes or hold Cyrillic
    // letters.
    std::vector<std::string> names = {"a.cry",
                                      "a.cryx.cry",
                                      "configuration.cry",
                                      "configuration_.cry",
                                      "configuration_of.cry",
                                      "configuration_of_.cry",
                                      "configuration_of.cryx.cry",
                                      "configuration_of_the_panel.cry",
                                      "configuration_of_the_panel_2.cry",
                                      "Склад.cry",
                                      "Склад 2.cry",
                                      "ZZZZZZZZZZZZZZZZZZZZ.cry",
                                      "0123456789ab.cry",
                                      "0123456789ab.cry.cry",
                                      "0123456789ab.cryx.cry",
                                      "01234567.cry",
                                      "01234567.cry.cry"};
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"a", "b", "_", "я", "0123456789abcdef"};
    // 300 random names joined from pieces that include a two-byte letter and a long hex run, so
    // many share beginnings.
    for (int i = 0; i < 300; ++i) {
        std::string name;
        for (int n = 1 + int(random() % 6); n > 0; --n)
            name += pieces[random() % pieces.size()];
        names.push_back(name + ".cry");
    }
    // std::string compares through char_traits<char>, which compares bytes as unsigned char, so
    // the expected order is plain byte order with bytes over 0x7F after ASCII. unique removes
    // names drawn twice, since each file can exist only once.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
        std::ofstream(dir.path() / platform::PathFromUtf8(name), std::ios::binary) << "x";

    const ConfigFolderListing listing = ListConfigFolder(dir.path());
    ASSERT_EQ(listing.status, FolderListStatus::Ok);
    EXPECT_EQ(Names(listing, ConfigFileKind::Encrypted), names);
}

TEST(FolderListTest, TestingARowFillsItsColumns) {
    clitest::TempDir dir;
    CryptoFileContent c;
    c.alias = "Office 12 ";
    c.identifier = "00AA11BB22CC";
    dir.Write("a.cry", WriteCryptoFile(c));
    dir.Write("b.cry", "not a configuration");
    dir.Write("c.ini", "vm 1\r\n");
    ConfigFolderListing listing = ListConfigFolder(dir.path());
    // Two encrypted files and one text file; b.cry has no valid header.
    ASSERT_EQ(listing.rows.size(), 3u);
    for (FileListRow& row : listing.rows)
        TestFileListRow(dir.path(), row);
    // The text row comes first and is expected to get empty alias and identifier, not the zero
    // identifier that b.cry gets as a foreign file.
    EXPECT_EQ(listing.rows[0].name, "c.ini");
    EXPECT_EQ(listing.rows[0].alias, "");
    EXPECT_EQ(listing.rows[0].identifier, "");
    EXPECT_EQ(listing.rows[1].alias, "Office 12 ");
    // The identifier stored as "00AA11BB22CC" is expected grouped by four.
    EXPECT_EQ(listing.rows[1].identifier, "00AA-11BB-22CC");
    EXPECT_EQ(listing.rows[2].alias, "");
    EXPECT_EQ(listing.rows[2].identifier, "0000-0000-0000");
    for (const FileListRow& row : listing.rows)
        EXPECT_TRUE(row.tested);
}

// One reading of a row for the tool and the window: a text file's configuration text on
// request, only from a regular file, and from a name that is no UTF-8 as well.
TEST(FolderListTest, ReadingARowForTheWindow) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and names that are no UTF-8 are POSIX file-system cases";
#else
    clitest::TempDir dir;
    CryptoFileContent c;
    c.alias = "Office 12 ";
    c.identifier = "00AA11BB22CC";
    dir.Write("\xd1\xea\xeb\xe0\xe4.cry", WriteCryptoFile(c)); // Windows-1251 "Склад"
    // Bare LF and no final line break; the expected text has CRLF line ends and a closing CRLF.
    dir.Write("a\xff.ini", "vm 1\nlm3-1.30");
    // One byte over kFileListTextLimit is expected to be TooLarge, while a file of exactly the
    // limit is read in full.
    dir.Write("huge.ini", std::string(kFileListTextLimit + 1, 'x'));
    dir.Write("limit.ini", std::string(kFileListTextLimit, 'x'));
    // FIFOs are not regular files; both kinds of row are expected to report NotRegularFile, and
    // gone.ini, never created, CannotOpen.
    ASSERT_EQ(mkfifo((dir.path() / "pipe.ini").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir.path() / "pipe.cry").c_str(), 0600), 0);

    struct Case {
        const char* name;
        ConfigFileKind kind;
        FileReadStatus status;
        std::string text; // the configuration text given back
        std::string alias;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a\xff.ini",                 ConfigFileKind::Text,      FileReadStatus::Ok,             "vm 1\r\nlm3-1.30\r\n", ""},
        {"limit.ini",                 ConfigFileKind::Text,      FileReadStatus::Ok,             std::string(kFileListTextLimit, 'x') + "\r\n", ""},
        {"huge.ini",                  ConfigFileKind::Text,      FileReadStatus::TooLarge,       "", ""},
        {"pipe.ini",                  ConfigFileKind::Text,      FileReadStatus::NotRegularFile, "", ""},
        {"gone.ini",                  ConfigFileKind::Text,      FileReadStatus::CannotOpen,     "", ""},
        {"\xd1\xea\xeb\xe0\xe4.cry", ConfigFileKind::Encrypted, FileReadStatus::Ok,             "", "Office 12 "},
        {"pipe.cry",                  ConfigFileKind::Encrypted, FileReadStatus::NotRegularFile, "", ""},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(PrintableUtf8(k.name));
        FileListRow row;
        row.kind = k.kind;
        row.name = k.name;
        // Starting with text lets the test see that failed reads and encrypted rows leave it empty
        // rather than untouched.
        std::string text = "left over";
        const FileReadResult read = ReadFileListRow(dir.path(), row, &text);
        EXPECT_EQ(read.status, k.status);
        // Every read is expected to mark the row tested, failed ones too.
        EXPECT_TRUE(row.tested);
        EXPECT_EQ(text.size(), k.text.size());
        // Comparing sizes first and then with == keeps a failure from printing strings as long as
        // the limit.
        EXPECT_TRUE(text == k.text);
        EXPECT_EQ(row.alias, k.alias);
    }
#endif
}

// The bytes this process has read through read() so far.
std::uint64_t BytesReadSoFar() {
    // Each line of /proc/self/io reads as a name and a number; rchar counts bytes passed through
    // read calls. 0 comes back when the file or field is missing, which the caller takes as
    // unsupported.
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:")
            return value;
    return 0;
}

TEST(FolderListTest, TestingAnEncryptedRowReadsOnlyItsHeader) {
#ifdef _WIN32
    GTEST_SKIP() << "the read counter is Linux's (/proc/self/io)";
#endif
    clitest::TempDir dir;
    CryptoFileContent c;
    c.alias = "Office 12 ";
    // A 60000-byte text makes the file far larger than the header, so reading it whole would break
    // the upper bound.
    c.text = std::string(60000, 'x');
    dir.Write("big.cry", WriteCryptoFile(c));
    FileListRow row;
    row.kind = ConfigFileKind::Encrypted;
    row.name = "big.cry";
    // Reading the counter is itself a read; its own size is taken off.
    const std::uint64_t probe = BytesReadSoFar();
    const std::uint64_t before = BytesReadSoFar();
    if (probe == 0)
        GTEST_SKIP() << "no /proc/self/io";
    TestFileListRow(dir.path(), row);
    // The cost of one counter read, before - probe, is taken off because the last reading adds it
    // once more: with probe 1000, before 1120 and a header of H bytes, the end reads 1240 + H and
    // this gives H.
    const std::uint64_t read = BytesReadSoFar() - before - (before - probe);
    EXPECT_EQ(row.alias, "Office 12 ");
    // The counter's own text may gain a digit meanwhile; a stream buffer would read 8 KB.
    EXPECT_GE(read + 8, kFileListHeaderBytes);
    EXPECT_LE(read, kFileListHeaderBytes + 8);
}

TEST(FolderListTest, MissingFolderAndOtherPaths) {
    clitest::TempDir dir;
    const std::string file = dir.Write("config.ini", "x");
    // A missing path is expected to report Missing with no rows, and a regular file NotAFolder.
    EXPECT_EQ(ListConfigFolder(dir.path() / "nothing").status, FolderListStatus::Missing);
    EXPECT_EQ(ListConfigFolder(file).status, FolderListStatus::NotAFolder);
    EXPECT_TRUE(ListConfigFolder(dir.path() / "nothing").rows.empty());

    // Windows has no permission bits.
#ifndef _WIN32
    if (geteuid() != 0) { // permissions do not bind the superuser
        const auto locked = dir.path() / "locked";
        std::filesystem::create_directory(locked);
        // With all permission bits removed the folder cannot be listed; owner rights are restored
        // afterwards so the temporary folder can be removed.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_EQ(ListConfigFolder(locked).status, FolderListStatus::Unreadable);
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    }
#endif
}

} // namespace
} // namespace zanor

/*
 * Tests the configuration text writer. The default record is checked byte for byte against a
 * fixture. Every line is checked for its padding and CR LF ending. A table of single changes is
 * checked against the one line each should alter. Round trips through the reader must give back
 * the same text, except in listed lines. Each test starts from Defaults(), changes the record
 * through its setters, and inspects ConfigTextBytes or Lines. Comparisons go through Unpadded, so
 * expectations are written without the trailing fill.
 */
#include "TextTestUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

namespace zanor {
namespace {

using texttest::Lines;
using texttest::Load;
using texttest::Unpadded;

// Opens the fixture under ZANOR_FIXTURES_DIR/text in binary mode, so the CR LF pairs reach the
// comparison as they are in the file. A missing file records a non-fatal failure and yields an
// empty string, which the caller's size assertion then rejects.
std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(ZANOR_FIXTURES_DIR) + "/text/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The record after SetDefault(); every test changes a fresh copy of it.
T_Command_DEVICE Defaults() {
    T_Command_DEVICE c;
    c.SetDefault();
    return c;
}

// default.ini holds the 593 expected lines of the default configuration, written out from
// the line table by hand.
TEST(Writer, DefaultConfigurationLineByLine) {
    const std::string expected = FixtureBytes("default.ini");
    const std::string actual = ConfigTextBytes(Defaults());
    // The sizes must match before the loop starts. Only then can every substr taken from `actual`
    // at an offset of `expected` stay inside the string.
    ASSERT_EQ(actual.size(), expected.size());
    std::size_t lineStart = 0;
    for (int line = 1; lineStart < expected.size(); ++line) {
        // `end` points just past the line's CR LF, so each compared slice includes its line
        // ending. For example, a first line of 45 characters gives end 47, and the next line
        // starts there.
        const std::size_t end = expected.find("\r\n", lineStart) + 2;
        // Comparing one line at a time puts the first differing line number in the failure
        // message, instead of a diff of the whole file.
        ASSERT_EQ(actual.substr(lineStart, end - lineStart),
                  expected.substr(lineStart, end - lineStart))
            << "line " << line;
        lineStart = end;
    }
    // Lines() must split the same text into the 593 lines the fixture holds.
    EXPECT_EQ(Lines(Defaults()).size(), 593u);
}

TEST(Writer, EveryLinePaddedToFortyFiveAndEndedByCrLf) {
    T_Command_DEVICE c = Defaults();
    // A 60-character name is longer than the 45-character field, so it tests whether long content
    // is cut.
    c.SetShleifName(1, std::string(60, 'n'));
    const std::vector<std::string> lines = Lines(c);
    ASSERT_EQ(lines.size(), 593u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), std::max<std::size_t>(45, Unpadded(line).size())) << line;
    EXPECT_EQ(lines[14], "la1-" + std::string(60, 'n')); // longer: no blanks added
    const std::string bytes = JoinConfigLines(lines);
    // The last 47 bytes are "pr-0", then 41 blanks up to 45 characters, then CR LF. So
    // JoinConfigLines ends the final line with CR LF as well.
    EXPECT_EQ(bytes.substr(bytes.size() - 47), "pr-0" + std::string(41, ' ') + "\r\n");
}

// One table row: a change made to a fresh default record, the single line it should alter, and
// that line's expected text.
struct FormatCase {
    const char* name;
    std::function<void(T_Command_DEVICE&)> change;
    int line;             // 1-based
    std::string expected; // without the fill
};

// A failing case reads as its name and line, not as a dump of the record's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name << " (line " << c.line << ")";
}

// Parameterised fixture; INSTANTIATE_TEST_SUITE_P below makes one test per FormatCase, named after
// its `name`.
class WriterTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WriterTable, Line) {
    T_Command_DEVICE c = Defaults();
    GetParam().change(c);
    const std::vector<std::string> lines = Lines(c);
    // The count is asserted first, so a wrong number of lines stops the test before the index
    // below is used.
    ASSERT_EQ(lines.size(), 593u);
    // `line` is 1-based, hence the -1.
    EXPECT_EQ(Unpadded(lines[GetParam().line - 1]), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Writer, WriterTable, ::testing::Values(
    FormatCase{"FileKeysTwoThenOne", [](auto& c) { c.SetFileKey(1, "A"); c.SetFileKey(2, "B"); }, 3, "ks2-B"},
    FormatCase{"FileKeyOneSecond",   [](auto& c) { c.SetFileKey(1, "A"); c.SetFileKey(2, "B"); }, 4, "ks1-A"},
    FormatCase{"RelayTimeOutOfRange", [](auto& c) { c.SetReleDelay(1, 0); }, 63, "rm1-4"},
    FormatCase{"LoopDelayOutOfRange", [](auto& c) { c.SetShleifDelay(16, 181); }, 46, "lm16-7"},
    FormatCase{"ListGapsClosed", [](auto& c) {
        // Positions 1 and 3 of list 2 are set and position 2 is left empty. The line lists only
        // the set values, "1,3", with no gap.
        c.Item(CMD_LOOP_PART, 2)->SetListItem(1, 1); c.Item(CMD_LOOP_PART, 2)->SetListItem(3, 3); }, 326, "zn2-1,3"},
    FormatCase{"SirenParts", [](auto& c) { c.SetSirenParts(PartBit(1) | PartBit(3)); }, 12, "sz-1,3"},
    FormatCase{"KeyNameAndCode", [](auto& c) {
        c.SetKeyName(1, "Office"); c.SetKeyType(1, 1); c.SetKeyCode(1, "0123456789AB"); }, 72,
        "ua01-!Office   .BA9876543210"},
    FormatCase{"KeyNameFillsField", [](auto& c) { c.SetKeyName(9, "!123456789"); }, 80, "ua09-!123456789."},
    FormatCase{"KeyHundredSixteen", [](auto& c) { c.SetKeyName(100, "!123456789"); }, 171, "ua100-!123456789."},
    FormatCase{"KeyHiddenCode", [](auto& c) { c.SetKeyCode(250, "************"); }, 321, "ua250-         .************"},
    FormatCase{"ReadEnableIgnoresText", [](auto& c) { c.Item(CMD_READ_ENABLE, 0)->SetText(1, "abc"); }, 2, "fe"},
    FormatCase{"TextUnchanged", [](auto& c) { c.SetShleifName(3, " a.b;c "); }, 17, "la3- a.b;c"},
    FormatCase{"VersionPhrase", [](auto& c) { c.SetVersion("x v.1"); }, 1, "Velmora-x v.1"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A configuration with something set in every row whose values survive the text unchanged.
T_Command_DEVICE Rich() {
    T_Command_DEVICE c = Defaults();
    c.SetVersion("Config 7");
    c.SetFileKey(1, "first key");
    c.SetFileKey(2, "second");
    c.SetPasswordCommand("1234");
    c.Item(CMD_DEVICE_NAME, 0)->SetText(1, "\xCF\xF0\xE8\xE1\xEE\xF0 1, floor-2");
    c.Item(CMD_SMS_CODING, 0)->SetValue(1, 1);
    c.SetArmNoLink(false);
    c.SetLogEnable(false);
    c.SetBuzzerLevel(4);
    c.SetSirenTime(999);
    c.SetSirenParts(PartBit(2) | PartBit(16));
    c.SetAccelLevel(0);
    c.SetExtIndicTime(1);
    // Each of the 16 loops gets values distinct from the others and from the defaults.
    for (int i = 1; i <= 16; ++i) {
        c.SetShleifName(i, "loop " + std::to_string(i));
        c.SetShleifType(i, i);
        // The delays run from 179 down to 164. They stay below the 181 that LoopDelayOutOfRange
        // shows being replaced, so they come back unchanged.
        c.SetShleifDelay(i, 180 - i);
        c.SetPartDelay(i, i * 10);
        // The loops are bound to partitions in reverse: loop 1 to 16, loop 16 to 1.
        c.SetShleifPart(i, 17 - i);
    }
    for (int r = 1; r <= 4; ++r) {
        c.SetReleType(r, r + 5);
        c.SetReleDelay(r, r * 100);
        // Relay r is bound to partitions r and r + 4, e.g. relay 4 to 4 and 8.
        c.SetReleParts(r, PartBit(r) | PartBit(r + 4));
    }
    c.SetRelePanic(true);
    for (int k = 1; k <= 250; ++k) {
        c.SetKeyName(k, "user" + std::to_string(k));
        // Key types cycle through 0, 1 and 2.
        c.SetKeyType(k, k % 3);
        // Keys 50, 100, 150, 200 and 250 get the hidden code of asterisks. The rest get
        // "00000012A" plus the key number, e.g. "00000012A7" for key 7, in upper case only, since
        // lower case changes on reading.
        c.SetKeyCode(k, k % 50 == 0 ? "************" : "00000012A" + std::to_string(k));
        // k % 16 + 1 spreads the keys over partitions 1 to 16: key 15 goes to 16 and key 16 to 1.
        c.SetKeyParts(k, PartBit(k % 16 + 1));
    }
    c.SetAlarmRepeat(9);
    c.SetKeyDisarm(false);
    c.SetEntryMessage(true);
    c.SetExtIndicPart(16);
    c.SetReleTamper(false);
    c.SetBackupSignal(1);
    return c;
}

TEST(Writer, WriteReadWriteIsIdentical) {
    const std::string first = ConfigTextBytes(Rich());
    // Load parses the written bytes; writing that record again must reproduce them exactly.
    const std::string second = ConfigTextBytes(Load(first));
    EXPECT_EQ(second, first);
    // A third pass shows the text is stable, not just equal once.
    EXPECT_EQ(ConfigTextBytes(Load(second)), second);
}

// The three known differences: phrases with points, lower-case key codes, blanks around texts.
TEST(Writer, WriteReadWriteExceptions) {
    T_Command_DEVICE c = Rich();
    // Each of these three changes produces one known difference between the first write and the
    // rewrite.
    c.SetVersion("Config QZT7 soft v.3.0");
    c.SetKeyCode(5, "abcdef123456");
    c.SetShleifName(2, "  padded  ");
    const std::vector<std::string> first = Lines(c);
    const std::vector<std::string> second = Lines(Load(JoinConfigLines(first)));
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Cases are 1-based line numbers; every line not listed must come back byte for byte.
        switch (i + 1) {
        // The version phrase gains a blank after each point on reading.
        case 1:
            EXPECT_EQ(Unpadded(second[i]), "Velmora-Config QZT7 soft v. 3. 0");
            break;
        case 16:
            EXPECT_EQ(Unpadded(first[i]), "la2-  padded");
            EXPECT_EQ(Unpadded(second[i]), "la2-padded");
            break;
        case 76:
            EXPECT_EQ(Unpadded(first[i]), "ua05-*user5    .654321fedcba");
            EXPECT_EQ(Unpadded(second[i]), "ua05-*user5    .654321FEDCBA");
            break;
        default:
            EXPECT_EQ(second[i], first[i]) << "line " << i + 1;
        }
    }
}

// Phrases (the version line, the file keys) change on their first read, where points gain a
// blank after them, and never again: opening and saving a file over and over keeps its text.
TEST(Writer, PhrasesAreKeptAfterTheFirstSave) {
    struct Case {
        const char* what;
        std::string line; // as the file has it
        std::size_t lineNo;
        const char* firstRound;
    };
    // clang-format off
    const Case cases[] = {
        {"version line",             "Velmora-Config QZT7 soft v.3.0", 1, "Velmora-Config QZT7 soft v. 3. 0"},
        {"version, blanks kept",     "Velmora-Config v. 3.   0 .",     1, "Velmora-Config v. 3.   0 ."},
        {"file key 1, points",       "ks1-Key.2 .x  y..z",             4, "ks1-Key. 2 . x  y.. z"},
        {"file key 2, no dash",      "ks2 a  b.c",                     3, "ks2-a b. c"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Names the case in any failure raised inside this iteration.
        SCOPED_TRACE(c.what);
        // The loader gets only the phrase line and one more line. Each later round reads the full
        // text the previous round wrote.
        std::string text = c.line + "\r\nst-5\r\n";
        std::vector<std::string> first;
        // Eight rounds, each loading the previous round's output and writing it again.
        for (int round = 1; round <= 8; ++round) {
            const T_Command_DEVICE config = Load(text);
            text = ConfigTextBytes(config);
            const std::vector<std::string> lines = Lines(config);
            // Round 1's lines are the reference. They must already show the first-read change, and
            // every later round must equal them in the first four lines.
            if (round == 1) {
                first = lines;
                ASSERT_EQ(Unpadded(lines.at(c.lineNo - 1)), c.firstRound);
            }
            // The version line and both file keys.
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ(lines[i], first[i]) << "round " << round << ", line " << i + 1;
        }
    }
}

} // namespace
} // namespace zanor

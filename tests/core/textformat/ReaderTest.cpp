/*
 * Checks how configuration text is read into a T_Command_DEVICE. Table cases either load a text
 * through Load, with normalised line ends, or through ReadRaw, bytes as they stand, and then
 * compare one record through Show, whose form is "v1.v2 [t1] [t2] {list}". Version cases check
 * what a header or version line leaves in GetVersion. The remaining tests check several things:
 * values not mentioned keep the target's contents, bare LF line ends lose or merge values, texts
 * are trimmed at any length, a failed line hands its breaking lexeme to the next line, and
 * KeywordRow maps a word to its table row.
 */
#include "TextTestUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace zanor {
namespace {

using texttest::Load;
using texttest::ReadRaw;
using texttest::Show;

// One table row: a text, the record to look at, and the expected Show() string. For example,
// "lm3-7.90" with CMD_LOOP_MODE item 3 expects "7.90 [] [] {}": 7 in the first value and 90 in the
// second.
struct ReadCase {
    const char* name;
    const char* text; // file bytes; the loader turns its line breaks into CR LF
    // Passed to Item() as the row; the CMD_ constants here are the same numbers KeywordRow returns
    // for the matching keywords.
    int row;
    // 0 for single records such as CMD_SIREN_TIME; otherwise the item number as written after the
    // keyword, e.g. 250 for "ua250".
    int item;
    const char* expected; // Show() of that record afterwards
};

// Failing cases read as their name and input, not as dumps of the records' bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name << " " << ::testing::PrintToString(std::string(c.text));
}

// Runs each ReadCase through Load and Show, and names each test after the case's name.
class ReaderTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderTable, Record) {
    const ReadCase& c = GetParam();
    // Load starts from a default configuration, so a case whose line is refused expects the
    // default record, e.g. "st-1000" leaves "90.0 [] [] {}".
    EXPECT_EQ(Show(Load(c.text), c.row, c.item), c.expected) << "text: " << c.text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reader, ReaderTable, ::testing::Values(
    // Single numbers: range rule, missing value, missing dash, garbage after the value.
    ReadCase{"Number",               "st-90",            CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"NumberSmall",          "st-5",             CMD_SIREN_TIME, 0, "5.0 [] [] {}"},
    ReadCase{"NumberOutOfRange",     "st-1000",          CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"NumberMissing",        "st-",              CMD_SIREN_TIME, 0, "0.0 [] [] {}"},
    ReadCase{"NumberBeforePoint",    "st-.",             CMD_SIREN_TIME, 0, "0.0 [] [] {}"},
    ReadCase{"NumberBeforeComma",    "st-,5",            CMD_SIREN_TIME, 0, "0.0 [] [] {}"},
    ReadCase{"ItemNumberBeforeComma", "xo3-,",           CMD_EXIT_DELAY, 3, "0.0 [] [] {}"},
    ReadCase{"DashMissing",          "st 5",             CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"NumberIsWord",         "st-abc",           CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"SixDigitsIsWord",      "st-000005",        CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"LeadingZerosValue",    "st-00042",         CMD_SIREN_TIME, 0, "42.0 [] [] {}"},
    ReadCase{"GarbageAfterValue",    "st-5x 7,8 ; z",    CMD_SIREN_TIME, 0, "5.0 [] [] {}"},
    ReadCase{"BlanksAroundDash",     "st  -  5",         CMD_SIREN_TIME, 0, "5.0 [] [] {}"},
    ReadCase{"UpperCaseKeyword",     "ST-5",             CMD_SIREN_TIME, 0, "5.0 [] [] {}"},
    ReadCase{"DigitsAfterSingleRow", "st7-5",            CMD_SIREN_TIME, 0, "5.0 [] [] {}"},
    ReadCase{"KeywordPlusLetters",   "stx-5",            CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"MinimumAboveZero",     "el-0",             CMD_EXT_INDIC_TIME, 0, "90.0 [] [] {}"},
    ReadCase{"RepeatedLastWins",     "st-5\nst-6",       CMD_SIREN_TIME, 0, "6.0 [] [] {}"},
    ReadCase{"CommentedOut",         ";st-5",            CMD_SIREN_TIME, 0, "90.0 [] [] {}"},
    // Two numbers.
    ReadCase{"LoopMode",             "lm3-7.90",         CMD_LOOP_MODE, 3, "7.90 [] [] {}"},
    ReadCase{"LoopModeNoDelay",      "lm3-1",            CMD_LOOP_MODE, 3, "1.0 [] [] {}"},
    ReadCase{"LoopModeDelayEmpty",   "lm3-1.",           CMD_LOOP_MODE, 3, "1.0 [] [] {}"},
    ReadCase{"LoopModeNoType",       "lm3-.30",          CMD_LOOP_MODE, 3, "7.30 [] [] {}"},
    ReadCase{"LoopModeBothOut",      "lm3-17.181",       CMD_LOOP_MODE, 3, "7.90 [] [] {}"},
    ReadCase{"LoopModeUpperCase",    "LM3-1.5",          CMD_LOOP_MODE, 3, "1.5 [] [] {}"},
    ReadCase{"LoopModeGarbage",      "lm3-1 x",          CMD_LOOP_MODE, 3, "7.90 [] [] {}"},
    ReadCase{"LoopModeGarbageAfter", "lm3-1.5 x",        CMD_LOOP_MODE, 3, "1.5 [] [] {}"},
    ReadCase{"RelayNoTime",          "rm2-5",            CMD_RELAY_MODE, 2, "5.90 [] [] {}"},
    ReadCase{"RelayModeZeroKept",    "rm1-0.0",          CMD_RELAY_MODE, 1, "0.90 [] [] {}"},
    ReadCase{"RelayModeTooBig",      "rm1-11.5",         CMD_RELAY_MODE, 1, "0.5 [] [] {}"},
    // Item numbers.
    ReadCase{"ItemLeadingZero",      "lm03-1.5",         CMD_LOOP_MODE, 3, "1.5 [] [] {}"},
    ReadCase{"ItemManyZeros",        "la0000000000000000000004-x", CMD_LOOP_NAME, 4, "0.0 [x] [] {}"},
    ReadCase{"ItemTooBig",           "lm17-1.5\nlm1-1.5", CMD_LOOP_MODE, 1, "1.5 [] [] {}"},
    ReadCase{"ItemTooBigUntouched",  "lm17-1.5",         CMD_LOOP_MODE, 16, "7.90 [] [] {}"},
    ReadCase{"ItemZero",             "lm0-1.5",          CMD_LOOP_MODE, 1, "7.90 [] [] {}"},
    ReadCase{"ItemMissing",          "lm-1.5",           CMD_LOOP_MODE, 1, "7.90 [] [] {}"},
    ReadCase{"ItemNotDigits",        "lm1a-1.5",         CMD_LOOP_MODE, 1, "7.90 [] [] {}"},
    ReadCase{"ItemBeyond32Bits",     "lm4294967297-1.5", CMD_LOOP_MODE, 1, "7.90 [] [] {}"},
    ReadCase{"ItemNineDigits",       "lm000100000000-1.5\nlm0000000016-1.5", CMD_LOOP_MODE, 16, "1.5 [] [] {}"},
    ReadCase{"ItemHugeDigits",       "la99999999999999999999999999-x", CMD_LOOP_NAME, 1, "0.0 [] [] {}"},
    // Texts.
    ReadCase{"TextPhrase",           "la4- Back door, 7-a  ; c", CMD_LOOP_NAME, 4, "0.0 [Back door, 7-a] [] {}"},
    ReadCase{"TextStopsAtPoint",     "la4-a.b",          CMD_LOOP_NAME, 4, "0.0 [a] [] {}"},
    ReadCase{"TextStopsAtDollar",    "la4-a$b",          CMD_LOOP_NAME, 4, "0.0 [a] [] {}"},
    ReadCase{"TextEmpty",            "la4-",             CMD_LOOP_NAME, 4, "0.0 [] [] {}"},
    ReadCase{"TextControlsTrimmed",  "la4-\tab\x01",     CMD_LOOP_NAME, 4, "0.0 [ab] [] {}"},
    ReadCase{"TextLongTrailingRun",  "la4-a b         \x01        .", CMD_LOOP_NAME, 4, "0.0 [a b] [] {}"},
    ReadCase{"TextOnlyBlanks",       "la4-                    ", CMD_LOOP_NAME, 4, "0.0 [] [] {}"},
    ReadCase{"TextCyrillicKept",     "la4-\xCF\xF0\xE8\xF5\xEE\xE6\xE0\xFF", CMD_LOOP_NAME, 4,
                                     "0.0 [\xCF\xF0\xE8\xF5\xEE\xE6\xE0\xFF] [] {}"},
    ReadCase{"TextNoDash",           "la4 name",         CMD_LOOP_NAME, 4, "0.0 [] [] {}"},
    ReadCase{"Password",             "!!-1234",          CMD_PASSWORD, 0, "0.0 [1234] [] {}"},
    ReadCase{"ReadEnableText",       "fe-abc",           CMD_READ_ENABLE, 0, "0.0 [abc] [] {}"},
    // Phrases (file keys).
    ReadCase{"FileKeyPoints",        "ks1-abc.def.1",    CMD_FILE_KEY, 1, "0.0 [abc. def. 1] [] {}"},
    ReadCase{"FileKeyNoDash",        "ks2 x y",          CMD_FILE_KEY, 2, "0.0 [x y] [] {}"},
    ReadCase{"FileKeyBadItem",       "ks3-abc",          CMD_FILE_KEY, 2, "0.0 [] [] {}"},
    // Lists.
    ReadCase{"ListGaps",             "zn2-3,5,,7",       CMD_LOOP_PART, 2, "1.0 [] [] {3,5,0,7}"},
    ReadCase{"ListRangeRefused",     "zn2-1-3",          CMD_LOOP_PART, 2, "1.0 [] [] {}"},
    ReadCase{"ListReplacesWhole",    "zn1-5",            CMD_LOOP_PART, 1, "1.0 [] [] {5}"},
    ReadCase{"ListEmpty",            "zn1-",             CMD_LOOP_PART, 1, "1.0 [] [] {}"},
    ReadCase{"ListLeadingComma",     "zn2-,4",           CMD_LOOP_PART, 2, "1.0 [] [] {0,4}"},
    ReadCase{"ListBlanks",           "zn2- 1 , 2 ,3",    CMD_LOOP_PART, 2, "1.0 [] [] {1,2,3}"},
    ReadCase{"ListPointEnds",        "zn2-1,2.5",        CMD_LOOP_PART, 2, "1.0 [] [] {1,2}"},
    ReadCase{"ListWordFails",        "zn2-1,x",          CMD_LOOP_PART, 2, "1.0 [] [] {}"},
    ReadCase{"ListNoLimitCheck",     "zn2-99999",        CMD_LOOP_PART, 2, "1.0 [] [] {99999}"},
    ReadCase{"ListSeventeenItems",   "zn2-1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18", CMD_LOOP_PART, 2,
                                     "1.0 [] [] {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}"},
    ReadCase{"SirenParts",           "sz-1,3",           CMD_SIREN_PARTS, 0, "1.0 [] [] {1,3}"},
    // Key lines: marker and name, reversed code, "*" codes.
    ReadCase{"KeyDefaultLine",       "ua01-          .", CMD_USER_KEY, 1, "0.0 [] [] {}"},
    ReadCase{"KeyNameAndCode",       "ua01-!Office     .abcdef", CMD_USER_KEY, 1, "0.0 [!Office] [000000FEDCBA] {}"},
    ReadCase{"KeyCodeUpperSame",     "ua01-!Office     .ABCDEF", CMD_USER_KEY, 1, "0.0 [!Office] [000000FEDCBA] {}"},
    ReadCase{"KeyFullCode",          "ua250-*Boss.0123456789ab", CMD_USER_KEY, 250, "0.0 [*Boss] [BA9876543210] {}"},
    ReadCase{"KeyStarCode",          "ua7-x.12*4",       CMD_USER_KEY, 7, "0.0 [x] [************] {}"},
    ReadCase{"KeyLongCodeKept",      "ua7-x.0123456789ABCDEF", CMD_USER_KEY, 7, "0.0 [x] [FEDCBA9876543210] {}"},
    ReadCase{"KeyNoCode",            "ua05-Name",        CMD_USER_KEY, 5, "0.0 [Name] [] {}"},
    ReadCase{"KeyOnlyCode",          "ua05-.abc",        CMD_USER_KEY, 5, "0.0 [] [000000000CBA] {}"},
    ReadCase{"KeyLeadingZeros",      "ua0001-x.1",       CMD_USER_KEY, 1, "0.0 [x] [000000000001] {}"},
    ReadCase{"KeyBeyondLast",        "ua251-x.1\nua250-y", CMD_USER_KEY, 250, "0.0 [y] [] {}"},
    ReadCase{"KeyGarbageInCode",     "ua9-x.y;c",        CMD_USER_KEY, 9, "0.0 [x] [00000000000Y] {}"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct VersionCase {
    const char* name;
    std::string text; // read as it stands, no line-end normalisation
    const char* version;
};

// Prints the name and the raw text, so a failing case shows its exact bytes, CRs included.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name << " " << ::testing::PrintToString(c.text);
}

class VersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTable, Version) {
    EXPECT_EQ(ReadRaw(GetParam().text).GetVersion(), GetParam().version);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Header, VersionTable, ::testing::Values(
    VersionCase{"VersionLine",      "Velmora-Config QZT7 soft v.3.0   \r\nst-5\r\n", "Config QZT7 soft v. 3. 0"},
    VersionCase{"VersionUpperCase", "VELMORA-x\r\n", "x"},
    VersionCase{"VersionNoDash",    "Velmora Config 7\r\n", "Config 7"},
    VersionCase{"HeaderOnly",       "Hello World 2\r\nst-5\r\n", "hello world 2"},
    VersionCase{"HeaderPunct",      "Hi 1.2-x, 007\r\nst-5\r\n", "hi 1.2-x,7"},
    VersionCase{"HeaderAfterBlankLines", "\r\n\r\nHi\r\nThere\r\n", "hi"},
    // The blank before a following word is added before the word is known as a keyword.
    VersionCase{"HeaderEndsAtKeyword", "Hello st-5\r\n", "hello "},
    VersionCase{"VersionBeatsHeader", "Hello\r\nVelmora-X\r\n", "X"},
    VersionCase{"NoHeader",         "st-5\r\n", "??????"},
    VersionCase{"Empty",            "", "??????"},
    VersionCase{"OnlyComments",     "; nothing\r\n", "??????"},
    VersionCase{"VersionAtEndNoEol", "Hi\r\nVelmora-abc", "hi"},
    VersionCase{"VersionAloneNoEol", "Velmora-abc", "??????"},
    VersionCase{"VersionEmpty",     "Velmora-\r\n", "??????"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Reader, EmptyTextChangesOnlyTheVersion) {
    T_Command_DEVICE expected;
    expected.SetVersion("??????");
    // Compares the whole serialised configuration, so any field other than the version that
    // reading an empty text changed would show up.
    EXPECT_EQ(ConfigTextBytes(Load("")), ConfigTextBytes(expected));
}

// ReadConfigText writes into the given config without resetting it first: only the buzzer line is
// read, so the siren time and loop name set here must stay.
TEST(Reader, ValuesNotMentionedKeepWhatTheTargetHad) {
    T_Command_DEVICE config;
    config.SetSirenTime(5);
    config.SetShleifName(2, "kept");
    TLexPipe pipe;
    TLexema lex;
    // Scratch record handed to ReadConfigText alongside the pipe and lexeme; only config is
    // checked afterwards.
    T_Command scratch;
    pipe.SetSource("bv-2\r\n");
    ReadConfigText(scratch, pipe, lex, config);
    EXPECT_EQ(config.GetBuzzerLevel(), 2);
    EXPECT_EQ(config.GetSirenTime(), 5);
    EXPECT_EQ(config.GetShleifName(2), "kept");
}

// With bare LF line ends a word or number swallows its line end: single values still read,
// a list whose last item is a number is lost, and a phrase runs on to a line end that is not
// swallowed.
TEST(Reader, BareLfLineEnds) {
    // Read raw, so each bare LF reaches the lexer, where a word or number directly before an LF
    // swallows it.
    const T_Command_DEVICE c =
        ReadRaw("st-5\nzn2-3,4\nbv-2\nks1-abc\nal-4\n\nlc-6\nla3-name\nel-7\n");
    EXPECT_EQ(c.GetSirenTime(), 5);
    // The list's last item 4 swallows its LF, so no line end follows and the whole list is
    // dropped.
    EXPECT_EQ(Show(c, CMD_LOOP_PART, 2), "1.0 [] [] {}");
    EXPECT_EQ(c.GetBuzzerLevel(), 2);
    // The phrase "abc" swallows its LF, so the next line's words join the file key until the blank
    // line's LF, which is not swallowed and ends it.
    EXPECT_EQ(c.GetFileKey(1), "abc al-4");
    // "al-4" went into the phrase, so the accel level keeps its default, 3.
    EXPECT_EQ(c.GetAccelLevel(), 3);
    // Reading goes on normally after the blank line that ended the phrase.
    EXPECT_EQ(c.GetAlarmRepeat(), 6);
    EXPECT_EQ(c.GetShleifName(3), "name");
    EXPECT_EQ(c.GetExtIndicTime(), 7);
    // The loader's normalisation brings all of them back.
    const T_Command_DEVICE n = Load("st-5\nzn2-3,4\nbv-2\nks1-abc\nal-4\n");
    EXPECT_EQ(Show(n, CMD_LOOP_PART, 2), "1.0 [] [] {3,4}");
    EXPECT_EQ(n.GetFileKey(1), "abc");
    EXPECT_EQ(n.GetAccelLevel(), 4);
}

// Texts run into the fill of blanks and are trimmed from the end in blocks of bytes: the last
// character kept must be found wherever it falls, and a control character in the fill goes too.
TEST(Reader, TextsTrimmedWhateverTheLengthOfTextAndFill) {
    // Names of 1 to 34 characters with a blank wherever i % 5 == 2, e.g. length 4 gives "ab d".
    for (std::size_t length = 1; length <= 34; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i)
            name += i % 5 == 2 ? ' ' : static_cast<char>('a' + i % 26);
        // A name ending in a blank would be trimmed itself and could not be expected back, so
        // lengths 3, 8, 13 and so on are skipped.
        if (name.back() == ' ')
            continue;
        for (std::size_t fill = 0; fill <= 34; fill += 3) {
            SCOPED_TRACE(testing::Message() << name.size() << " characters, " << fill << " blanks");
            std::string blanks(fill, ' ');
            // From fill 6 on, the middle blank becomes a tab, a control character trimming must
            // drop too; fill 6 puts it at index 3.
            if (fill > 4)
                blanks[fill / 2] = '\t';
            // The loop name is padded on both sides and the key line pads the name, the code and
            // the end, so trimming runs at every position the fill can reach.
            const T_Command_DEVICE c =
                ReadRaw("la2-" + blanks + name + blanks + "\r\nua03-" + name + blanks + "." +
                        blanks + "abc" + blanks + "\r\n");
            EXPECT_EQ(c.GetShleifName(2), name);
            // The code "abc" shows reversed and zero-padded to twelve characters, as in the
            // KeyOnlyCode case.
            EXPECT_EQ(Show(c, CMD_USER_KEY, 3), "0.0 [" + name + "] [000000000CBA] {}");
        }
    }
}

TEST(Reader, FailedLineLeavesItsBreakingLexemeToTheNextLine) {
    // The list fails at "st" and the loop sees that word next, so the siren line still reads.
    const T_Command_DEVICE c = ReadRaw("zn2-1 st-5\r\n");
    // The list is dropped whole rather than kept as {1}.
    EXPECT_EQ(Show(c, CMD_LOOP_PART, 2), "1.0 [] [] {}");
    EXPECT_EQ(c.GetSirenTime(), 5);
}

// KeywordRow matches a word to a keyword in either case and allows only digits after it. Extra
// letters, a shorter word, the empty word, or a lexeme that is not a word all give 0.
TEST(Reader, KeywordRowMatchesPrefixWithDigitsOnly) {
    struct {
        const char* word;
        int row;
    } cases[] = {{"Velmora", CMD_VERSION},
                 {"VELMORA1", CMD_VERSION},
                 {"ua12", CMD_USER_KEY},
                 {"UZ3", CMD_KEY_PARTS},
                 {"!!", CMD_PASSWORD},
                 {"fe", CMD_READ_ENABLE},
                 {"fex", 0},
                 {"u", 0},
                 {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        TLexema lex;
        lex.SetKind(lkWord);
        lex.SetText(c.word);
        EXPECT_EQ(KeywordRow(lex), c.row);
    }
    // The text of a keyword, but as a number lexeme it is not looked up.
    TLexema number;
    number.SetKind(lkNumber);
    number.SetText("st");
    EXPECT_EQ(KeywordRow(number), 0);
}

// Every keyword in ParamTable must map back to its own index, also in upper case with digits
// appended, while extra letters and a dropped or replaced last letter must give 0.
TEST(Reader, KeywordRowFindsEveryRowOfTheTable) {
    auto row = [](std::string word) {
        TLexema lex;
        lex.SetKind(lkWord);
        lex.SetText(std::move(word));
        return KeywordRow(lex);
    };
    for (int r = 0; r < kParamRowCount; ++r) {
        const std::string keyword(ParamTable[r].Keyword);
        // Rows without a keyword have no word to find and are skipped.
        if (keyword.empty())
            continue;
        SCOPED_TRACE(keyword);
        std::string upper = keyword;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(row(keyword), r);
        EXPECT_EQ(row(upper + "007"), r);
        EXPECT_EQ(row(keyword + "x"), 0);
        // keyword.size() - 1 is safe only because empty keywords were skipped above.
        EXPECT_EQ(row(keyword.substr(0, keyword.size() - 1)), 0);
        // The same letters with a Windows-1251 letter in place of the last one.
        EXPECT_EQ(row(keyword.substr(0, keyword.size() - 1) + "\xE0"), 0);
    }
}

} // namespace
} // namespace zanor

/*
 * Checks the Windows-1251 conversions against each other and against fixed examples. Every byte
 * must survive a trip to UTF-8 and back, and known letters must map both ways. Text that cannot be
 * encoded must give ok false, an empty text and the byte offset of the first bad sequence, while
 * the lossy variant puts a question mark there instead. Further cases cover upper-casing of
 * Windows-1251 bytes, the unassigned byte 0x98 mapping to itself, and PrintableUtf8 turning
 * controls and broken bytes into question marks.
 */
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

TEST(Cp1251, RoundTripOfEveryByte) {
    // Bytes 0 through 255 in order, so the test fails if any byte, NUL and 0x98 included, is lost
    // or merged with another on the way.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1251ToUtf8(all);
    const Cp1251Conversion back = Utf8ToCp1251(utf8);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, all);
}

TEST(Cp1251, KnownCharacters) {
    // clang-format off
    const struct { const char* utf8; const char* cp1251; } cases[] = {
        {"Ёё", "\xA8\xB8"},
        {"АЯая", "\xC0\xDF\xE0\xFF"},
        {"№", "\xB9"},
        {"€", "\x88"},
        {"«»", "\xAB\xBB"},
        {"Ґґ", "\xA5\xB4"},
        {"abc 123", "abc 123"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Cp1251Conversion r = Utf8ToCp1251(c.utf8);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.text, c.cp1251);
        // The same pair is run backwards, so each case checks both directions.
        EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8);
    }
}

TEST(Cp1251, CharactersOutsideAreReportedNotStored) {
    // clang-format off
    const struct { const char* utf8; std::size_t badOffset; } cases[] = {
        {"ab\xE2\x82\xB9", 2},          // Indian rupee sign
        {"\xF0\x9F\x98\x80", 0},        // emoji
        {"ok\xC3\xA9", 2},              // e with acute: not in Windows-1251
        {"x\xFFy", 1},                  // malformed
        {"\xD0", 0},                    // truncated sequence
        {"\xC0\x80", 0},                // overlong NUL
        {"\xED\xA0\x80", 0},            // surrogate
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Cp1251Conversion r = Utf8ToCp1251(c.utf8);
        EXPECT_FALSE(r.ok);
        // A failed conversion is expected to keep no partial output, and badOffset counts bytes of
        // the UTF-8 input: "ab" followed by a three-byte sign gives 2.
        EXPECT_EQ(r.text, "");
        EXPECT_EQ(r.badOffset, c.badOffset);
    }
    // The literal is split because "b" is a hex digit and would otherwise extend the \xB9 escape;
    // the three-byte sign becomes one "?", giving the three bytes "a?b".
    EXPECT_EQ(Utf8ToCp1251Lossy("a\xE2\x82\xB9"
                                "b"),
              "a?b");
}

TEST(Cp1251, UpperCaseOfLatinAndCyrillicLetters) {
    // clang-format off
    const struct { const char* utf8; const char* upper; } cases[] = {
        {"config.cry", "CONFIG.CRY"},
        {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
        {"ђѓљњќћџўјґєїіѕ", "ЂЃЉЊЌЋЏЎЈҐЄЇІЅ"},
        {"µ 1-9 «»№", "µ 1-9 «»№"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        const Cp1251Conversion in = Utf8ToCp1251(c.utf8);
        ASSERT_TRUE(in.ok);
        // Cp1251UpperText works on Windows-1251 bytes, so the input is converted first and the
        // result turned back into UTF-8 to compare; the last case expects characters without an
        // upper-case form to stay as they are.
        EXPECT_EQ(Cp1251ToUtf8(Cp1251UpperText(in.text)), c.upper);
    }
    // 0xFF and 0xDF are я and Я, and 0xB8 and 0xA8 are ё and Ё, as the KnownCharacters table maps
    // them.
    EXPECT_EQ(Cp1251Upper(0xFF), 0xDF);
    EXPECT_EQ(Cp1251Upper(0xB8), 0xA8);
    EXPECT_EQ(Cp1251Upper('{'), '{');
}

TEST(Cp1251, UnassignedByteSurvivesRoundTrip) {
    // 0x98 maps to the code point of the same number and back, which is what lets
    // RoundTripOfEveryByte pass for that byte; -1 below marks a character with no Windows-1251
    // byte.
    EXPECT_EQ(Cp1251ToUnicode(0x98), 0x98u);
    EXPECT_EQ(UnicodeToCp1251(0x98), 0x98);
    EXPECT_EQ(UnicodeToCp1251(0x0401), 0xA8);
    EXPECT_EQ(UnicodeToCp1251(0x00E9), -1);
}

TEST(Cp1251, PrintableUtf8ShowsControlsAndBrokenBytesAsQuestionMarks) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {"plain",              "office 2.ini",                        "office 2.ini"},
        {"Cyrillic kept",      "\xD0\x9E\xD1\x84\xD0\xB8\xD1\x81",     "\xD0\x9E\xD1\x84\xD0\xB8\xD1\x81"},
        {"line break, tab",    "a\nb\r\tc",                           "a?b??c"},
        {"escape sequence",    "\x1B[2J",                             "?[2J"},
        {"NUL and DEL",        std::string("a\0b\x7F", 4),           "a?b?"},
        {"C1 control CSI",     "a\xC2\x9B" "31m",                     "a?31m"},
        {"last C1, first not", "\xC2\x9F\xC2\xA0",                    "?\xC2\xA0"},
        {"not UTF-8",          "victim\xFF.pdf",                      "victim?.pdf"},
        {"cut sequence",       "ab\xD0",                              "ab?"},
        {"overlong slash",     "\xC0\xAF",                             "?"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each control byte, each two-byte C1 control and each malformed, cut or overlong sequence
        // is expected to shrink to a single "?", while U+00A0, the first code point after the C1
        // range, passes through.
        EXPECT_EQ(PrintableUtf8(c.in), c.out);
    }
    // The unassigned byte 0x98 of an alias reaches the text as a C1 control.
    EXPECT_EQ(PrintableUtf8(Cp1251ToUtf8("a\x98\xC0")), "a?\xD0\x90");
}

} // namespace
} // namespace zanor

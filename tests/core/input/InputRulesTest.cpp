/*
 * Checks the character sets behind the input rules byte by byte over all 256 Windows-1251 codes,
 * how Unicode characters are placed by their Windows-1251 code, how FilterChars keeps only allowed
 * bytes, and the help table's rows and lookup. Test text is written as UTF-8, converted to
 * Windows-1251 before filtering, and converted back for comparison.
 */
#include "editor/Help.h"
#include "editor/TestLit.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zanor {
namespace {

// Each rule against every Windows-1251 code, written as the list of accepted ranges.
struct RuleCase {
    // Rule under test; kRules covers six rules, each once.
    InputRule rule;
    const char* name;
    // Inclusive [first, last] code ranges; code 8, backspace, appears in every list.
    std::vector<std::pair<int, int>> accepted;
};

// clang-format off
const RuleCase kRules[] = {
    {InputRule::TextSpace,   "TextSpace",   {{8, 8}, {32, 32}, {48, 57}, {65, 122}, {192, 255}}},
    {InputRule::Text,        "Text",        {{8, 8}, {48, 57}, {65, 255}}},
    {InputRule::PhoneNumber, "PhoneNumber", {{8, 8}, {35, 35}, {42, 43}, {48, 57}}},
    {InputRule::Digital,     "Digital",     {{8, 8}, {48, 57}}},
    {InputRule::Hex,         "Hex",         {{8, 8}, {48, 57}, {65, 70}, {97, 102}}},
    {InputRule::HexAndStar,  "HexAndStar",  {{8, 8}, {42, 42}, {48, 57}, {65, 70}, {97, 102}}},
};
// clang-format on

TEST(InputRules, EachSetHoldsExactlyItsCodes) {
    for (const auto& c : kRules) {
        SCOPED_TRACE(c.name);
        const TCharSet& set = RuleCharSet(c.rule);
        // All 256 codes are compared, so an extra accepted code fails just as a missing one does.
        for (int code = 0; code < 256; ++code) {
            bool expected = false;
            for (const auto& [first, last] : c.accepted)
                expected = expected || (code >= first && code <= last);
            EXPECT_EQ(set.test(code), expected) << "code " << code;
        }
    }
}

TEST(InputRules, UnicodeCharactersAreJudgedByTheirWindows1251Code) {
    const TCharSet& space = RuleCharSet(InputRule::TextSpace);
    const TCharSet& text = RuleCharSet(InputRule::Text);
    // clang-format off
    struct { char32_t ch; bool inTextSpace; bool inText; } cases[] = {
        {U'Ё', false, true},   // 168: outside the file-key set, inside free text
        {U'ё', false, true},   // 184
        {U'Ж', true,  true},
        {U'я', true,  true},
        {U'_', true,  true},
        {U'~', false, true},
        {U' ', true,  false},
        {U'€', false, true},   // 136 in Windows-1251
        {U'ї', false, true},   // Ukrainian yi, 191
        {U'中', false, false},  // no Windows-1251 code: outside every set
        {U'\U0001F600', false, false},
        {U'ß', false, false},  // Latin-1 but not Windows-1251
        {U'\r', false, false},
        {U'\x16', false, false}, // Ctrl+V
    };
    // clang-format on
    for (const auto& c : cases) {
        // The trace shows the code point as a number, since some cases are control characters.
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        EXPECT_EQ(InCharSet(space, c.ch), c.inTextSpace);
        EXPECT_EQ(InCharSet(text, c.ch), c.inText);
    }
    // U'\b' has code 8 and is accepted by Digital, as by every rule list above.
    EXPECT_TRUE(InCharSet(RuleCharSet(InputRule::Digital), U'\b'));
}

TEST(InputRules, FilterCharsKeepsTheAllowedBytesInOrder) {
    // clang-format off
    struct { InputRule rule; const char* in; const char* out; } cases[] = {
        {InputRule::TextSpace, "ab c-12",      "ab c12"},
        {InputRule::TextSpace, "Ёлка",         "лка"},
        {InputRule::Text,      "Ёлка ~",       "Ёлка~"},
        {InputRule::Digital,   "12a3",         "123"},
        {InputRule::Digital,   "",             ""},
        {InputRule::Digital,   "abc",          ""},
        {InputRule::HexAndStar, "*12fG9-",     "*12f9"},
        {InputRule::PhoneNumber, "+7 (900) #1*", "+7900#1*"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // Lossy conversion is used, but every character in these cases has a Windows-1251 code.
        // For example, TextSpace drops "Ё" (168 is outside its ranges) and keeps "лка".
        std::string text = Utf8ToCp1251Lossy(c.in);
        FilterChars(text, RuleCharSet(c.rule));
        EXPECT_EQ(Cp1251ToUtf8(text), c.out);
    }
}

TEST(InputRules, FilterCharsServesTextsLongerThan255Characters) {
    // 300 characters with 'x' at every multiple of 3, which gives 100 'x' and 200 '7'.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i % 3 == 0) ? 'x' : '7';
    FilterChars(text, RuleCharSet(InputRule::Digital));
    // All 200 digits survive in order, so the filter is not limited to 255 characters.
    EXPECT_EQ(text, std::string(200, '7'));
}

TEST(HelpTable, RowsAreUniqueInTheGivenOrderAndNoneIsEmpty) {
    std::set<int> seen;
    for (const auto& row : HelpTable) {
        SCOPED_TRACE(row.Number);
        // insert reports false for a number already seen.
        EXPECT_TRUE(seen.insert(row.Number).second) << "duplicate";
        EXPECT_FALSE(row.Text.empty());
        // Lines within a hint are separated by CR alone.
        EXPECT_EQ(row.Text.find('\n'), std::string_view::npos) << "lines are joined by CR only";
        // ok is true only when the whole text converts to Windows-1251.
        EXPECT_TRUE(Utf8ToCp1251(row.Text).ok) << "a hint must be expressible in Windows-1251";
    }
    // With no duplicates, this count equals the number of rows.
    EXPECT_EQ(seen.size(), kHelpRowCount);
    // 801 follows 812 in the table; the order is kept as it is.
    EXPECT_EQ(HelpTable[74].Number, 812);
    EXPECT_EQ(HelpTable[75].Number, 801);
    EXPECT_EQ(HelpTable.front().Number, 1);
    EXPECT_EQ(HelpTable.back().Number, 2130);
}

TEST(HelpTable, FindHelpRow) {
    const R_HELP_Type* row = FindHelpRow(101);
    ASSERT_NE(row, nullptr);
    // Two CR characters separate three lines.
    EXPECT_EQ(std::count(row->Text.begin(), row->Text.end(), '\r'), 2); // three lines
    EXPECT_TRUE(row->Text.starts_with("Задается ключ шифрования"));
    ASSERT_NE(FindHelpRow(14), nullptr);
    EXPECT_EQ(FindHelpRow(14)->Text, "Установка конфигурации в состояние \"по-умолчанию\"");
    // Zero, a negative number, gaps between rows and the number just past the last row all give
    // nullptr.
    for (int missing : {0, -1, 2, 99, 1214, 2131, 1000000})
        EXPECT_EQ(FindHelpRow(missing), nullptr) << missing;
}

} // namespace
} // namespace zanor

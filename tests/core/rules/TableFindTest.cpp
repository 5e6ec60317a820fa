/*
 * Tests FindTableRow, which searches the key or loop table for a query starting after row from,
 * moving in direction (1 or -1) and wrapping around the table. It returns the row and column of
 * the hit, or 0, 0 when nothing matches. Names match in any letter case, including Cyrillic and ё;
 * a number matches a whole row number in column 0. Codes match in column 3, but only when codes
 * are shown and only for keys.
 */
#include "editor/TableFind.h"

#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

std::string W(const char* utf8) {
    // Names are stored in CP1251, so queries and names are converted before they are compared.
    return Utf8ToCp1251Lossy(utf8);
}

T_Command_DEVICE Users() {
    T_Command_DEVICE c;
    c.SetDefault();
    c.SetKeyName(3, W("Иванов"));
    c.SetKeyName(40, W("ёлкин"));
    c.SetKeyName(120, W("ИВАНОВА"));
    c.SetKeyName(200, W("Guard12"));
    c.SetKeyCode(7, "ABC123000000");
    c.SetShleifName(2, W("Окно"));
    c.SetShleifName(9, W("Склад"));
    return c;
}

struct FindCase {
    const char* name;
    FindTable table;
    const char* query; // UTF-8
    int from;
    int direction;
    bool codes;
    int row;
    int column;
};

class TableFindCases : public ::testing::TestWithParam<FindCase> {};

TEST_P(TableFindCases, FindsTheNextMatchingRow) {
    const FindCase& c = GetParam();
    // Each run builds a fresh table from Users(), so the cases do not affect each other.
    const FindHit hit = FindTableRow(Users(), c.table, W(c.query), c.from, c.direction, c.codes);
    EXPECT_EQ(hit.row, c.row);
    EXPECT_EQ(hit.column, c.column);
}

// clang-format off
const FindCase kCases[] = {
    {"cyrillic_lower_finds_capitals",   FindTable::Keys,  "иван",   0,   1,  false, 3,   1},
    {"next_after_current",              FindTable::Keys,  "иван",   3,   1,  false, 120, 1},
    {"wraps_forward_to_the_first",      FindTable::Keys,  "иван",   120, 1,  false, 3,   1},
    {"wraps_backward_to_the_last",      FindTable::Keys,  "иван",   3,   -1, false, 120, 1},
    {"yo_matches_capital_yo",           FindTable::Keys,  "ЁЛК",    0,   1,  false, 40,  1},
    {"number_matches_whole_only",       FindTable::Keys,  "12",     0,   1,  false, 12,  0},
    {"name_holding_digits_after_number", FindTable::Keys, "12",     12,  1,  false, 200, 1},
    {"hidden_code_never_matches",       FindTable::Keys,  "abc1",   0,   1,  false, 0,   0},
    {"shown_code_matches_any_case",     FindTable::Keys,  "abc1",   0,   1,  true,  7,   3},
    {"only_match_is_found_from_itself", FindTable::Keys,  "ёлкин",  40,  1,  false, 40,  1},
    {"loop_name",                       FindTable::Loops, "склад",  0,   1,  false, 9,   3},
    {"loop_number",                     FindTable::Loops, "16",     0,   1,  false, 16,  0},
    {"loop_beyond_sixteen_is_nothing",  FindTable::Loops, "17",     0,   1,  false, 0,   0},
    {"loop_codes_are_not_looked_at",    FindTable::Loops, "ABC",    0,   1,  true,  0,   0},
    {"empty_query_finds_nothing",       FindTable::Keys,  "",       0,   1,  true,  0,   0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TableFindCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zanor

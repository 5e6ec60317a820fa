/*
 * Tests the parameter row table and the T_Command record built on it. The table tests check three
 * things: keywords of named rows never begin one another; the header and end rows have empty
 * keywords; and RowItemCount and ParamLimit give fixed figures, with 0 for any row, value or
 * selector out of range. The command tests build records from a row and an item number. They check
 * that construction and Reset take values from row defaults, that out-of-range selectors read 0
 * and change nothing, that Assign copies every field, and that AssignText accepts a view of the
 * record's own text.
 */
#include "model/ParamTable.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

// Every ordered pair of distinct rows is tried in both directions, so a keyword that begins
// another fails whichever comes first in the table. Rows with empty keywords are skipped here and
// checked separately below.
TEST(ParamTable, RowsHaveUniqueKeywordsNoneAPrefixOfAnother) {
    for (int a = 0; a < kParamRowCount; ++a) {
        for (int b = 0; b < kParamRowCount; ++b) {
            const std::string_view ka = ParamTable[a].Keyword, kb = ParamTable[b].Keyword;
            if (a == b || ka.empty() || kb.empty())
                continue;
            SCOPED_TRACE(std::string(ka) + " / " + std::string(kb));
            // Two equal keywords also fail here, since a string starts with itself, so this one
            // check covers uniqueness too.
            EXPECT_FALSE(kb.starts_with(ka));
        }
    }
    EXPECT_TRUE(ParamTable[CMD_HEADER].Keyword.empty());
    EXPECT_TRUE(ParamTable[CMD_END].Keyword.empty());
}

TEST(ParamTable, ItemCountsPerRow) {
    // clang-format off
    const struct { int row; int count; } cases[] = {
        {CMD_HEADER, 1}, {CMD_FILE_KEY, 2}, {CMD_LOOP_NAME, 16}, {CMD_LOOP_MODE, 16},
        {CMD_EXIT_DELAY, 16}, {CMD_RELAY_MODE, 4}, {CMD_RELAY_PARTS, 4}, {CMD_USER_KEY, 250},
        {CMD_LOOP_PART, 16}, {CMD_KEY_PARTS, 250}, {CMD_SIREN_PARTS, 1}, {CMD_END, 1},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(RowItemCount(c.row), c.count);
    }
    // -1 and kParamRowCount sit just outside the rows 0 to kParamRowCount-1, and both must give 0
    // rather than read past the table.
    EXPECT_EQ(RowItemCount(-1), 0);
    EXPECT_EQ(RowItemCount(kParamRowCount), 0);
}

// Selector 1 matches the defaults seen in the Command tests: loop-mode value 2 is 90 in both
// places, and relay-mode value 1 is 0. Selector 0 is the minimum, as the relay-mode case notes,
// and selector 2 gives the largest figures, 999 here.
TEST(ParamTable, LimitsBySelector) {
    // clang-format off
    const struct { int row, valueNo, which; std::int32_t expected; } cases[] = {
        {CMD_SIREN_TIME, 1, 2, 999},
        {CMD_LOOP_MODE, 2, 1, 90},
        {CMD_LOOP_MODE, 1, 0, 1},
        {CMD_RELAY_MODE, 1, 0, 1},   // minimum above the default of 0
        {CMD_RELAY_MODE, 1, 1, 0},
        {CMD_RELAY_MODE, 2, 2, 999},
        {CMD_EXT_INDIC_TIME, 1, 0, 1},
        {CMD_RELAY_MODE, 3, 0, 0},   // no value 3
        {CMD_RELAY_MODE, 0, 1, 0},
        {CMD_SIREN_TIME, 1, 3, 0},   // no selector 3
        {kParamRowCount, 1, 1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.valueNo << "/" << c.which);
        EXPECT_EQ(ParamLimit(c.row, c.valueNo, c.which), c.expected);
    }
}

TEST(Command, CreateAndResetUseRowDefaults) {
    T_Command loop(CMD_LOOP_MODE, 5);
    EXPECT_EQ(loop.GetCommand(), CMD_LOOP_MODE);
    EXPECT_EQ(loop.GetIndex(), 5);
    // A new record takes each value from the row's defaults, the same figures ParamLimit gives
    // with selector 1.
    EXPECT_EQ(loop.GetValue(1), 7);
    EXPECT_EQ(loop.GetValue(2), 90);

    T_Command siren(CMD_SIREN_PARTS, 0);
    EXPECT_EQ(siren.GetValue(1), 1); // the number carries no meaning for a list row
    for (int i = 1; i <= kListSlots; ++i)
        EXPECT_EQ(siren.GetListItem(i), 0);

    T_Command relay(CMD_RELAY_MODE, 2);
    relay.SetValue(1, 9);
    relay.SetValue(2, 5);
    relay.SetText(1, "x");
    relay.SetText(2, "y");
    relay.SetListItem(16, 3);
    // Reset brings values back to the row defaults and clears both texts and every list slot. The
    // command and the item number stay as they were.
    relay.Reset();
    EXPECT_EQ(relay.GetValue(1), 0);
    EXPECT_EQ(relay.GetValue(2), 90);
    EXPECT_EQ(relay.GetText(1), "");
    EXPECT_EQ(relay.GetText(2), "");
    EXPECT_EQ(relay.GetListItem(16), 0);
    EXPECT_EQ(relay.GetIndex(), 2);
    EXPECT_EQ(relay.GetCommand(), CMD_RELAY_MODE);

    // A default-built record has command 0, item 0 and zero values.
    const T_Command empty;
    EXPECT_EQ(empty.GetCommand(), 0);
    EXPECT_EQ(empty.GetIndex(), 0);
    EXPECT_EQ(empty.GetValue(1), 0);
}

TEST(Command, OutOfRangeSelectorsReadZeroAndWriteNothing) {
    T_Command c(CMD_LOOP_MODE, 3);
    c.SetValue(0, 11); // value 0 addresses the item number
    EXPECT_EQ(c.GetIndex(), 11);
    EXPECT_EQ(c.GetValue(0), 11);
    // Value 3 does not exist, so the write is dropped and the read gives 0. Slot 17, past the last
    // slot here, and slot 0 behave the same way.
    c.SetValue(3, 5);
    EXPECT_EQ(c.GetValue(3), 0);
    c.SetText(3, "z");
    EXPECT_EQ(c.GetText(3), "");
    c.SetListItem(17, 4);
    c.SetListItem(0, 4);
    EXPECT_EQ(c.GetListItem(17), 0);
    EXPECT_EQ(c.GetListItem(0), 0);
    // None of the out-of-range writes above may have spilled into a valid slot.
    for (int i = 1; i <= kListSlots; ++i)
        EXPECT_EQ(c.GetListItem(i), 0);
}

TEST(Command, AssignCopiesEverything) {
    T_Command a(CMD_KEY_PARTS, 7);
    a.SetValue(1, 3);
    a.SetValue(2, 4);
    a.SetText(1, "n");
    a.SetText(2, "c");
    a.SetListItem(1, 2);
    a.SetListItem(16, 9);
    T_Command b;
    // Assign copies the command, the item number, both values, both texts and the list slots, so
    // the copy must match field by field.
    b.Assign(a);
    EXPECT_EQ(b.GetCommand(), CMD_KEY_PARTS);
    EXPECT_EQ(b.GetIndex(), 7);
    EXPECT_EQ(b.GetValue(1), 3);
    EXPECT_EQ(b.GetValue(2), 4);
    EXPECT_EQ(b.GetText(1), "n");
    EXPECT_EQ(b.GetText(2), "c");
    EXPECT_EQ(b.GetListItem(1), 2);
    EXPECT_EQ(b.GetListItem(16), 9);
}

TEST(Command, AssignTextFromAViewAlsoOfItsOwnText) {
    T_Command c(CMD_USER_KEY, 1);
    const std::string longText(40, 'x');
    c.AssignText(1, longText);
    c.AssignText(2, "code");
    c.AssignText(3, "ignored");
    EXPECT_EQ(c.GetText(1), longText);
    EXPECT_EQ(c.GetText(2), "code");
    EXPECT_EQ(c.GetText(3), "");
    // A part of the text itself, short and long.
    c.AssignText(2, std::string_view(c.GetText(2)).substr(1, 2));
    EXPECT_EQ(c.GetText(2), "od");
    c.AssignText(1, std::string_view(c.GetText(1)).substr(10));
    EXPECT_EQ(c.GetText(1), std::string(30, 'x'));
    // An empty view clears the text.
    c.AssignText(1, {});
    EXPECT_EQ(c.GetText(1), "");
}

} // namespace
} // namespace zanor

/*
 * Tests the commit functions that store one edited cell and keep the cells that depend on it
 * consistent. A loop's delay and partition follow its type, and a relay's time and partitions
 * follow its mode. Key codes are padded to 12 characters and refused when another user already has
 * them. The unload passes ApplyLoopRules and ApplyTableUnloadRules bring a whole configuration
 * into line.
 */
#include "editor/TableRules.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

TEST(LoopRulesTest, DelayFollowsTheType) {
    T_Command_DEVICE cfg;
    cfg.SetShleifDelay(4, 0);
    // Delayed and fixed-delay types turn a delay of 0 into 90 and keep any other delay. Type 2
    // forces the delay to 0, and later CommitLoopDelay calls cannot change it.
    CommitLoopType(cfg, 4, kLoopTypeDelayed);
    EXPECT_EQ(cfg.GetShleifDelay(4), 90) << "a delayed loop without delay gets the default";
    CommitLoopDelay(cfg, 4, 25);
    CommitLoopType(cfg, 4, kLoopTypeFixedDelay);
    EXPECT_EQ(cfg.GetShleifDelay(4), 25) << "a delay already there stays";
    CommitLoopType(cfg, 4, 2);
    EXPECT_EQ(cfg.GetShleifDelay(4), 0);
    CommitLoopDelay(cfg, 4, 60);
    EXPECT_EQ(cfg.GetShleifDelay(4), 0) << "a type without delay keeps 0";
    CommitLoopType(cfg, 4, kLoopTypeDelayed);
    EXPECT_EQ(cfg.GetShleifDelay(4), 90);
    EXPECT_EQ(cfg.GetShleifType(4), kLoopTypeDelayed);
}

TEST(LoopRulesTest, PartitionFollowsTheType) {
    struct Case {
        std::int32_t type;
        int partBefore;
        int partAfter;
    };
    // clang-format off
    const Case cases[] = {
        {kLoopTypeUnused,  3, 0},
        {kLoopTypePatrol,  3, 0},
        {kLoopTypeControl, 3, 3},  // a loop already in a partition stays there
        {2,                0, 1},  // a loop in no partition joins partition 1
        {kLoopTypeControl, 0, 1},
        {8,                16, 16},
        {13,               0, 1},  // a code the catalogue lacks is still not type 7 or 14
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " from partition " +
                     std::to_string(c.partBefore));
        T_Command_DEVICE cfg;
        cfg.SetShleifPart(9, c.partBefore);
        CommitLoopType(cfg, 9, c.type);
        EXPECT_EQ(cfg.GetShleifPart(9), c.partAfter);
        EXPECT_EQ(cfg.GetShleifType(9), c.type);
    }
}

TEST(LoopRulesTest, UnusedLoopInAPartitionLeavesItOnAnyChoice) {
    // An unused loop shows its partition, yet committing one leaves it at 0. On a type-3 loop, 0
    // and 16 are accepted and 17 is ignored.
    T_Command_DEVICE cfg; // every loop is type 7 in partition 1, as read from a file
    EXPECT_TRUE(LoopTypeShowsPartition(kLoopTypeUnused));
    CommitLoopPart(cfg, 5, 4);
    EXPECT_EQ(cfg.GetShleifPart(5), 0);

    cfg.SetShleifType(6, 3);
    CommitLoopPart(cfg, 6, 4);
    EXPECT_EQ(cfg.GetShleifPart(6), 4);
    CommitLoopPart(cfg, 6, 0);
    EXPECT_EQ(cfg.GetShleifPart(6), 0);
    CommitLoopPart(cfg, 6, 2);
    CommitLoopPart(cfg, 6, 17); // not a partition: nothing happens
    EXPECT_EQ(cfg.GetShleifPart(6), 2);
    CommitLoopPart(cfg, 6, 16); // the last partition is one
    EXPECT_EQ(cfg.GetShleifPart(6), 16);
}

TEST(LoopRulesTest, UnloadBringsEveryLoopIntoLine) {
    T_Command_DEVICE cfg; // all type 7 in partition 1, delay 90
    cfg.SetShleifType(1, kLoopTypeDelayed);
    cfg.SetShleifDelay(1, 0);
    cfg.SetShleifType(2, kLoopTypePatrol);
    cfg.SetShleifType(3, 4);
    cfg.SetShleifPart(3, 0);
    cfg.SetShleifType(4, 4);
    cfg.SetShleifPart(4, 7);
    // After the pass, loop 1's delay of 0 becomes 90 and patrol loop 2 loses its partition and
    // delay. Loop 3 moves from partition 0 to 1, loop 4 keeps partition 7, and loops 5 to 16
    // become unused with partition and delay 0.
    ApplyLoopRules(cfg);

    EXPECT_EQ(cfg.GetShleifDelay(1), 90);
    EXPECT_EQ(cfg.GetShleifPart(1), 1);
    EXPECT_EQ(cfg.GetShleifPart(2), 0);
    EXPECT_EQ(cfg.GetShleifDelay(2), 0);
    EXPECT_EQ(cfg.GetShleifPart(3), 1);
    EXPECT_EQ(cfg.GetShleifPart(4), 7);
    for (int loop = 5; loop <= kLoopCount; ++loop) {
        SCOPED_TRACE(loop);
        EXPECT_EQ(cfg.GetShleifPart(loop), 0) << "unused loops leave their partitions";
        EXPECT_EQ(cfg.GetShleifDelay(loop), 0);
        EXPECT_EQ(cfg.GetShleifType(loop), kLoopTypeUnused);
    }
}

TEST(RelayRulesTest, ModeDecidesTimeAndPartitions) {
    struct Case {
        const char* what;
        std::int32_t mode;
        TPartsSet partsBefore;
        std::int32_t timeBefore;
        TPartsSet partsAfter;
        std::int32_t timeAfter;
    };
    const TPartsSet p2_5_9 = PartBit(2) | PartBit(5) | PartBit(9);
    // clang-format off
    const Case cases[] = {
        {"lock keeps the lowest partition", kRelayModeLock,   p2_5_9, 30, PartBit(2), 0},
        {"lock without partitions",         kRelayModeLock,   0,      30, PartBit(1), 0},
        {"siren without partitions",        4,                0,      30, PartBit(1), 30},
        {"fire mode keeps its set",         8,                p2_5_9, 30, p2_5_9,     30},
        {"no time gets the default",        1,                p2_5_9, 0,  p2_5_9,     90},
        {"unused loses everything",         kRelayModeUnused, p2_5_9, 30, 0,          0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_Command_DEVICE cfg;
        cfg.SetReleParts(3, c.partsBefore);
        cfg.SetReleDelay(3, c.timeBefore);
        CommitRelayMode(cfg, 3, c.mode);
        EXPECT_EQ(cfg.GetReleType(3), c.mode);
        EXPECT_EQ(cfg.GetReleParts(3), c.partsAfter);
        EXPECT_EQ(cfg.GetReleDelay(3), c.timeAfter);
    }
}

// A file may list partition numbers beyond 16 for a relay; they name no partition.
TEST(RelayRulesTest, PartitionNumbersBeyond16CountAsNone) {
    struct Case {
        std::int32_t mode;
        std::initializer_list<std::int32_t> slots;
        TPartsSet partsAfter;
    };
    // clang-format off
    const Case cases[] = {
        {4,              {20},        PartBit(1)},
        {kRelayModeLock, {20},        PartBit(1)},
        {kRelayModeLock, {20, 9, 5},  PartBit(5)},
        {8,              {31, 2},     PartBit(2)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        T_Command_DEVICE cfg;
        // Filling list slots from 1 in the raw relay-partition record writes numbers past 16,
        // which a setter would not. Those numbers are dropped: only 20 left means partition 1, and
        // lock keeps 5 from {20, 9, 5}.
        T_Command* rec = cfg.Item(CMD_RELAY_PARTS, 2);
        ASSERT_NE(rec, nullptr);
        int slot = 1;
        for (const std::int32_t p : c.slots)
            rec->SetListItem(slot++, p);
        CommitRelayMode(cfg, 2, c.mode);
        EXPECT_EQ(cfg.GetReleParts(2), c.partsAfter);
    }
}

TEST(RelayRulesTest, TimeIsKeptOnlyByModesWithTime) {
    T_Command_DEVICE cfg; // relay 1 mode 4, relay 3 mode 0
    // Relay 1, in mode 4, keeps the time; relay 3, in mode 0, is held at 0. CommitRelayParts
    // returns the stored set, with partition 20 dropped.
    CommitRelayTime(cfg, 1, 500);
    EXPECT_EQ(cfg.GetReleDelay(1), 500);
    CommitRelayTime(cfg, 3, 500);
    EXPECT_EQ(cfg.GetReleDelay(3), 0);
    EXPECT_EQ(CommitRelayParts(cfg, 2, PartBit(3) | PartBit(20)), PartBit(3));
}

TEST(RelayRulesTest, UnloadRulesAlsoSettleAlarmRepeatAndFlags) {
    T_Command_DEVICE cfg;
    cfg.SetAlarmRepeat(12);
    cfg.CommandList(CMD_RELAY_PANIC)[0].SetValue(1, 5);
    cfg.SetReleParts(3, PartBit(4)); // relay 3 is unused
    // The unload pass sets an alarm repeat of 12 to 0 and the panic relay value 5 to 1, and clears
    // unused relay 3 and unused loop 1.
    ApplyTableUnloadRules(cfg);
    EXPECT_EQ(cfg.GetAlarmRepeat(), 0);
    EXPECT_EQ(cfg.CommandList(CMD_RELAY_PANIC)[0].GetValue(1), 1);
    EXPECT_EQ(cfg.GetReleParts(3), 0u);
    EXPECT_EQ(cfg.GetReleDelay(3), 0);
    EXPECT_EQ(cfg.GetShleifPart(1), 0);
}

TEST(RelayRulesTest, AlarmRepeatItem) {
    // clang-format off
    const std::pair<std::int32_t, int> cases[] = {{0, 0}, {1, 1}, {9, 9}, {10, 0}, {12, 0}, {-1, 0}};
    // clang-format on
    for (const auto& [value, item] : cases)
        EXPECT_EQ(AlarmRepeatItem(value), item) << value;
}

TEST(KeyCodeRulesTest, TypedCodeIsNormalised) {
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {"12AB",          "12AB00000000"},
        {"",              ""},
        {"1*",            "************"},
        {"*",             "************"},
        {"0123456789AB",  "0123456789AB"},
        {"0123456789ABC", "0123456789ABC"},
    };
    // clang-format on
    for (const auto& [typed, stored] : cases) {
        T_Command_DEVICE cfg;
        // Typed codes are padded with '0' to 12 characters, and an empty code stays empty. A code
        // containing '*' becomes twelve '*', and 12 or 13 characters are stored as typed.
        const KeyCodeCommit r = CommitKeyCode(cfg, 5, typed);
        EXPECT_TRUE(r.stored) << typed;
        EXPECT_EQ(r.code, stored);
        EXPECT_EQ(cfg.GetKeyCode(5), stored) << typed;
    }
}

TEST(KeyCodeRulesTest, CodeOfAnotherUserIsRefused) {
    T_Command_DEVICE cfg;
    ASSERT_TRUE(CommitKeyCode(cfg, 7, "ABCD").stored);
    ASSERT_TRUE(CommitKeyCode(cfg, 3, "1111").stored);

    // "ABCD00000000" equals user 7's padded "ABCD", so the code is refused, holder is 7, and user
    // 3 keeps its old code.
    const KeyCodeCommit r = CommitKeyCode(cfg, 3, "ABCD00000000");
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.holder, 7);
    EXPECT_EQ(cfg.GetKeyCode(3), "111100000000");

    EXPECT_TRUE(CommitKeyCode(cfg, 7, "ABCD").stored) << "a user may keep their own code";
    EXPECT_EQ(CommitKeyCode(cfg, 3, "abcd").holder, 0) << "codes are compared as they are";
}

// Two users may share a code read from a file; only the lower-numbered holder may re-enter it.
TEST(KeyCodeRulesTest, SharedCodeFromAFileBelongsToItsLowestHolder) {
    T_Command_DEVICE cfg;
    cfg.SetKeyCode(3, "00AB00CD00EF");
    cfg.SetKeyCode(7, "00AB00CD00EF");
    EXPECT_TRUE(CommitKeyCode(cfg, 3, "00AB00CD00EF").stored);
    // When two users share a code read from a file, user 7 is refused with holder 3, and its code
    // is left as it was.
    const KeyCodeCommit r = CommitKeyCode(cfg, 7, "00AB00CD00EF");
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.holder, 3);
    EXPECT_EQ(cfg.GetKeyCode(7), "00AB00CD00EF");
}

TEST(KeyCodeRulesTest, NoKeyCodesMayBeShared) {
    T_Command_DEVICE cfg;
    for (int user = 1; user <= 3; ++user) {
        // The zero code, the all-star code and the empty code can each be given to many users.
        // User 251 is refused.
        EXPECT_TRUE(CommitKeyCode(cfg, user, "0").stored);
        EXPECT_TRUE(CommitKeyCode(cfg, user + 10, "**").stored);
        EXPECT_TRUE(CommitKeyCode(cfg, user + 20, "").stored);
    }
    EXPECT_EQ(cfg.GetKeyCode(3), "000000000000");
    EXPECT_EQ(cfg.GetKeyCode(13), "************");
    EXPECT_FALSE(CommitKeyCode(cfg, 251, "12").stored);
}

} // namespace
} // namespace zanor

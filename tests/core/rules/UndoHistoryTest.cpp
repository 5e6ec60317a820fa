/*
 * Checks the undo history using configurations that differ only in partition 1's exit delay. Start
 * sets the base state and forgets all earlier steps. Record adds a step only after Start, and only
 * when the text differs from the current step's. Undo and Redo walk the steps and return null at
 * either end. A new step forgets whatever could be redone, and once the depth is reached the
 * oldest steps are dropped first.
 */
#include "editor/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

// A configuration told apart by the exit delay of partition 1, and its "written" text.
T_Command_DEVICE Config(int delay) {
    T_Command_DEVICE c;
    c.SetDefault();
    c.SetPartDelay(1, delay);
    return c;
}

std::string TextOf(int delay) {
    return "delay " + std::to_string(delay);
}

void RecordDelay(UndoHistory& h, int delay) {
    h.Record(Config(delay), TextOf(delay));
}

// Reads the delay back from a step, or -1 for the null that Undo and Redo return at an end, so a
// missing step fails the comparison instead of crashing.
int DelayOf(const UndoStep* step) {
    return step ? step->Config.GetPartDelay(1) : -1;
}

TEST(UndoHistory, UndoesAndRedoesStepByStepAndStopsAtBothEnds) {
    UndoHistory h;
    EXPECT_FALSE(h.Record(Config(1), TextOf(1))) << "nothing is recorded before the start";
    h.Start(Config(10), TextOf(10));
    EXPECT_FALSE(h.Record(Config(10), TextOf(10))) << "an unchanged text is no step";
    RecordDelay(h, 20);
    RecordDelay(h, 30);
    EXPECT_EQ(h.UndoCount(), 2u);

    EXPECT_EQ(DelayOf(h.Undo()), 20);
    EXPECT_EQ(DelayOf(h.Undo()), 10);
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(DelayOf(h.Current()), 10);
    EXPECT_EQ(h.RedoCount(), 2u);

    EXPECT_EQ(DelayOf(h.Redo()), 20);
    EXPECT_EQ(DelayOf(h.Redo()), 30);
    EXPECT_EQ(h.Redo(), nullptr);
    EXPECT_EQ(h.Current()->Text, TextOf(30));
}

TEST(UndoHistory, NewStepForgetsRedoButAnUnchangedCommitKeepsIt) {
    UndoHistory h;
    h.Start(Config(10), TextOf(10));
    RecordDelay(h, 20);
    RecordDelay(h, 30);
    h.Undo();
    h.Undo();
    // A commit that leaves the text as it is (the same value typed again) must not cost the redo.
    EXPECT_FALSE(h.Record(Config(10), TextOf(10)));
    EXPECT_EQ(h.RedoCount(), 2u);

    EXPECT_TRUE(h.Record(Config(40), TextOf(40)));
    EXPECT_EQ(h.RedoCount(), 0u);
    EXPECT_EQ(h.Redo(), nullptr);
    EXPECT_EQ(DelayOf(h.Undo()), 10);
}

TEST(UndoHistory, KeepsTheNewestStepsUpToItsDepth) {
    UndoHistory h; // the default depth: 100 steps
    h.Start(Config(0), TextOf(0));
    for (int d = 1; d <= 105; ++d)
        RecordDelay(h, d);
    // States 0 to 105 make 106 in all; a depth of 100 keeps the newest 101 states, 5 to 105, and
    // so 100 undo steps.
    EXPECT_EQ(h.UndoCount(), 100u);
    const UndoStep* step = nullptr;
    for (int i = 0; i < 100; ++i)
        step = h.Undo();
    EXPECT_EQ(DelayOf(step), 5) << "the oldest steps are dropped first";
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(h.RedoCount(), 100u);
}

TEST(UndoHistory, StartingAgainForgetsEverythingAndKeepsTheNote) {
    UndoHistory h(3);
    h.Start(Config(1), TextOf(1), std::string("file a"));
    RecordDelay(h, 2);
    h.Undo();
    h.Start(Config(7), TextOf(7), std::string("file b"));
    EXPECT_EQ(h.UndoCount(), 0u);
    EXPECT_EQ(h.RedoCount(), 0u);
    EXPECT_EQ(h.Undo(), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(h.Current()->Note), "file b");
    EXPECT_EQ(DelayOf(h.Current()), 7);
}

} // namespace
} // namespace zanor

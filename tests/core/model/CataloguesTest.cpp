/*
 * Checks the loop-type, relay-mode and user-type catalogues: code lookup by 1-based position, the
 * fallback code outside the range (0 for loop types, 255 for the others), the catalogue sizes, and
 * how a caption splits into a name and an explanation, including the empty caption returned for
 * unknown codes.
 */
#include "model/Catalogues.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

// Positions start at 1; position 16 of loop types is one past its 15 entries and gives 0, like
// position 0, while relay modes and user types give 255 out of range.
TEST(Catalogues, CodesAtPositionsAndBeyondTheEnds) {
    // clang-format off
    const struct { std::int32_t (*codeAt)(int); int position; std::int32_t code; } cases[] = {
        {LoopTypeCodeAt, 1, 7},   {LoopTypeCodeAt, 2, 1},   {LoopTypeCodeAt, 3, 16},
        {LoopTypeCodeAt, 15, 15}, {LoopTypeCodeAt, 16, 0},  {LoopTypeCodeAt, 0, 0},
        {RelayModeCodeAt, 1, 0},  {RelayModeCodeAt, 11, 10}, {RelayModeCodeAt, 12, 255},
        {RelayModeCodeAt, 0, 255}, {RelayModeCodeAt, -1, 255},
        {UserTypeCodeAt, 1, 0},   {UserTypeCodeAt, 3, 2},   {UserTypeCodeAt, 0, 255},
        {UserTypeCodeAt, 4, 255},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(c.codeAt(c.position), c.code);
    }
    EXPECT_EQ(LoopTypeCatalogue().size(), 15u);
    EXPECT_EQ(RelayModeCatalogue().size(), 11u);
    EXPECT_EQ(UserTypeCatalogue().size(), 3u);
}

// Captions are looked up by code, not position; 13 is no loop-type code, and 0 is a valid
// relay-mode code but 11 is not.
TEST(Catalogues, CaptionsSplitIntoNameAndExplanation) {
    EXPECT_EQ(LoopTypeCaption(13), "");
    EXPECT_EQ(LoopTypeCaption(0), "");
    EXPECT_EQ(RelayModeCaption(11), "");
    EXPECT_EQ(UserTypeCaption(3), "");
    EXPECT_EQ(UserTypePrintName(7), "");

    EXPECT_EQ(CaptionName(LoopTypeCaption(14)), "ПАТРУЛЬ");
    EXPECT_EQ(CaptionExplanation(LoopTypeCaption(14)),
              "- при нарушении шлейфа формируется сообщение \"ПАТРУЛЬ\"");
    EXPECT_EQ(CaptionName(LoopTypeCaption(3)), "охранный без задержки, с контролем взлома");
    EXPECT_EQ(CaptionName(RelayModeCaption(0)), "не используется");
    EXPECT_EQ(CaptionExplanation(RelayModeCaption(0)), "Реле не используется");
    EXPECT_EQ(CaptionName(UserTypeCaption(0)), "Постановка/Снятие");
    EXPECT_EQ(UserTypePrintName(0), "Управление");
    EXPECT_EQ(UserTypePrintName(2), "Патруль");

    // Hint lines are broken by CR characters.
    const std::string_view delayed = CaptionExplanation(LoopTypeCaption(1));
    EXPECT_TRUE(
        delayed.starts_with("- контролируется только когда раздел находится на охране\r- "));
    EXPECT_EQ(delayed.find('\n'), std::string_view::npos);

    // A text with no separator is entirely name, with an empty explanation.
    EXPECT_EQ(CaptionName("no bar"), "no bar");
    EXPECT_EQ(CaptionExplanation("no bar"), "");
}

TEST(Catalogues, EveryEntryHasNameAndExplanation) {
    using Catalogue = std::span<const R_NAME_Type> (*)();
    // Function pointers let one loop walk all three catalogues.
    for (Catalogue cat : {Catalogue(LoopTypeCatalogue), Catalogue(RelayModeCatalogue),
                          Catalogue(UserTypeCatalogue)})
        for (const R_NAME_Type& e : cat()) {
            SCOPED_TRACE(e.Value);
            EXPECT_FALSE(CaptionName(e.Caption).empty());
            EXPECT_FALSE(CaptionExplanation(e.Caption).empty());
        }
}

} // namespace
} // namespace zanor

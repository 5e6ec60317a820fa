/*
 * Tests the settings that shape saved file names. It checks the defaults of TParamWork for a given
 * program folder, how a stored number becomes a mask element kind, and how BuildMaskFileName joins
 * the prefix, alias, identifier and suffix with the delimiters. It also checks that
 * WithTrailingSeparator ends a folder path with a separator.
 */
#include "files/FileNameMask.h"

#include <gtest/gtest.h>

#include <string>

namespace zanor {
namespace {

TEST(FileNameMaskTest, DefaultsOfAMachineWithoutSettings) {
    // Both the program folder and the save folder are expected to be the folder passed in.
    const TParamWork w = TParamWork::Defaults("/opt/zanor/");
    EXPECT_FALSE(w.HideHint);
    EXPECT_EQ(w.PortTM, 0);
    EXPECT_EQ(w.ProgramDir, "/opt/zanor/");
    EXPECT_FALSE(w.ListModeOpenSave);
    EXPECT_EQ(w.ListPathSave, "/opt/zanor/");
    EXPECT_TRUE(w.MaskMode);
    EXPECT_EQ(w.MaskPref, "QZT7");
    EXPECT_EQ(w.MaskDelim1 + w.MaskDelim2 + w.MaskDelim3, "___");
    EXPECT_EQ(w.MaskSuff, "");
    EXPECT_EQ(w.MaskIdent1, mePrefix);
    EXPECT_EQ(w.MaskIdent2, meAlias);
    EXPECT_EQ(w.MaskIdent3, meIdent);
    EXPECT_EQ(w.MaskIdent4, meSuffix);
}

// Numbers outside the element kinds are expected to give the element's default: alias for element
// 2, suffix for element 4. 0, meEmpty, is kept, as are in-range kinds in another slot, such as 4
// at element 1. 4294967296 is 2^32 and would wrap to 0 in 32 bits, yet it must read as the
// default, not as meEmpty.
TEST(FileNameMaskTest, StoredElementOutsideTheKindsReadsAsDefault) {
    // clang-format off
    const struct { int element; long long stored; std::uint8_t kind; } cases[] = {
        {2, 7, meAlias}, {1, -1, mePrefix}, {3, 5, meIdent}, {4, 4294967296LL, meSuffix},
        {3, 0, meEmpty}, {1, 4, meSuffix},  {4, 1, mePrefix},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(MaskElementFromStored(c.element, c.stored), c.kind)
            << "element " << c.element << ", stored " << c.stored;
}

// An empty element is skipped together with its delimiter, and the delimiter after the earlier
// element's slot joins it to the next: {1,0,3,4} gives prefix "-" identifier "~" suffix. Kinds may
// repeat, an unknown kind such as 9 adds nothing, and ".ini" is always added.
TEST(FileNameMaskTest, NameJoinsNonEmptyElementsWithTheEarlierDelimiter) {
    struct Case {
        std::uint8_t kinds[4];
        const char* suffix;
        const char* alias;
        const char* ident;
        const char* name;
    };
    const std::string alias(kMaskSampleAlias);
    const std::string ident(kMaskSampleIdent);
    // Delimiters "-", "+" and "~" tell apart which one was used.
    // clang-format off
    const Case cases[] = {
        {{1, 2, 3, 4}, "",  alias.c_str(), ident.c_str(), "QZT7-ПСЕВДОНИМN+AAAABBBBCCCC.ini"},
        {{1, 2, 3, 4}, "",  "",            "",            "QZT7.ini"},
        {{1, 0, 3, 4}, "X", alias.c_str(), ident.c_str(), "QZT7-AAAABBBBCCCC~X.ini"},
        {{0, 2, 3, 4}, "S", alias.c_str(), ident.c_str(), "ПСЕВДОНИМN+AAAABBBBCCCC~S.ini"},
        {{1, 2, 3, 4}, "S", "",            ident.c_str(), "QZT7-AAAABBBBCCCC~S.ini"},
        {{4, 4, 1, 1}, "S", alias.c_str(), ident.c_str(), "S-S+QZT7~QZT7.ini"},
        {{0, 0, 0, 0}, "S", alias.c_str(), ident.c_str(), ".ini"},
        {{9, 2, 0, 0}, "",  alias.c_str(), ident.c_str(), "ПСЕВДОНИМN.ini"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(BuildMaskFileName(c.kinds[0], c.kinds[1], c.kinds[2], c.kinds[3], "QZT7",
                                    c.suffix, "-", "+", "~", c.alias, c.ident),
                  c.name);
    }
}

TEST(FileNameMaskTest, SettingsExamples) {
    TParamWork w = TParamWork::Defaults("/opt/zanor/");
    // The defaults use "_" for all three delimiters.
    EXPECT_EQ(BuildMaskFileName(w, kMaskSampleAlias, kMaskSampleIdent),
              "QZT7_ПСЕВДОНИМN_AAAABBBBCCCC.ini");
    EXPECT_EQ(BuildMaskFileName(w, "", ""), "QZT7.ini");
    w.MaskIdent1 = meEmpty;
    w.MaskSuff = "S";
    // With the first element emptied, the name starts at the alias and the new suffix comes last.
    EXPECT_EQ(BuildMaskFileName(w, kMaskSampleAlias, kMaskSampleIdent),
              "ПСЕВДОНИМN_AAAABBBBCCCC_S.ini");
}

TEST(FileNameMaskTest, SaveFolderGetsATrailingSeparator) {
#ifdef _WIN32
    // The system's separator is added; "/", which Windows takes too, counts as one.
    EXPECT_EQ(WithTrailingSeparator("C:\\data"), "C:\\data\\");
    EXPECT_EQ(WithTrailingSeparator("C:\\data\\"), "C:\\data\\");
    EXPECT_EQ(WithTrailingSeparator("C:/data/"), "C:/data/");
    EXPECT_EQ(WithTrailingSeparator(""), "\\");
#else
    // A path that already ends in a separator is kept, and an empty one becomes a lone separator.
    EXPECT_EQ(WithTrailingSeparator("/data"), "/data/");
    EXPECT_EQ(WithTrailingSeparator("/data/"), "/data/");
    EXPECT_EQ(WithTrailingSeparator(""), "/");
#endif
}

} // namespace
} // namespace zanor

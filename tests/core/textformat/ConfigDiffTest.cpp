/*
 * Checks DiffConfigs, which compares two loaded configurations value by value, and
 * ConfigValueText, which gives the text of a single value. DiffConfigs lists each difference as
 * keyword, item, value number, old text and new text, in the order the lines are written. Because
 * both sides are loaded first, blanks, comments, line ends, line order and lines that a later line
 * overrides make no difference.
 */
#include "textformat/ConfigDiff.h"
#include "TextTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanor {
namespace {

using texttest::Load;

// A difference as "kw item.value old>new".
std::string Show(const ConfigDifference& d) {
    return std::string(d.keyword) + " " + std::to_string(d.item) + "." + std::to_string(d.value) +
           " " + d.oldText + ">" + d.newText;
}

// Loads both texts with the shared test loader and formats every difference with Show, so each
// case compares plain strings.
std::vector<std::string> Diff(const std::string& before, const std::string& after) {
    std::vector<std::string> out;
    for (const ConfigDifference& d : DiffConfigs(Load(before), Load(after)))
        out.push_back(Show(d));
    return out;
}

struct DiffCase {
    const char* name;
    std::string before;
    std::string after;
    std::vector<std::string> expected;
};

const std::string kBase = "Velmora-Test\r\nst-90\r\nsz-1,3\r\nlm3-7.90\r\nrz1-1\r\n"
                          "ua05-!Office.CBA987654321\r\nzn1-1,2,3\r\nks1-abc\r\n";

// clang-format off
const std::vector<DiffCase> kCases = {
    {"the same text", kBase, kBase, {}},
    {"blanks, comments, bare LF and another line order",
     "; saved by hand\nks1-abc\nzn1-3 , 2,1   ; partition 1\nua05-!Office   .cba987654321\n\n"
     "rz1-1\nlm3-7.90\nsz-3,,1\nst-90\nVelmora-Test\n",
     kBase, {}},
    {"one loop type", kBase, kBase + "lm3-5.90\r\n", {"lm 3.1 7>5"}},
    {"a line that a later one repeats", kBase, "lm3-5.90\r\n" + kBase, {}},
    {"loop delay is the second value of its line",
     kBase, kBase + "lm3-7.30\r\n", {"lm 3.2 90>30"}},
    {"loop type and delay, and the siren time before them",
     kBase, kBase + "lm3-5.30\r\nst-120\r\n", {"st 0.1 90>120", "lm 3.1 7>5", "lm 3.2 90>30"}},
    {"a key code added, shown as stored",
     kBase, kBase + "ua07-Guard.fedcba\r\n",
     {"ua 7.1 >Guard", "ua 7.2 >000000ABCDEF"}},
    {"a partition set as ranges",
     kBase, kBase + "sz-1,2,3,5\r\nuz9-4,5,6\r\n", {"sz 0.1 1,3>1-3,5", "uz 9.1 1>4-6"}},
    {"an emptied relay partition list",
     kBase, kBase + "rz1-\r\n", {"rz 1.1 1>"}},
    {"file key 2 stands before file key 1",
     "ks1-a\r\nks2-b\r\n", "ks1-c\r\nks2-d\r\n", {"ks 2.1 b>d", "ks 1.1 a>c"}},
    {"the read-enable line carries nothing to compare", "fe-abc\r\n", "fe\r\n", {}},
};
// clang-format on

TEST(ConfigDiff, ValueDifferencesInTextOrder) {
    for (const DiffCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Diff(c.before, c.after), c.expected);
    }
}

TEST(ConfigDiff, EveryValueOfTwoDifferentConfigurations) {
    // Defaults against a configuration that changes every key's partitions: 250 lines, each once.
    T_Command_DEVICE a;
    a.SetDefault();
    T_Command_DEVICE b = a;
    // Each key's partitions change from the default 1 to 2, giving exactly one difference per key,
    // from key 1 to key 250.
    for (int key = 1; key <= kKeyCount; ++key)
        b.SetKeyParts(key, PartBit(2));
    const std::vector<ConfigDifference> d = DiffConfigs(a, b);
    ASSERT_EQ(d.size(), 250u);
    EXPECT_EQ(Show(d.front()), "uz 1.1 1>2");
    EXPECT_EQ(Show(d.back()), "uz 250.1 1>2");
    EXPECT_TRUE(DiffConfigs(b, b).empty());
}

TEST(ConfigValueText, KindsAndOutOfRange) {
    T_Command_DEVICE c;
    c.SetKeyCode(3, "0A");
    c.SetReleParts(2, PartBit(1) | PartBit(2) | PartBit(16));
    // Set calls number items from 1, but ConfigValueText takes the item's position from 0: item 2
    // is key 3 and item 1 is relay 2. The code is filled with zeros to twelve characters.
    EXPECT_EQ(ConfigValueText(c, CMD_USER_KEY, 2, 2), "0A0000000000");
    EXPECT_EQ(ConfigValueText(c, CMD_RELAY_PARTS, 1, 1), "1-2,16");
    EXPECT_EQ(ConfigValueText(c, CMD_RELAY_MODE, 0, 2), "90");
    EXPECT_EQ(ConfigValueText(c, CMD_VERSION, 0, 1), "Config QZT7 soft v.3.0");
    EXPECT_EQ(ConfigValueText(c, CMD_SIREN_TIME, 0, 2), ""); // the row has no second value
    // Item 4 lies past the last relay and kParamRowCount is one past the last row, so both give an
    // empty text.
    EXPECT_EQ(ConfigValueText(c, CMD_RELAY_MODE, 4, 1), ""); // no relay 5
    EXPECT_EQ(ConfigValueText(c, kParamRowCount, 0, 1), ""); // no such row
}

} // namespace
} // namespace zanor

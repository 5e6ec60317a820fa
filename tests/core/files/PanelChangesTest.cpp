#include "files/PanelChanges.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanor {
namespace {

std::string Written(void (*change)(T_Command_DEVICE&)) {
    T_Command_DEVICE c;
    c.SetDefault();
    change(c);
    return ConfigTextBytes(c);
}

TEST(PanelChanges, FileOnThePanelAgainstTheTextAboutToReplaceIt) {
    const std::string ours = Written([](T_Command_DEVICE& c) {
        c.SetKeyCode(1, "0a1b2c3d4e5f");
        c.SetShleifDelay(3, 30);
    });
    // The panel's copy: the same values written by hand, with a comment, bare LF, the code in
    // upper case and the lines in another order.
    const std::string panel = "; written by hand\nVelmora-Config QZT7 soft v.3.0\n"
                              "lm3-7.30\nua01-      .F5E4D3C2B1A0\n";
    EXPECT_TRUE(PanelFileChanges(panel, ours).empty());
    // Opened from the panel and written back: the reader's blanks after the version's points do
    // not count; other version texts and the file keys' blanks do.
    const std::string reopened = "Velmora-Config QZT7 soft v. 3. 0\r\n";
    EXPECT_TRUE(PanelFileChanges("Velmora-Config QZT7 soft v.3.0\r\n", reopened).empty());
    EXPECT_EQ(PanelFileChanges("Velmora-Config QZT7 soft v.3.1\r\n", reopened).size(), 1u);
    EXPECT_EQ(PanelFileChanges("ks1-a. b\r\n", "ks1-a.  b\r\n").size(), 1u);

    const std::vector<ConfigDifference> d = PanelFileChanges(panel + "lm3-5.90\n", ours);
    ASSERT_EQ(d.size(), 2u);
    const PanelChangeRow type = DescribeChange(d[0]);
    const PanelChangeRow delay = DescribeChange(d[1]);
    EXPECT_EQ(std::vector<std::string>(
                  {type.page, type.item, type.parameter, type.oldText, type.newText}),
              std::vector<std::string>({"Шлейфы", "3", "Тип шлейфа", "5", "7"}));
    EXPECT_EQ(std::vector<std::string>({delay.parameter, delay.oldText, delay.newText}),
              std::vector<std::string>({"Задержка шлейфа", "90", "30"}));

    // An unreadable or foreign file reads as no configuration at all: every non-default value
    // shows as a change against the defaults, none is lost silently.
    EXPECT_FALSE(PanelFileChanges("\x01\x02 binary", ours).empty());
}

TEST(PanelChanges, DescriptionOfSingleValues) {
    ConfigDifference d;
    d.row = CMD_SIREN_TIME;
    d.keyword = "st";
    d.oldText = "90";
    d.newText = "120";
    const PanelChangeRow r = DescribeChange(d);
    EXPECT_EQ(r.page, "Индикация");
    EXPECT_EQ(r.item, "");
    EXPECT_EQ(r.parameter, "Время работы сирены");
    d.row = CMD_DEVICE_NAME;
    d.newText = Utf8ToCp1251Lossy("Склад");
    EXPECT_EQ(DescribeChange(d).newText, "Склад");
    EXPECT_EQ(DescribeChange(d).page, "Общие");
}

TEST(PanelChanges, BackupFileNames) {
    struct Case {
        const char* name;
        std::string alias;
        std::string identifier;
        std::string expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"alias with its fill",    "Office    ", "0123-4567-89AB", "config_2026-12-12_19-40-05_Office_0123-4567-89AB.ini"},
        {"nothing known",          "",           "",               "config_2026-12-12_19-40-05.ini"},
        {"Cyrillic and slashes",   Utf8ToCp1251Lossy("Склад/2 .."), "", "config_2026-12-12_19-40-05_Склад_2.ini"},
        {"no way up the folders",  "../..",      "..",             "config_2026-12-12_19-40-05.ini"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PanelBackupFileName("2026-12-12_19-40-05", c.alias, c.identifier), c.expected);
    }
}

} // namespace
} // namespace zanor

/*
 * Tests how differences between two configurations are found and described for the user. Helpers
 * start from a default T_Command_DEVICE, apply one change, and run DiffConfigs and then
 * DescribeChanges against the untouched defaults. Each resulting row names a page, an item, a
 * parameter and the old and new texts. Other tests fix the order of rows and their grouping by
 * page, compare a panel's file with the text about to replace it, build backup file names, and
 * choose the data folder from the XDG and HOME values.
 */
#include "files/PanelChanges.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zanor {
namespace {

using Change = std::function<void(T_Command_DEVICE&)>;

T_Command_DEVICE Changed(const Change& change) {
    // SetDefault comes first so every case starts from the same values; the change sets only what
    // it names.
    T_Command_DEVICE c;
    c.SetDefault();
    change(c);
    return c;
}

std::string Written(const Change& change) {
    // The bytes ConfigTextBytes writes for the changed configuration.
    return ConfigTextBytes(Changed(change));
}

std::vector<std::string> Fields(const PanelChangeRow& r) {
    return {r.page, r.item, r.parameter, r.oldText, r.newText};
}

// The rows that `change` makes against the defaults.
std::vector<std::vector<std::string>> RowsOf(const Change& change) {
    // Both sides go through Changed, so the change is their only difference.
    const T_Command_DEVICE before = Changed([](T_Command_DEVICE&) {});
    const T_Command_DEVICE after = Changed(change);
    std::vector<std::vector<std::string>> out;
    for (const PanelChangeRow& r : DescribeChanges(before, after, DiffConfigs(before, after)))
        out.push_back(Fields(r));
    return out;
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
    // Both the raw changes and the rows built from them are expected to be empty.
    EXPECT_TRUE(PanelFileChangeRows(panel, ours).empty());
    // Opened from the panel and written back: the reader's blanks after the version's points do
    // not count; other version texts and the file keys' blanks do.
    const std::string reopened = "Velmora-Config QZT7 soft v. 3. 0\r\n";
    EXPECT_TRUE(PanelFileChanges("Velmora-Config QZT7 soft v.3.0\r\n", reopened).empty());
    EXPECT_EQ(PanelFileChanges("Velmora-Config QZT7 soft v.3.1\r\n", reopened).size(), 1u);
    // One blank against two in a file key is a change.
    EXPECT_EQ(PanelFileChanges("ks1-a. b\r\n", "ks1-a.  b\r\n").size(), 1u);

    // The loop's type by its catalogue name and its delay under the table's column title.
    const std::vector<PanelChangeRow> rows = PanelFileChangeRows(panel + "lm3-1.90\n", ours);
    // The added line is expected to override the earlier line for loop 3, so the panel side shows
    // another type and a delay of 90 against ours.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Fields(rows[0]),
              (std::vector<std::string>{"Шлейфы", "3", "Тип шлейфа", "охранный с задержкой",
                                        "не используется"}));
    EXPECT_EQ(Fields(rows[1]),
              (std::vector<std::string>{"Шлейфы", "3", "Задержка (сек.)", "90", "30"}));

    // An unreadable or foreign file reads as no configuration at all: every non-default value
    // shows as a change against the defaults, none is lost silently.
    EXPECT_FALSE(PanelFileChangeRows("\x01\x02 binary", ours).empty());
}

// Every kind of line lands under the page that shows it, named as the page names it.
TEST(PanelChanges, EveryKindOfLineUnderItsPage) {
    // A name for the trace, the change to apply and the rows it must give.
    struct Case {
        const char* name;
        Change change;
        std::vector<std::vector<std::string>> rows;
    };
    // For commands without their own setter: sets text field 1 of the first entry in the given
    // command row, such as the device name.
    auto setText = [](int row, std::string text) {
        return [row, text](T_Command_DEVICE& c) {
            c.CommandList(row)[0].SetText(1, text);
        };
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"version", [](T_Command_DEVICE& c) { c.SetVersion("v.4.1"); },
         {{"Общие", "", "Версия устройства", "Config QZT7 soft v.3.0", "v.4.1"}}},
        {"file key", [](T_Command_DEVICE& c) { c.SetFileKey(1, "abc"); },
         {{"Общие", "", "Ключ шифрования конфигурации", "", "abc"}}},
        {"old file key", [](T_Command_DEVICE& c) { c.SetFileKey(2, "old"); },
         {{"Общие", "", "\"Старый\" ключ (для смены ключа)", "", "old"}}},
        {"password", [](T_Command_DEVICE& c) { c.SetPasswordCommand("12345"); },
         {{"Общие", "", "Пароль администратора", "", "12345"}}},
        {"device name", setText(CMD_DEVICE_NAME, Utf8ToCp1251Lossy("Склад")),
         {{"Общие", "", "Наименование прибора", "", "Склад"}}},
        {"SMS coding", [](T_Command_DEVICE& c) { c.CommandList(CMD_SMS_CODING)[0].SetValue(1, 1); },
         {{"Общие", "", "Выбор кодировки SMS", "0", "1"}}},
        {"arm without link, the check box's sense", [](T_Command_DEVICE& c) { c.SetArmNoLink(false); },
         {{"Общие", "", "Запрещена постановка на охрану при отсутствии связи с УТ", "да", "нет"}}},
        {"log", [](T_Command_DEVICE& c) { c.SetLogEnable(false); },
         {{"Общие", "", "разрешено ведение LOG-файла", "да", "нет"}}},
        {"key disarm", [](T_Command_DEVICE& c) { c.SetKeyDisarm(false); },
         {{"Общие", "", "При снятии сначала выполняется сброс пожарных шлейфов и сирены", "да", "нет"}}},
        {"entry message", [](T_Command_DEVICE& c) { c.SetEntryMessage(true); },
         {{"Общие", "", "Формировать сообщение \"ВХОД\" при нарушении шлейфа с задержкой", "нет", "да"}}},
        {"shock sensor", [](T_Command_DEVICE& c) { c.SetAccelLevel(5); },
         {{"Общие", "", "Датчик удара/наклона", "3", "5"}}},
        {"backup input", [](T_Command_DEVICE& c) { c.SetBackupSignal(1); },
         {{"Общие", "", "Тип подключения входа \"резерв\"", "нормально разомкнутый", "нормально замкнутый"}}},
        {"indicator time", [](T_Command_DEVICE& c) { c.SetExtIndicTime(30); },
         {{"Индикация", "", "Время работы выносного индикатора (1..999 )", "90", "30"}}},
        {"indicator partition", [](T_Command_DEVICE& c) { c.SetExtIndicPart(0); },
         {{"Индикация", "", "Привязка выносного индикатора к разделам", "раздел 1", "нет раздела"}}},
        {"buzzer", [](T_Command_DEVICE& c) { c.SetBuzzerLevel(4); },
         {{"Индикация", "", "Уровень громкости встроенного зуммера (0..4)", "1", "4"}}},
        {"siren time", [](T_Command_DEVICE& c) { c.SetSirenTime(0); },
         {{"Индикация", "", "Время работы сирены (1..999, 0 - выключена)", "90", "0"}}},
        {"siren partitions", [](T_Command_DEVICE& c) { c.SetSirenParts(PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5)); },
         {{"Индикация", "", "Привязка сирены к разделам", "", "1-3,5"}}},
        {"exit delay of partition 16", [](T_Command_DEVICE& c) { c.SetPartDelay(16, 30); },
         {{"Разделы", "16", "Задержка на выход (секунды)", "90", "30"}}},
        {"loop type", [](T_Command_DEVICE& c) { c.SetShleifType(2, 16); },
         {{"Шлейфы", "2", "Тип шлейфа", "не используется", "охранный с фиксированной задержкой"}}},
        {"loop type outside the catalogue", [](T_Command_DEVICE& c) { c.SetShleifType(2, 13); },
         {{"Шлейфы", "2", "Тип шлейфа", "не используется", "код 13"}}},
        {"loop delay", [](T_Command_DEVICE& c) { c.SetShleifDelay(4, 20); },
         {{"Шлейфы", "4", "Задержка (сек.)", "90", "20"}}},
        {"loop name", [](T_Command_DEVICE& c) { c.SetShleifName(5, "Dver"); },
         {{"Шлейфы", "5", "Псевдоним", "", "Dver"}}},
        {"loop partition, per loop", [](T_Command_DEVICE& c) { c.SetShleifPart(6, 3); },
         {{"Шлейфы", "6", "Раздел", "1", "3"}}},
        {"alarm repeat", [](T_Command_DEVICE& c) { c.SetAlarmRepeat(3); },
         {{"Шлейфы", "", "Число повторов тревог по каждому шлейфу", "Все", "3"}}},
        {"relay mode", [](T_Command_DEVICE& c) { c.SetReleType(4, 10); },
         {{"Реле", "4", "Тип реле", "не используется", "ЗАМОК"}}},
        {"relay time", [](T_Command_DEVICE& c) { c.SetReleDelay(1, 15); },
         {{"Реле", "1", "Время работы (сек.)", "90", "15"}}},
        {"relay partitions", [](T_Command_DEVICE& c) { c.SetReleParts(2, PartBit(2) | PartBit(3)); },
         {{"Реле", "2", "Разделы", "1", "2-3"}}},
        {"relay on panic loops", [](T_Command_DEVICE& c) { c.SetRelePanic(true); },
         {{"Реле", "", "Активация реле при нарушении шлейфа КТС", "нет", "да"}}},
        {"relay on tamper", [](T_Command_DEVICE& c) { c.SetReleTamper(false); },
         {{"Реле", "", "Активация реле при нарушении тампера", "да", "нет"}}},
        {"user name", [](T_Command_DEVICE& c) { c.SetKeyName(250, "Ivan"); },
         {{"Ключи", "250", "Пользователь", "", "Ivan"}}},
        {"user mode", [](T_Command_DEVICE& c) { c.SetKeyName(7, "Ivan"); c.SetKeyType(7, 1); },
         {{"Ключи", "7", "Пользователь", "", "Ivan"},
          {"Ключи", "7", "Режим работы", "Постановка/Снятие", "Принуждение"}}},
        {"key code", [](T_Command_DEVICE& c) { c.SetKeyCode(3, "ABCDEF012345"); },
         {{"Ключи", "3", "Код управления", "", "ABCDEF012345"}}},
        {"key partitions under Ключи", [](T_Command_DEVICE& c) { c.SetKeyParts(9, PartBit(4)); },
         {{"Ключи", "9", "Разделы", "1", "4"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each change must give exactly these rows. Old values are the defaults as shown: empty
        // for unset texts, да and нет for flags, partitions as ranges such as "1-3,5" for bits 1,
        // 2, 3 and 5, and "код 13" for a loop type outside the catalogue.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowsOf(c.change), c.rows);
    }
}

TEST(PanelChanges, RowsInPageOrderThenByItemThenByColumn) {
    // The setters are called in scrambled order, so the row order cannot simply follow the calls.
    const std::vector<PanelChangeRow> rows = [] {
        const T_Command_DEVICE before = Changed([](T_Command_DEVICE&) {});
        const T_Command_DEVICE after = Changed([](T_Command_DEVICE& c) {
            c.SetKeyCode(2, "111111111111");
            c.SetKeyCode(1, "222222222222");
            c.SetReleType(1, 1);
            c.SetShleifName(2, "B");
            c.SetShleifType(2, 2);
            c.SetShleifName(1, "A");
            c.SetAlarmRepeat(2);
            c.SetFileKey(1, "k");
        });
        return DescribeChanges(before, after, DiffConfigs(before, after));
    }();
    std::vector<std::string> order;
    for (const PanelChangeRow& r : rows)
        order.push_back(r.page + " " + r.item + " " + r.parameter);
    // Pages come in tab order, then by item number, then by column. Rows for a whole page, with an
    // empty item, come after the numbered items, and the empty item leaves two blanks in the
    // joined text.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "Общие  Ключ шифрования конфигурации",
                         "Шлейфы 1 Псевдоним",
                         "Шлейфы 2 Тип шлейфа",
                         "Шлейфы 2 Псевдоним",
                         "Шлейфы  Число повторов тревог по каждому шлейфу",
                         "Реле 1 Тип реле",
                         "Ключи 1 Код управления",
                         "Ключи 2 Код управления",
                     }));

    // One group per page that has rows, in tab order, with 1, 4, 1 and 2 rows; pages without
    // changes get no group.
    const std::vector<PanelChangeGroup> groups = GroupPanelChanges(rows);
    std::vector<std::string> pages;
    for (const PanelChangeGroup& g : groups)
        pages.push_back(g.page + " " + std::to_string(g.rows.size()));
    EXPECT_EQ(pages, (std::vector<std::string>{"Общие 1", "Шлейфы 4", "Реле 1", "Ключи 2"}));
    // Rows given in another order still come under their pages in tab order.
    const std::vector<PanelChangeGroup> regrouped =
        GroupPanelChanges({rows.back(), rows.front(), rows[1]});
    ASSERT_EQ(regrouped.size(), 3u);
    EXPECT_EQ(regrouped[0].page, "Общие");
    EXPECT_EQ(regrouped[1].page, "Шлейфы");
    EXPECT_EQ(regrouped[2].page, "Ключи");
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
        // The timestamp goes in unchanged after "config_"; each part that is left empty adds
        // nothing, not even its "_".
        EXPECT_EQ(PanelBackupFileName("2026-12-12_19-40-05", c.alias, c.identifier), c.expected);
    }
}

// Backups go to the user's data folder, never to the root of the file system or to wherever the
// program was started.
TEST(PanelChanges, DataFolderForBackups) {
    // The XDG value is used only when it is absolute; otherwise .local/share under HOME is used,
    // and only when HOME is absolute. Anything else gives an empty string. HOME "/" gives
    // "/.local/share" with no doubled slash.
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"XDG value",                  "/data",   "/home/ann", "/data"},
        {"no XDG value",               nullptr,   "/home/ann", "/home/ann/.local/share"},
        {"empty XDG value",            "",        "/home/ann", "/home/ann/.local/share"},
        {"relative XDG value ignored", "data",    "/home/ann", "/home/ann/.local/share"},
        {"HOME unset",                 nullptr,   nullptr,     ""},
        {"HOME empty",                 nullptr,   "",          ""},
        {"HOME relative",              "share",   "ann",       ""},
        {"HOME the root",              nullptr,   "/",         "/.local/share"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserDataFolder(c.xdg, c.home), c.expected);
    }
}

} // namespace
} // namespace zanor

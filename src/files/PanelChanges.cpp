/*
 * Compares two configuration files as the panel would read them and turns the differences into
 * rows of page, item number, field title, old and new value. ReadAsPanel parses each file, and
 * PanelDiff diffs the two and drops version changes that differ only in repeated blanks.
 * DescribeChanges maps each difference through kPlaces to its page and column, renders the values,
 * redoes loop partitions per loop and sorts. GroupPanelChanges then gathers the rows by page in
 * kPages order.
 */
#include "files/PanelChanges.h"

#include "model/Catalogues.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"
#include "textformat/Lexems.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace zanor {
namespace {

// A fresh pipe and lexeme for each file, so nothing from one read carries into the next.
T_Command_DEVICE ReadAsPanel(std::string_view fileBytes) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    LoadFormFromFile(config, pipe, lexema, PlainFileToConfigText(fileBytes), {});
    return config;
}

// Indexes into kPages; this order is also the order of pages in the sorted rows.
enum Page { kCommon, kIndication, kPartitions, kLoops, kRelays, kKeys };

// Must follow Page's order: a row carries only its page's name, and GroupPanelChanges finds the
// page's place by looking that name up here.
constexpr std::string_view kPages[] = {"Общие", "Индикация", "Разделы", "Шлейфы", "Реле", "Ключи"};

// How a value reads on its page.
enum class Shown {
    Text,          // as stored (Windows-1251)
    Number,        // decimal
    Check,         // a check box: "да" when ticked
    LoopType,      // catalogue names
    RelayMode,     // catalogue names
    BackupSignal,  // the drop-down's items
    IndicatorPart, // "нет раздела", "раздел N"
    AlarmRepeat,   // "Все" for 0 and what the list cannot show
};

// One value of a line: the page and the place on it that show the value. `item` picks one
// record of a row whose records are separate controls (the two file keys); 0 matches any.
struct ValuePlace {
    int row;
    int value;
    int item;
    Page page;
    int column; // order on the page: controls from the top, table columns from the left
    std::string_view name;
    Shown shown;
    bool numbered; // a table row: the item number is shown
};

// Values without a control (the version, the device name, the SMS coding) are named as the
// configuration text's comments name them and listed under "Общие", after its controls.
// clang-format off
constexpr ValuePlace kPlaces[] = {
    {CMD_FILE_KEY,       1, 1, kCommon,     0, "Ключ шифрования конфигурации",                                  Shown::Text,          false},
    {CMD_FILE_KEY,       1, 2, kCommon,     1, "\"Старый\" ключ (для смены ключа)",                             Shown::Text,          false},
    {CMD_PASSWORD,       1, 0, kCommon,     2, "Пароль администратора",                                         Shown::Text,          false},
    {CMD_KEY_DISARM,     1, 0, kCommon,     3, "При снятии сначала выполняется сброс пожарных шлейфов и сирены", Shown::Check,       false},
    {CMD_ENTRY_MESSAGE,  1, 0, kCommon,     4, "Формировать сообщение \"ВХОД\" при нарушении шлейфа с задержкой", Shown::Check,      false},
    {CMD_ARM_NO_LINK,    1, 0, kCommon,     5, "Запрещена постановка на охрану при отсутствии связи с УТ",      Shown::Check,         false},
    {CMD_LOG_ENABLE,     1, 0, kCommon,     6, "разрешено ведение LOG-файла",                                   Shown::Check,         false},
    {CMD_ACCEL_LEVEL,    1, 0, kCommon,     7, "Датчик удара/наклона",                                          Shown::Number,        false},
    {CMD_BACKUP_SIGNAL,  1, 0, kCommon,     8, "Тип подключения входа \"резерв\"",                              Shown::BackupSignal,  false},
    {CMD_VERSION,        1, 0, kCommon,     9, "Версия устройства",                                             Shown::Text,          false},
    {CMD_DEVICE_NAME,    1, 0, kCommon,    10, "Наименование прибора",                                          Shown::Text,          false},
    {CMD_SMS_CODING,     1, 0, kCommon,    11, "Выбор кодировки SMS",                                           Shown::Number,        false},
    {CMD_EXT_INDIC_TIME, 1, 0, kIndication, 0, "Время работы выносного индикатора (1..999 )",                   Shown::Number,        false},
    {CMD_EXT_INDIC_PART, 1, 0, kIndication, 1, "Привязка выносного индикатора к разделам",                      Shown::IndicatorPart, false},
    {CMD_BUZZER_LEVEL,   1, 0, kIndication, 2, "Уровень громкости встроенного зуммера (0..4)",                  Shown::Number,        false},
    {CMD_SIREN_TIME,     1, 0, kIndication, 3, "Время работы сирены (1..999, 0 - выключена)",                   Shown::Number,        false},
    {CMD_SIREN_PARTS,    1, 0, kIndication, 4, "Привязка сирены к разделам",                                    Shown::Text,          false},
    {CMD_EXIT_DELAY,     1, 0, kPartitions, 0, "Задержка на выход (секунды)",                                   Shown::Number,        true},
    {CMD_LOOP_MODE,      1, 0, kLoops,      0, "Тип шлейфа",                                                    Shown::LoopType,      true},
    {CMD_LOOP_MODE,      2, 0, kLoops,      1, "Задержка (сек.)",                                               Shown::Number,        true},
    {CMD_LOOP_NAME,      1, 0, kLoops,      2, "Псевдоним",                                                     Shown::Text,          true},
    {CMD_LOOP_PART,      1, 0, kLoops,      3, "Раздел",                                                        Shown::Text,          true},
    {CMD_ALARM_REPEAT,   1, 0, kLoops,      4, "Число повторов тревог по каждому шлейфу",                       Shown::AlarmRepeat,   false},
    {CMD_RELAY_MODE,     1, 0, kRelays,     0, "Тип реле",                                                      Shown::RelayMode,     true},
    {CMD_RELAY_MODE,     2, 0, kRelays,     1, "Время работы (сек.)",                                           Shown::Number,        true},
    {CMD_RELAY_PARTS,    1, 0, kRelays,     2, "Разделы",                                                       Shown::Text,          true},
    {CMD_RELAY_PANIC,    1, 0, kRelays,     3, "Активация реле при нарушении шлейфа КТС",                       Shown::Check,         false},
    {CMD_RELAY_TAMPER,   1, 0, kRelays,     4, "Активация реле при нарушении тампера",                          Shown::Check,         false},
    {CMD_USER_KEY,       1, 0, kKeys,       0, "Пользователь",                                                  Shown::Text,          true},
    {CMD_USER_KEY,       2, 0, kKeys,       2, "Код управления",                                                Shown::Text,          true},
    {CMD_KEY_PARTS,      1, 0, kKeys,       3, "Разделы",                                                       Shown::Text,          true},
};
// clang-format on
constexpr int kUserModeColumn = 1; // the user line's mark, "Режим работы"
constexpr std::string_view kUserModeTitle = "Режим работы";

// First match in kPlaces order. A place with item 0 matches any item, so the two file-key entries
// are told apart by item 1 or 2, while a user-key line matches whatever its item is.
const ValuePlace* PlaceOf(int row, int value, int item) {
    for (const ValuePlace& p : kPlaces)
        if (p.row == row && p.value == value && (p.item == 0 || p.item == item))
            return &p;
    return nullptr;
}

// An empty caption means the catalogue names no such code; e.g. code 7 then shows as "код 7".
std::string CatalogueName(std::string_view caption, int code) {
    return caption.empty() ? "код " + std::to_string(code) : std::string(CaptionName(caption));
}

std::string ShownText(Shown shown, const std::string& stored) {
    int n = 0;
    const char* end = stored.data() + stored.size();
    // A number only when the whole text is read as a decimal int; "12a" or an empty text stays
    // text.
    const bool number = !stored.empty() && std::from_chars(stored.data(), end, n).ptr == end;
    // Text kinds show the stored bytes converted from Windows-1251, and every other kind but
    // Number falls back to that for a non-number, so the catalogue lookups below only see parsed
    // values.
    if (shown == Shown::Text || (shown != Shown::Number && !number))
        return Cp1251ToUtf8(stored);
    switch (shown) {
    case Shown::Check:
        return n == 1 ? "да" : n == 0 ? "нет" : stored;
    case Shown::LoopType:
        return CatalogueName(LoopTypeCaption(n), n);
    case Shown::RelayMode:
        return CatalogueName(RelayModeCaption(n), n);
    case Shown::BackupSignal:
        return n == 0 ? "нормально разомкнутый" : n == 1 ? "нормально замкнутый" : stored;
    case Shown::IndicatorPart:
        // Any other value shows its stored digits after the word; e.g. "3" gives "раздел 3".
        return n == 0 ? "нет раздела" : "раздел " + stored;
    case Shown::AlarmRepeat:
        // E.g. "0" and "12" show "Все", "5" shows "5", and a negative value shows as stored.
        return n == 0 || n > 9 ? "Все" : stored;
    default:
        return stored;
    }
}

// The partitions whose loop lists hold the loop: on the loops page, the loop's partition.
TPartsSet PartitionsOfLoop(const T_Command_DEVICE& config, int loop) {
    TPartsSet set = 0;
    for (const T_Command& rec : config.CommandList(CMD_LOOP_PART))
        if (T_Command_DEVICE::SlotsToSet(rec) & PartBit(loop))
            set |= PartBit(rec.GetIndex());
    return set;
}

// The sort key of a row, page then item then column; dropped once the rows are sorted.
struct SortedRow {
    int page;
    int item; // single values of a table page come after its table
    int column;
    PanelChangeRow row;
};

// Collapses each run of blanks to one and leaves other characters alone; e.g. "1.  2" becomes "1.
// 2".
std::string WithSingleBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

std::vector<ConfigDifference> PanelDiff(const T_Command_DEVICE& before,
                                        const T_Command_DEVICE& after) {
    std::vector<ConfigDifference> changes = DiffConfigs(before, after);
    // Every read puts a blank after each point of the version text, so a configuration opened
    // from the panel and written back would always show its version as changed. The version
    // only names the configuration; file keys, phrases too, keep every blank since the cipher
    // takes them as they are.
    std::erase_if(changes, [](const ConfigDifference& d) {
        // Only a version pair that matches after collapsing is dropped; e.g. "1.  2" against "1.
        // 2" goes, "1.2" against "1. 2" stays.
        return d.row == CMD_VERSION && WithSingleBlanks(d.oldText) == WithSingleBlanks(d.newText);
    });
    return changes;
}

} // namespace

std::vector<ConfigDifference> PanelFileChanges(std::string_view oldFileBytes,
                                               std::string_view newFileBytes) {
    return PanelDiff(ReadAsPanel(oldFileBytes), ReadAsPanel(newFileBytes));
}

// `changes` is expected to be the diff of `before` and `after`: the two configurations are read
// again for user-key names and modes and for loop partitions.
std::vector<PanelChangeRow> DescribeChanges(const T_Command_DEVICE& before,
                                            const T_Command_DEVICE& after,
                                            const std::vector<ConfigDifference>& changes) {
    std::vector<SortedRow> sorted;
    auto add = [&sorted](const ValuePlace& place, int item, int column, std::string_view name,
                         std::string oldText, std::string newText) {
        PanelChangeRow row{std::string(kPages[place.page]),
                           place.numbered ? std::to_string(item) : std::string(), std::string(name),
                           std::move(oldText), std::move(newText)};
        // Position within a page. A table row sorts by its item. A single value on the loops,
        // relays or keys page gets kKeyCount + 1 to follow the table, and one on the other pages
        // gets 0.
        const int order = place.numbered ? item : place.page >= kLoops ? kKeyCount + 1 : 0;
        sorted.push_back({place.page, order, column, std::move(row)});
    };
    bool loopPartsChanged = false;
    for (const ConfigDifference& d : changes) {
        const ValuePlace* place = PlaceOf(d.row, d.value, d.item);
        if (!place) { // a line this program does not show: named as its comment names it
            // Unknown lines all go to the first page at column 99, after every listed control,
            // with no item number and the values shown as plain text.
            static constexpr ValuePlace unknown{0, 1, 0, kCommon, 99, "", Shown::Text, false};
            std::string_view name = ParamTable[d.row].Description;
            if (name.starts_with("; "))
                name.remove_prefix(2);
            add(unknown, d.item, 99, name, Cp1251ToUtf8(d.oldText), Cp1251ToUtf8(d.newText));
            continue;
        }
        // Differences here are per partition record, while the page shows a partition on each
        // loop's row, so they are only noted and redone per loop after this pass.
        if (d.row == CMD_LOOP_PART) {
            loopPartsChanged = true;
            continue;
        }
        if (d.row == CMD_USER_KEY && d.value == 1) {
            // The line holds the user's mode as a mark before the name: two columns of the table.
            const std::string oldName = before.GetKeyName(d.item);
            const std::string newName = after.GetKeyName(d.item);
            const int oldMode = before.GetKeyType(d.item);
            const int newMode = after.GetKeyType(d.item);
            // When only the mode changed, no name row is added, and when only the name changed, no
            // mode row. A difference in neither still gives the name row, so it is not lost.
            const bool modeChanged = oldMode != newMode;
            if (oldName != newName || !modeChanged)
                add(*place, d.item, place->column, place->name, Cp1251ToUtf8(oldName),
                    Cp1251ToUtf8(newName));
            if (modeChanged)
                add(*place, d.item, kUserModeColumn, kUserModeTitle,
                    CatalogueName(UserTypeCaption(oldMode), oldMode),
                    CatalogueName(UserTypeCaption(newMode), newMode));
            continue;
        }
        add(*place, d.item, place->column, place->name, ShownText(place->shown, d.oldText),
            ShownText(place->shown, d.newText));
    }
    // Each loop is compared by the set of partitions that hold it, so one changed record gives one
    // row for each loop that moved, numbered by the loop.
    if (loopPartsChanged) {
        const ValuePlace& place = *PlaceOf(CMD_LOOP_PART, 1, 0);
        for (int loop = 1; loop <= kLoopCount; ++loop) {
            const TPartsSet was = PartitionsOfLoop(before, loop);
            const TPartsSet will = PartitionsOfLoop(after, loop);
            if (was != will)
                add(place, loop, place.column, place.name, PartsToText(was), PartsToText(will));
        }
    }
    // Stable, so rows with equal page, item and column keep the order of the differences.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SortedRow& a, const SortedRow& b) {
        return std::tie(a.page, a.item, a.column) < std::tie(b.page, b.item, b.column);
    });
    std::vector<PanelChangeRow> rows;
    rows.reserve(sorted.size());
    for (SortedRow& s : sorted)
        rows.push_back(std::move(s.row));
    return rows;
}

std::vector<PanelChangeRow> PanelFileChangeRows(std::string_view oldFileBytes,
                                                std::string_view newFileBytes) {
    const T_Command_DEVICE before = ReadAsPanel(oldFileBytes);
    const T_Command_DEVICE after = ReadAsPanel(newFileBytes);
    return DescribeChanges(before, after, PanelDiff(before, after));
}

// Groups are made in the order their pages first appear and then stably sorted by place in kPages,
// with rows kept in order. A page name missing from kPages gets index 6 and sorts last.
std::vector<PanelChangeGroup> GroupPanelChanges(const std::vector<PanelChangeRow>& rows) {
    auto pageIndex = [](const std::string& page) {
        const auto* at = std::find(std::begin(kPages), std::end(kPages), page);
        return static_cast<int>(at - std::begin(kPages));
    };
    std::vector<PanelChangeGroup> groups;
    for (const PanelChangeRow& row : rows) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&row](const PanelChangeGroup& g) { return g.page == row.page; });
        if (group == groups.end()) {
            groups.push_back({row.page, {}});
            group = groups.end() - 1;
        }
        group->rows.push_back(row);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [&pageIndex](const PanelChangeGroup& a, const PanelChangeGroup& b) {
                         return pageIndex(a.page) < pageIndex(b.page);
                     });
    return groups;
}

std::string PanelBackupFileName(std::string_view dateTime, std::string_view alias,
                                std::string_view identifier) {
    // E.g. alias "  Post.1  " and identifier "ABCD-0000-0000" make the name end in
    // "_Post_1_ABCD-0000-0000.ini".
    std::string name = "config_" + std::string(dateTime);
    auto addPart = [&name](std::string_view part) {
        std::string clean;
        for (char c : part) {
            const unsigned char u = static_cast<unsigned char>(c);
            // A dot becomes '_' too, so no part adds a dot to the name.
            const bool unsafe = u < 0x20 || u == 0x7F ||
                                std::string_view("/\\:*?\"<>|.").find(c) != std::string_view::npos;
            clean += unsafe || c == ' ' ? '_' : c;
        }
        // Blanks that fill the alias field add nothing to the name.
        while (!clean.empty() && clean.back() == '_')
            clean.pop_back();
        while (!clean.empty() && clean.front() == '_')
            clean.erase(clean.begin());
        // Converted only after cleaning, so the checks run on single Windows-1251 bytes, and an
        // empty part adds nothing, its '_' included.
        if (!clean.empty())
            name += "_" + Cp1251ToUtf8(clean);
    };
    addPart(alias);
    addPart(identifier);
    return name + ".ini";
}

// XDG_DATA_HOME's value when absolute, else ".local/share" under home, else empty. A null or
// relative value counts as unset, and a home of "/" gives "/.local/share".
std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    auto absolute = [](const char* value) {
        return value && value[0] == '/';
    };
    if (absolute(xdgDataHome))
        return xdgDataHome;
    if (absolute(home))
        return std::string(home) + (std::string_view(home) == "/" ? "" : "/") + ".local/share";
    return {};
}

} // namespace zanor

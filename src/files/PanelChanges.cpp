#include "files/PanelChanges.h"

#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"
#include "textformat/Lexems.h"

namespace zanor {
namespace {

T_Command_DEVICE ReadAsPanel(std::string_view fileBytes) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    LoadFormFromFile(config, pipe, lexema, PlainFileToConfigText(fileBytes), {});
    return config;
}

std::string_view PageOfRow(int row) {
    switch (row) {
    case CMD_BUZZER_LEVEL:
    case CMD_SIREN_TIME:
    case CMD_SIREN_PARTS:
    case CMD_EXT_INDIC_TIME:
    case CMD_EXT_INDIC_PART:
        return "Индикация";
    case CMD_EXIT_DELAY:
        return "Разделы";
    case CMD_LOOP_NAME:
    case CMD_LOOP_MODE:
    case CMD_LOOP_PART:
        return "Шлейфы";
    case CMD_RELAY_MODE:
    case CMD_RELAY_PARTS:
    case CMD_RELAY_PANIC:
    case CMD_RELAY_TAMPER:
        return "Реле";
    case CMD_USER_KEY:
    case CMD_KEY_PARTS:
        return "Ключи";
    default:
        return "Общие";
    }
}

std::string ParameterOf(int row, int value) {
    switch (row) {
    case CMD_LOOP_MODE:
        return value == 1 ? "Тип шлейфа" : "Задержка шлейфа";
    case CMD_RELAY_MODE:
        return value == 1 ? "Режим реле" : "Время работы реле";
    case CMD_USER_KEY:
        return value == 1 ? "Тип и имя пользователя" : "Код ключа";
    case CMD_LOOP_PART:
        return "Шлейфы раздела";
    default:
        break;
    }
    std::string_view text = ParamTable[row].Description;
    if (text.starts_with("; "))
        text.remove_prefix(2);
    return std::string(text);
}

std::string WithSingleBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

} // namespace

std::vector<ConfigDifference> PanelFileChanges(std::string_view oldFileBytes,
                                               std::string_view newFileBytes) {
    std::vector<ConfigDifference> changes =
        DiffConfigs(ReadAsPanel(oldFileBytes), ReadAsPanel(newFileBytes));
    // Every read puts a blank after each point of the version text, so a configuration opened
    // from the panel and written back would always show its version as changed. The version
    // only names the configuration; file keys, phrases too, keep every blank since the cipher
    // takes them as they are.
    std::erase_if(changes, [](const ConfigDifference& d) {
        return d.row == CMD_VERSION && WithSingleBlanks(d.oldText) == WithSingleBlanks(d.newText);
    });
    return changes;
}

PanelChangeRow DescribeChange(const ConfigDifference& change) {
    PanelChangeRow row;
    row.page = PageOfRow(change.row);
    if (change.item != 0)
        row.item = std::to_string(change.item);
    row.parameter = ParameterOf(change.row, change.value);
    row.oldText = Cp1251ToUtf8(change.oldText);
    row.newText = Cp1251ToUtf8(change.newText);
    return row;
}

std::string PanelBackupFileName(std::string_view dateTime, std::string_view alias,
                                std::string_view identifier) {
    std::string name = "config_" + std::string(dateTime);
    auto addPart = [&name](std::string_view part) {
        std::string clean;
        for (char c : part) {
            const unsigned char u = static_cast<unsigned char>(c);
            const bool unsafe = u < 0x20 || u == 0x7F ||
                                std::string_view("/\\:*?\"<>|.").find(c) != std::string_view::npos;
            clean += unsafe || c == ' ' ? '_' : c;
        }
        // Blanks that fill the alias field add nothing to the name.
        while (!clean.empty() && clean.back() == '_')
            clean.pop_back();
        while (!clean.empty() && clean.front() == '_')
            clean.erase(clean.begin());
        if (!clean.empty())
            name += "_" + Cp1251ToUtf8(clean);
    };
    addPart(alias);
    addPart(identifier);
    return name + ".ini";
}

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

#pragma once
// Shared by the text-format tests: reading a text the way the loader does, and showing records.

#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"

#include <string>
#include <string_view>
#include <vector>

namespace zanor::texttest {

// The configuration a plain file with these bytes loads into.
inline T_Command_DEVICE Load(std::string_view fileBytes, std::string_view key = {}) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lex;
    LoadFormFromFile(config, pipe, lex, PlainFileToConfigText(fileBytes), key);
    return config;
}

// A defaulted configuration read from exactly `text`, without line-end normalisation.
inline T_Command_DEVICE ReadRaw(const std::string& text) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lex;
    T_Command scratch;
    pipe.SetSource(text);
    ReadConfigText(scratch, pipe, lex, config);
    return config;
}

// A record as "v1.v2 [t1] [t2] {slots up to the last non-zero}".
inline std::string Show(const T_Command_DEVICE& config, int row, int item) {
    const T_Command* rec = config.Item(row, item);
    if (!rec)
        return "(no record)";
    std::string out = std::to_string(rec->GetValue(1)) + "." + std::to_string(rec->GetValue(2)) +
                      " [" + rec->GetText(1) + "] [" + rec->GetText(2) + "] {";
    int last = 0;
    for (int i = 1; i <= kListSlots; ++i)
        if (rec->GetListItem(i) != 0)
            last = i;
    for (int i = 1; i <= last; ++i)
        out += (i > 1 ? "," : "") + std::to_string(rec->GetListItem(i));
    return out + "}";
}

inline std::vector<std::string> Lines(const T_Command_DEVICE& config) {
    std::vector<std::string> lines;
    WriteConfigText(config, lines);
    return lines;
}

inline std::string Unpadded(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

} // namespace zanor::texttest

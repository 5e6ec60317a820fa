#pragma once
// Reading configuration text into a configuration, and writing a configuration as text.

#include "model/DeviceConfig.h"
#include "model/ParamTable.h"
#include "textformat/Lexems.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zanor {

inline constexpr int kConfigLineCount = 593; // lines of every written configuration
inline constexpr std::size_t kConfigLineWidth = 45;
inline constexpr std::string_view kNoVersionText = "??????";

// Reads lexemes from `pipe` (its source set by the caller) until the end of the text and
// changes the records of `target` for every line it understands. Never fails: what it cannot
// use is skipped, out-of-range numbers become the row's default, and anything the text does
// not mention keeps the value it had. `scratch` and `lexema` are working storage.
void ReadConfigText(T_Command& scratch, TLexPipe& pipe, TLexema& lexema, T_Command_DEVICE& target);

// Row whose keyword begins the word (the lexeme's text is lower-cased in place first);
// 0 when none matches or the lexeme is no word.
int KeywordRow(TLexema& lexema);

// The text of one line for record `position` of `row` (no fill); empty for rows without
// keyword.
std::string FormatCommandLine(const T_Command_DEVICE& config, int row, int position);

// One line of the configuration text: its row and the record's position in the row's list.
struct ConfigLinePlace {
    int row;
    int position;
};

// The place of every line in the order of the configuration text (593 places); the writer and
// everything that walks a configuration line by line take the order from here.
const std::vector<ConfigLinePlace>& ConfigLineOrder();

// Appends the 593 lines of `config`, each filled with blanks to 45 characters.
void WriteConfigText(const T_Command_DEVICE& config, std::vector<std::string>& lines);

// The lines as file bytes: every line, the last included, followed by CR LF.
std::string JoinConfigLines(const std::vector<std::string>& lines);

// WriteConfigText and JoinConfigLines in one: the bytes of "config.ini" for `config`.
std::string ConfigTextBytes(const T_Command_DEVICE& config);

} // namespace zanor

/*
 * Compares two configurations value by value. DiffConfigs walks the lines in ConfigLineOrder and,
 * for each value the row's ParamTable entry declares, renders both sides through ConfigValueText.
 * It records a ConfigDifference only where the two texts differ.
 */
#include "textformat/ConfigDiff.h"

#include "textformat/Analyz.h"

namespace zanor {

std::string ConfigValueText(const T_Command_DEVICE& config, int row, int position, int value) {
    // Any row outside ParamTable, any value other than 1 or 2, and any position past the row's
    // list give empty text, so a missing record compares as empty.
    if (row < 0 || row >= kParamRowCount || (value != 1 && value != 2))
        return {};
    const auto& list = config.CommandList(row);
    if (position < 0 || position >= static_cast<int>(list.size()))
        return {};
    const T_Command& rec = list[position];
    const TParamImage& p = ParamTable[row];
    // Value 1 is rendered by the row's Kind1 and value 2 by its Kind2.
    switch (value == 1 ? p.Kind1 : p.Kind2) {
    case pkNumber:
        return std::to_string(rec.GetValue(value));
    case pkText:
    case pkPhrase:
        return rec.GetText(value);
    case pkList:
        // A list ignores `value`: both values of a list row render the same set.
        return PartsToText(T_Command_DEVICE::SlotsToSet(rec));
    default:
        return {};
    }
}

std::vector<ConfigDifference> DiffConfigs(const T_Command_DEVICE& before,
                                          const T_Command_DEVICE& after) {
    std::vector<ConfigDifference> out;
    for (const ConfigLinePlace& place : ConfigLineOrder()) {
        const TParamImage& p = ParamTable[place.row];
        for (int value = 1; value <= 2; ++value) {
            // A line without values ("fe") is written as its keyword alone, whatever was read.
            if ((value == 1 ? p.Kind1 : p.Kind2) == pkNone)
                continue;
            std::string oldText = ConfigValueText(before, place.row, place.position, value);
            std::string newText = ConfigValueText(after, place.row, place.position, value);
            // Equal texts, including both empty, produce no difference.
            if (oldText == newText)
                continue;
            // Rows whose FirstIndex equals LastIndex are single values and report item 0; other
            // rows take the index of `before`'s record at that position.
            const bool single = p.FirstIndex == p.LastIndex;
            out.push_back({place.row,
                           single ? 0 : before.CommandList(place.row)[place.position].GetIndex(),
                           value, p.Keyword, std::move(oldText), std::move(newText)});
        }
    }
    return out;
}

} // namespace zanor

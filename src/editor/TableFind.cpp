/*
 * Walks the loop or key rows of a configuration in a circle and returns the first row whose
 * number, upper-cased name or shown code matches a Windows-1251 query.
 */
#include "editor/TableFind.h"

#include "textformat/Cp1251.h"

#include <string>

namespace zanor {
namespace {

constexpr int kLoopNameColumn = 3;
constexpr int kKeyNameColumn = 1;
constexpr int kKeyCodeColumn = 3;

bool Holds(const std::string& text, const std::string& upperQuery) {
    return Cp1251UpperText(text).find(upperQuery) != std::string::npos;
}

} // namespace

FindHit FindTableRow(const T_Command_DEVICE& cfg, FindTable table, std::string_view query, int from,
                     int direction, bool codesShown) {
    if (query.empty())
        return {};
    const int count = table == FindTable::Keys ? kKeyCount : kLoopCount;
    const std::string upper = Cp1251UpperText(query);
    const int step = direction < 0 ? -1 : 1;
    // An out-of-range start is placed just outside the table so that the first step lands on row 1
    // going forward or on the last row going back.
    int row = from < 1 || from > count ? (step > 0 ? 0 : count + 1) : from;
    for (int seen = 0; seen < count; ++seen) {
        row += step;
        if (row > count)
            row = 1;
        else if (row < 1)
            row = count;
        // The number must equal the query exactly: "5" finds row 5, "05" does not.
        if (std::to_string(row) == query)
            return {row, 0};
        if (table == FindTable::Loops) {
            if (Holds(cfg.GetShleifName(row), upper))
                return {row, kLoopNameColumn};
            continue;
        }
        if (Holds(cfg.GetKeyName(row), upper))
            return {row, kKeyNameColumn};
        if (codesShown && Holds(cfg.GetKeyCode(row), upper))
            return {row, kKeyCodeColumn};
    }
    return {};
}

} // namespace zanor

#pragma once
// Finding a row of the loop or key table: by the item's number, by its name (letter case ignored,
// Cyrillic included) and, in the key table while codes are shown, by the code.

#include "model/DeviceConfig.h"

#include <string_view>

namespace zanor {

enum class FindTable { Loops, Keys };

struct FindHit {
    int row = 0;    // item number; 0: nothing found
    int column = 0; // the grid column that matched: 0 the number, else the name or code column
};

// The next row after `from` in `direction` (+1 or -1), wrapping round and coming to `from`
// itself last, that matches `query` (Windows-1251, compared as given). The number matches when it
// equals the query; the name and the code when they contain it. Codes are looked at only when
// `codesShown`. An empty query finds nothing.
FindHit FindTableRow(const T_Command_DEVICE& cfg, FindTable table, std::string_view query, int from,
                     int direction, bool codesShown);

} // namespace zanor

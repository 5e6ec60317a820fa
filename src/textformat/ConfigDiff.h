#pragma once
// The values in which two configurations differ, line by line in the order of the configuration
// text: what an installer needs to see before one configuration replaces another.

#include "model/DeviceConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace zanor {

struct ConfigDifference {
    int row = 0;              // ParamTable row
    int item = 0;             // loop, partition, relay, key or file-key number; 0 for single values
    int value = 1;            // 1 or 2: which value of the line changed
    std::string_view keyword; // the line's keyword as the file writes it
    std::string oldText;      // Windows-1251, as ConfigValueText gives it
    std::string newText;
};

// One value of a line as people read it: a number in decimal, a text as stored, a list as
// PartsToText gives it (gaps and order of the slots do not count), a key code as stored (not
// reversed as in the file). Empty for a value the row does not have.
std::string ConfigValueText(const T_Command_DEVICE& config, int row, int position, int value);

// Every value whose text differs between `before` and `after`, in the order of the lines of the
// configuration text and, within a line, value 1 before value 2. Empty when they are equal.
std::vector<ConfigDifference> DiffConfigs(const T_Command_DEVICE& before,
                                          const T_Command_DEVICE& after);

} // namespace zanor

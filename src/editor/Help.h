#pragma once
// The numbered hint texts from which every window gives its controls their hints.

#include <array>
#include <cstdint>
#include <string_view>

namespace zanor {

struct R_HELP_Type {
    std::int32_t Number;
    std::string_view Text; // UTF-8; lines joined by a single carriage return (13)
};

inline constexpr std::size_t kHelpRowCount = 154;

extern const std::array<R_HELP_Type, kHelpRowCount> HelpTable;

// The first row with the number, searched in table order; nullptr when there is none.
const R_HELP_Type* FindHelpRow(std::int32_t number);

} // namespace zanor

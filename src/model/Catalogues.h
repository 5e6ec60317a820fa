#pragma once
// Catalogues of the coded values: loop types, relay modes, user types of keys.
// Texts are UTF-8 (program texts); the configuration stores codes only.

#include <cstdint>
#include <span>
#include <string_view>

namespace zanor {

struct R_NAME_Type {
    std::int32_t Value;       // the code stored in the configuration
    std::string_view Caption; // name "|" explanation; a CR in the explanation breaks the hint line
    std::string_view PrintName; // user types only: the name on the printed sheet
};

// Entries in the order in which the editor offers them (position 1 first).
std::span<const R_NAME_Type> LoopTypeCatalogue();
std::span<const R_NAME_Type> RelayModeCatalogue();
std::span<const R_NAME_Type> UserTypeCatalogue();

// Code at a 1-based position; outside: 0 for loop types, 255 for relay modes and user types.
std::int32_t LoopTypeCodeAt(int position);
std::int32_t RelayModeCodeAt(int position);
std::int32_t UserTypeCodeAt(int position);

// Caption of the first entry with the code; empty when there is none.
std::string_view LoopTypeCaption(std::int32_t code);
std::string_view RelayModeCaption(std::int32_t code);
std::string_view UserTypeCaption(std::int32_t code);
std::string_view UserTypePrintName(std::int32_t code);

// The parts of a caption: before the first "|" and after it.
std::string_view CaptionName(std::string_view caption);
std::string_view CaptionExplanation(std::string_view caption);

} // namespace zanor

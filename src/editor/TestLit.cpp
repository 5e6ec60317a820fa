/*
 * Builds the character sets of the text-field input rules and tests or filters Windows-1251
 * characters against them.
 */
#include "editor/TestLit.h"

#include "textformat/Cp1251.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace zanor {
namespace {

constexpr int kBackspace = 8;

// Ranges are inclusive pairs of codes; backspace is set before them in every set.
TCharSet MakeSet(std::initializer_list<std::pair<int, int>> ranges) {
    TCharSet set;
    set.set(kBackspace);
    for (const auto& [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            set.set(static_cast<std::size_t>(code));
    return set;
}

} // namespace

// The sets are built once, on the first call; their order must follow InputRule's, and a value
// outside it makes at() throw std::out_of_range.
const TCharSet& RuleCharSet(InputRule rule) {
    // clang-format off
    static const std::array<TCharSet, 6> sets = {
        MakeSet({{32, 32}, {48, 57}, {65, 122}, {192, 255}}),        // TextSpace
        MakeSet({{48, 57}, {65, 255}}),                              // Text
        MakeSet({{35, 35}, {42, 43}, {48, 57}}),                     // PhoneNumber
        MakeSet({{48, 57}}),                                         // Digital
        MakeSet({{48, 57}, {65, 70}, {97, 102}}),                    // Hex
        MakeSet({{42, 42}, {48, 57}, {65, 70}, {97, 102}}),          // HexAndStar
    };
    // clang-format on
    return sets.at(static_cast<std::size_t>(rule));
}

bool InCharSet(const TCharSet& set, char32_t unicode) {
    const int code = UnicodeToCp1251(unicode);
    // A negative result marks a character with no Windows-1251 code and is rejected before the set
    // is indexed.
    return code >= 0 && set.test(static_cast<std::size_t>(code));
}

void FilterChars(std::string& cp1251, const TCharSet& set) {
    // Each byte is read as unsigned so codes 128..255 index the set instead of turning negative.
    std::erase_if(cp1251, [&set](char c) { return !set.test(static_cast<unsigned char>(c)); });
}

} // namespace zanor

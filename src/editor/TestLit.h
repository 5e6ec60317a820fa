#pragma once
// Input rules of the text fields: which Windows-1251 codes a field accepts. Each rule serves a
// key filter (drops a typed character outside the set) and a change filter (removes such
// characters after any other change, such as pasting).

#include <bitset>
#include <string>

namespace zanor {

// One bit per Windows-1251 code.
using TCharSet = std::bitset<256>;

enum class InputRule {
    TextSpace,   // names and file keys: blank, digits, Latin letters and [\]^_`, Cyrillic А..я
    Text,        // free text: digits and every code from Latin A up (not the blank)
    PhoneNumber, // digits and # * +
    Digital,     // digits
    Hex,         // hexadecimal digits in either case
    HexAndStar,  // hexadecimal digits and *
};

// Every set holds backspace (8) so that deleting always works.
const TCharSet& RuleCharSet(InputRule rule);

// Whether a character belongs to a set; one without a Windows-1251 code belongs to none.
bool InCharSet(const TCharSet& set, char32_t unicode);

// Removes from Windows-1251 text every byte outside the set; the rest keep their order.
void FilterChars(std::string& cp1251, const TCharSet& set);

} // namespace zanor

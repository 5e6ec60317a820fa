#pragma once
// The one conversion point between Windows-1251 bytes (model values, files) and UTF-8
// (program texts, the tool's output for people, Qt strings through the GUI).

#include <cstddef>
#include <string>
#include <string_view>

namespace zanor {

struct [[nodiscard]] Cp1251Conversion {
    bool ok = true;
    std::string text;          // the converted bytes; empty when !ok
    std::size_t badOffset = 0; // byte offset in the input of the first character that failed
};

// Unicode code point of a Windows-1251 byte.
char32_t Cp1251ToUnicode(unsigned char byte);
// Windows-1251 byte of a code point, or -1 when Windows-1251 has no such character.
int UnicodeToCp1251(char32_t code);

std::string Cp1251ToUtf8(std::string_view cp1251);
// The same appended to `out`, for a caller that reuses its buffer.
void AppendCp1251AsUtf8(std::string& out, std::string_view cp1251);
// Whether the bytes are well-formed UTF-8 (any code point, Windows-1251 or not).
bool IsUtf8(std::string_view bytes);
// Refuses (ok == false) malformed UTF-8 and characters outside Windows-1251.
Cp1251Conversion Utf8ToCp1251(std::string_view utf8);
// For the program's own fixed texts, which are known to convert: '?' for anything that does not.
std::string Utf8ToCp1251Lossy(std::string_view utf8);

// Text for a terminal or a one-line message: every control character (C0, DEL, C1; the
// unassigned Windows-1251 byte 0x98 arrives as C1) and every byte that is not UTF-8 becomes
// "?", so names cannot split a line or reach the terminal as commands.
std::string PrintableUtf8(std::string_view text);
void AppendPrintableUtf8(std::string& out, std::string_view text);

// Windows-1251 upper case: Latin and Cyrillic letters; every other byte unchanged.
unsigned char Cp1251Upper(unsigned char byte);
std::string Cp1251UpperText(std::string_view cp1251);

} // namespace zanor

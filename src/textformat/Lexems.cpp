#include "textformat/Lexems.h"

#include <array>
#include <cstring>

namespace zanor {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Characters that end a word: in both modes, and the extra ones of plain mode.
enum : std::uint8_t { kStopsText = 1, kStopsPlain = 2 };
constexpr std::array<std::uint8_t, 256> kWordStops = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {'\0', '\r', '\n', '$', '.', ';'})
        t[c] = kStopsText | kStopsPlain;
    for (unsigned char c : {' ', ',', '-'})
        t[c] = kStopsPlain;
    return t;
}();

// Index of the first character at or after `i` that is not a blank. Lines are filled with
// blanks to 45 characters, so runs of blanks are the bulk of a text: eight at a time.
std::size_t SkipBlanks(const std::string& s, std::size_t i) {
    const std::size_t n = s.size();
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    while (i + 8 <= n) {
        std::uint64_t chunk;
        std::memcpy(&chunk, s.data() + i, 8);
        if (chunk != kBlanks)
            break;
        i += 8;
    }
    while (i < n && s[i] == ' ')
        ++i;
    return i;
}

} // namespace

// The pipe's text is scanned in place: `Chars.Position - 1` is the index of the next
// character, and the end of the text reads as a character 0 that is never consumed.

void TLexPipe::SetSource(std::string text) {
    if (PushedBack && CurrentLength > 0) {
        Saved.assign(CurrentTextStart, CurrentLength);
        CurrentTextStart = Saved.data();
    }
    Chars.SetSource(std::move(text));
}

void TLexPipe::SetPunctuation(std::uint8_t kind) {
    CurrentKind = kind;
    CurrentNumber = 0;
    CurrentTextStart = kind == lkEol ? "#10" : "";
    CurrentLength = kind == lkEol ? 3 : 0;
}

void TLexPipe::Scan() {
    const std::string& s = Chars.Source;
    const std::size_t n = s.size();
    std::size_t i = Chars.Position == 0 ? n : Chars.Position - 1;
    bool comment = false;
    for (;;) {
        if (i >= n) {
            if (Chars.Position != 0)
                Chars.Position = n + 1;
            SetPunctuation(lkEnd);
            return;
        }
        const char c = s[i++];
        Chars.Position = i + 1;
        if (comment) {
            if (c == 0) {
                SetPunctuation(lkEnd);
                return;
            }
            if (c == kCr || c == kLf || c == '$')
                comment = false;
            continue;
        }
        switch (c) {
        case 0:
            SetPunctuation(lkEnd);
            return;
        case kCr:
        case kLf:
            SetPunctuation(lkEol);
            return;
        case ' ':
            if (!TextMode()) {
                i = SkipBlanks(s, i);
                continue;
            }
            break;
        case '$':
            continue;
        case ',':
            if (!TextMode()) {
                SetPunctuation(lkComma);
                return;
            }
            break;
        case '-':
            if (!TextMode()) {
                SetPunctuation(lkDash);
                return;
            }
            break;
        case '.':
            SetPunctuation(lkPoint);
            return;
        case ';':
            comment = true;
            continue;
        default:
            break;
        }
        if (IsDigit(c) && !TextMode())
            ScanNumber(i - 1);
        else
            ScanWord(i - 1, i);
        return;
    }
}

void TLexPipe::ScanNumber(std::size_t start) {
    const std::string& s = Chars.Source;
    const std::size_t n = s.size();
    std::size_t j = start + 1;
    while (j < n && IsDigit(s[j])) {
        if (j - start == 5) {
            // Six digits or more are no number the panel knows: the rest reads as a word.
            ScanWord(start, j + 1);
            return;
        }
        ++j;
    }
    if (j >= n) {
        Chars.Position = n + 1;
    } else {
        const char c = s[j];
        const bool consumed = c == 0 || c == kCr || c == kLf || c == ' ' || c == '$';
        Chars.Position = j + 1 + (consumed ? 1 : 0);
    }
    std::int32_t value = 0;
    for (std::size_t k = start; k < j; ++k)
        value = value * 10 + (s[k] - '0');
    CurrentKind = lkNumber;
    CurrentNumber = value;
    CurrentTextStart = s.data() + start;
    CurrentLength = j - start;
}

// The word's first characters are s[start, from); scanning goes on at `from`.
void TLexPipe::ScanWord(std::size_t start, std::size_t from) {
    const std::string& s = Chars.Source;
    const std::size_t n = s.size();
    const std::uint8_t stops = TextMode() ? kStopsText : kStopsPlain;
    std::size_t j = from;
    while (j < n) {
        const char c = s[j];
        if (c == ' ' && stops == kStopsText)
            j = SkipBlanks(s, j);
        else if (kWordStops[static_cast<unsigned char>(c)] & stops)
            break;
        else
            ++j;
    }
    if (j >= n) {
        Chars.Position = n + 1;
    } else {
        const char c = s[j];
        // The line end, the byte 0, "$" and (in plain mode) the blank are swallowed with the
        // word; "," "-" "." ";" are left for the next lexeme.
        const bool consumed = c == 0 || c == kCr || c == kLf || c == '$' || c == ' ';
        Chars.Position = j + 1 + (consumed ? 1 : 0);
    }
    CurrentKind = lkWord;
    CurrentNumber = 0;
    CurrentTextStart = s.data() + start;
    CurrentLength = j - start;
}

} // namespace zanor

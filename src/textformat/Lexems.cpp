#include "textformat/Lexems.h"

#include "textformat/ByteScan.h"

#include <array>

namespace zanor {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What a character does to a word or number being scanned in plain mode: whether it ends it,
// and whether the character that ends it is consumed with it. In text mode only the 0, CR, LF,
// "$", "." and ";" end a word (ScanWord); which of them are consumed is the same.
enum : std::uint8_t { kStopsPlain = 1, kConsumed = 2 };
constexpr std::array<std::uint8_t, 256> kWordStops = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {'\0', '\r', '\n', '$'})
        t[c] = kStopsPlain | kConsumed;
    for (unsigned char c : {'.', ';'})
        t[c] = kStopsPlain;
    t[static_cast<unsigned char>(' ')] = kStopsPlain | kConsumed;
    for (unsigned char c : {',', '-'})
        t[c] = kStopsPlain;
    return t;
}();

std::uint8_t WordStop(char c) {
    return kWordStops[static_cast<unsigned char>(c)];
}

} // namespace

// The pipe's text is scanned in place: `Chars.Position - 1` is the index of the next
// character. The 0 that every std::string holds after its characters serves as the end of
// the text: scanning loops stop at it like at a NUL byte inside the text, and only the
// position tells the two apart (the end is never consumed).

void TLexPipe::SetSource(std::string text) {
    if (PushedBack && CurrentLength > 0) {
        Saved.assign(CurrentTextStart, CurrentLength);
        CurrentTextStart = Saved.data();
    }
    Chars.SetSource(std::move(text));
}

// Position after a lexeme that ended at index `j` on a character that `consumed` or not.
void TLexPipe::EndAt(std::size_t j, bool consumed) {
    const std::size_t n = Chars.Source.size();
    Chars.Position = j >= n ? n + 1 : j + 1 + (consumed ? 1 : 0);
}

void TLexPipe::Scan(bool passLineEnds) {
    const char* const s = Chars.Source.data();
    const std::size_t n = Chars.Source.size();
    if (Chars.Position == 0 || Chars.Position > n) {
        SetPunctuation(lkEnd);
        return;
    }
    std::size_t i = Chars.Position - 1;
    for (;;) {
        const char c = s[i++];
        if (!(WordStop(c) & kStopsPlain)) {
            // Anything but the few characters below begins a word or a number: the usual case
            // is settled by one test rather than a jump through the table of cases.
            if (IsDigit(c) && !TextMode())
                ScanNumber(i - 1);
            else
                ScanWord(i - 1, i);
            return;
        }
        switch (c) {
        case 0:
            EndAt(i - 1, true);
            SetPunctuation(lkEnd);
            return;
        case kCr:
        case kLf:
            if (passLineEnds)
                continue;
            Chars.Position = i + 1;
            SetPunctuation(lkEol);
            return;
        case ' ':
            if (!TextMode()) {
                i = bytescan::SkipBlanks(s, n, i);
                continue;
            }
            break;
        case '$':
            continue;
        case ',':
            if (!TextMode()) {
                Chars.Position = i + 1;
                SetPunctuation(lkComma);
                return;
            }
            break;
        case '-':
            if (!TextMode()) {
                Chars.Position = i + 1;
                SetPunctuation(lkDash);
                return;
            }
            break;
        case '.':
            Chars.Position = i + 1;
            SetPunctuation(lkPoint);
            return;
        case ';':
            // A comment: skipped up to and including a CR, LF or "$"; a 0 ends the text.
            while (s[i] != kCr && s[i] != kLf && s[i] != '$' && s[i] != 0)
                ++i;
            if (s[i] != 0)
                ++i;
            continue;
        default:
            break;
        }
        // A blank, comma or dash in text mode.
        ScanWord(i - 1, i);
        return;
    }
}

void TLexPipe::ScanNumber(std::size_t start) {
    const char* const s = Chars.Source.data();
    std::int32_t value = s[start] - '0';
    std::size_t j = start + 1;
    while (IsDigit(s[j])) {
        if (j - start == 5) {
            // Six digits or more are no number the panel knows: the rest reads as a word.
            ScanWord(start, j + 1);
            return;
        }
        value = value * 10 + (s[j] - '0');
        ++j;
    }
    EndAt(j, WordStop(s[j]) & kConsumed);
    CurrentKind = lkNumber;
    CurrentNumber = value;
    CurrentTextStart = s + start;
    CurrentLength = j - start;
}

// The word's first characters are s[start, from); scanning goes on at `from`.
void TLexPipe::ScanWord(std::size_t start, std::size_t from) {
    const char* const s = Chars.Source.data();
    std::size_t j = from;
    if (TextMode()) {
        // Texts run into the line's fill of blanks: searched for their end in blocks.
        j = bytescan::FindAnyOf6(s, Chars.Source.size(), j, '\0', kCr, kLf, '$', '.', ';');
    } else {
        while (!(WordStop(s[j]) & kStopsPlain))
            ++j;
    }
    // The line end, the byte 0, "$" and (in plain mode) the blank are swallowed with the
    // word; "," "-" "." ";" are left for the next lexeme.
    EndAt(j, WordStop(s[j]) & kConsumed);
    CurrentKind = lkWord;
    CurrentNumber = 0;
    CurrentTextStart = s + start;
    CurrentLength = j - start;
}

} // namespace zanor

#include "textformat/Lexems.h"

namespace zanor {
namespace {

constexpr int kCr = 13;
constexpr int kLf = 10;

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

} // namespace

void TLexPipe::NextLexema(std::uint8_t mode, TLexema& target) {
    Mode = mode;
    Buffer.clear();
    if (!PushedBack)
        Scan();
    target.SetKind(Current.GetKind());
    target.GetText().assign(Current.GetText());
    target.SetValue(Current.GetValue());
    PushedBack = false;
}

void TLexPipe::SetPunctuation(std::uint8_t kind) {
    Current.Clear();
    Current.SetKind(kind);
    if (kind == lkEol)
        Current.GetText().assign("#10");
}

void TLexPipe::Scan() {
    bool comment = false;
    for (;;) {
        const int c = Chars.ReadChar();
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
            if (!TextMode())
                continue;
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
        Buffer.push_back(static_cast<char>(c));
        if (IsDigit(c) && !TextMode())
            ScanNumber();
        else
            ScanWord();
        return;
    }
}

void TLexPipe::ScanNumber() {
    for (;;) {
        const int c = Chars.ReadChar();
        if (c == 0 || c == kCr || c == kLf || c == ' ' || c == '$')
            break;
        if (!IsDigit(c)) {
            Chars.UnreadChar();
            break;
        }
        Buffer.push_back(static_cast<char>(c));
        if (Buffer.size() > 5) {
            // Six digits or more are no number the panel knows: the rest reads as a word.
            ScanWord();
            return;
        }
    }
    std::int32_t value = 0;
    for (char d : Buffer)
        value = value * 10 + (d - '0');
    Current.Clear();
    Current.SetKind(lkNumber);
    Current.GetText().assign(Buffer);
    Current.SetValue(value);
}

void TLexPipe::ScanWord() {
    for (;;) {
        const int c = Chars.ReadChar();
        if (c == 0 || c == kCr || c == kLf || c == '$')
            break;
        if (c == ' ' && !TextMode())
            break;
        if ((c == ',' || c == '-') && !TextMode()) {
            Chars.UnreadChar();
            break;
        }
        if (c == '.' || c == ';') {
            Chars.UnreadChar();
            break;
        }
        Buffer.push_back(static_cast<char>(c));
    }
    Current.Clear();
    Current.SetKind(lkWord);
    Current.GetText().assign(Buffer);
}

} // namespace zanor

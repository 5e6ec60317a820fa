#pragma once
// The configuration text's lexer: one lexeme of push-back, two modes chosen at every fetch.
// Plain mode: blanks separate words, "," and "-" are punctuation, digits make numbers.
// Text mode: blanks, commas, dashes and digits belong to words, so free text is one lexeme.
// Characters are single bytes compared by code; the byte 0 ends the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanor {

enum TLexemaKind : std::uint8_t {
    lkEol = 0,    // a CR or LF met between lexemes
    lkWord = 1,   //
    lkNumber = 2, // 1 to 5 digits in plain mode
    lkPoint = 3,  // "."
    lkComma = 4,  // "," in plain mode
    lkDash = 5,   // "-" in plain mode
    lkEnd = 6,    // end of the text, or a byte 0
};

enum TLexMode : std::uint8_t {
    lmPlain = 0,
    lmText = 1, // any value other than 1 is plain mode
};

class TLexema {
public:
    TLexema() = default;

    void Clear() {
        Kind = lkEol;
        Text.clear();
        Value = 0;
    }

    std::uint8_t GetKind() const { return Kind; }
    void SetKind(std::uint8_t kind) { Kind = kind; }
    const std::string& GetText() const { return Text; }
    std::string& GetText() { return Text; }
    void SetText(std::string text) { Text = std::move(text); }
    std::int32_t GetValue() const { return Value; }
    void SetValue(std::int32_t value) { Value = value; }

private:
    std::uint8_t Kind = lkEol;
    std::string Text; // a word's or number's characters; "#10" for a line end
    std::int32_t Value = 0;
};

// The whole text with one character of look-back.
class TLitPipe {
public:
    TLitPipe() = default;

    // The old text leaves with `text`: assigning an empty string would keep its buffer, and a
    // pipe that lives for the whole run would hold the largest file it ever read.
    void SetSource(std::string text) {
        Source.swap(text);
        Position = Source.empty() ? 0 : 1;
    }

    // Code of the next character (0..255), advancing; 0 without moving at the end.
    int ReadChar() {
        if (Position == 0 || Position > Source.size())
            return 0;
        return static_cast<unsigned char>(Source[Position++ - 1]);
    }

    void UnreadChar() {
        if (Position != 0)
            --Position;
    }

    const std::string& GetSource() const { return Source; }

private:
    friend class TLexPipe; // scans runs of characters in place rather than one call each

    std::string Source;
    std::size_t Position = 0; // 1-based position of the next character; 0 without text
};

class TLexPipe {
public:
    TLexPipe() = default;

    // Hands a new text to the character pipe; a pushed-back lexeme is still delivered next.
    void SetSource(std::string text);

    // Scans the next lexeme in `mode` (or redelivers the pushed-back one, whatever the mode)
    // and copies it into `target`.
    void NextLexema(std::uint8_t mode, TLexema& target) {
        target.SetKind(NextKind(mode));
        target.SetValue(CurrentNumber);
        target.GetText().assign(CurrentTextStart, CurrentLength);
    }

    // The same fetch without the copy: returns the kind; the text and value stay readable
    // through CurrentText and CurrentValue until the next fetch or PushBack.
    std::uint8_t NextKind(std::uint8_t mode) {
        Mode = mode;
        if (PushedBack) {
            PushedBack = false;
            return CurrentKind;
        }
        // A point, or in plain mode a dash or comma, right at the position is a lexeme by
        // itself: taken without a scan. (At the end the index reaches the 0 after the text.)
        if (Chars.Position != 0) {
            const char c = Chars.Source.data()[Chars.Position - 1];
            const std::uint8_t kind = c == '.'     ? lkPoint
                                      : TextMode() ? lkEnd
                                      : c == '-'   ? lkDash
                                      : c == ','   ? lkComma
                                                   : lkEnd;
            if (kind != lkEnd) {
                ++Chars.Position;
                SetPunctuation(kind);
                return kind;
            }
        }
        Scan(false);
        return CurrentKind;
    }
    // NextKind in plain mode for a caller that passes over line ends: the first lexeme that
    // is no line end (a pushed-back line end counts as passed).
    std::uint8_t NextKindPastLineEnds() {
        Mode = lmPlain;
        if (!PushedBack || CurrentKind == lkEol)
            Scan(true);
        PushedBack = false;
        return CurrentKind;
    }
    std::string_view CurrentText() const { return {CurrentTextStart, CurrentLength}; }
    std::int32_t CurrentValue() const { return CurrentNumber; }

    // The next NextLexema delivers the last lexeme again without scanning.
    void PushBack() { PushedBack = true; }

private:
    void Scan(bool passLineEnds);
    void SetPunctuation(std::uint8_t kind) {
        CurrentKind = kind;
        CurrentNumber = 0;
        CurrentTextStart = kind == lkEol ? "#10" : "";
        CurrentLength = kind == lkEol ? 3 : 0;
    }
    void EndAt(std::size_t j, bool consumed);
    void ScanNumber(std::size_t start);
    void ScanWord(std::size_t start, std::size_t from);
    bool TextMode() const { return Mode == lmText; }

    TLitPipe Chars;
    // The lexeme last scanned. Its text is not copied out of the source: it is a view into
    // the source, a fixed text, or Saved when the source was replaced while pushed back.
    std::uint8_t CurrentKind = lkEol;
    std::int32_t CurrentNumber = 0;
    const char* CurrentTextStart = "";
    std::size_t CurrentLength = 0;
    std::string Saved;
    bool PushedBack = false;
    std::uint8_t Mode = lmPlain;
};

} // namespace zanor

#include "textformat/Analyz.h"

#include "textformat/ByteScan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace zanor {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every byte upper-cased in the ASCII letters only, by table: key codes are turned round a
// character at a time, and a table lookup takes no branch.
constexpr std::array<char, 256> kAsciiUpper = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return t;
}();

// Without leading and trailing characters of code 32 or below (blanks and control characters).
std::string_view TrimControls(std::string_view text) {
    const std::size_t end = bytescan::TrimmedEnd(text.data(), text.size());
    std::size_t begin = 0;
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    return text.substr(begin, end - begin);
}

// The row of every keyword by its first two characters, lower-cased: every keyword has two
// characters or more and no two share their first two, so a word has at most one candidate
// row.
using KeywordPairs = std::array<std::array<std::uint8_t, 128>, 128>;

const KeywordPairs& KeywordRows() {
    static const KeywordPairs pairs = [] {
        KeywordPairs k{};
        for (int r = 0; r < kParamRowCount; ++r) {
            const std::string_view keyword = ParamTable[r].Keyword;
            if (keyword.size() >= 2)
                k[AsciiLower(keyword[0]) & 0x7F][AsciiLower(keyword[1]) & 0x7F] =
                    static_cast<std::uint8_t>(r);
        }
        return k;
    }();
    return pairs;
}

// Row whose keyword begins `word` (ASCII letters compared without case) and is followed by
// nothing or a digit; 0 for none. The keyword is compared where the table holds it.
int RowOfWord(std::string_view word) {
    if (word.size() < 2)
        return 0;
    const unsigned char first = static_cast<unsigned char>(AsciiLower(word[0]));
    const unsigned char second = static_cast<unsigned char>(AsciiLower(word[1]));
    if (first >= 128 || second >= 128)
        return 0;
    const int row = KeywordRows()[first][second];
    if (row == 0)
        return 0;
    const std::string_view keyword = ParamTable[row].Keyword;
    if (word.size() < keyword.size())
        return 0;
    for (std::size_t i = 2; i < keyword.size(); ++i)
        if (AsciiLower(word[i]) != AsciiLower(keyword[i]))
            return 0;
    return word.size() == keyword.size() || IsDigit(word[keyword.size()]) ? row : 0;
}

// One read. Lexemes are looked at in the pipe without copying; `Lex` is left holding the
// last one, the end of the text.
class Reader {
public:
    Reader(T_Command& scratch, TLexPipe& pipe, TLexema& lexema, T_Command_DEVICE& target)
        : Scratch(scratch), Pipe(pipe), Lex(lexema), Target(target) {}

    void Run();

private:
    std::uint8_t Fetch(std::uint8_t mode) { return Pipe.NextKind(mode); }
    std::string_view Text() const { return Pipe.CurrentText(); }
    std::int32_t Value() const { return Pipe.CurrentValue(); }
    bool Fail() {
        Pipe.PushBack();
        return false;
    }

    bool ItemNumber(int row, std::int32_t& item) const;
    bool NumberValue();
    bool TextValue();
    bool PhraseValue();
    bool ListValue();
    bool SecondNumber();
    bool SecondText();
    void ApplyCommand();

    // The line being parsed: its values and slots in the scratch record, its texts as views
    // into the text read (or into Phrase), copied once, into the target's record.
    T_Command& Scratch;
    std::string_view Text1;
    std::string_view Text2;
    TLexPipe& Pipe;
    TLexema& Lex;
    T_Command_DEVICE& Target;
    std::string Phrase; // a phrase value being put together, reused from line to line
    std::string Code;   // a key code being turned round, reused from line to line
};

void Reader::Run() {
    Target.SetVersion(std::string());
    std::string header;
    bool headerDone = false;
    std::uint8_t previous = lkEnd;

    for (;;) {
        // Once the header is done, line ends between lines mean nothing: passed in the scan.
        const std::uint8_t kind = headerDone ? Pipe.NextKindPastLineEnds() : Fetch(lmPlain);
        if (!headerDone) {
            switch (kind) {
            case lkEol:
                headerDone = !header.empty();
                break;
            case lkPoint:
                header += '.';
                break;
            case lkComma:
                header += ',';
                break;
            case lkDash:
                header += '-';
                break;
            case lkEnd:
                headerDone = true;
                break;
            case lkWord:
            case lkNumber:
                if (previous == lkWord || previous == lkNumber)
                    header += ' ';
                if (kind == lkNumber) {
                    header += std::to_string(Value());
                } else if (RowOfWord(Text()) != 0) {
                    headerDone = true;
                } else {
                    for (char c : Text())
                        header += AsciiLower(c);
                }
                break;
            default:
                break;
            }
            previous = kind;
        }
        if (kind == lkEol)
            continue;
        if (kind == lkEnd)
            break;

        const int row = kind == lkWord ? RowOfWord(Text()) : 0;
        if (row == 0)
            continue;
        headerDone = true;

        std::int32_t item = 0;
        if (!ItemNumber(row, item))
            continue;

        const TParamImage& p = ParamTable[row];
        Scratch.SetCommand(static_cast<std::uint8_t>(row));
        Scratch.SetIndex(item);
        Scratch.ResetTo(p.Default1, p.Default2);
        Text1 = {};
        Text2 = {};

        bool ok = false;
        switch (p.Kind1) {
        case pkNumber:
            ok = NumberValue();
            break;
        case pkPhrase:
            ok = PhraseValue();
            break;
        case pkList:
            ok = ListValue();
            break;
        default: // pkNone reads like pkText
            ok = TextValue();
            break;
        }
        if (ok) {
            if (p.Kind2 == pkNumber)
                ok = SecondNumber();
            else if (p.Kind2 == pkText)
                ok = SecondText();
        }
        if (ok)
            ApplyCommand();
    }

    if (header.empty())
        header = kNoVersionText;
    if (Target.GetVersion().empty())
        Target.SetVersion(std::move(header));
    Lex.Clear();
    Lex.SetKind(lkEnd);
}

bool Reader::ItemNumber(int row, std::int32_t& item) const {
    const TParamImage& p = ParamTable[row];
    if (p.FirstIndex == p.LastIndex) {
        item = p.FirstIndex;
        return true;
    }
    const std::string_view rest = Text().substr(p.Keyword.size());
    if (rest.empty())
        return false;
    // A value past the last item cannot come back into range, whatever follows: the item is
    // invalid at once, and no number of digits overflows.
    std::int32_t value = 0;
    for (const char c : rest) {
        const unsigned digit = static_cast<unsigned char>(c) - unsigned('0');
        if (digit > 9)
            return false;
        value = value * 10 + static_cast<std::int32_t>(digit);
        if (value > p.LastIndex)
            return false;
    }
    if (value < p.FirstIndex)
        return false;
    item = value;
    return true;
}

bool Reader::NumberValue() {
    if (Fetch(lmPlain) != lkDash)
        return Fail();
    switch (Fetch(lmPlain)) {
    case lkNumber:
        Scratch.SetValue(1, Value());
        return true;
    case lkEol:
        Scratch.SetValue(1, 0);
        return true;
    case lkPoint:
    case lkComma:
        Pipe.PushBack();
        Scratch.SetValue(1, 0);
        return true;
    default:
        return Fail();
    }
}

bool Reader::TextValue() {
    if (Fetch(lmPlain) != lkDash)
        return Fail();
    switch (Fetch(lmText)) {
    case lkWord:
        Text1 = TrimControls(Text());
        return true;
    case lkEol:
        Text1 = {};
        return true;
    case lkPoint:
        Pipe.PushBack();
        Text1 = {};
        return true;
    default:
        return Fail();
    }
}

bool Reader::PhraseValue() {
    std::string& phrase = Phrase;
    phrase.clear();
    switch (Fetch(lmPlain)) {
    case lkDash:
        break;
    case lkEol:
        Text1 = {};
        return true;
    default:
        // A blank instead of the dash: the first lexeme already belongs to the phrase.
        phrase = Text();
        break;
    }
    for (;;) {
        switch (Fetch(lmText)) {
        case lkWord:
            // A word that brings its own blanks gets no further one: a phrase once written
            // reads back as itself, however often it is opened and saved.
            if (Text().front() != ' ')
                phrase += ' ';
            phrase += Text();
            break;
        case lkPoint:
            phrase += '.';
            break;
        case lkEol:
            Text1 = TrimControls(phrase);
            return true;
        default:
            // The text ended without a line end: the phrase is not kept.
            Pipe.PushBack();
            return true;
        }
    }
}

bool Reader::ListValue() {
    if (Fetch(lmPlain) != lkDash)
        return Fail();
    int item = 1;
    while (item <= kListSlots) {
        switch (Fetch(lmPlain)) {
        case lkNumber:
            Scratch.SetListItem(item, Value());
            switch (Fetch(lmPlain)) {
            case lkComma:
                ++item;
                break;
            case lkEol:
            case lkPoint:
                Pipe.PushBack();
                return true;
            default:
                return Fail();
            }
            break;
        case lkComma:
            ++item;
            break;
        case lkEol:
            return true;
        case lkPoint:
            Pipe.PushBack();
            return true;
        default:
            return Fail();
        }
    }
    return true;
}

bool Reader::SecondNumber() {
    switch (Fetch(lmPlain)) {
    case lkEol:
        Scratch.SetValue(2, 0);
        return true;
    case lkPoint:
        switch (Fetch(lmPlain)) {
        case lkNumber:
            Scratch.SetValue(2, Value());
            return true;
        case lkEol:
            Scratch.SetValue(2, 0);
            return true;
        default:
            return Fail();
        }
    default:
        return Fail();
    }
}

bool Reader::SecondText() {
    switch (Fetch(lmPlain)) {
    case lkEol:
        Text2 = {};
        return true;
    case lkPoint:
        switch (Fetch(lmText)) {
        case lkWord:
            Text2 = TrimControls(Text());
            return true;
        case lkEol:
            Text2 = {};
            return true;
        default:
            return Fail();
        }
    default:
        return Fail();
    }
}

void Reader::ApplyCommand() {
    const int row = Scratch.GetCommand();
    const TParamImage& p = ParamTable[row];
    if (p.Kind1 == pkNumber && p.Min1 >= 0 &&
        (Scratch.GetValue(1) < p.Min1 || Scratch.GetValue(1) > p.Max1))
        Scratch.SetValue(1, p.Default1);
    if (p.Kind2 == pkNumber && p.Min2 >= 0 &&
        (Scratch.GetValue(2) < p.Min2 || Scratch.GetValue(2) > p.Max2))
        Scratch.SetValue(2, p.Default2);
    std::string_view text2 = Text2;
    if (row == CMD_USER_KEY && !Text2.empty()) {
        // The file holds the code in reverse order; "*" anywhere means a hidden code.
        const char* const in = Text2.data();
        const std::size_t length = Text2.size();
        const std::size_t size = std::max(length, std::size_t(kKeyCodeLength));
        Code.assign(size, '0');
        // Reversed and upper-cased in one pass, looking for "*" on the way; the "0" fill ends
        // up at the front.
        char* const out = Code.data() + size - 1;
        bool hidden = false;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = in[i];
            hidden |= c == '*';
            out[-static_cast<std::ptrdiff_t>(i)] = kAsciiUpper[static_cast<unsigned char>(c)];
        }
        if (hidden)
            Code.assign(kKeyCodeLength, '*');
        text2 = Code;
    }
    // The record takes over the whole line; its texts are copied from the text read, straight
    // into the record's own storage.
    T_Command* rec = Target.Item(row, Scratch.GetIndex());
    if (!rec)
        return;
    rec->SetCommand(Scratch.GetCommand());
    rec->SetIndex(Scratch.GetIndex());
    rec->SetValue(1, Scratch.GetValue(1));
    rec->SetValue(2, Scratch.GetValue(2));
    rec->AssignText(1, Text1);
    rec->AssignText(2, text2);
    for (int i = 1; i <= kListSlots; ++i)
        rec->SetListItem(i, Scratch.GetListItem(i));
}

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, res.ptr);
}

// Appends the line of record `position` of `row` to `line`; false (nothing appended) for a
// row without keyword.
bool AppendCommandLine(std::string& line, const T_Command_DEVICE& config, int row, int position) {
    if (row < 0 || row >= kParamRowCount)
        return false;
    const TParamImage& p = ParamTable[row];
    const auto& list = config.CommandList(row);
    if (p.Keyword.empty() || position < 0 || position >= static_cast<int>(list.size()))
        return false;
    const T_Command& rec = list[position];
    line += p.Keyword;
    if (p.Kind1 == pkNone && p.Kind2 == pkNone)
        return true;
    if (p.FirstIndex != p.LastIndex)
        AppendNumber(line, rec.GetIndex());
    line += '-';
    switch (p.Kind1) {
    case pkNumber:
        AppendNumber(line, rec.GetValue(1));
        break;
    case pkText:
    case pkPhrase:
        line += rec.GetText(1);
        break;
    case pkList: {
        bool first = true;
        for (int i = 1; i <= kListSlots; ++i) {
            const std::int32_t v = rec.GetListItem(i);
            if (v == 0)
                continue;
            if (!first)
                line += ',';
            AppendNumber(line, v);
            first = false;
        }
        break;
    }
    default:
        break;
    }
    switch (p.Kind2) {
    case pkNumber:
        // An out-of-range second number is left out; the reader then applies its range rule.
        if (rec.GetValue(2) >= p.Min2 && rec.GetValue(2) <= p.Max2) {
            line += '.';
            AppendNumber(line, rec.GetValue(2));
        }
        break;
    case pkText:
    case pkPhrase:
        line += '.';
        line += rec.GetText(2);
        break;
    default:
        break;
    }
    return true;
}

// Key lines: the number with at least two digits, the name field filled to 15 characters,
// the code in reverse order.
void AppendKeyLine(std::string& line, const T_Command_DEVICE& config, int position) {
    const std::size_t lineStart = line.size();
    const T_Command& rec = config.CommandList(CMD_USER_KEY)[position];
    line += "ua";
    const int key = position + 1;
    if (key < 10)
        line += '0';
    AppendNumber(line, key);
    line += '-';
    line += rec.GetText(1);
    if (line.size() - lineStart < 15)
        line.append(15 - (line.size() - lineStart), ' ');
    line += '.';
    const std::string& code = rec.GetText(2);
    line.append(code.rbegin(), code.rend());
}

// Every line of the configuration in file order, each filled to 45 characters, handed to
// `emit` in a buffer that is reused for the next line.
template <class Emit> void ForEachConfigLine(const T_Command_DEVICE& config, Emit&& emit) {
    std::string line;
    line.reserve(128);
    for (const ConfigLinePlace& place : ConfigLineOrder()) {
        if (place.row == CMD_USER_KEY)
            AppendKeyLine(line, config, place.position);
        else
            AppendCommandLine(line, config, place.row, place.position);
        if (line.size() < kConfigLineWidth)
            line.append(kConfigLineWidth - line.size(), ' ');
        emit(line);
        line.clear();
    }
}

} // namespace

const std::vector<ConfigLinePlace>& ConfigLineOrder() {
    static const std::vector<ConfigLinePlace> order = [] {
        std::vector<ConfigLinePlace> places;
        places.reserve(kConfigLineCount);
        const T_Command_DEVICE shape; // list sizes only
        for (int row = 0; row < kParamRowCount; ++row) {
            if (ParamTable[row].Keyword.empty())
                continue;
            const int count = static_cast<int>(shape.CommandList(row).size());
            if (row == CMD_FILE_KEY) { // key 2 stands before key 1
                for (int pos = count - 1; pos >= 0; --pos)
                    places.push_back({row, pos});
            } else {
                for (int pos = 0; pos < count; ++pos)
                    places.push_back({row, pos});
            }
        }
        return places;
    }();
    return order;
}

int KeywordRow(TLexema& lexema) {
    if (lexema.GetKind() != lkWord)
        return 0;
    for (char& c : lexema.GetText())
        c = AsciiLower(c);
    return RowOfWord(lexema.GetText());
}

void ReadConfigText(T_Command& scratch, TLexPipe& pipe, TLexema& lexema, T_Command_DEVICE& target) {
    Reader(scratch, pipe, lexema, target).Run();
}

std::string FormatCommandLine(const T_Command_DEVICE& config, int row, int position) {
    std::string line;
    AppendCommandLine(line, config, row, position);
    return line;
}

void WriteConfigText(const T_Command_DEVICE& config, std::vector<std::string>& lines) {
    lines.reserve(lines.size() + kConfigLineCount);
    ForEachConfigLine(config, [&lines](const std::string& line) { lines.push_back(line); });
}

std::string JoinConfigLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string ConfigTextBytes(const T_Command_DEVICE& config) {
    std::string out;
    out.reserve(kConfigLineCount * (kConfigLineWidth + 2) + 1024);
    ForEachConfigLine(config, [&out](const std::string& line) {
        out += line;
        out += "\r\n";
    });
    return out;
}

} // namespace zanor

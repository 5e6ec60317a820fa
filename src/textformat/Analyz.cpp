#include "textformat/Analyz.h"

#include <algorithm>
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

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Without leading and trailing characters of code 32 or below (blanks and control characters).
std::string TrimControls(const std::string& text) {
    auto keep = [](char c) {
        return static_cast<unsigned char>(c) > 32;
    };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    return first < last ? std::string(first, last) : std::string();
}

// The keywords lower-cased once; rows 0 and 29 have none.
const std::array<std::string, kParamRowCount>& LowerKeywords() {
    static const std::array<std::string, kParamRowCount> words = [] {
        std::array<std::string, kParamRowCount> out;
        for (int r = 0; r < kParamRowCount; ++r) {
            out[r].assign(ParamTable[r].Keyword);
            std::transform(out[r].begin(), out[r].end(), out[r].begin(), AsciiLower);
        }
        return out;
    }();
    return words;
}

// One read: the pipe, the lexeme fetched into, the line being parsed.
class Reader {
public:
    Reader(T_Command& scratch, TLexPipe& pipe, TLexema& lexema, T_Command_DEVICE& target)
        : Scratch(scratch), Pipe(pipe), Lex(lexema), Target(target) {}

    void Run();

private:
    std::uint8_t Fetch(std::uint8_t mode) {
        Pipe.NextLexema(mode, Lex);
        return Lex.GetKind();
    }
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

    T_Command& Scratch;
    TLexPipe& Pipe;
    TLexema& Lex;
    T_Command_DEVICE& Target;
};

void Reader::Run() {
    Target.SetVersion(std::string());
    std::string header;
    bool headerDone = false;
    std::uint8_t previous = lkEnd;

    for (;;) {
        const std::uint8_t kind = Fetch(lmPlain);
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
                if (kind == lkNumber)
                    header += std::to_string(Lex.GetValue());
                else if (KeywordRow(Lex) != 0)
                    headerDone = true;
                else
                    header += Lex.GetText();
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

        const int row = KeywordRow(Lex);
        if (row == 0)
            continue;
        headerDone = true;

        std::int32_t item = 0;
        if (!ItemNumber(row, item))
            continue;

        Scratch.SetCommand(static_cast<std::uint8_t>(row));
        Scratch.SetIndex(item);
        Scratch.Reset();

        const TParamImage& p = ParamTable[row];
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
}

bool Reader::ItemNumber(int row, std::int32_t& item) const {
    const TParamImage& p = ParamTable[row];
    if (p.FirstIndex == p.LastIndex) {
        item = p.FirstIndex;
        return true;
    }
    const std::string_view rest = std::string_view(Lex.GetText()).substr(p.Keyword.size());
    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), IsDigit))
        return false;
    // Leading zeros never count against the size; more than nine significant digits can
    // only be out of range (the largest item number has three).
    const std::string_view digits = rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));
    if (digits.size() > 9)
        return false;
    std::int32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < p.FirstIndex || value > p.LastIndex)
        return false;
    item = value;
    return true;
}

bool Reader::NumberValue() {
    if (Fetch(lmPlain) != lkDash)
        return Fail();
    switch (Fetch(lmPlain)) {
    case lkNumber:
        Scratch.SetValue(1, Lex.GetValue());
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
        Scratch.SetText(1, TrimControls(Lex.GetText()));
        return true;
    case lkEol:
        Scratch.SetText(1, std::string());
        return true;
    case lkPoint:
        Pipe.PushBack();
        Scratch.SetText(1, std::string());
        return true;
    default:
        return Fail();
    }
}

bool Reader::PhraseValue() {
    std::string phrase;
    switch (Fetch(lmPlain)) {
    case lkDash:
        break;
    case lkEol:
        Scratch.SetText(1, std::string());
        return true;
    default:
        // A blank instead of the dash: the first lexeme already belongs to the phrase.
        phrase = Lex.GetText();
        break;
    }
    for (;;) {
        switch (Fetch(lmText)) {
        case lkWord:
            phrase += ' ';
            phrase += Lex.GetText();
            break;
        case lkPoint:
            phrase += '.';
            break;
        case lkEol:
            Scratch.SetText(1, TrimControls(phrase));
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
            Scratch.SetListItem(item, Lex.GetValue());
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
            Scratch.SetValue(2, Lex.GetValue());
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
        Scratch.SetText(2, std::string());
        return true;
    case lkPoint:
        switch (Fetch(lmText)) {
        case lkWord:
            Scratch.SetText(2, TrimControls(Lex.GetText()));
            return true;
        case lkEol:
            Scratch.SetText(2, std::string());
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
    if (row == CMD_USER_KEY && !Scratch.GetText(2).empty()) {
        // The file holds the code in reverse order; "*" anywhere means a hidden code.
        std::string code = Scratch.GetText(2);
        if (code.find('*') != std::string::npos) {
            code.assign(kKeyCodeLength, '*');
        } else {
            if (code.size() < static_cast<std::size_t>(kKeyCodeLength))
                code.resize(kKeyCodeLength, '0');
            std::transform(code.begin(), code.end(), code.begin(), AsciiUpper);
            std::reverse(code.begin(), code.end());
        }
        Scratch.SetText(2, std::move(code));
    }
    if (T_Command* rec = Target.Item(row, Scratch.GetIndex()))
        rec->Assign(Scratch);
}

void AppendNumber(std::string& out, std::int32_t value) {
    char digits[16];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, res.ptr);
}

void PadLine(std::string& line) {
    if (line.size() < kConfigLineWidth)
        line.append(kConfigLineWidth - line.size(), ' ');
}

std::string FormatKeyLine(const T_Command_DEVICE& config, int position) {
    const T_Command& rec = config.CommandList(CMD_USER_KEY)[position];
    std::string line = "ua";
    const int key = position + 1;
    if (key < 10)
        line += '0';
    AppendNumber(line, key);
    line += '-';
    line += rec.GetText(1);
    if (line.size() < 15)
        line.append(15 - line.size(), ' ');
    line += '.';
    const std::string& code = rec.GetText(2);
    line.append(code.rbegin(), code.rend());
    return line;
}

} // namespace

int KeywordRow(TLexema& lexema) {
    if (lexema.GetKind() != lkWord)
        return 0;
    std::string& text = lexema.GetText();
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    const auto& keywords = LowerKeywords();
    for (int row = 0; row < kParamRowCount; ++row) {
        const std::string& word = keywords[row];
        if (word.empty() || text.compare(0, word.size(), word) != 0)
            continue;
        if (text.size() == word.size() || IsDigit(text[word.size()]))
            return row;
    }
    return 0;
}

void ReadConfigText(T_Command& scratch, TLexPipe& pipe, TLexema& lexema, T_Command_DEVICE& target) {
    Reader(scratch, pipe, lexema, target).Run();
}

std::string FormatCommandLine(const T_Command_DEVICE& config, int row, int position) {
    if (row < 0 || row >= kParamRowCount)
        return {};
    const TParamImage& p = ParamTable[row];
    const auto& list = config.CommandList(row);
    if (p.Keyword.empty() || position < 0 || position >= static_cast<int>(list.size()))
        return {};
    const T_Command& rec = list[position];
    std::string line(p.Keyword);
    if (p.Kind1 == pkNone && p.Kind2 == pkNone)
        return line;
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
    return line;
}

void WriteConfigText(const T_Command_DEVICE& config, std::vector<std::string>& lines) {
    lines.reserve(lines.size() + kConfigLineCount);
    auto emit = [&lines](std::string line) {
        PadLine(line);
        lines.push_back(std::move(line));
    };
    for (int row = 0; row < kParamRowCount; ++row) {
        const int count = static_cast<int>(config.CommandList(row).size());
        if (row == CMD_FILE_KEY) {
            for (int pos = count - 1; pos >= 0; --pos)
                emit(FormatCommandLine(config, row, pos));
        } else if (row == CMD_USER_KEY) {
            for (int pos = 0; pos < count; ++pos)
                emit(FormatKeyLine(config, pos));
        } else {
            for (int pos = 0; pos < count; ++pos) {
                std::string line = FormatCommandLine(config, row, pos);
                if (!line.empty())
                    emit(std::move(line));
            }
        }
    }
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
    std::vector<std::string> lines;
    WriteConfigText(config, lines);
    return JoinConfigLines(lines);
}

} // namespace zanor

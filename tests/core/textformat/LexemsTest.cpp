#include "textformat/Lexems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

namespace zanor {
namespace {

// One lexeme as a short token: w[text] word, n[text=value] number, . , - punctuation,
// / line end, # end of text.
std::string Token(const TLexema& lex) {
    switch (lex.GetKind()) {
    case lkWord:
        return "w[" + lex.GetText() + "]";
    case lkNumber:
        return "n[" + lex.GetText() + "=" + std::to_string(lex.GetValue()) + "]";
    case lkPoint:
        return ".";
    case lkComma:
        return ",";
    case lkDash:
        return "-";
    case lkEol:
        return "/";
    case lkEnd:
        return "#";
    }
    return "?";
}

// Fetches in `mode` until the end of the text and once more, joining the tokens by blanks.
std::string Lex(const std::string& text, std::uint8_t mode) {
    TLexPipe pipe;
    pipe.SetSource(text);
    TLexema lex;
    std::string out;
    for (int guard = 0; guard < 1000; ++guard) {
        pipe.NextLexema(mode, lex);
        out += (out.empty() ? "" : " ") + Token(lex);
        if (lex.GetKind() == lkEnd)
            break;
    }
    if (text.find('\0') == std::string::npos) {
        pipe.NextLexema(mode, lex);
        EXPECT_EQ(lex.GetKind(), lkEnd) << "the end must repeat";
    }
    return out;
}

struct LexCase {
    const char* name;
    std::string text;
    std::uint8_t mode;
    const char* expected;
};

// A failing case reads as its name and input, not as a dump of the record's bytes.
void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.name << " " << ::testing::PrintToString(c.text);
}

class LexerTable : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTable, Tokens) {
    EXPECT_EQ(Lex(GetParam().text, GetParam().mode), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lexer, LexerTable, ::testing::Values(
    LexCase{"Empty", "", lmPlain, "#"},
    LexCase{"EmptyText", "", lmText, "#"},
    // The CR is swallowed by the number; only the LF makes a line end.
    LexCase{"CrLfAfterNumber", "st-90\r\n", lmPlain, "w[st] - n[90=90] / #"},
    // A bare LF after a word or number is swallowed: no line end at all.
    LexCase{"BareLfAfterNumber", "st-90\nbv-1\n", lmPlain, "w[st] - n[90=90] w[bv] - n[1=1] #"},
    LexCase{"LfBetweenLexemes", "st-\n\r\n", lmPlain, "w[st] - / / / #"},
    LexCase{"DigitsInsideWord", "xo12-90", lmPlain, "w[xo12] - n[90=90] #"},
    LexCase{"SixDigitsAreWord", "123456 00042", lmPlain, "w[123456] n[00042=42] #"},
    LexCase{"LongDigitRunWord", "1234567890123456789012345", lmPlain, "w[1234567890123456789012345] #"},
    LexCase{"NumberThenLetters", "12ab", lmPlain, "n[12=12] w[ab] #"},
    LexCase{"NumberThenPoint", "7.90", lmPlain, "n[7=7] . n[90=90] #"},
    LexCase{"CommentToCrLf", "; any text, 1-2.3\r\nfe", lmPlain, "/ w[fe] #"},
    LexCase{"CommentAfterValue", "st-90 ; siren\r\n", lmPlain, "w[st] - n[90=90] / #"},
    LexCase{"CommentEndsAtDollar", "a;comment$b", lmPlain, "w[a] w[b] #"},
    LexCase{"CommentToEnd", ";never ends", lmPlain, "#"},
    LexCase{"DollarSeparates", "abc$def", lmPlain, "w[abc] w[def] #"},
    LexCase{"DollarBetween", "$$1$", lmPlain, "n[1=1] #"},
    LexCase{"TabBeginsWord", "st\t90", lmPlain, "w[st\t90] #"},
    LexCase{"BlanksSkipped", "  a  b  ", lmPlain, "w[a] w[b] #"},
    LexCase{"Punctuation", ",-.", lmPlain, ", - . #"},
    LexCase{"TextPhrase", " Back door , 7-a\r\n", lmText, "w[ Back door , 7-a] / #"},
    LexCase{"TextStopsAtPoint", "v.3.0", lmText, "w[v] . w[3] . w[0] #"},
    LexCase{"TextStopsAtComment", "ab c;x\r\n", lmText, "w[ab c] / #"},
    LexCase{"TextTrailingBlanks", "Office   .", lmText, "w[Office   ] . #"},
    LexCase{"NulEndsText", std::string("st\0-90", 6), lmPlain, "w[st] - n[90=90] #"},
    LexCase{"NulBetweenLexemes", std::string("a \0b", 4), lmPlain, "w[a] #"},
    LexCase{"HighBytesAreLetters", "\xCF\xF0\xE8-1", lmPlain, "w[\xCF\xF0\xE8] - n[1=1] #"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Lexer, PushBackRedeliversWhateverTheMode) {
    TLexPipe pipe;
    pipe.SetSource("12 ab,c");
    TLexema lex;
    pipe.NextLexema(lmPlain, lex);
    ASSERT_EQ(Token(lex), "n[12=12]");
    pipe.PushBack();
    pipe.NextLexema(lmText, lex); // not rescanned as text
    EXPECT_EQ(Token(lex), "n[12=12]");
    pipe.NextLexema(lmText, lex); // the scan goes on where it stopped, now in text mode
    EXPECT_EQ(Token(lex), "w[ab,c]");
    pipe.NextLexema(lmPlain, lex);
    EXPECT_EQ(Token(lex), "#");
}

TEST(Lexer, PushBackOfEndAndNewSource) {
    TLexPipe pipe;
    pipe.SetSource("x");
    TLexema lex;
    pipe.NextLexema(lmPlain, lex);
    pipe.NextLexema(lmPlain, lex);
    ASSERT_EQ(lex.GetKind(), lkEnd);
    pipe.PushBack();
    pipe.NextLexema(lmPlain, lex);
    EXPECT_EQ(lex.GetKind(), lkEnd);
    // The push-back was consumed, so a new text starts cleanly.
    pipe.SetSource("y");
    pipe.NextLexema(lmPlain, lex);
    EXPECT_EQ(Token(lex), "w[y]");
}

TEST(Lexer, PunctuationAndLineEndsCarryOnlyTheirOwnText) {
    TLexPipe pipe;
    pipe.SetSource("-\r");
    TLexema lex;
    lex.SetText("stale");
    lex.SetValue(7);
    pipe.NextLexema(lmPlain, lex);
    EXPECT_EQ(lex.GetText(), "");
    EXPECT_EQ(lex.GetValue(), 0);
    pipe.NextLexema(lmPlain, lex);
    EXPECT_EQ(lex.GetKind(), lkEol);
    EXPECT_EQ(lex.GetText(), "#10");
}

TEST(Lexer, NulByteIsConsumedTheEndIsNot) {
    // A NUL byte ends the text like its end, also inside a comment, but is read past: a
    // further fetch goes on after it.
    TLexPipe pipe;
    pipe.SetSource(std::string("a;x\0b\0", 6));
    TLexema lex;
    std::string out;
    for (int i = 0; i < 6; ++i) {
        pipe.NextLexema(lmPlain, lex);
        out += Token(lex) + " ";
    }
    EXPECT_EQ(out, "w[a] # w[b] # # # ");
}

TEST(Lexer, PassingLineEnds) {
    TLexPipe pipe;
    pipe.SetSource("a\r\n\r\n ; c\r\n\nb\r\n");
    TLexema lex;
    EXPECT_EQ(pipe.NextKindPastLineEnds(), lkWord);
    EXPECT_EQ(pipe.CurrentText(), "a");
    EXPECT_EQ(pipe.NextKind(lmPlain), lkEol); // the CR after "a" was swallowed with it
    pipe.PushBack();                          // a pushed-back line end is passed too
    EXPECT_EQ(pipe.NextKindPastLineEnds(), lkWord);
    EXPECT_EQ(pipe.CurrentText(), "b");
    pipe.PushBack(); // any other lexeme is delivered again
    EXPECT_EQ(pipe.NextKindPastLineEnds(), lkWord);
    EXPECT_EQ(pipe.CurrentText(), "b");
    EXPECT_EQ(pipe.NextKindPastLineEnds(), lkEnd);
}

// The lexer as its rules read, one character at a time through the character pipe's read and
// unread, with the lexeme built in a buffer. The pipe scans in place; both must agree.
class ReferenceLexer {
public:
    explicit ReferenceLexer(std::string text) { Chars.SetSource(std::move(text)); }

    void PushBack() { PushedBack = true; }

    TLexema Next(std::uint8_t mode) {
        if (!PushedBack)
            Scan(mode == lmText);
        PushedBack = false;
        return Current;
    }

private:
    void Set(std::uint8_t kind, std::string text = {}, std::int32_t value = 0) {
        Current.SetKind(kind);
        Current.SetText(std::move(text));
        Current.SetValue(value);
    }

    void Scan(bool text) {
        bool comment = false;
        for (;;) {
            const int c = Chars.ReadChar();
            if (comment) {
                if (c == 0)
                    return Set(lkEnd);
                if (c == '\r' || c == '\n' || c == '$')
                    comment = false;
                continue;
            }
            if (c == 0)
                return Set(lkEnd);
            if (c == '\r' || c == '\n')
                return Set(lkEol, "#10");
            if (c == '$' || (c == ' ' && !text))
                continue;
            if (c == ';') {
                comment = true;
                continue;
            }
            if (c == '.')
                return Set(lkPoint);
            if (!text && c == ',')
                return Set(lkComma);
            if (!text && c == '-')
                return Set(lkDash);
            std::string buffer(1, static_cast<char>(c));
            if (!text && c >= '0' && c <= '9')
                return Number(buffer);
            return Word(buffer, text);
        }
    }

    void Number(std::string& buffer) {
        for (;;) {
            const int c = Chars.ReadChar();
            if (c >= '0' && c <= '9') {
                buffer += static_cast<char>(c);
                if (buffer.size() > 5)
                    return Word(buffer, false);
                continue;
            }
            if (!(c == 0 || c == '\r' || c == '\n' || c == ' ' || c == '$'))
                Chars.UnreadChar();
            return Set(lkNumber, buffer, std::stoi(buffer));
        }
    }

    void Word(std::string& buffer, bool text) {
        for (;;) {
            const int c = Chars.ReadChar();
            if (c == 0 || c == '\r' || c == '\n' || c == '$' || (c == ' ' && !text))
                return Set(lkWord, buffer);
            if (c == '.' || c == ';' || (!text && (c == ',' || c == '-'))) {
                Chars.UnreadChar();
                return Set(lkWord, buffer);
            }
            buffer += static_cast<char>(c);
        }
    }

    TLitPipe Chars;
    TLexema Current;
    bool PushedBack = false;
};

// Fetches `steps` lexemes of `text` from the pipe and from the reference in the same random
// modes, with the same random push-backs (the end repeats once it is reached).
void ExpectAgreement(const std::string& text, std::mt19937& random, int steps) {
    SCOPED_TRACE(testing::PrintToString(text.size() > 200 ? text.substr(0, 200) + "..." : text));
    TLexPipe pipe;
    pipe.SetSource(text);
    ReferenceLexer reference(text);
    TLexema lex;
    for (int step = 0; step < steps; ++step) {
        const std::uint8_t mode = random() % 3 == 0 ? lmText : lmPlain;
        const TLexema expected = reference.Next(mode);
        pipe.NextLexema(mode, lex);
        ASSERT_EQ(Token(lex), Token(expected)) << "step " << step;
        if (random() % 5 == 0) {
            pipe.PushBack();
            reference.PushBack();
        }
    }
}

TEST(Lexer, AgreesWithTheCharacterByCharacterRules) {
    std::mt19937 random(2026);
    const std::string alphabet = "ab Z9012345 ,-.;$\r\n\t\xCF!*  ";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += random() % 50 == 0 ? '\0' : alphabet[random() % alphabet.size()];
        if (random() % 4 == 0)
            text += std::string(random() % 20, ' ') + "\r\n";
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(text, random, 200));
    }
}

// Words, texts and runs of blanks are searched in blocks of bytes: the character that ends
// them must be found at every offset from where they start, and near the end of the text.
TEST(Lexer, AgreesWithTheRulesOnLongRunsAndWholeFiles) {
    std::mt19937 random(2027);
    const std::string body = "ab 1,-Z\t\xCF"
                             "9 *";
    for (const char stop : std::string("\0\r\n$.;,- x", 11)) {
        for (std::size_t length = 0; length <= 40; ++length) {
            std::string run;
            for (std::size_t i = 0; i < length; ++i)
                run += body[i % body.size()];
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement("w" + run + stop + "tail\r\n", random, 40));
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement("w" + run + stop, random, 40));
            ASSERT_NO_FATAL_FAILURE(
                ExpectAgreement("a" + std::string(length, ' ') + stop + "b", random, 40));
        }
    }
    // Whole configuration files, such as the fixtures and the fuzzing corpus.
    const std::filesystem::path fixtures(ZANOR_FIXTURES_DIR);
    int files = 0;
    for (const std::filesystem::path& folder :
         {fixtures / "text", fixtures / "print", fixtures / "rules",
          fixtures / ".." / ".." / "fuzz" / "corpus" / "fuzz_config_text"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            ASSERT_NO_FATAL_FAILURE(ExpectAgreement(bytes, random, 20000));
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no files found under " << fixtures;
}

} // namespace
} // namespace zanor

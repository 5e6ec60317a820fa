// Any bytes as a plain configuration file: load, read, write, and check what must always hold.
//  - the configuration is written as exactly 593 lines, each ended by CR LF and holding no
//    other CR, LF or NUL, each at least 45 characters;
//  - every number of a numeric row lies within its row's limits or is the row's default;
//  - writing, reading the written text and writing again gives the same lines, apart from
//    phrases with points (a blank is added after each point), key codes in lower case
//    (read back upper-cased) and blanks around texts (read back trimmed).
#include "model/DeviceConfig.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zanor;

// The checks of this harness are left out of the coverage the fuzzer steers by: their own
// comparisons, one hook call per byte of a 28 KB text, are no paths of the program and cost
// more than the program itself.
#define HARNESS_CHECK __attribute__((no_sanitize("coverage")))

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

T_Command_DEVICE LoadText(std::string text) {
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    LoadFormFromFile(config, pipe, lexema, std::move(text), "");
    return config;
}

HARNESS_CHECK void CheckLimits(const T_Command_DEVICE& config) {
    for (int row = 0; row < kParamRowCount; ++row) {
        const TParamImage& p = ParamTable[row];
        for (const T_Command& rec : config.CommandList(row)) {
            const std::int32_t v1 = rec.GetValue(1);
            const std::int32_t v2 = rec.GetValue(2);
            if (p.Kind1 == pkNumber && (v1 < p.Min1 || v1 > p.Max1) && v1 != p.Default1)
                Fail("value 1 out of range in row", std::to_string(row));
            if (p.Kind2 == pkNumber && (v2 < p.Min2 || v2 > p.Max2) && v2 != p.Default2)
                Fail("value 2 out of range in row", std::to_string(row));
        }
    }
}

// The lines of a written text, each ended by CR LF and holding no other CR, LF or NUL. Views
// into the text: a copy of each line would be 593 allocations more per input.
HARNESS_CHECK std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(kConfigLineCount);
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = ++i + 1;
        } else if (c == '\r' || c == '\n' || c == '\0') {
            Fail("line break or NUL inside a line", std::string(text.substr(start, i - start)));
        }
    }
    if (start != text.size())
        Fail("text does not end with a line end");
    return lines;
}

HARNESS_CHECK void CheckLines(const std::vector<std::string_view>& lines) {
    if (lines.size() != static_cast<std::size_t>(kConfigLineCount))
        Fail("line count", std::to_string(lines.size()));
    for (std::string_view line : lines)
        if (line.size() < kConfigLineWidth)
            Fail("short line", std::string(line));
}

HARNESS_CHECK bool IsPhraseLine(std::string_view line) {
    return line.starts_with("Velmora-") || line.starts_with("ks1-") || line.starts_with("ks2-");
}

// A line as it compares across a write-read-write round: no fill; in phrases no blanks or
// control characters after a point and none at the ends; a version that reads back empty is
// the "??????" that stands in for it.
HARNESS_CHECK std::string Comparable(std::string_view line) {
    std::string out(line);
    out.erase(out.find_last_not_of(' ') + 1);
    if (!IsPhraseLine(out))
        return out;
    const std::size_t dash = out.find('-');
    std::string body;
    bool afterPoint = true; // leading blanks and controls go too
    for (std::size_t i = dash + 1; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (afterPoint && c <= 32)
            continue;
        afterPoint = c == '.';
        body += static_cast<char>(c);
    }
    while (!body.empty() && static_cast<unsigned char>(body.back()) <= 32)
        body.pop_back();
    if (body.empty() && out.starts_with("Velmora-"))
        body = kNoVersionText;
    return out.substr(0, dash + 1) + body;
}

// Written texts whose second round has passed, by hash. Most mutations leave the configuration
// as it was (they land in comments, fill or lines that are skipped), and the round is a function
// of the text alone: repeating it finds nothing and cost a third of every run. A fixed table,
// so that the harness allocates nothing that outlives an input (the fuzzer would take that for
// a leak and run the input again to look for one); a slot taken over only repeats a round.
class VerifiedTexts {
public:
    HARNESS_CHECK bool Contains(std::size_t hash) const {
        return slots_[hash % kSlots] == (hash | 1);
    }
    HARNESS_CHECK void Add(std::size_t hash) { slots_[hash % kSlots] = hash | 1; }

private:
    static constexpr std::size_t kSlots = std::size_t(1) << 20;
    std::size_t slots_[kSlots] = {};
};
VerifiedTexts verified;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const T_Command_DEVICE first = LoadText(PlainFileToConfigText(bytes));
    CheckLimits(first);
    const std::string firstText = ConfigTextBytes(first);
    const std::vector<std::string_view> firstLines = SplitLines(firstText);
    CheckLines(firstLines);
    const std::size_t firstHash = std::hash<std::string_view>{}(firstText);
    if (verified.Contains(firstHash))
        return 0;

    const T_Command_DEVICE second = LoadText(firstText);
    CheckLimits(second);
    const std::string secondText = ConfigTextBytes(second);
    const std::vector<std::string_view> secondLines = SplitLines(secondText);
    CheckLines(secondLines);
    for (std::size_t i = 0; i < firstLines.size(); ++i)
        if (firstLines[i] != secondLines[i] &&
            Comparable(firstLines[i]) != Comparable(secondLines[i]))
            Fail("write-read-write changed a line",
                 std::string(firstLines[i]) + " -> " + std::string(secondLines[i]));
    verified.Add(firstHash);
    return 0;
}

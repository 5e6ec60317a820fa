// Any bytes as a plain configuration file, then what the tool's check and print do with it:
// the table rules, the list of violations, every default the list offers, and the sheet laid
// out on a recording canvas. What must always hold:
//  - every violation names a known rule and an item within its range;
//  - after every offered default is applied, no violation that has a default is left;
//  - the sheet is laid out on an A4 page without failing, prints keys 001 to 250 once each in
//    order, and puts no text past the usable width of the page.
#include "core/print/RecordingCanvas.h"
#include "editor/Rules.h"
#include "editor/TableRules.h"
#include "print/SheetLayout.h"
#include "textformat/ConfigLoad.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace zanor;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

int ItemCount(int rule) {
    switch (rule) {
    case kRulePartDelay:
        return kPartCount;
    case kRuleLoopDelay:
    case kRuleControlLoopTwice:
    case kRuleControlLoopAndKey:
        return kLoopCount;
    case kRuleRelayTime:
        return kRelayCount;
    case kRuleKeyCodeDouble:
        return kKeyCount;
    default:
        return 0;
    }
}

void CheckRules(T_Command_DEVICE& config) {
    ApplyTableUnloadRules(config);
    for (const RuleViolation& v : ListViolations(config)) {
        if (v.rule < 1 || v.rule > kRuleCount)
            Fail("unknown rule", std::to_string(v.rule));
        const int items = ItemCount(v.rule);
        if (items == 0 ? v.item != 0 : v.item < 1 || v.item > items)
            Fail("item out of range", std::to_string(v.rule) + "/" + std::to_string(v.item));
        if (v.error.empty() || v.recommendation.empty())
            Fail("violation without text", std::to_string(v.rule));
        if (v.hasDefault && !ApplyRuleDefault(config, v))
            Fail("offered default refused", std::to_string(v.rule));
    }
    for (const RuleViolation& v : ListViolations(config))
        if (v.hasDefault)
            Fail("default did not mend", std::to_string(v.rule) + "/" + std::to_string(v.item));
}

void CheckSheet(const T_Command_DEVICE& config) {
    // A4 at 300 dpi with the sheet's font: 27 x 52 pixel characters.
    test::RecordingCanvas canvas;
    canvas.geometry = {2480, 3508, 50, 50, 300, 300};
    canvas.charWidth = 27;
    canvas.lineHeight = 52;
    const SheetResult r = PrintSheet(canvas, config, "01.01.2026");
    if (r.status != SheetStatus::Ok)
        Fail("sheet refused");
    const int right = canvas.geometry.pageWidth - canvas.geometry.offsetX;
    int nextKey = 1;
    for (const test::DrawOp& op : canvas.ops) {
        if (op.kind != test::DrawOp::Text)
            continue;
        if (op.x1 + canvas.TextWidth(op.text, op.style) > right)
            Fail("text past the page", op.text);
        // Key numbers are the only regular three-digit texts at the key table's left edge.
        if (op.text.size() == 3 && op.style == TextStyle::Regular &&
            op.text == (std::string(nextKey < 100 ? "0" : "") + (nextKey < 10 ? "0" : "") +
                        std::to_string(nextKey)))
            ++nextKey;
    }
    if (nextKey != kKeyCount + 1)
        Fail("keys missing from the sheet", std::to_string(nextKey - 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    T_Command_DEVICE config;
    TLexPipe pipe;
    TLexema lexema;
    LoadFormFromFile(config, pipe, lexema, PlainFileToConfigText(bytes), "");
    CheckRules(config);
    CheckSheet(config);
    return 0;
}

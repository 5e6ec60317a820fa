// Any bytes as a plain configuration file, then what the tool's check and print do with it:
// the table rules, the list of violations, every default the list offers, and the sheet laid
// out on a canvas that checks each text as it is drawn. What must always hold:
//  - every violation names a known rule and an item within its range;
//  - after every offered default is applied, no violation that has a default is left;
//  - the sheet is laid out on an A4 page without failing, prints keys 001 to 250 once each in
//    order, and puts no text past the usable width of the page.
#include "editor/Rules.h"
#include "editor/TableRules.h"
#include "print/SheetLayout.h"
#include "textformat/ConfigLoad.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

// A canvas of fixed metrics (every character charWidth pixels wide) that checks every text as
// it is drawn instead of keeping it: no text past the page's usable width, and the key numbers
// 001 to 250 once each and in order.
class CheckingCanvas final : public PrintCanvas {
public:
    // A4 at 300 dpi with the sheet's font: 27 x 52 pixel characters.
    static constexpr CanvasGeometry kGeometry{2480, 3508, 50, 50, 300, 300};
    static constexpr int kCharWidth = 27;
    static constexpr int kLineHeight = 52;

    int nextKey = 1;

    CanvasGeometry Geometry() const override { return kGeometry; }
    int TextWidth(std::string_view text, TextStyle) override {
        int chars = 0;
        for (unsigned char c : text)
            chars += (c & 0xC0) != 0x80; // UTF-8: count code points
        return chars * kCharWidth;
    }
    int TextHeight(std::string_view, TextStyle) override { return kLineHeight; }
    void DrawText(int x, int, std::string_view text, TextStyle style) override {
        if (x + TextWidth(text, style) > kGeometry.pageWidth - kGeometry.offsetX)
            Fail("text past the page", std::string(text));
        // Key numbers are the only regular three-digit texts at the key table's left edge.
        if (text.size() == 3 && style == TextStyle::Regular && nextKey <= kKeyCount &&
            text[0] == '0' + nextKey / 100 && text[1] == '0' + nextKey / 10 % 10 &&
            text[2] == '0' + nextKey % 10)
            ++nextKey;
    }
    void DrawLine(int, int, int, int, int) override {}
    void FillGrey(int, int, int, int) override {}
    void DrawFrame(int, int, int, int, int) override {}
    bool NewPage() override { return true; }
};

void CheckSheet(const T_Command_DEVICE& config) {
    CheckingCanvas canvas;
    const SheetResult r = PrintSheet(canvas, config, "01.01.2026");
    if (r.status != SheetStatus::Ok)
        Fail("sheet refused");
    if (canvas.nextKey != kKeyCount + 1)
        Fail("keys missing from the sheet", std::to_string(canvas.nextKey - 1));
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

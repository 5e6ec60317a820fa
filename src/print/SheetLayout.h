#pragma once
// The configuration sheet: the layout engine that draws a configuration on a PrintCanvas,
// block by block, breaking pages where a block does not fit and flowing the key table over as
// many pages as it needs.

#include "model/DeviceConfig.h"
#include "print/PrintCanvas.h"

#include <string_view>

namespace zanor {

// Title of the print job (UTF-8).
inline constexpr std::string_view kSheetDocumentTitle = "ЗАНОР ВЕЛМОР 18кГц 16";

// Layout unit: 1/250 inch.
inline constexpr int kSheetUnitsPerInch = 250;

// Nearest whole number; halves go to the even neighbour.
int RoundHalfEven(double value);

// Layout state of one print job. Lengths are layout units unless they say pixels.
struct SheetMetrics {
    CanvasGeometry device;
    int PageW = 0; // usable width
    int PageH = 0; // usable height
    int L = 0;     // line height: the height of "Рр"
    int C = 0;     // character width: the width of "0"

    int HalfL() const { return RoundHalfEven(L / 2.0); }
    // Device pixels of a position, the origin (physical offset) included.
    int PixelX(int units) const;
    int PixelY(int units) const;
    // Pixel extents to units.
    int UnitsX(int pixels) const;
    int UnitsY(int pixels) const;
};

// Reads the canvas once: geometry and the font's line height and character width.
SheetMetrics MeasureSheet(PrintCanvas& canvas);

enum class SheetStatus {
    Ok,
    PageTooShort,  // the page cannot hold the tallest block or one key row below the key heading
    PageTooNarrow, // the sheet's tables would be cut off at the right
    CanvasFailed,  // no usable resolution or font metrics, or the device refused a new page
};

struct [[nodiscard]] SheetResult {
    SheetStatus status = SheetStatus::Ok;
    int pages = 0;     // pages drawn on
    int available = 0; // PageTooShort / PageTooNarrow: the usable height or width, units
    int needed = 0;    // the least usable height or width the sheet needs, units
};

// Measures the page without drawing: Ok when the sheet fits its width and every block fits a
// fresh page.
SheetResult CheckSheetPage(PrintCanvas& canvas);

// Draws the whole sheet of `config`. `printDate` (UTF-8) is today's date as the footer shows
// it. A refused page draws nothing.
SheetResult PrintSheet(PrintCanvas& canvas, const T_Command_DEVICE& config,
                       std::string_view printDate);

} // namespace zanor

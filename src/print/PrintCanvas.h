#pragma once
// The drawing surface of the configuration sheet: a printer page seen through a handful of
// operations, so the layout can be driven by a real printer, a PDF writer or a test recorder.
// Coordinates and sizes are device pixels, relative to the printable area's top-left corner.
// Texts are UTF-8.

#include <string_view>

namespace zanor {

enum class TextStyle { Regular, Bold, BoldUnderline };

struct CanvasGeometry {
    int pageWidth = 0;  // printable area, pixels
    int pageHeight = 0; // printable area, pixels
    int offsetX = 0;    // physical offset (unprintable margin), pixels
    int offsetY = 0;
    int dpiX = 0; // logical pixels per inch
    int dpiY = 0;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas() = default;

    virtual CanvasGeometry Geometry() const = 0;

    // Extent of a text in the sheet's font (one size, the given style).
    virtual int TextWidth(std::string_view text, TextStyle style) = 0;
    virtual int TextHeight(std::string_view text, TextStyle style) = 0;

    // Left-aligned, transparent background, the bottom of the text cell at `bottom`.
    virtual void DrawText(int x, int bottom, std::string_view text, TextStyle style) = 0;
    // Solid black line `penWidth` pixels wide.
    virtual void DrawLine(int x1, int y1, int x2, int y2, int penWidth) = 0;
    // Light grey ("silver") band without border.
    virtual void FillGrey(int left, int top, int right, int bottom) = 0;
    // Rectangle without fill.
    virtual void DrawFrame(int left, int top, int right, int bottom, int penWidth) = 0;

    // Ends the current page and starts the next; false when the device refuses.
    [[nodiscard]] virtual bool NewPage() = 0;
};

} // namespace zanor

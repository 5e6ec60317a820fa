#pragma once
// The sheet's canvas on a QPainter: drawing on a QPrinter page or a QPdfWriter page.

#include "print/PrintCanvas.h"
#include "print/SheetLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <array>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace zanor {

class QtCanvas final : public PrintCanvas {
public:
    // Measuring needs only the device; drawing needs `painter` active on `device`.
    QtCanvas(QPagedPaintDevice& device, QPainter& painter);

    // The family the sheet's font resolved to, and whether it is fixed-pitch (the sheet's
    // columns are laid out in character widths).
    QString FontFamily() const { return family_; }
    bool FontFixedPitch() const { return fixedPitch_; }
    // The font of a style (before it is resolved for the device).
    const QFont& Font(TextStyle style) const { return fonts_[static_cast<int>(style)]; }

    CanvasGeometry Geometry() const override;
    int TextWidth(std::string_view text, TextStyle style) override;
    int TextHeight(std::string_view text, TextStyle style) override;
    void DrawText(int x, int bottom, std::string_view text, TextStyle style) override;
    void DrawLine(int x1, int y1, int x2, int y2, int penWidth) override;
    void FillGrey(int left, int top, int right, int bottom) override;
    void DrawFrame(int left, int top, int right, int bottom, int penWidth) override;
    bool NewPage() override;

private:
    QPainter& painter_;
    QPagedPaintDevice& device_;
    std::array<QFont, 3> fonts_; // by TextStyle
    // Their metrics on the device, made once: the sheet measures thousands of texts.
    std::vector<QFontMetricsF> metrics_;
    // The width of every character measured so far, by style. In a fixed-pitch font no pair of
    // characters kerns and no character changes its neighbours, so a text is as wide as its
    // characters together and is drawn as its glyphs side by side: neither measuring nor drawing
    // lays out and shapes each of the sheet's thousands of texts.
    std::array<QHash<char16_t, qreal>, 3> advances_;
    // The fonts as glyph sources at the device's resolution, by style.
    std::array<QRawFont, 3> rawFonts_;
    QString family_;
    bool fixedPitch_ = false;

    // The width of `text` from its characters' widths and, with `positions`, the place of each
    // character from the text's start; false for a text with a character that is not simply
    // set beside the others (a control character, say).
    bool SumAdvances(const QString& text, TextStyle style, qreal& width, QList<QPointF>* positions);
    // Draws `text` as a run of the font's glyphs; false, with nothing drawn, for a text with a
    // character the font lacks (drawText then takes it from a substitute font).
    bool DrawGlyphs(QPointF origin, const QString& text, TextStyle style);

    const QFontMetricsF& Metrics(TextStyle style) const {
        return metrics_[static_cast<std::size_t>(style)];
    }
};

// Today's date in the system's short date format, for the sheet's footer.
QString SheetPrintDate();

// The font the sheet was drawn in.
struct SheetFont {
    QString family;
    bool fixedPitch = false;
};

// Draws the whole sheet on a printer or PDF writer whose page and title are set up. A page the
// sheet does not fit is refused before painting begins, so no print job is started.
SheetResult PrintSheetOn(QPagedPaintDevice& device, const T_Command_DEVICE& config,
                         const QString& printDate, SheetFont* font = nullptr);

} // namespace zanor

#pragma once
// The sheet's canvas on a QPainter: drawing on a QPrinter page or a QPdfWriter page.

#include "print/PrintCanvas.h"
#include "print/SheetLayout.h"

#include <QFont>
#include <QFontMetricsF>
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
    QString family_;
    bool fixedPitch_ = false;

    const QFont& Font(TextStyle style) const { return fonts_[static_cast<int>(style)]; }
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

/*
 * Implements the sheet's canvas on a Qt paged paint device and painter, so the layout engine can
 * measure and draw in device pixels. The constructor settles on one font family, preferring a
 * fixed-pitch one, and keeps font metrics and a raw font for each text style. With a fixed-pitch
 * font, text widths are sums of cached per-character advances, and text is drawn as a glyph run at
 * those same summed positions, so what is drawn matches what was measured. Any text the sum cannot
 * handle falls back to Qt's own layout for both measuring and drawing. PrintSheetOn checks the
 * page before opening the painter, then prints and reports a failed end.
 */
#include "print/ui/QtCanvas.h"

#include "widgets/DesignFonts.h"

#include <QColor>
#include <QDate>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace zanor {

namespace {

// The one point size shared by all three text styles.
constexpr int kPointSize = 11;

QString Q(std::string_view utf8) {
    // The size is passed explicitly, so the view needs no terminating null.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Whether a character takes its own place whatever stands beside it: letters, digits,
// punctuation, symbols and the blank. Control and format characters, marks and halves of
// two-unit characters take a width only in a laid-out text.
bool StandsAlone(QChar c) {
    switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    // The blank counts, so the blank-padded titles and heads of the sheet are summed too.
    case QChar::Separator_Space:
        return true;
    default:
        return false;
    }
}

} // namespace

QtCanvas::QtCanvas(QPagedPaintDevice& device, QPainter& painter)
    : painter_(painter), device_(device) {
    // The designed family or its installed twin. A proportional stand-in would break every
    // column of the sheet, so the fixed-pitch twin wins over the first choice.
    QFont font;
    // When neither family is fixed-pitch, the last one tried is kept with fixedPitch_ false, which
    // sends every width and draw through Qt's layout.
    for (const QString& family : {MonoFamily(), QStringLiteral("Liberation Mono")}) {
        font = QFont(family, kPointSize);
        font.setStyleHint(QFont::TypeWriter);
        const QFontInfo info(font);
        family_ = info.family();
        fixedPitch_ = info.fixedPitch();
        if (fixedPitch_)
            break;
    }
    // Each style builds on the one before: Bold adds weight to Regular, and BoldUnderline adds an
    // underline to Bold.
    fonts_[static_cast<int>(TextStyle::Regular)] = font;
    font.setBold(true);
    fonts_[static_cast<int>(TextStyle::Bold)] = font;
    font.setUnderline(true);
    fonts_[static_cast<int>(TextStyle::BoldUnderline)] = font;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        // Metrics and raw fonts are taken against the device, so widths come out in the device
        // pixels that Geometry's dpi describes.
        metrics_.emplace_back(fonts_[i], &device_);
        rawFonts_[i] = QRawFont::fromFont(QFont(fonts_[i], &device_));
    }
}

CanvasGeometry QtCanvas::Geometry() const {
    CanvasGeometry g;
    g.dpiX = device_.logicalDpiX();
    g.dpiY = device_.logicalDpiY();
    g.pageWidth = device_.width();
    g.pageHeight = device_.height();
    // The painter's origin is the printable area's corner; its distance from the paper's edge
    // is the physical offset.
    const QRect paint = device_.pageLayout().paintRectPixels(g.dpiX);
    g.offsetX = paint.left();
    // paintRectPixels takes a single dpi, so the top is rescaled: a top of 60 at 600 by 300 dpi
    // becomes 30.
    g.offsetY = static_cast<int>(std::lround(double(paint.top()) * g.dpiY / g.dpiX));
    return g;
}

bool QtCanvas::SumAdvances(const QString& text, TextStyle style, qreal& width,
                           QList<QPointF>* positions) {
    // Advances are cached per style and per UTF-16 unit on first use, and kept for the canvas's
    // lifetime.
    QHash<char16_t, qreal>& advances = advances_[static_cast<std::size_t>(style)];
    width = 0;
    for (const QChar c : text) {
        // The partial width is discarded by both callers, which then use Qt's layout instead.
        if (!StandsAlone(c))
            return false;
        auto known = advances.constFind(c.unicode());
        if (known == advances.cend())
            known = advances.insert(c.unicode(), Metrics(style).horizontalAdvance(QString(c)));
        if (positions)
            positions->append(QPointF(width, 0));
        width += *known;
    }
    return true;
}

int QtCanvas::TextWidth(std::string_view text, TextStyle style) {
    const QString s = Q(text);
    qreal width = 0;
    if (!fixedPitch_ || !SumAdvances(s, style, width, nullptr))
        width = Metrics(style).horizontalAdvance(s);
    // Rounded to the nearest whole pixel.
    return static_cast<int>(std::lround(width));
}

int QtCanvas::TextHeight(std::string_view, TextStyle style) {
    // The text is ignored: the height is the style's line height.
    return static_cast<int>(std::lround(Metrics(style).height()));
}

void QtCanvas::DrawText(int x, int bottom, std::string_view text, TextStyle style) {
    const QString s = Q(text);
    if (s.isEmpty()) // drawText draws nothing, underline included; an empty glyph run crashes
        return;
    // The caller gives the text's bottom, and the baseline sits one descent above it.
    const QPointF origin(x, bottom - Metrics(style).descent());
    painter_.setPen(Qt::black);
    if (fixedPitch_ && DrawGlyphs(origin, s, style))
        return;
    painter_.setFont(Font(style));
    painter_.drawText(origin, s);
}

bool QtCanvas::DrawGlyphs(QPointF origin, const QString& text, TextStyle style) {
    const QRawFont& font = rawFonts_[static_cast<std::size_t>(style)];
    if (!font.isValid())
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    // When the glyph count differs from the character count, or a character has no glyph, the text
    // goes to drawText instead.
    if (glyphs.size() != text.size() || glyphs.contains(0))
        return false;
    QList<QPointF> positions;
    positions.reserve(text.size());
    qreal width = 0;
    if (!SumAdvances(text, style, width, &positions))
        return false;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(Font(style).underline());
    painter_.drawGlyphRun(origin, run);
    return true;
}

void QtCanvas::DrawLine(int x1, int y1, int x2, int y2, int penWidth) {
    // Flat caps end lines exactly at their coordinates. Frames use square caps and miter joins so
    // their corners close.
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(x1, y1, x2, y2);
}

void QtCanvas::FillGrey(int left, int top, int right, int bottom) {
    painter_.fillRect(QRect(left, top, right - left, bottom - top), QColor(0xC0, 0xC0, 0xC0));
}

void QtCanvas::DrawFrame(int left, int top, int right, int bottom, int penWidth) {
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(left, top, right - left, bottom - top));
}

bool QtCanvas::NewPage() {
    return device_.newPage();
}

QString SheetPrintDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

SheetResult PrintSheetOn(QPagedPaintDevice& device, const T_Command_DEVICE& config,
                         const QString& printDate, SheetFont* font) {
    QPainter painter;
    QtCanvas canvas(device, painter);
    if (font)
        *font = {canvas.FontFamily(), canvas.FontFixedPitch()};
    if (SheetResult check = CheckSheetPage(canvas); check.status != SheetStatus::Ok)
        return check;
    // Checking only measures, so the painter is opened only once the page is known to fit.
    if (!painter.begin(&device))
        return {SheetStatus::CanvasFailed};
    SheetResult result = PrintSheet(canvas, config, printDate.toStdString());
    // A failed end turns an Ok result into CanvasFailed, while an earlier failure keeps its own
    // status.
    if (!painter.end() && result.status == SheetStatus::Ok)
        result.status = SheetStatus::CanvasFailed;
    return result;
}

} // namespace zanor

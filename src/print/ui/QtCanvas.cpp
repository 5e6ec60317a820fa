#include "print/ui/QtCanvas.h"

#include <QColor>
#include <QDate>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace zanor {

namespace {

constexpr int kPointSize = 11;

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

QtCanvas::QtCanvas(QPagedPaintDevice& device, QPainter& painter)
    : painter_(painter), device_(device) {
    // "Courier New" where it exists; elsewhere its metric twin. A proportional stand-in would
    // break every column of the sheet, so a fixed-pitch family wins over the first choice.
    QFont font;
    for (const char* family : {"Courier New", "Liberation Mono"}) {
        font = QFont(QString::fromLatin1(family), kPointSize);
        font.setStyleHint(QFont::TypeWriter);
        const QFontInfo info(font);
        family_ = info.family();
        fixedPitch_ = info.fixedPitch();
        if (fixedPitch_)
            break;
    }
    fonts_[static_cast<int>(TextStyle::Regular)] = font;
    font.setBold(true);
    fonts_[static_cast<int>(TextStyle::Bold)] = font;
    font.setUnderline(true);
    fonts_[static_cast<int>(TextStyle::BoldUnderline)] = font;
    for (const QFont& f : fonts_)
        metrics_.emplace_back(f, &device_);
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
    g.offsetY = static_cast<int>(std::lround(double(paint.top()) * g.dpiY / g.dpiX));
    return g;
}

int QtCanvas::TextWidth(std::string_view text, TextStyle style) {
    return static_cast<int>(std::lround(Metrics(style).horizontalAdvance(Q(text))));
}

int QtCanvas::TextHeight(std::string_view, TextStyle style) {
    return static_cast<int>(std::lround(Metrics(style).height()));
}

void QtCanvas::DrawText(int x, int bottom, std::string_view text, TextStyle style) {
    const QFont& font = Font(style);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    const double baseline = bottom - Metrics(style).descent();
    painter_.drawText(QPointF(x, baseline), Q(text));
}

void QtCanvas::DrawLine(int x1, int y1, int x2, int y2, int penWidth) {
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
    if (!painter.begin(&device))
        return {SheetStatus::CanvasFailed};
    SheetResult result = PrintSheet(canvas, config, printDate.toStdString());
    if (!painter.end() && result.status == SheetStatus::Ok)
        result.status = SheetStatus::CanvasFailed;
    return result;
}

} // namespace zanor

// The sheet's canvas on a PDF writer measures and draws texts without laying each one out: what
// it measures must be the width Qt lays out, and what it draws must look as QPainter::drawText
// draws it, in every style, for every character a configuration can hold and for characters
// its font lacks.
#include "print/ui/QtCanvas.h"
#include "support/TestFiles.h"
#include "textformat/Cp1251.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace zanor;

namespace {

// Every measuring and drawing check runs once per style listed here, so the drawing test gives
// each text three rows, one per style.
constexpr TextStyle kStyles[] = {TextStyle::Regular, TextStyle::Bold, TextStyle::BoldUnderline};

// A test text with the label that names its data row and its place on the page.
struct NamedText {
    const char* name;
    std::string utf8;
};

// Every character that a configuration's texts can hold: Windows-1251 from the blank on.
std::string AllCp1251Characters() {
    // The bytes 0x20 to 0xFF are 224 values; one is skipped, so 223 bytes go to the converter,
    // which returns them as UTF-8.
    std::string bytes;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x98) // the one byte that holds no character
            bytes += static_cast<char>(b);
    return Cp1251ToUtf8(bytes);
}

const std::vector<NamedText>& Texts() {
    // Built on the first call and kept for the rest of the run, so the index each data row stores
    // keeps pointing at the same text. The control-character literal is split in two so that the
    // hex escape ends at 7F and does not take the following 'c' into it.
    static const std::vector<NamedText> texts = {
        {"every Windows-1251 character", AllCp1251Characters()},
        {"pairs that kern in other fonts", "AV To LT Ту Ya ЬЪ"},
        {"sheet cells", "охранный с фиксированной задержкой(180 сек.)"},
        {"head with blanks", "№   Псевдоним  Тип        Код ключа    "},
        {"blanks only", "     "},
        {"empty", ""},
        {"control character inside", "a\tb\x7F"
                                     "c"},
        {"character the font lacks", "ab☃cd"},
        {"character of two units", "x😀y"},
    };
    return texts;
}

// Passing the byte count keeps every byte of the UTF-8 text, including the empty text, which
// becomes an empty QString.
QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Draws on a one-page PDF at 600 dpi.
void WritePdf(const QString& path, const std::function<void(QPdfWriter&, QPainter&)>& draw) {
    // The painter is declared after the writer, so it is destroyed first and finishes the page
    // before the writer closes the file.
    QPdfWriter writer(path);
    writer.setResolution(600);
    QPainter painter(&writer);
    draw(writer, painter);
}

// Runs a tool and returns what it wrote to standard output; on a timeout of 60 seconds or a
// non-zero exit it returns a bracketed message with the tool's error output, so a comparison
// against real output fails and shows why.
QByteArray Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "<" + program.toUtf8() + " failed: " + process.readAllStandardError() + ">";
    return process.readAllStandardOutput();
}

} // namespace

class TestSheetCanvas : public QObject {
    Q_OBJECT

private slots:
    void widthsAreTheLaidOutWidths_data();
    void widthsAreTheLaidOutWidths();
    void textsLookAsDrawTextDrawsThem();
};

// One row for each resolution and each text: three resolutions times the number of texts. The text
// is passed by its index, since the column holds an int.
void TestSheetCanvas::widthsAreTheLaidOutWidths_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("text");
    for (int dpi : {300, 600, 1200})
        for (std::size_t i = 0; i < Texts().size(); ++i)
            QTest::addRow("%d dpi, %s", dpi, Texts()[i].name) << dpi << int(i);
}

void TestSheetCanvas::widthsAreTheLaidOutWidths() {
    QFETCH(int, dpi);
    QFETCH(int, text);
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath(QStringLiteral("unused.pdf")));
    writer.setResolution(dpi);
    // This painter is never begun on the writer; the canvas is only asked for fonts and widths
    // here, so nothing is drawn.
    QPainter painter;
    QtCanvas canvas(writer, painter);
    // The canvas must report its font as fixed-pitch before any width is compared.
    QVERIFY(canvas.FontFixedPitch());
    const std::string& utf8 = Texts()[std::size_t(text)].utf8;
    for (TextStyle style : kStyles) {
        // The reference width comes from Qt's font metrics on the writer itself, so it is measured
        // at the row's resolution; it is then rounded to the nearest whole unit, e.g. 123.5
        // becomes 124.
        const qreal laidOut = QFontMetricsF(canvas.Font(style), &writer).horizontalAdvance(Q(utf8));
        QCOMPARE(canvas.TextWidth(utf8, style), int(std::lround(laidOut)));
        // Measured again from the widths the first measurement kept.
        QCOMPARE(canvas.TextWidth(utf8, style), int(std::lround(laidOut)));
    }
}

void TestSheetCanvas::textsLookAsDrawTextDrawsThem() {
    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral("canvas.pdf"));
    const QString reference = dir.filePath(QStringLiteral("drawtext.pdf"));
    // Bottom of each row in device units: row 0 ends at 300 and each further row 160 lower, so row
    // 5 ends at 1100.
    const auto bottomOf = [](int row) {
        return 300 + row * 160;
    };
    WritePdf(drawn, [&](QPdfWriter& writer, QPainter& painter) {
        // The canvas draws every text at x 100, with the row's bottom as its y coordinate.
        QtCanvas canvas(writer, painter);
        int row = 0;
        for (const NamedText& t : Texts())
            for (TextStyle style : kStyles)
                canvas.DrawText(100, bottomOf(row++), t.utf8, style);
    });
    WritePdf(reference, [&](QPdfWriter& writer, QPainter& painter) {
        // A painter that is never begun, only so that a second canvas can hand out the same fonts
        // while the real painter draws with drawText.
        QPainter measuring;
        const QtCanvas fonts(writer, measuring);
        int row = 0;
        for (const NamedText& t : Texts())
            for (TextStyle style : kStyles) {
                const QFont& font = fonts.Font(style);
                painter.setFont(font);
                painter.setPen(Qt::black);
                // drawText places its point on the baseline. Lifting it by the font's descent puts
                // the bottom of the text on the row's bottom, which is the y coordinate the canvas
                // is given.
                const qreal descent = QFontMetricsF(font, &writer).descent();
                painter.drawText(QPointF(100, bottomOf(row++) - descent), Q(t.utf8));
            }
    });

    // The extracted text must match first: the same characters in the same order on both pages.
    // The "-" argument makes pdftotext write to standard output.
    QCOMPARE(Output(QStringLiteral("pdftotext"), {drawn, QStringLiteral("-")}),
             Output(QStringLiteral("pdftotext"), {reference, QStringLiteral("-")}));
    // The pages as pictures, pixel for pixel: glyphs, their places and the underlines.
    for (const QString& pdf : {drawn, reference})
        QCOMPARE(Output(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"),
                                                     QStringLiteral("-gray"), pdf, pdf.chopped(4)}),
                 QByteArray());
    // A one-page document is written with the suffix "-1.pgm" after the prefix given to pdftoppm.
    const QByteArray drawnPixels = testsupport::ReadBytes(drawn.chopped(4) + "-1.pgm");
    const QByteArray referencePixels = testsupport::ReadBytes(reference.chopped(4) + "-1.pgm");
    // A non-trivial size rules out two empty or missing pictures comparing equal.
    QVERIFY(drawnPixels.size() > 1000);
    QVERIFY2(drawnPixels == referencePixels, "the canvas's page differs from drawText's");
}

QTEST_MAIN(TestSheetCanvas)
#include "tst_sheetcanvas.moc"

// zanorcfg-print: the one command that needs Qt, in a program of its own (see CMakeLists.txt).
#include "app/CliLoad.h"
#include "app/CliOutput.h"
#include "app/ZanorCfg.h"
#include "editor/TableRules.h"
#include "print/SheetLayout.h"
#include "print/ui/QtCanvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMarginsF>
#include <QMessageLogContext>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cmath>
#include <string>

namespace zanorcfg {

namespace {

// The PDF stands in for a printer: A4 at 600 dpi with a 5 mm unprintable margin on every side
// (the physical offset), which the sheet adds once more as its own margin.
constexpr int kPdfResolution = 600;
constexpr double kPdfPhysicalOffsetMm = 5.0;

// Qt's own chatter (a missing runtime folder and the like) is no message for the user; the
// tool reports its failures itself.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Complain(message.toStdString());
}

std::string Mm(int units) {
    return std::to_string(std::lround(units * 25.4 / zanor::kSheetUnitsPerInch)) + " mm";
}

std::string SheetFailure(const zanor::SheetResult& r, const zanor::SheetFont& font) {
    // Without a fixed-pitch font the columns are measured in a wide stand-in and no page fits.
    if (!font.fixedPitch && r.status == zanor::SheetStatus::PageTooNarrow)
        return "no fixed-pitch font is installed: \"Courier New\" and \"Liberation Mono\" are "
               "missing" +
               (font.family.isEmpty() ? std::string()
                                      : " (got \"" + font.family.toStdString() + "\")") +
               "; install fonts-liberation2";
    switch (r.status) {
    case zanor::SheetStatus::PageTooShort:
        return "the page is too short for the configuration sheet (" + Mm(r.available) +
               " usable, " + Mm(r.needed) + " needed)";
    case zanor::SheetStatus::PageTooNarrow:
        return "the page is too narrow for the configuration sheet (" + Mm(r.available) +
               " usable, " + Mm(r.needed) + " needed)";
    case zanor::SheetStatus::CanvasFailed:
    case zanor::SheetStatus::Ok:
        break;
    }
    return "the PDF page could not be drawn";
}

} // namespace

int RunPrint(const Options& opt) {
    if (opt.args.size() != 1 || !opt.pdf || opt.pdf->empty()) {
        Complain("print takes one FILE and an output file: zanorcfg print [--key KEY] FILE --pdf "
                 "OUT.pdf");
        return kExitUsage;
    }
    const std::string& target = *opt.pdf;
    if (const int rc = CheckOutputFile(target, opt.args[0]); rc != kExitOk)
        return rc;
    zanor::T_Command_DEVICE config;
    if (const int rc = LoadConfigForTool(opt.args[0], opt.key, config); rc != kExitOk)
        return rc;
    // Printing commits the tables first, so the sheet shows what the editor would.
    zanor::ApplyTableUnloadRules(config);

    // Fonts and the PDF writer need a GUI application but never a display, whatever platform
    // the environment asks for.
    qInstallMessageHandler(QuietQtMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zanorcfg";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    // Drawn in memory; the file is written by name as bytes, and only when complete.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    zanor::SheetFont font;
    zanor::SheetResult result;
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(
            QString::fromUtf8(zanor::kSheetDocumentTitle.data(),
                              static_cast<qsizetype>(zanor::kSheetDocumentTitle.size())));
        writer.setCreator(QStringLiteral("zanorcfg"));
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kPdfPhysicalOffsetMm, kPdfPhysicalOffsetMm,
                                                   kPdfPhysicalOffsetMm, kPdfPhysicalOffsetMm),
                                         QPageLayout::Millimeter));
        result = zanor::PrintSheetOn(writer, config, zanor::SheetPrintDate(), &font);
    }
    if (result.status != zanor::SheetStatus::Ok) {
        Complain("cannot print \"" + target + "\": " + SheetFailure(result, font));
        return kExitCannotOpen;
    }
    if (!font.fixedPitch) {
        // Still a complete sheet, but its columns will not line up.
        Complain("warning: no fixed-pitch font for \"Courier New\" (got \"" +
                 font.family.toStdString() + "\"); install fonts-liberation2 for aligned columns");
    }
    const QByteArray& bytes = pdf.data();
    return WriteOutputFile(target, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace zanorcfg

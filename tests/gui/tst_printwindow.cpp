// Printing from the window: the print dialog comes first (cancel prints nothing), and the sheet
// printed to a PDF printer has the pages and text that zanorcfg prints for the same file.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanor;
using testsupport::ModalAnswerer;
using testsupport::ScriptedDialogs;

namespace {

// Runs a program to its end and returns its standard output as UTF-8. A run that takes over 60
// seconds or exits non-zero logs its standard error and returns a marker such as "<pdfinfo
// failed>". That marker makes a later comparison against the other PDF fail instead of the test
// waiting without end.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Scans pdfinfo's output for the "Pages:" line and returns what follows the first colon, trimmed.
// It returns an empty string when no such line exists, for example after a failed run.
QString Pages(const QString& pdf) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.section(':', 1).trimmed();
    return {};
}

QString Title(const QString& pdf) {
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split('\n'))
        if (line.startsWith(QLatin1String("Title:")))
            return line.section(':', 1).trimmed();
    return {};
}

} // namespace

class TestPrintWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelledDialogPrintsNothing();
    void sheetEqualsTheTools();

private:
    // Members are destroyed in reverse order, so State is still alive while Form is destroyed.
    QTemporaryDir SettingsDir;
    SharedState State;
    std::unique_ptr<TForm2> Form;
    ScriptedDialogs Dialogs;
    QTemporaryDir Dir;
};

void TestPrintWindow::initTestCase() {
    // The window reads the working settings when it is made: from a folder of the test\'s own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    // The hook hands the window the scripted dialogs, so the open and print dialogs it asks for
    // are answered by the test instead of waiting for a user.
    Form = testsupport::MakeTestWindow(State,
                                       [this](TForm2& form) { form.SetStandardDialogs(&Dialogs); });
}

// The print answer sets a PDF file on the printer and then returns false, as a cancelled dialog
// does, so the file appears only if the window prints after a cancel.
void TestPrintWindow::cancelledDialogPrintsNothing() {
    const QString pdf = Dir.filePath(QStringLiteral("cancelled.pdf"));
    Dialogs.AnswerPrint([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    // Nothing is queued for this answerer, so any modal window that opens counts as answered or
    // unexpected; the zero sum below means no message or error box appeared.
    ModalAnswerer answers;
    QTest::mouseClick(Form->B_Print, Qt::LeftButton);
    QCOMPARE(Dialogs.PrintRequests, 1);
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
    QVERIFY(!QFileInfo::exists(pdf));
}

void TestPrintWindow::sheetEqualsTheTools() {
    // Enough keys for the key table to flow over more than one page.
    T_Command_DEVICE config;
    config.SetFileKey(1, "printkey");
    config.SetShleifName(3, "Hall");
    config.SetShleifType(3, 1);
    // Bits 1, 2, 3 and 5 give the mask 2 + 4 + 8 + 32 = 46.
    config.SetReleParts(2, (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5));
    // Keys 1, 8, 15 … 246 make 36 names. The last of them, User246, is checked in the printed text
    // below.
    for (int key = 1; key <= 250; key += 7)
        config.SetKeyName(key, "User" + std::to_string(key));
    // As the tables leave it, so that committing the tables changes nothing in either program.
    ApplyTableUnloadRules(config);
    const QString file = Dir.filePath(QStringLiteral("sheet.ini"));
    {
        // The block closes the file when it ends, so the whole text is on disk before the window
        // opens it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const std::string bytes = ConfigTextBytes(config);
        out.write(bytes.data(), qsizetype(bytes.size()));
    }
    Dialogs.AnswerOpen(file);
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);
    // A name read back from the window's working configuration shows that the open answer was used
    // and the file loaded.
    QCOMPARE(State.WorkConfig->GetShleifName(3), std::string("Hall"));

    // The user picks a PDF printer with the paper and margins the tool uses.
    const QString windowPdf = Dir.filePath(QStringLiteral("window.pdf"));
    QString docName;
    Dialogs.AnswerPrint([&](QPrinter& printer) {
        // The name is recorded before anything is changed, so it is the name the window gave the
        // document before showing the dialog.
        docName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(windowPdf);
        // The resolution, A4 portrait page and 5 mm margins match the tool's, so both programs
        // break the table at the same rows.
        printer.setResolution(600);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        return true;
    });
    ModalAnswerer answers;
    QTest::mouseClick(Form->B_Print, Qt::LeftButton);
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
    QCOMPARE(docName, QStringLiteral("ЗАНОР ВЕЛМОР 18кГц 16"));
    QVERIFY(QFileInfo::exists(windowPdf));

    const QString toolPdf = Dir.filePath(QStringLiteral("tool.pdf"));
    // The result of Run is not used: the existence of the tool's PDF is the check.
    Run(QStringLiteral(ZANORCFG_PATH),
        {QStringLiteral("print"), file, QStringLiteral("--pdf"), toolPdf});
    QVERIFY(QFileInfo::exists(toolPdf));

    const QString pages = Pages(windowPdf);
    // At least two pages shows that the key table did flow over a page break.
    QVERIFY2(pages.toInt() >= 2, qPrintable(pages));
    QCOMPARE(pages, Pages(toolPdf));
    QCOMPARE(Title(windowPdf), QStringLiteral("ЗАНОР ВЕЛМОР 18кГц 16"));
    const QString text =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), windowPdf, "-"});
    QVERIFY(text.contains(QStringLiteral("\"printkey\"")));
    QVERIFY(text.contains(QStringLiteral("Hall")));
    QVERIFY(text.contains(QStringLiteral("User246")));
    const QString toolText =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), toolPdf, "-"});
    // On a mismatch, both PDFs are copied to the system temporary folder, so they survive the
    // removal of Dir and can be compared by eye.
    if (text != toolText) {
        QFile(windowPdf).copy(QDir::temp().filePath("files12-window.pdf"));
        QFile(toolPdf).copy(QDir::temp().filePath("files12-tool.pdf"));
    }
    QCOMPARE(text, toolText);
}

QTEST_MAIN(TestPrintWindow)
#include "tst_printwindow.moc"

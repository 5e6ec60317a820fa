// The main window shell: command line and start-up file, status line and lock file, reset to
// defaults, page stepping, focus memory, label and spinner clicks, file-list columns, hints.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "support/CryptoFileWriter.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/ApplicationHints.h"
#include "widgets/DesignFonts.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>

#include <memory>

#include <sys/stat.h>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// Expected window title prefix; a loaded file's path, in native separators, is appended to it, and
// with no file loaded the title is this prefix alone.
const QString kTitle = QStringLiteral("Конфигуратор ЗАНОР \"Велмор 18кГц 16\" v.4.0.4.6   =>   ");
// Status text of a window holding the built-in defaults, which is also the state after any failed
// or refused start-up file.
const QString kDefaultStatus = QStringLiteral("Конфигурация \"по-умолчанию\"");
// Status colour while the configuration may be sent to the device; kRed is the colour of the
// read-only state a lock file causes.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// A configuration file whose first loop is named `loopName` (ASCII), so a test can tell it
// was read.
void WriteConfig(const QString& path, const std::string& loopName) {
    // A freshly built configuration holds the defaults except for loop 1, so comparing
    // GetShleifName(1) after loading proves which file, if any, was read.
    T_Command_DEVICE config;
    config.SetShleifName(1, loopName);
    QFile file(path);
    // QVERIFY returns from this void helper on failure, so the test reports the failure instead of
    // writing nothing silently.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // ConfigTextBytes gives the on-disk text form, so the written file is what the window's own
    // reader expects.
    const std::string bytes = ConfigTextBytes(config);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The same configuration encrypted with `key`.
void WriteEncryptedConfig(const QString& path, const std::string& loopName,
                          const std::string& key) {
    T_Command_DEVICE config;
    config.SetShleifName(1, loopName);
    // Same text as a plain file, but packed with the key; the window must ask for that key before
    // the loop name can be read.
    testsupport::CryptoFileContent content;
    content.text = ConfigTextBytes(config);
    content.key = key;
    QVERIFY(
        testsupport::WriteBytesToFile(path.toStdString(), testsupport::WriteCryptoFile(content)));
}

// An answer for the key dialog: type the key and press "Применить".
ModalAnswerer::Action TypeKey(const QString& key) {
    // The action runs on whatever modal window appears; the cast check fails the test if the first
    // modal is not the key dialog.
    return [key](QWidget* modal) {
        auto* dialog = qobject_cast<TFormDialogSetKeyConfig*>(modal);
        QVERIFY(dialog);
        // Clearing first matters because the dialog may still hold a key typed earlier in the same
        // window.
        dialog->EditKEYConfig->clear();
        testsupport::TypeText(dialog->EditKEYConfig, key);
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    };
}

// Creates an empty file, which is all a lock file needs to be.
void Touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// One start-up of the window, as main() does it, with the working folder set to a temporary
// folder while the window is shown for the first time.
struct Startup {
    // Each start-up gets its own empty folder, so files of one data row cannot leak into another;
    // the folder is removed when the Startup ends.
    QTemporaryDir dir;
    // Declared before form, so it is destroyed after the window that was built on it.
    SharedState state;
    std::unique_ptr<TForm2> form;
    // The three dialogs are owned by the form through their parent and are kept here only so tests
    // can inspect their texts.
    TFormErrorMessage* error = nullptr;
    TFormOkMessage* ok = nullptr;
    TFormDialogSetKeyConfig* key = nullptr;

    QString Path(const QString& name) const { return dir.filePath(name); }

    // The window is built first with the arguments, then given its dialogs, then the shared
    // objects are created; reading the start-up file happens later, in Show, when the dialogs are
    // already in place.
    void Build(const QStringList& arguments) {
        form = std::make_unique<TForm2>(state, arguments);
        error = new TFormErrorMessage(form.get());
        ok = new TFormOkMessage(form.get());
        key = new TFormDialogSetKeyConfig(form.get());
        form->SetDialogs(error, ok, key);
        state.CreateObjects();
    }

    // The window looks for its start-up file relative to the working folder during its first
    // showing, so the folder is switched only for that and restored, leaving the shared window and
    // later tests unaffected.
    void Show() {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        testsupport::ShowActive(form.get());
        QDir::setCurrent(previous);
    }

    // Text of the status line, compared against kDefaultStatus or the "saved configuration"
    // wording.
    QString Status() const { return form->StaticTextStatus->text(); }
    QColor StatusColor() const {
        // The colour the label paints its text with.
        return form->StaticTextStatus->palette().color(form->StaticTextStatus->foregroundRole());
    }
    // Tab visibility, not widget visibility, since the debug page exists in every window and only
    // its tab is shown or hidden by the command line.
    bool DebugShown() const {
        return form->PagesParam->isTabVisible(form->PagesParam->indexOf(form->TabDebug));
    }
};

} // namespace

// Tests of the main window; most use one shared window built once, while start-up tests build
// their own through Startup so each starts from a fresh working folder and command line.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void frameButtonsAndPages();
    void fontsAreTheDesignedOnes();
    void buttonGlyphFollowsFocus();
    void tabClicksReachEveryShownPage();
    void commandLine_data();
    void commandLine();
    void encryptedStartupFile();
    void encryptedStartupFailures_data();
    void encryptedStartupFailures();
    void statusLineShowsTheVersionAsWritten();
    void lockFileMakesReadOnlyUntilReset_data();
    void lockFileMakesReadOnlyUntilReset();
    void resetAsksFirst_data();
    void resetAsksFirst();
    void gotoItemStepsOverHiddenTabs();
    void focusMemoryPerPage();
    void labelAndSpinnerClicks();
    void fileListColumnsCannotBeResized();
    void hintsOfTabsAndGridColumns();
    void duplicateCodeNoticeHidesItself();
    void hiddenPagesNeverBecomeCurrent_data();
    void hiddenPagesNeverBecomeCurrent();
    void pictureButtonRedrawnWhenEnabled();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void startupRefusesSpecialAndHugeFiles_data();
    void startupRefusesSpecialAndHugeFiles();
    void startupFileInAnyLetterCase_data();
    void startupFileInAnyLetterCase();

private:
    // One window for the tests that do not depend on the start-up.
    Startup Shared;
};

// Hints are installed on the application before any window exists, so the shared window's first
// showing already goes through them.
void TestMainWindow::initTestCase() {
    TApplicationHints::Install(*qApp);
    Shared.Build({});
    Shared.Show();
}

// Each start-up test's window, when shown, takes the active window and the hint hook, so both are
// handed back to the shared window before every test.
void TestMainWindow::init() {
    QApplication::setActiveWindow(Shared.form.get());
    Shared.form->InstallHintHook(); // the start-up tests' windows took it over
}

// Checks the fixed layout: a window that cannot be resized or maximised, the tags and captions of
// the nine picture buttons, help contexts, the six shown pages and the hidden file list.
void TestMainWindow::frameButtonsAndPages() {
    TForm2& form = *Shared.form;
    // Equal minimum and maximum sizes fix the window at this size.
    QCOMPARE(form.size(), QSize(792, 556));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

    struct Button {
        const char* name;
        int tag;
        bool editMode;
    };
    // clang-format off
    const Button buttons[] = {
        {"B_Open", 1, true},  {"B_Print", 2, true},   {"B_SaveToDevice", 3, true},
        {"B_Save", 4, true},  {"B_Default", 6, true}, {"B_Config", 7, true},
        {"B_CancelOpenList", 8, false}, {"B_OpenLIst", 9, false}, {"B_OpenDirectly", 10, false},
    };
    // clang-format on
    for (const Button& b : buttons) {
        // Tags run 1 to 10 without 5; the first six buttons belong to the edit view and are
        // visible, the last three belong to the file-list view and stay hidden until that list
        // opens.
        auto* button = testsupport::FindWidget<TBitBtn>(&form, QString::fromLatin1(b.name));
        QCOMPARE(button->Tag(), b.tag);
        QCOMPARE(button->height(), 67);
        QCOMPARE(button->isVisible(), b.editMode);
        QVERIFY2(button->text().isEmpty(), b.name);  // the caption lives in the glyph
        QVERIFY2(!button->Glyph().isNull(), b.name); // drawn, hidden or not
        // Every button must lie wholly inside the fixed window, or part of its glyph would be cut
        // off.
        QVERIFY(form.rect().contains(button->geometry()));
    }
    // A tooltip with leading or trailing whitespace would fail this comparison.
    QCOMPARE(form.B_Open->toolTip(), form.B_Open->toolTip().trimmed());
    QCOMPARE(HelpContext(form.B_Open), 10);
    QCOMPARE(HelpContext(form.B_Config), 15);
    QCOMPARE(HelpContext(form.ListFileConfig), 16);
    QCOMPARE(form.B_OpenLIst->toolTip(), QStringLiteral("Открыть выбранный файл"));

    QStringList shownTabs;
    for (int i = 0; i < form.PagesParam->count(); ++i)
        if (form.PagesParam->isTabVisible(i))
            shownTabs << form.PagesParam->tabText(i);
    // Only these six tabs are shown; the others, such as the debug and SMS pages, exist but are
    // hidden, which later tests rely on.
    QCOMPARE(shownTabs, (QStringList{"Общие", "Индикация", "Разделы", "Шлейфы", "Реле", "Ключи"}));
    QVERIFY(form.PagesParam->isVisible());
    QVERIFY(!form.ListFileConfig->isVisible());
    QVERIFY(!form.ListFileConfig->LabelPozList->isVisible());
    // The notice-hiding timer is idle at start and, once started, waits 1800 ms by default.
    QVERIFY(!form.T_HideToolTip->isActive());
    QCOMPARE(form.T_HideToolTip->interval(), 1800);
}

// The glyph's fill follows keyboard focus: the focused button is painted in the focus colour and
// the others in the button face colour.
void TestMainWindow::buttonGlyphFollowsFocus() {
    TForm2& form = *Shared.form;
    form.B_Open->setFocus();
    // QTRY waits because focus-in handling, and with it the redraw, is delivered through the event
    // loop.
    QTRY_COMPARE(form.B_Open->GlyphFill(), FocusColor());
    QCOMPARE(form.B_Save->GlyphFill(), ButtonFaceColor());
    testsupport::SaveScreenshot(&form, QStringLiteral("mainwindow_open_focused"));
    form.B_Save->setFocus();
    QTRY_COMPARE(form.B_Save->GlyphFill(), FocusColor());
    QCOMPARE(form.B_Open->GlyphFill(), ButtonFaceColor());
}

// Clicks the centre of each shown tab and checks that exactly that page becomes current.
void TestMainWindow::tabClicksReachEveryShownPage() {
    TForm2& form = *Shared.form;
    QTabBar* bar = form.PagesParam->tabBar();
    const QList<QWidget*> shown{form.Tab_Common,  form.Tab_Indic, form.Tab_Parts,
                                form.Tab_Shleifs, form.Tab_Rele,  form.Tab_Keys};
    for (QWidget* page : shown) {
        const int index = form.PagesParam->indexOf(page);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QCOMPARE(form.PagesParam->currentWidget(), page);
        testsupport::SaveScreenshot(&form, QStringLiteral("mainwindow_") + page->objectName());
    }
    // Leaves the shared window on its first page for the tests that follow.
    form.PagesParam->setCurrentWidget(form.Tab_Common);
}

// Each row's '@' stands for the row's temporary folder, replaced at run time, since the folder
// path is only known then.
void TestMainWindow::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");    // in the working folder; "*.ini" carry loop name
    QTest::addColumn<QString>("expectedFile"); // empty: the default state
    QTest::addColumn<bool>("debugPage");

    // clang-format off
    QTest::newRow("nothing, no start-up file")  << QStringList{} << QStringList{} << QString() << false;
    // With no file argument the window takes ./config.ini from the working folder, with a relative
    // path in the title.
    QTest::newRow("nothing, ./config.ini")      << QStringList{} << QStringList{"config.ini"} << "./config.ini" << false;
    QTest::newRow("-DEBUG alone")               << QStringList{"-DEBUG"} << QStringList{"config.ini"} << "./config.ini" << true;
    // The debug switch is recognised in any letter case and combines with a file argument, which
    // then wins over ./config.ini.
    QTest::newRow("-debug and a file")          << QStringList{"-debug", "@/other.ini"} << QStringList{"config.ini", "other.ini"} << "@/other.ini" << true;
    // A missing file named on the command line leaves the defaults without any dialog, while the
    // debug page still appears.
    QTest::newRow("-Debug and a missing file")  << QStringList{"-Debug", "@/missing.ini"} << QStringList{} << QString() << true;
    QTest::newRow("a file")                     << QStringList{"@/other.ini"} << QStringList{"other.ini"} << "@/other.ini" << false;
    // A named but missing file does not fall back to ./config.ini, even though that file exists.
    QTest::newRow("a missing file")             << QStringList{"@/missing.ini"} << QStringList{"config.ini"} << QString() << false;
    // Without the leading dash the word is taken as a file name, which does not exist, so the
    // defaults stay and no debug page appears.
    QTest::newRow("debug word as a file name")  << QStringList{"debug"} << QStringList{"config.ini"} << QString() << false;
    // The folder path itself, given as the file, is not loaded.
    QTest::newRow("a folder as the file")       << QStringList{"@"} << QStringList{} << QString() << false;
    // clang-format on
}

void TestMainWindow::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QString, expectedFile);
    QFETCH(bool, debugPage);

    // A new Startup per row keeps each row's files, working folder and window apart.
    Startup s;
    for (const QString& name : files)
        WriteConfig(s.Path(name), QFileInfo(name).completeBaseName().toStdString());
    for (QString& argument : arguments)
        argument.replace(QLatin1Char('@'), s.dir.path());
    expectedFile.replace(QLatin1Char('@'), s.dir.path());

    s.Build(arguments);
    // Stale text set before the first showing proves that a start-up which loads nothing clears it
    // rather than leaving old text on the debug page.
    s.form->SetConfigText("stale text\r\n");
    // Created with no queued actions, so any modal window during start-up counts as unexpected.
    ModalAnswerer answers;
    s.Show();
    QCOMPARE(answers.Unexpected(), 0);

    QCOMPARE(s.DebugShown(), debugPage);
    // The expected path is taken exactly as given, so "./config.ini" stays relative and an
    // absolute argument stays absolute.
    QCOMPARE(s.form->windowTitle(), kTitle + QDir::toNativeSeparators(expectedFile));
    QCOMPARE(s.StatusColor(), kGreen);
    QVERIFY(s.form->B_SaveToDevice->isVisible());
    // An empty expected file means the defaults: default status, default loop name, and no
    // configuration text on either the window or the debug page.
    if (expectedFile.isEmpty()) {
        QCOMPARE(s.Status(), kDefaultStatus);
        QCOMPARE(s.state.WorkConfig->GetShleifName(1), T_Command_DEVICE().GetShleifName(1));
        QVERIFY(s.form->ConfigText().empty());
        QVERIFY(s.form->Memo1->toPlainText().isEmpty());
        return;
    }
    const QString name = QFileInfo(expectedFile).fileName();
    QCOMPARE(QString::fromStdString(s.state.WorkConfig->GetShleifName(1)),
             QFileInfo(name).completeBaseName());
    // The version comes from the loaded configuration in the device's single-byte code page and is
    // converted before comparing.
    const QString version = QString::fromStdString(Cp1251ToUtf8(s.state.WorkConfig->GetVersion()));
    // The status date is the file's modification date in the system locale's short format, so the
    // expectation is built the same way instead of being fixed.
    const QString date = QLocale::system().toString(QFileInfo(s.Path(name)).lastModified().date(),
                                                    QLocale::ShortFormat);
    QCOMPARE(s.Status(), QStringLiteral("Конфигурация сохраненная (") + version +
                             QStringLiteral(") от ") + date + QStringLiteral(" года "));
    // The text read is what the debug page shows, with CR LF line ends.
    QVERIFY(s.form->ConfigText().find("\r\n") != std::string::npos);
    // The plain-text editor shows line ends without CR, so CRs are removed from the stored text
    // before comparing; trimming ignores a final line end.
    QCOMPARE(s.form->Memo1->toPlainText().trimmed(),
             QString::fromStdString(Cp1251ToUtf8(s.form->ConfigText()))
                 .remove(QLatin1Char('\r'))
                 .trimmed());
    // Clicks the debug tab so the text page is actually shown and captured.
    if (debugPage) {
        QTabBar* bar = s.form->PagesParam->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(s.form->PagesParam->indexOf(s.form->TabDebug)).center());
        QVERIFY(s.form->Memo1->isVisible());
        testsupport::SaveScreenshot(s.form.get(), QStringLiteral("mainwindow_debug_text"));
    }
}

// Covers the encrypted start-up file: key dialog, decrypted loop name, title, the key kept as file
// key, and the reset that forgets it.
void TestMainWindow::encryptedStartupFile() {
    // -debug alone and no ./config.ini: ./config.cry, asked for its key with the dialog.
    Startup s;
    // The key is stored as single-byte code-page bytes, the form the dialog is expected to produce
    // from the typed text.
    WriteEncryptedConfig(s.Path("config.cry"), "secret", Utf8ToCp1251Lossy("Ключ_1"));
    s.Build({QStringLiteral("-debug")});
    ModalAnswerer answers;
    answers.Do(TypeKey(QStringLiteral("Ключ_1")));
    s.Show();
    // Seen lists the object names of the modal windows in order; here only the key dialog
    // appeared.
    QCOMPARE(answers.Seen(), QStringList{"FormDialogSetKeyConfig"});
    QCOMPARE(answers.Unexpected(), 0);
    QVERIFY(s.DebugShown());
    QCOMPARE(s.state.WorkConfig->GetShleifName(1), "secret");
    // Without ./config.ini the window falls back to ./config.cry in the working folder.
    QCOMPARE(s.form->windowTitle(), kTitle + QDir::toNativeSeparators("./config.cry"));
    QVERIFY(s.Status().startsWith(QStringLiteral("Конфигурация сохраненная (")));
    // The decrypted text ends with a line end, as a plain file's text does.
    QVERIFY(s.form->ConfigText().ends_with("\r\n"));
    // A key typed at start-up completes the configuration's file keys.
    QCOMPARE(s.state.WorkConfig->GetFileKey(1), Utf8ToCp1251Lossy("Ключ_1"));

    // The reset forgets the key, so the next encrypted file asks again.
    QCOMPARE(s.key->KeyText(), Utf8ToCp1251Lossy("Ключ_1"));
    // The reset asks first; queuing the continue answer before the click lets the modal
    // confirmation be answered.
    answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(s.form->B_Default, Qt::LeftButton);
    QVERIFY(s.key->KeyText().empty());
    QCOMPARE(s.state.WorkConfig->GetFileKey(1), T_Command_DEVICE().GetFileKey(1));
}

// Each row names the start-up file, how it is written, whether a key is typed, the button that
// closes the last modal window, and the modal windows expected in order.
void TestMainWindow::encryptedStartupFailures_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("encrypted"); // else a plain text under the encrypted name
    QTest::addColumn<bool>("typeKey");   // whether the key dialog is answered with a key
    QTest::addColumn<QString>("answer"); // the button that ends the last window shown
    QTest::addColumn<QStringList>("windows");
    // clang-format off
    QTest::newRow("key dialog cancelled")
        << "config.cry" << true << false << "BtnCancel" << QStringList{"FormDialogSetKeyConfig"};
    // The encrypted suffix is recognised in capitals too, so a plain text under that name is taken
    // as encrypted; after the key, its signature check fails and an error window is cancelled.
    QTest::newRow(".CRY in capitals is encrypted: signature error")
        << "FILE.CRY" << false << true << "B_Cancel"
        << QStringList{"FormDialogSetKeyConfig", "FormErrorMessage"};
    // clang-format on
}

void TestMainWindow::encryptedStartupFailures() {
    QFETCH(QString, fileName);
    QFETCH(bool, encrypted);
    QFETCH(bool, typeKey);
    QFETCH(QString, answer);
    QFETCH(QStringList, windows);
    Startup s;
    if (encrypted)
        WriteEncryptedConfig(s.Path(fileName), "secret", "key");
    else
        WriteConfig(s.Path(fileName), "plain");
    // The file is named on the command line by its full path, so the working folder plays no part.
    s.Build({s.Path(fileName)});
    // Stale text again proves that a failed encrypted start-up clears the configuration text
    // instead of keeping it.
    s.form->SetConfigText("stale text\r\n");
    ModalAnswerer answers;
    // The key action is queued before the press, so the key dialog gets the key and the later
    // error window gets the button.
    if (typeKey)
        answers.Do(TypeKey(QStringLiteral("key")));
    answers.Press(answer);
    s.Show();
    QCOMPARE(answers.Seen(), windows);
    QCOMPARE(answers.Unexpected(), 0);
    // Every failure ends in the defaults with a bare title, whatever step failed.
    QCOMPARE(s.Status(), kDefaultStatus);
    QCOMPARE(s.form->windowTitle(), kTitle);
    QCOMPARE(s.state.WorkConfig->GetShleifName(1), T_Command_DEVICE().GetShleifName(1));
    QVERIFY(s.form->ConfigText().empty());
    QVERIFY(s.form->Memo1->toPlainText().isEmpty());
}

// The version text is the file's own: markup in it is shown as typed, not rendered.
void TestMainWindow::statusLineShowsTheVersionAsWritten() {
    // A hand-written file whose first line carries markup and an entity, written as raw bytes
    // without going through ConfigTextBytes.
    Startup s;
    {
        QFile file(s.Path("config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Velmora-<b>B</b><u>U</u>&lt;\r\n");
    }
    s.Build({});
    s.Show();
    const QString version = QString::fromStdString(Cp1251ToUtf8(s.state.WorkConfig->GetVersion()));
    // The version text must keep the tags exactly as they are in the file.
    QVERIFY2(version.contains(QStringLiteral("<b>B</b>")), qPrintable(version));
    QVERIFY(s.Status().contains(version));
    // Rendered as markup, the tags would vanish and the line would measure much narrower.
    QLabel* status = s.form->StaticTextStatus;
    // Drawn as plain text the label is at least as wide as the whole string with its tags; as
    // rendered markup it would be narrower than that.
    QVERIFY(status->sizeHint().width() >=
            QFontMetrics(status->font()).horizontalAdvance(status->text()));
}

// The lock file is found whatever the letter case of its name.
void TestMainWindow::lockFileMakesReadOnlyUntilReset_data() {
    QTest::addColumn<QString>("lockName");
    QTest::newRow("lock.txt") << QStringLiteral("lock.txt");
    QTest::newRow("LOCK.TXT, as a FAT disk may show it") << QStringLiteral("LOCK.TXT");
}

void TestMainWindow::lockFileMakesReadOnlyUntilReset() {
    QFETCH(QString, lockName);
    Startup s;
    WriteConfig(s.Path("config.ini"), "locked");
    Touch(s.Path(lockName));
    s.Build({});

    ModalAnswerer answers;
    // The start-up warning must be an error window with only a continue button, since there is
    // nothing to cancel.
    answers.Do([](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        QCOMPARE(error->ST_Message->text(),
                 QStringLiteral("Прибор находится во взятом состоянии, редактирование "
                                "параметров невозможно"));
        QCOMPARE(error->ST_Recomendation->text(),
                 QStringLiteral("Для изменения параметров работы прибора необходимо снять его "
                                "с охраны"));
        QVERIFY(error->B_Continue->isVisible());
        QVERIFY(!error->B_Cancel->isVisible());
        QTest::mouseClick(error->B_Continue, Qt::LeftButton);
    });
    s.Show();
    // One answer only: the lock warning was the single modal window.
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(answers.Unexpected(), 0);
    // The saved-configuration status gains a read-only suffix and turns red.
    QVERIFY(s.Status().endsWith(QStringLiteral(" года (только чтение)")));
    QCOMPARE(s.StatusColor(), kRed);
    // The device button is both hidden and disabled in read-only state, so neither a click nor a
    // shortcut can reach it.
    QVERIFY(!s.form->B_SaveToDevice->isVisible());
    QVERIFY(!s.form->B_SaveToDevice->isEnabled());
    // Only the device is refused: the rest of the window stays usable.
    QVERIFY(s.form->B_Save->isVisible() && s.form->B_Save->isEnabled());
    // The locked configuration is still loaded and can be viewed and saved to a file.
    QCOMPARE(s.state.WorkConfig->GetShleifName(1), "locked");
    testsupport::SaveScreenshot(s.form.get(), QStringLiteral("mainwindow_read_only"));

    // Confirming the reset ends the read-only state: the status, colour, device button and title
    // all return to the defaults.
    answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(s.form->B_Default, Qt::LeftButton);
    // Answered counts across the whole answerer, so the reset confirmation is the second.
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(s.Status(), kDefaultStatus);
    QCOMPARE(s.StatusColor(), kGreen);
    QVERIFY(s.form->B_SaveToDevice->isVisible());
    QVERIFY(s.form->B_SaveToDevice->isEnabled());
    QCOMPARE(s.form->windowTitle(), kTitle);
    QVERIFY(s.form->PagesParam->isVisible());
    QCOMPARE(answers.Unexpected(), 0);
}

// Rows cover every way of ending the reset confirmation: only continue and Enter reset, while
// cancel, the close box and Escape all keep the loaded file.
void TestMainWindow::resetAsksFirst_data() {
    QTest::addColumn<QString>("answer"); // a button name, or "close" for the close box
    QTest::addColumn<bool>("reset");
    QTest::newRow("Отказаться") << QStringLiteral("BitBtnCancel") << false;
    QTest::newRow("close box") << QStringLiteral("close") << false;
    QTest::newRow("Escape") << QStringLiteral("escape") << false;
    QTest::newRow("Продолжить") << QStringLiteral("BitBtnContinue") << true;
    QTest::newRow("Enter") << QStringLiteral("enter") << true;
}

// A loaded file gives a title and loop name that differ from the defaults, so a reset is visible.
void TestMainWindow::resetAsksFirst() {
    QFETCH(QString, answer);
    QFETCH(bool, reset);
    Startup s;
    WriteConfig(s.Path("config.ini"), "kept");
    s.Build({});
    s.Show();
    const QString loadedTitle = s.form->windowTitle();

    ModalAnswerer answers;
    // The first queued action only checks the question texts and that a cancel button is offered;
    // the answer queued after it closes the window.
    answers.Do([](QWidget* modal) {
        auto* ok = qobject_cast<TFormOkMessage*>(modal);
        QVERIFY(ok);
        QCOMPARE(ok->StaticTextMessage->text(),
                 QStringLiteral("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?"));
        QCOMPARE(ok->StaticTextRecomendation->text(),
                 QStringLiteral("(все введённые значения параметров будут потеряны)"));
        QVERIFY(ok->BitBtnCancel->isVisible());
    });
    if (answer == QLatin1String("close"))
        answers.CloseBox();
    else if (answer == QLatin1String("escape"))
        answers.Key(Qt::Key_Escape);
    else if (answer == QLatin1String("enter"))
        answers.Key(Qt::Key_Return);
    else
        answers.Press(answer);
    QTest::mouseClick(s.form->B_Default, Qt::LeftButton);
    // The check and the answer are two queued actions, and both are counted for the one
    // confirmation window.
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(answers.Unexpected(), 0);

    // A kept reset leaves loop name, title and status as loaded; a done reset brings all three
    // back to the defaults.
    QCOMPARE(s.state.WorkConfig->GetShleifName(1) == "kept", !reset);
    QCOMPARE(s.form->windowTitle(), reset ? kTitle : loadedTitle);
    QCOMPARE(s.Status() == kDefaultStatus, reset);
}

// GotoItem moves forward one shown tab at a time until it reaches the target page, wrapping at the
// end, then gives the field focus.
void TestMainWindow::gotoItemStepsOverHiddenTabs() {
    TForm2& form = *Shared.form;
    QTabWidget* pages = form.PagesParam;
    // A temporary field on the target page for the jump to focus; deleted at the end so the shared
    // window is left unchanged.
    auto* field = new QLineEdit(form.Tab_Indic);
    field->show();
    QList<int> visited;
    // Records every page the widget passes through, to prove that hidden pages are never made
    // current on the way.
    const auto connection =
        connect(pages, &QTabWidget::currentChanged, [&](int index) { visited << index; });

    pages->setCurrentWidget(form.Tab_Keys);
    // Cleared after the start position is set, so only the jump's own steps are recorded.
    visited.clear();
    // From the last shown tab forward, wrapping past the hidden ones to "Индикация".
    form.GotoItem(form.Tab_Indic, field);
    QCOMPARE(pages->currentWidget(), form.Tab_Indic);
    QTRY_VERIFY(field->hasFocus());
    // From Ключи the next shown page is Общие after wrapping, then Индикация; hidden pages between
    // them are not visited.
    QCOMPARE(visited,
             (QList<int>{pages->indexOf(form.Tab_Common), pages->indexOf(form.Tab_Indic)}));

    // No control: the page alone.
    form.GotoItem(form.Tab_Rele, nullptr);
    QCOMPARE(pages->currentWidget(), form.Tab_Rele);

    // A hidden page cannot be reached; the jump gives up instead of stepping for ever.
    form.GotoItem(form.Tab_SMS, nullptr);
    // The SMS page is hidden, so it is never made current and the window stays on a shown page.
    QVERIFY(pages->isTabVisible(pages->currentIndex()));

    // The connection is dropped before the test ends, since its lambda captures a local list.
    disconnect(connection);
    delete field;
}

// Each page remembers its own last focused field: coming back to a page gives that field the focus
// again, unless it was disabled or deleted meanwhile.
void TestMainWindow::focusMemoryPerPage() {
    TForm2& form = *Shared.form;
    QTabWidget* pages = form.PagesParam;
    auto* first = new QLineEdit(form.Tab_Indic);
    auto* second = new QLineEdit(form.Tab_Indic);
    second->move(0, 40);
    auto* keyField = new QLineEdit(form.Tab_Keys);
    // AttachField registers the field under its page's id, which is what LastFocused is keyed by.
    form.AttachField(first, TForm2::fpIndic);
    form.AttachField(second, TForm2::fpIndic);
    form.AttachField(keyField, TForm2::fpKeys);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                       static_cast<QWidget*>(keyField)})
        w->show();

    pages->setCurrentWidget(form.Tab_Indic);
    QTest::mouseClick(second, Qt::LeftButton);
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(form.LastFocused(TForm2::fpIndic), second);
    // The focused field is painted in the focus colour, and back in the window colour once it
    // loses focus.
    QCOMPARE(ControlColor(second), FocusColor());
    testsupport::SaveScreenshot(&form, QStringLiteral("mainwindow_field_focused"));

    pages->setCurrentWidget(form.Tab_Keys);
    keyField->setFocus();
    QTRY_VERIFY(keyField->hasFocus());
    QCOMPARE(ControlColor(second), WindowColor()); // painted back when left
    pages->setCurrentWidget(form.Tab_Indic);
    // Returning to Индикация restores the focus to the second field, the one clicked there
    // earlier, not the first.
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(form.LastFocused(TForm2::fpKeys), keyField);

    // A field disabled meanwhile does not get the focus back, and is forgotten.
    pages->setCurrentWidget(form.Tab_Keys);
    QTRY_VERIFY(keyField->hasFocus());
    // Disabled while its page is not current, so the coming back is what must notice it.
    second->setEnabled(false);
    pages->setCurrentWidget(form.Tab_Indic);
    QVERIFY(!second->hasFocus());
    // The disabled field is dropped from the memory, not merely skipped.
    QCOMPARE(form.LastFocused(TForm2::fpIndic), nullptr);

    // A field that is gone leaves no dangling memory.
    delete keyField;
    // Deleting the field clears the memory at once, before its page is shown again.
    QCOMPARE(form.LastFocused(TForm2::fpKeys), nullptr);
    pages->setCurrentWidget(form.Tab_Keys);
    delete first;
    delete second;
}

// A click on a linked label moves focus to its field only while the field is enabled and visible;
// a click on a linked spinner does the same without the spinner taking focus itself.
void TestMainWindow::labelAndSpinnerClicks() {
    TForm2& form = *Shared.form;
    form.PagesParam->setCurrentWidget(form.Tab_Indic);
    auto* other = new QLineEdit(form.Tab_Indic);
    auto* field = new QLineEdit(form.Tab_Indic);
    field->move(0, 40);
    auto* label = new QLabel(QStringLiteral("Поле"), form.Tab_Indic);
    label->move(200, 40);
    auto* spinner = new QToolButton(form.Tab_Indic);
    // NoFocus keeps the click from taking focus away, so any focus change comes from the link to
    // the field.
    spinner->setFocusPolicy(Qt::NoFocus);
    spinner->move(160, 40);
    form.AttachField(field, TForm2::fpIndic);
    // LinkLabel and LinkUpDown tie a label and a spinner to one field; the field must already be
    // attached for its focus colour to change.
    form.LinkLabel(label, field);
    form.LinkUpDown(spinner, field);
    for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(field),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(spinner)})
        w->show();
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());

    // A disabled field cannot take focus, so focus stays on the other field.
    field->setEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(other->hasFocus());
    field->setEnabled(true);
    // A hidden field is refused in the same way as a disabled one.
    field->hide();
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(other->hasFocus());
    field->show();

    QTest::mouseClick(label, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(ControlColor(field), FocusColor());

    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(ControlColor(field), WindowColor());
    // The spinner's click gives focus to its field, painted in the focus colour as a label click
    // does.
    QTest::mouseClick(spinner, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(ControlColor(field), FocusColor());

    delete label;
    delete spinner;
    delete field;
    delete other;
}

// Neither dragging a divider nor double-clicking it changes any of the four fixed column widths.
void TestMainWindow::fileListColumnsCannotBeResized() {
    TForm2& form = *Shared.form;
    QTreeWidget* list = form.ListFileConfig;
    QHeaderView* header = list->header();
    // Widths of the four columns; the last takes the rest of the list.
    const QList<int> widths{25, 140, 185, 780};
    form.PagesParam->hide();
    list->show();
    // Items fill the four columns as the list does: an empty first column, then name, number and
    // file name.
    new QTreeWidgetItem(list, {QString(), "Object 1", "0123-4567-89AB", "a.cry"});
    new QTreeWidgetItem(list, {QString(), QString(), QString(), "config.ini"});
    for (int column = 0; column < 3; ++column) {
        // The divider of a column is at its right edge, so the press lands one pixel inside it.
        const int divider = header->sectionViewportPosition(column) + header->sectionSize(column);
        const QPoint at(divider - 1, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(header->viewport(), at + QPoint(60, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at + QPoint(60, 0));
        // A double-click on a divider would auto-fit in a default header, so it is also checked.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at); // no auto-fit either
    }
    for (int column = 0; column < 4; ++column)
        QCOMPARE(header->sectionSize(column), widths[column]);
    // The list layout as the file list shows it, for a look at its buttons.
    const QList<QWidget*> editButtons{form.B_Open, form.B_Print,   form.B_SaveToDevice,
                                      form.B_Save, form.B_Default, form.B_Config};
    const QList<QWidget*> listControls{form.B_CancelOpenList, form.B_OpenLIst, form.B_OpenDirectly,
                                       form.ListFileConfig->LabelPozList};
    // Edit buttons hidden and list controls shown, as in the file-list view, only for the
    // screenshot; the view is restored right after.
    for (QWidget* w : editButtons)
        w->hide();
    for (QWidget* w : listControls)
        w->show();
    testsupport::SaveScreenshot(&form, QStringLiteral("mainwindow_file_list"));
    for (QWidget* w : listControls)
        w->hide();
    for (QWidget* w : editButtons)
        w->show();
    // Clears the items, hides the list and shows the pages again, so later tests see the normal
    // edit view.
    list->clear();
    list->hide();
    form.PagesParam->show();
}

// The hint hook answers for tabs, hooked widgets and grid columns, and all of its hints obey the
// application's show-hints setting.
void TestMainWindow::hintsOfTabsAndGridColumns() {
    TForm2& form = *Shared.form;
    QTabBar* bar = form.PagesParam->tabBar();
    const int indic = form.PagesParam->indexOf(form.Tab_Indic);
    QString hint;
    QRect area;
    // For a tab the hint is that page's tooltip, and the area is the tab's rectangle, so the hint
    // is asked again when the mouse leaves that tab.
    QVERIFY(form.My_onShowHint(bar, bar->tabRect(indic).center(), hint, area));
    QCOMPARE(HelpContext(form.Tab_Indic), 300);
    QCOMPARE(hint, form.Tab_Indic->toolTip());
    QVERIFY(!hint.isEmpty());
    QCOMPARE(area, bar->tabRect(indic));

    // Through the application's hint handling, as a resting mouse triggers it.
    QHelpEvent event(QEvent::ToolTip, bar->tabRect(indic).center(),
                     bar->mapToGlobal(bar->tabRect(indic).center()));
    QApplication::sendEvent(bar, &event);
    QTRY_COMPARE(QToolTip::text(), form.Tab_Indic->toolTip());
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Tooltips wake up after one second.
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 1000);

    // The working setting that hides hints silences every hint, the hooked ones included.
    TApplicationHints::Instance()->SetShowHints(false);
    QApplication::sendEvent(bar, &event);
    QHelpEvent buttonEvent(QEvent::ToolTip, QPoint(5, 5), form.B_Open->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.B_Open, &buttonEvent);
    // A short wait lets any tooltip that was going to appear do so, since no change can be awaited
    // here.
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
    TApplicationHints::Instance()->SetShowHints(true);
    QApplication::sendEvent(form.B_Open, &buttonEvent);
    QTRY_COMPARE(QToolTip::text(), form.B_Open->toolTip());
    QToolTip::hideText();

    // Over the file list (its viewport gets the request) the list's own hint shows.
    form.PagesParam->hide();
    form.ListFileConfig->show();
    QWidget* listArea = form.ListFileConfig->viewport();
    // The request goes to the viewport, not the list itself, as it does for a real mouse over the
    // items.
    QHelpEvent listEvent(QEvent::ToolTip, QPoint(20, 20), listArea->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(listArea, &listEvent);
    QTRY_COMPARE(QToolTip::text(), form.ListFileConfig->toolTip());
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("Список файлов конфигурации")));
    QToolTip::hideText();
    form.ListFileConfig->hide();
    form.PagesParam->show();

    // A grid column shows the hint of its editor; a list of editors, of the first.
    auto* grid = new QTableView(form.Tab_Parts);
    auto* model = new QStandardItemModel(3, 3, grid);
    grid->setModel(model);
    auto* editor = new QLineEdit(grid);
    editor->hide();
    editor->setToolTip(QStringLiteral("editor hint"));
    auto* firstOfList = new QLineEdit(grid);
    firstOfList->hide();
    firstOfList->setToolTip(QStringLiteral("first of the list"));
    // One column holds one editor object, the other a list of editors, in which case the first
    // one's hint is taken.
    model->setHeaderData(1, Qt::Horizontal, QVariant::fromValue<QObject*>(editor),
                         TForm2::kColumnEditorRole);
    model->setHeaderData(2, Qt::Horizontal, QVariant::fromValue(QObjectList{firstOfList, editor}),
                         TForm2::kColumnEditorRole);
    form.PagesParam->setCurrentWidget(form.Tab_Parts);
    grid->show();
    QWidget* viewport = grid->viewport();
    auto column = [&](int c) {
        return QPoint(grid->columnViewportPosition(c) + grid->columnWidth(c) / 2, 5);
    };
    QVERIFY(form.My_onShowHint(viewport, column(1), hint, area));
    QCOMPARE(hint, QStringLiteral("editor hint"));
    // The area starts at the column's own left edge, so the hint changes when the mouse crosses
    // into another column.
    QCOMPARE(area.left(), grid->columnViewportPosition(1));
    QVERIFY(form.My_onShowHint(viewport, column(2), hint, area));
    QCOMPARE(hint, QStringLiteral("first of the list"));
    // A column without editor data gives no hint, and a widget the hook does not handle is left to
    // the normal tooltip.
    QVERIFY(!form.My_onShowHint(viewport, column(0), hint, area)); // no editor attached
    QVERIFY(!form.My_onShowHint(form.B_Open, QPoint(5, 5), hint, area));
    // Deleting the grid also deletes its model and editors, which are its children.
    delete grid;
}

// The red notice strip on the key page is hidden by the timer's one timeout, after which the timer
// stops.
void TestMainWindow::duplicateCodeNoticeHidesItself() {
    // The key page shows its red notice strip and starts the timer (with 2000 ms; shorter here).
    TForm2& form = *Shared.form;
    QLabel* strip = form.Tab_Keys->ST_MessText;
    QVERIFY(strip);
    form.PagesParam->setCurrentWidget(form.Tab_Keys);
    strip->show();
    // start(50) replaces the interval only to keep the test short.
    form.T_HideToolTip->start(50);
    QTRY_VERIFY(strip->isHidden());
    // A still active timer would mean it repeats rather than firing once.
    QVERIFY(!form.T_HideToolTip->isActive()); // once, not every 2 s
    form.PagesParam->setCurrentWidget(form.Tab_Common);
}

// Each row gives a starting page, a navigation action and the shown page that must become current.
void TestMainWindow::hiddenPagesNeverBecomeCurrent_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("action"); // a key on the tab bar, a key in a field, or a wheel
    QTest::addColumn<QString>("to");
    // clang-format off
    QTest::newRow("Right past hidden Режимы")   << "Tab_Common" << "Right"      << "Tab_Indic";
    QTest::newRow("Left back over Режимы")      << "Tab_Indic"  << "Left"       << "Tab_Common";
    // At the last shown page a step right does not wrap or land on a later hidden page.
    QTest::newRow("Right at Ключи stays")       << "Tab_Keys"   << "Right"      << "Tab_Keys";
    QTest::newRow("End")                        << "Tab_Common" << "End"        << "Tab_Keys";
    QTest::newRow("Home")                       << "Tab_Keys"   << "Home"       << "Tab_Common";
    QTest::newRow("Ctrl+Tab in a field")        << "Tab_Common" << "CtrlTab"    << "Tab_Indic";
    // Ctrl+Tab and Ctrl+Shift+Tab wrap around the shown pages, unlike the arrow keys.
    QTest::newRow("Ctrl+Tab wraps to Общие")    << "Tab_Keys"   << "CtrlTab"    << "Tab_Common";
    QTest::newRow("Ctrl+Shift+Tab wraps back")  << "Tab_Common" << "CtrlBacktab" << "Tab_Keys";
    QTest::newRow("Ctrl+PageDown")              << "Tab_Common" << "CtrlPgDown" << "Tab_Indic";
    QTest::newRow("wheel down")                 << "Tab_Common" << "WheelDown"  << "Tab_Indic";
    QTest::newRow("wheel down at Ключи stays")  << "Tab_Keys"   << "WheelDown"  << "Tab_Keys";
    QTest::newRow("wheel up over Режимы")       << "Tab_Indic"  << "WheelUp"    << "Tab_Common";
    // clang-format on
}

// Besides the final page, every page made current along the way must be a shown one, so no hidden
// page is ever current even briefly.
void TestMainWindow::hiddenPagesNeverBecomeCurrent() {
    QFETCH(QString, from);
    QFETCH(QString, action);
    QFETCH(QString, to);
    TForm2& form = *Shared.form;
    QTabWidget* pages = form.PagesParam;
    QTabBar* bar = pages->tabBar();
    pages->setCurrentWidget(testsupport::FindWidget<QWidget>(&form, from));
    QList<int> visited;
    const auto connection =
        connect(pages, &QTabWidget::currentChanged, pages, [&](int index) { visited << index; });
    if (action == "Right" || action == "Left" || action == "Home" || action == "End") {
        const Qt::Key key = action == "Right"  ? Qt::Key_Right
                            : action == "Left" ? Qt::Key_Left
                            : action == "Home" ? Qt::Key_Home
                                               : Qt::Key_End;
        QTest::keyClick(bar, key);
    } else if (action.startsWith("Ctrl")) {
        // Sent to a field of the page: the page control takes what the field leaves.
        auto* field = new QLineEdit(pages->currentWidget());
        field->show();
        if (action == "CtrlTab")
            QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
        else if (action == "CtrlBacktab")
            QTest::keyClick(field, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        else
            QTest::keyClick(field, Qt::Key_PageDown, Qt::ControlModifier);
        // The field is removed again so it does not stay on the shared window's page.
        delete field;
    } else {
        const QPoint at = bar->tabRect(pages->currentIndex()).center();
        // A delta of -120 is one notch down, which the tab bar takes as the next tab; 120 is one
        // notch up.
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(),
                          QPoint(0, action == "WheelDown" ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }
    disconnect(connection);
    QCOMPARE(pages->currentWidget()->objectName(), to);
    for (const int index : visited)
        QVERIFY2(pages->isTabVisible(index), qPrintable(pages->widget(index)->objectName()));
    // Returns the shared window to its first page.
    pages->setCurrentWidget(form.Tab_Common);
}

// A glyph drawn while its button was disabled is drawn anew when the button is enabled, as the
// device button is after a lock file's read-only state ends.
void TestMainWindow::pictureButtonRedrawnWhenEnabled() {
    // Focus is put elsewhere so the device button is drawn in its normal, not focused, look.
    TForm2& form = *Shared.form;
    TBitBtn* button = form.B_SaveToDevice;
    form.B_Open->setFocus();
    button->setEnabled(false);
    // DrawButtons draws every glyph while the device button is disabled.
    form.DrawButtons();
    button->setEnabled(true);
    const QImage shown = button->Glyph();
    ShowButtonNormal(button, MainButtonPictures(), QStringLiteral("В устройство..."));
    // After enabling, the glyph must equal a fresh normal drawing with the same caption, so it was
    // drawn again.
    QCOMPARE(shown, button->Glyph());
    // Drawn while disabled, the caption still has the enabled colour.
    button->setEnabled(false);
    // Drawing while disabled must give the same image as while enabled, so the caption colour does
    // not depend on the enabled state.
    ShowButtonNormal(button, MainButtonPictures(), QStringLiteral("В устройство..."));
    const QImage disabledDraw = button->Glyph();
    button->setEnabled(true);
    QCOMPARE(disabledDraw, button->Glyph());
}

void TestMainWindow::enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

// Return and keypad Enter both press the focused button, here the reset button, which opens its
// confirmation.
void TestMainWindow::enterPressesTheFocusedButton() {
    QFETCH(int, key);
    TForm2& form = *Shared.form;
    form.B_Default->setFocus();
    QTRY_VERIFY(form.B_Default->hasFocus());
    ModalAnswerer answers;
    // The confirmation is cancelled, so the shared window keeps its configuration.
    answers.Press(QStringLiteral("BitBtnCancel"));
    // Keypad Enter comes with the keypad modifier, as from a real keypad.
    QTest::keyClick(form.B_Default, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QTRY_COMPARE(answers.Answered(), 1);
    QCOMPARE(answers.Seen(), QStringList{"FormOkMessage"});
}

// Each row names what kind of file is used, its name, and whether it is named on the command line
// or found in the working folder.
void TestMainWindow::startupRefusesSpecialAndHugeFiles_data() {
    QTest::addColumn<QString>("kind"); // fifo, sparse, device
    QTest::addColumn<QString>("name"); // in the working folder
    QTest::addColumn<bool>("onCommandLine");
    // clang-format off
    QTest::newRow("FIFO named config.ini")       << "fifo"   << "config.ini" << false;
    QTest::newRow("FIFO named config.cry")       << "fifo"   << "config.cry" << false;
    QTest::newRow("FIFO as FILE")                << "fifo"   << "pipe.ini"   << true;
    // One byte over 64 MiB, which must be refused as too big.
    QTest::newRow("64 MiB + 1 as FILE")          << "sparse" << "huge.ini"   << true;
    QTest::newRow("64 MiB + 1 .cry")             << "sparse" << "huge.CRY"   << true;
    // A device path outside the temporary folder, given directly on the command line.
    QTest::newRow("/dev/zero as FILE")           << "device" << "/dev/zero"  << true;
    // clang-format on
}

void TestMainWindow::startupRefusesSpecialAndHugeFiles() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, onCommandLine);
    Startup s;
    // The device path is used as given; every other name is placed in the row's folder.
    QString path = kind == "device" ? name : s.Path(name);
    if (kind == "fifo") {
        // A FIFO has no writer here, so an attempt to read it would wait for ever; finishing at
        // all shows start-up does not block on it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == "sparse") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 64 shifted left by 20 is 67108864, so the file is 67108865 bytes long without any data
        // being written.
        QVERIFY(file.resize((qint64(64) << 20) + 1));
    }
    s.Build(onCommandLine ? QStringList{path} : QStringList{});
    ModalAnswerer answers;
    // Each refusal is reported with one error window, cancelled here.
    answers.Press(QStringLiteral("B_Cancel"));
    s.Show();
    QCOMPARE(answers.Seen(), QStringList{"FormErrorMessage"});
    QCOMPARE(s.error->ST_Message->text(), QStringLiteral("Ошибка открытия файла"));
    QCOMPARE(s.Status(), kDefaultStatus);
    QCOMPARE(s.form->windowTitle(), kTitle);
    // A refused file leaves the defaults: status, bare title and empty configuration text.
    QVERIFY(s.form->ConfigText().empty());
    // The first showing is complete: pages shown, every button drawn.
    QVERIFY(s.form->PagesParam->isVisible());
    // A refused start-up still finishes the first showing, so every picture button has its glyph.
    for (TBitBtn* button : s.form->findChildren<TBitBtn*>())
        QVERIFY2(!button->Glyph().isNull(), qPrintable(button->objectName()));
}

// Each row gives the files in the working folder and the one expected to load, empty when none is.
void TestMainWindow::startupFileInAnyLetterCase_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("loaded"); // "*.cry": asks for the key (refused here)
    // clang-format off
    QTest::newRow("CONFIG.INI")                  << QStringList{"CONFIG.INI"} << "CONFIG.INI";
    // Among names in any letter case the all-lower-case name is taken first.
    QTest::newRow("lower case first")            << QStringList{"Config.Ini", "config.ini", "CONFIG.INI"} << "config.ini";
    // Without a lower-case name the first name in byte order wins; capital C sorts before small c.
    QTest::newRow("then the first by byte order")<< QStringList{"config.INI", "Config.ini"} << "Config.ini";
    // A plain file in any case is preferred over an encrypted one.
    QTest::newRow(".ini in any case before .cry")<< QStringList{"CONFIG.INI", "config.cry"} << "CONFIG.INI";
    QTest::newRow("CONFIG.CRY")                  << QStringList{"CONFIG.CRY"} << "CONFIG.CRY";
    // Only the exact name in another case matches, not longer names that contain it.
    QTest::newRow("other names are not taken")   << QStringList{"config.ini.bak", "my config.ini"} << "";
    // clang-format on
}

void TestMainWindow::startupFileInAnyLetterCase() {
    QFETCH(QStringList, files);
    QFETCH(QString, loaded);
    Startup s;
    for (const QString& name : files)
        WriteConfig(s.Path(name), QFileInfo(name).completeBaseName().toStdString());
    s.Build({});
    ModalAnswerer answers;
    // The comparison is case-sensitive, so only the CONFIG.CRY row counts as encrypted; its key
    // dialog is cancelled.
    const bool encrypted = loaded.endsWith(QStringLiteral(".CRY"));
    if (encrypted)
        answers.Press(QStringLiteral("BtnCancel"));
    s.Show();
    QCOMPARE(answers.Seen(), encrypted ? QStringList{"FormDialogSetKeyConfig"} : QStringList{});
    // An encrypted file with a refused key and a folder with no matching name both leave the
    // defaults.
    if (encrypted || loaded.isEmpty()) {
        QCOMPARE(s.Status(), kDefaultStatus);
        return;
    }
    // The title keeps the file name in the case found on disk.
    QCOMPARE(s.form->windowTitle(),
             kTitle + QDir::toNativeSeparators(QStringLiteral("./") + loaded));
    QCOMPARE(QString::fromStdString(s.state.WorkConfig->GetShleifName(1)),
             QFileInfo(loaded).completeBaseName());
}

// The families the windows ask for must resolve to the same fonts as the designed families, in
// every weight and pixel size used.
void TestMainWindow::fontsAreTheDesignedOnes() {
    // The windows ask for the installed family by name; it must be the very font that the
    // designed name resolves to, in every weight and size the windows use.
    const struct {
        QString asked;
        QString designed;
    } families[] = {{SansFamily(), QStringLiteral("Arial")},
                    {MonoFamily(), QStringLiteral("Courier New")}};
    for (const auto& f : families) {
        for (const bool bold : {false, true})
            for (const int pixels : {13, 15, 17, 19, 20, 21}) {
                QFont asked(f.asked);
                QFont designed(f.designed);
                for (QFont* font : {&asked, &designed}) {
                    font->setBold(bold);
                    font->setPixelSize(pixels);
                }
                // QFontInfo reports the font actually matched, so differences after substitution
                // show up here.
                const QFontInfo got(asked);
                const QFontInfo want(designed);
                QCOMPARE(got.family(), want.family());
                QCOMPARE(got.styleName(), want.styleName());
                QCOMPARE(got.pixelSize(), want.pixelSize());
                QCOMPARE(got.fixedPitch(), want.fixedPitch());
            }
    }
    // The buttons are set in the sans family the windows ask for.
    QCOMPARE(Shared.form->B_Open->font().family(), SansFamily());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

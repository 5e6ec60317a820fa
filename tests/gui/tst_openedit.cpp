// An in-place editor or check list still open when the window is closed or a command reads the
// configuration: the typed value is committed first, then the close guard or the command decides.
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "files/ui/FormLogicalDisks.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zanor;
using testsupport::ModalAnswerer;
using testsupport::ReadBytes;
using testsupport::ScriptedDialogs;

namespace {

// A configuration the checks pass, as if just opened.
const std::string kOpened = "Velmora-Config QZT7 soft v.3.0\r\nks1-filekey\r\n";

} // namespace

// One main window serves the whole case. init() reloads the configuration and replaces the
// scripted dialogs before each test.
class TestOpenEdit : public QObject {
    Q_OBJECT

private slots:
    // QSettings is pointed at a temporary folder so the tests neither read nor write the user's
    // settings. The window is made once and given the fake drives.
    void initTestCase();
    void init();

    void closeCommitsTheOpenEditFirst_data();
    void closeCommitsTheOpenEditFirst();
    void commandsCommitTheOpenEditFirst_data();
    void commandsCommitTheOpenEditFirst();

private:
    // Opens the exit delay editor of partition 16 with the keyboard and types `text` into it,
    // leaving it open.
    void TypeIntoLastPartition(const QString& text);
    // Changes something through an editor of `kind` and leaves the editor or list open; the
    // configuration the change should give is returned.
    T_Command_DEVICE LeaveOpen(const QString& kind);
    // The configuration the window edits. Editors commit into it, and the tests compare against
    // it.
    T_Command_DEVICE& Work() { return *State.WorkConfig; }
    QString Path(const QString& name) const { return Dir->filePath(name); }

    // Must outlive every test, because the QSettings path keeps pointing into it.
    QTemporaryDir SettingsDir;
    SharedState State;
    std::unique_ptr<TForm2> Form;
    // Owns the current scripted dialogs. init() replaces them each test and hands the window the
    // new ones through Dialogs.
    std::unique_ptr<ScriptedDialogs> OwnDialogs;
    ScriptedDialogs* Dialogs = nullptr;
    // Fake drives whose list init() fills. The removable drive E is backed by a folder in Dir, and
    // B_SaveToDevice writes E/config.ini there.
    testsupport::FakeDrives Drives;
    // A new folder per test. Replacing it deletes the previous one along with its saved files.
    std::unique_ptr<QTemporaryDir> Dir;
};

void TestOpenEdit::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    Form = testsupport::MakeTestWindow(State, [this](TForm2& form) { form.SetDrives(&Drives); });
}

// The order matters. The dialogs go in before anything can ask, and ParamWork is reset before the
// text is loaded. The window is shown active last, so that keyboard events reach it.
void TestOpenEdit::init() {
    Dir = std::make_unique<QTemporaryDir>();
    OwnDialogs = std::make_unique<ScriptedDialogs>();
    Dialogs = OwnDialogs.get();
    Form->SetStandardDialogs(Dialogs);
    // The fake drive E needs a real folder behind it, because saving to the device writes
    // E/config.ini.
    QVERIFY(QDir(Dir->path()).mkpath(QStringLiteral("E")));
    Drives.Items = {{QStringLiteral("E"), Path(QStringLiteral("E")), DriveType::Removable}};
    Form->SetPanelBackupFolder(Path(QStringLiteral("backups")));
    Form->ParamWork = TParamWork::Defaults(State.ProgramDir);
    Form->ParamWork.MaskMode = false;
    Form->SetConfigText(kOpened);
    Form->LoadFormFromFile(*State.WorkConfig, {});
    Form->PagesParam->setCurrentWidget(Form->Tab_Common);
    QVERIFY(testsupport::ShowActive(Form.get()));
}

// Column 1 of row 16 holds partition 16's exit delay. Return on the grid opens the editor, and
// OpenGridEditor returns the editor now open.
void TestOpenEdit::TypeIntoLastPartition(const QString& text) {
    TStringGrid* grid = Form->Tab_Parts->SG_Parts;
    Form->PagesParam->setCurrentWidget(Form->Tab_Parts);
    grid->setFocus(Qt::OtherFocusReason);
    grid->SetCurrentGridCell(1, 16);
    QTest::keyClick(grid, Qt::Key_Return);
    // A null result means Return opened some other kind of editor, or none at all.
    auto* edit = qobject_cast<TGridMaskEdit*>(Form->OpenGridEditor());
    QVERIFY(edit);
    QVERIFY(edit->hasFocus());
    testsupport::TypeText(edit, text); // the whole old text is selected on opening
    QCOMPARE(edit->text(), text);
}

// Expected starts as a copy of the configuration and then gets the change that committing the open
// editor should make. Setups that alter Work first take the copy again afterwards, so it includes
// their changes.
T_Command_DEVICE TestOpenEdit::LeaveOpen(const QString& kind) {
    T_Command_DEVICE expected = Work();
    if (kind == QLatin1String("digits")) {
        TypeIntoLastPartition(QStringLiteral("55"));
        expected.SetPartDelay(16, 55);
    } else if (kind == QLatin1String("list")) {
        // Loop 16 of a type the catalogue lacks: its type list drops down with nothing chosen,
        // and leaving it so commits type 0.
        Work().SetShleifType(16, 13);
        Form->Tab_Shleifs->Redraw_Shleifs();
        expected = Work();
        TStringGrid* grid = Form->Tab_Shleifs->SG_Shleifs;
        Form->PagesParam->setCurrentWidget(Form->Tab_Shleifs);
        grid->setFocus(Qt::OtherFocusReason);
        grid->SetCurrentGridCell(1, 16);
        QTest::keyClick(grid, Qt::Key_Return);
        auto* combo = qobject_cast<TGridComboBox*>(Form->OpenGridEditor());
        // A lambda invoked in place, because QVERIFY and QCOMPARE return on failure and LeaveOpen
        // itself must return a value.
        [&] {
            QVERIFY(combo);
            QTRY_VERIFY(combo->PopupShown());
            QCOMPARE(combo->currentIndex(), -1);
        }();
        // Expected gets the commit of type 0 for loop 16, which closing the list with nothing
        // chosen should produce.
        CommitLoopType(expected, 16, 0);
    } else if (kind == QLatin1String("check list")) {
        // Relay 4 brought into partitions 3 and 16 through its open check list.
        Work().SetReleType(4, 1);
        // Relay 4 starts out in partition 1 only.
        Work().SetReleParts(4, PartBit(1));
        Form->Tab_Rele->Redraw_Rele();
        expected = Work();
        TStringGrid* grid = Form->Tab_Rele->SG_Reles;
        Form->PagesParam->setCurrentWidget(Form->Tab_Rele);
        grid->setFocus(Qt::OtherFocusReason);
        // Column 3 of row 4 is relay 4's partition list.
        grid->SetCurrentGridCell(3, 4);
        QTest::keyClick(grid, Qt::Key_Return);
        auto* list = qobject_cast<TGridCheckList*>(Form->OpenGridEditor());
        [&] {
            QVERIFY(list);
            // Rows are zero-based, so row 2 ticks partition 3 and row 15 ticks partition 16.
            for (int row : {2, 15}) {
                list->setCurrentRow(row);
                QTest::keyClick(list, Qt::Key_Space);
            }
        }();
        expected.SetReleParts(4, PartBit(1) | PartBit(3) | PartBit(16));
    } else if (kind == QLatin1String("siren list")) {
        Form->PagesParam->setCurrentWidget(Form->Tab_Indic);
        Form->Tab_Indic->SG_Indic_Sirena_Parts->setFocus(Qt::OtherFocusReason);
        // Return on the siren partitions grid shows PARTS_CLB, which stays open after row 15
        // (partition 16) is ticked.
        QTest::keyClick(Form->Tab_Indic->SG_Indic_Sirena_Parts, Qt::Key_Return);
        QListWidget* list = Form->Tab_Indic->PARTS_CLB;
        [&] {
            QVERIFY(list->isVisible());
            list->setCurrentRow(15);
            QTest::keyClick(list, Qt::Key_Space);
        }();
        expected.SetSirenParts(Work().GetSirenParts() | PartBit(16));
    }
    return expected;
}

// ---------------------------------------------------------------------------------------------

void TestOpenEdit::closeCommitsTheOpenEditFirst_data() {
    QTest::addColumn<QString>("kind");
    // With earlierChange a loop name has also been changed, so the saved file must hold both
    // changes.
    QTest::addColumn<bool>("earlierChange");
    // clang-format off
    QTest::newRow("exit delay typed, nothing else changed") << "digits"     << false;
    QTest::newRow("exit delay typed after another change")  << "digits"     << true;
    QTest::newRow("loop type list dropped down")            << "list"       << false;
    QTest::newRow("relay partitions check list")            << "check list" << false;
    QTest::newRow("siren partitions check list")            << "siren list" << false;
    // clang-format on
}

void TestOpenEdit::closeCommitsTheOpenEditFirst() {
    QFETCH(QString, kind);
    QFETCH(bool, earlierChange);
    if (earlierChange) {
        Work().SetShleifName(4, "Garage");
        Form->Redraw_All();
    }
    T_Command_DEVICE expected = LeaveOpen(kind);
    if (earlierChange)
        expected.SetShleifName(4, "Garage");
    const QString saved = Path(QStringLiteral("saved.ini"));
    Dialogs->AnswerSave(saved);
    ModalAnswerer answers;
    // The close question is answered with B_SaveEdits. The save dialog is scripted to the path
    // above, and BitBtnContinue answers the window that follows.
    answers.Press(QStringLiteral("B_SaveEdits")).Press(QStringLiteral("BitBtnContinue"));

    // True means the close went through once the edit was committed and saved.
    QVERIFY(Form->close());
    QCOMPARE(answers.Answered(), 2); // the question came, and the save went through
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    QVERIFY(!Form->Tab_Indic->PARTS_CLB->isVisible());
    // The saved file passes through these rules, so the expected configuration must too.
    ApplyTableUnloadRules(expected); // as saving does
    QCOMPARE(ReadBytes(saved), testsupport::Bytes(ConfigTextBytes(expected)));
}

void TestOpenEdit::commandsCommitTheOpenEditFirst_data() {
    QTest::addColumn<QString>("command");
    // Rows "checks" and "list" are not buttons. They run B_Save with a rejected value and B_Open
    // in list mode.
    QTest::newRow("Сохранить") << "B_Save";
    QTest::newRow("В устройство...") << "B_SaveToDevice";
    QTest::newRow("checks before saving") << "checks";
    QTest::newRow("Печать") << "B_Print";
    QTest::newRow("Открыть, standard dialog cancelled") << "B_Open";
    QTest::newRow("Открыть, file list") << "list";
    QTest::newRow("Настройки") << "B_Config";
    QTest::newRow("По-умолчанию refused") << "B_Default";
}

// A command given while the exit delay of partition 16 is still being typed (a click on a
// button only ends the edit, but the keyboard and the window's own calls reach the command).
void TestOpenEdit::commandsCommitTheOpenEditFirst() {
    QFETCH(QString, command);
    // An exit delay of 500 fails the checks; 55 passes them.
    TypeIntoLastPartition(command == QLatin1String("checks") ? QStringLiteral("500")
                                                             : QStringLiteral("55"));
    // The exit delay when the command's window came up, for the commands that show one.
    int seenDelay = -1;
    bool sees = false;
    auto seeDelay = [&] {
        seenDelay = Work().GetPartDelay(16);
    };
    // The button name is captured by value because the argument dies once Do() has stored the
    // callback. The other captures outlive the command.
    auto seeDelayAndAnswer = [&](const QString& button) {
        return [&, button](QWidget* modal) {
            seeDelay();
            QTest::mouseClick(testsupport::FindWidget<QWidget>(modal, button), Qt::LeftButton);
        };
    };
    ModalAnswerer answers;
    const QString saved = Path(QStringLiteral("saved.ini"));
    const QString panel = Path(QStringLiteral("E/config.ini"));
    QString button = command;
    if (command == QLatin1String("B_Save")) {
        Dialogs->AnswerSave(saved);
        // BitBtnContinue answers the window that follows the save.
        answers.Press(QStringLiteral("BitBtnContinue"));
    } else if (command == QLatin1String("B_SaveToDevice")) {
        sees = true;
        answers.Do(seeDelayAndAnswer(QStringLiteral("BtnOK")))
            .Press(QStringLiteral("BitBtnContinue"));
    } else if (command == QLatin1String("checks")) {
        sees = true;
        button = QStringLiteral("B_Save");
        answers.Do([&](QWidget* modal) {
            auto* error = qobject_cast<TFormErrorMessage*>(modal);
            QVERIFY(error);
            QCOMPARE(error->ST_Message->text(),
                     QStringLiteral("Недопустимая величина времени выхода для раздела."));
            seeDelay();
            // B_Cancel on the error window answers mrRetry. The checks then stop the save and show
            // the offending cell.
            QTest::mouseClick(error->B_Cancel, Qt::LeftButton); // "Исправить"
        });
    } else if (command == QLatin1String("B_Print")) {
        sees = true;
        // The print step records the delay and returns false.
        Dialogs->AnswerPrint([&](QPrinter&) {
            seeDelay();
            return false;
        });
    } else if (command == QLatin1String("B_Open")) {
        // An empty answer means the standard open dialog was cancelled.
        Dialogs->AnswerOpen({});
    } else if (command == QLatin1String("list")) {
        button = QStringLiteral("B_Open");
        // List mode with Dir as its folder makes B_Open show ListFileConfig instead of the
        // standard dialog.
        Form->ParamWork.ListModeOpenSave = true;
        Form->ParamWork.ListPathSave = QFile::encodeName(Dir->path()).toStdString();
    } else if (command == QLatin1String("B_Config")) {
        sees = true;
        answers.Do(seeDelayAndAnswer(QStringLiteral("B_Cancel")));
    } else if (command == QLatin1String("B_Default")) {
        sees = true;
        answers.Do(seeDelayAndAnswer(QStringLiteral("BitBtnCancel")));
    }

    // A programmatic click, which runs the command as the window's own calls would.
    testsupport::FindWidget<QAbstractButton>(Form.get(), button)->click();
    // Every scripted answer has been used, and no window or dialog came up unscripted.
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(Dialogs->Pending(), 0);
    QCOMPARE(Dialogs->Unexpected(), 0);
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    const int typed = command == QLatin1String("checks") ? 500 : 55;
    QCOMPARE(Work().GetPartDelay(16), typed);
    // The cell shows the committed value, not merely the editor's text.
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 16), QString::number(typed));
    if (sees)
        QCOMPARE(seenDelay, typed);
    if (command == QLatin1String("B_Save"))
        QCOMPARE(ReadBytes(saved), testsupport::Bytes(ConfigTextBytes(Work())));
    if (command == QLatin1String("B_SaveToDevice"))
        QCOMPARE(ReadBytes(panel), testsupport::Bytes(ConfigTextBytes(Work())));
    if (command == QLatin1String("checks")) {
        // "Исправить" shows the cell typed into.
        QCOMPARE(Form->PagesParam->currentWidget(), Form->Tab_Parts);
        QCOMPARE(Form->Tab_Parts->SG_Parts->Row(), 16);
        // The checks stopped the save before any save dialog was asked for.
        QCOMPARE(Dialogs->SaveRequests.size(), 0);
    }
    if (command == QLatin1String("list")) {
        QVERIFY(Form->ListFileConfig->isVisible());
        // Closes the file list, and the mode is turned back off.
        Form->B_CancelOpenListClick();
        Form->ParamWork.ListModeOpenSave = false;
    }
}

QTEST_MAIN(TestOpenEdit)
#include "tst_openedit.moc"

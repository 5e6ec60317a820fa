// Undo and redo of the window's commits, and find in the loop and key tables, driven by keys.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FindBar.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/GridEditors.h"
#include "widgets/PageControls.h"
#include "widgets/PictureButtons.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// Runs the UTF-8 literal through Utf8ToCp1251Lossy, so that expected names compare byte for byte
// with what the configuration stores and returns from GetKeyName or GetShleifName.
std::string W(const char* utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Named users (two sharing a stem, one with a code) and named loops; every value already as the
// unload leaves it, so the text written after undoing everything is the text loaded.
T_Command_DEVICE Fixture() {
    // SetDefault runs first so that every value not set below comes from the defaults, and the
    // named overrides are not wiped by it.
    T_Command_DEVICE c;
    c.SetDefault();
    // Part 1's delay of 30 is what the undo test expects to see again in the parts grid at column
    // 1, row 1 after its edits are taken back.
    c.SetPartDelay(1, 30);
    c.SetShleifName(2, W("Окно"));
    c.SetShleifName(9, W("Склад"));
    c.SetKeyName(3, W("Иванов"));
    // User 120's name is the upper-case form of user 3's stem, so a lower-case search for it finds
    // row 3 and then row 120, and must wrap between them.
    c.SetKeyName(120, W("ИВАНОВА"));
    // User 7's code is the only code in the fixture, so a code search can land only on row 7,
    // column 3, and only while codes are shown.
    c.SetKeyCode(7, "ABC123000000");
    // The file key "k" is what the reset test expects back in E_Common_KEY once its reset is
    // undone.
    c.SetFileKey(1, "k");
    ApplyTableUnloadRules(c);
    return c;
}

} // namespace

// init runs before every test slot and reloads the fixture, and loading empties the window's
// history (openingStartsANewHistory checks this), so each test starts with no steps to undo and
// one shared window.
class TestUndoFind : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void undoRedoCellEditsOnThreePages();
    void undoBackToTheOpenedTextSatisfiesTheCloseGuard();
    void pageFieldsAndTheirOwnTextUndo();
    void openEditorsKeepTheKeys();
    void resetIsOneStepWithItsStatusLine();
    void eachDefaultAnswerOfTheChecksIsAStep();
    void openingStartsANewHistory();
    void findWrapsAndIgnoresLetterCase();
    void findSeesCodesOnlyWhileShown();
    void findInLoopsAndNowhereElse();

private:
    // Hands the window the fixture's bytes, then loads the form from State.WorkConfig; the
    // close-guard test expects that handed-over text to count as what was opened.
    void Load(const T_Command_DEVICE& config);
    void Select(TStringGrid* grid, int col, int row);
    void TypeAndEnter(TStringGrid* grid, int col, int row, const QString& text);
    void Keys(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    // Text is the live configuration as it stands, without the unload rules, which suits comparing
    // two states of the same session; Written is the one to compare with a freshly loaded fixture.
    std::string Text() const { return ConfigTextBytes(*State.WorkConfig); }
    // What saving would write: the configuration as the unload leaves it.
    std::string Written() const {
        // A copy, so the unload rules never change the configuration the window is editing.
        T_Command_DEVICE c = *State.WorkConfig;
        ApplyTableUnloadRules(c);
        return ConfigTextBytes(c);
    }
    TFindBar* OpenFind(QWidget* page);

    // The temporary folder supplies the path given to the window at start and the path shown in
    // the status line.
    QTemporaryDir Dir;
    SharedState State;
    // Declared after State, so the window, which is built on State, is destroyed before it.
    std::unique_ptr<TForm2> Form;
};

void TestUndoFind::initTestCase() {
    // The window is created once for all tests, with a file path inside the temporary folder as
    // its argument list.
    Form = std::make_unique<TForm2>(State, QStringList{Dir.filePath(QStringLiteral("none.ini"))});
    Form->SetDialogs(new TFormErrorMessage(Form.get()), new TFormOkMessage(Form.get()),
                     new TFormDialogSetKeyConfig(Form.get()));
    // The shared objects are created after the window exists and before it is shown.
    State.CreateObjects();
    // Keys() sends to the focused widget, which only exists while the window is active, so every
    // test needs it shown and active.
    QVERIFY(testsupport::ShowActive(Form.get()));
}

void TestUndoFind::init() {
    // A grid editor left open by the previous test is closed before the fixture is reloaded under
    // it.
    Form->CloseGridEditor(false);
    Form->EditingAids().HideFindBar();
    // A modal window from the previous test can leave the main window inactive, which would leave
    // Keys() with no focus widget.
    if (QApplication::activeWindow() != Form.get())
        QVERIFY(testsupport::ShowActive(Form.get()));
    // Reloading also empties the history, so no test can undo into another test's steps.
    Load(Fixture());
}

void TestUndoFind::Load(const T_Command_DEVICE& config) {
    Form->SetConfigText(ConfigTextBytes(config));
    Form->LoadFormFromFile(*State.WorkConfig, {});
}

void TestUndoFind::Select(TStringGrid* grid, int col, int row) {
    // The grid's parent is its page, so that page is made current before the cell is chosen and
    // focus is given, in that order, so that Keys() reaches this grid.
    Form->PagesParam->setCurrentWidget(grid->parentWidget());
    grid->SetCurrentGridCell(col, row);
    grid->setFocus(Qt::OtherFocusReason);
}

void TestUndoFind::TypeAndEnter(TStringGrid* grid, int col, int row, const QString& text) {
    Select(grid, col, row);
    // Return on the grid opens the editor on the current cell.
    QTest::keyClick(grid, Qt::Key_Return);
    // QVERIFY failing here returns only from this helper, and the calling test goes on, so the
    // caller's next checks are what fail.
    auto* edit = qobject_cast<TGridMaskEdit*>(Form->OpenGridEditor());
    QVERIFY(edit);
    // Ctrl+A and Delete clear the cell's old text, so the typed text replaces it instead of being
    // added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::TypeText(edit, text);
    // Return commits, and the check that no editor remains shows that the commit took place;
    // Escape would leave no editor either, but would not commit.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(Form->OpenGridEditor(), nullptr);
}

// Keys go to whatever has the focus, as the keyboard sends them.
void TestUndoFind::Keys(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    // With the default modifier, Keys(Qt::Key_Z) is Ctrl+Z, Keys(Qt::Key_Y) Ctrl+Y and
    // Keys(Qt::Key_F) Ctrl+F.
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

TFindBar* TestUndoFind::OpenFind(QWidget* page) {
    Form->PagesParam->setCurrentWidget(page);
    // Any page other than the keys page gets the loop grid, so this helper is only meant for those
    // two pages; the parts page check opens its find by hand.
    TStringGrid* grid =
        page == Form->Tab_Keys ? Form->Tab_Keys->SG_Keys : Form->Tab_Shleifs->SG_Shleifs;
    grid->setFocus(Qt::OtherFocusReason);
    Keys(Qt::Key_F);
    // Null for a page that has no find bar, as the last test checks on the parts page.
    return Form->EditingAids().FindBar(page);
}

// ---------------------------------------------------------------------------------------------

void TestUndoFind::undoRedoCellEditsOnThreePages() {
    // Taken before any edit; after three undos, the raw Text() must equal it, which shows the live
    // configuration already matched its unloaded form.
    const std::string original = Written();
    TypeAndEnter(Form->Tab_Parts->SG_Parts, 1, 1, QStringLiteral("45"));
    TypeAndEnter(Form->Tab_Shleifs->SG_Shleifs, 3, 2, QStringLiteral("Дверь"));
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, 3, QStringLiteral("Петров"));
    // Holds Петров for user 3, which the end of the test shows is no longer the state.
    const std::string edited = Text();

    // The focus is on the key grid: three steps back, whatever page each edit was on.
    for (int i = 0; i < 3; ++i)
        Keys(Qt::Key_Z);
    // Three Ctrl+Z from the key grid take back the key name, then the loop name, then the part
    // delay, although the first two were made on other pages.
    QCOMPARE(Text(), original);
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 1), QStringLiteral("30"));
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(3, 2), QStringLiteral("Окно"));
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(1, 3), QStringLiteral("Иванов"));
    Keys(Qt::Key_Z); // nothing older: nothing changes
    QCOMPARE(Written(), original);

    // Redo by both keys.
    Keys(Qt::Key_Y);
    // Ctrl+Y and then Ctrl+Shift+Z give two redos: the delay and the loop name come back, while
    // the third step, user 3's name, stays undone.
    Keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 1), QStringLiteral("45"));
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(3, 2), QStringLiteral("Дверь"));
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(1, 3), QStringLiteral("Иванов"));
    QCOMPARE(State.WorkConfig->GetShleifName(2), W("Дверь"));

    // A new edit forgets what could still be redone.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, 4, QStringLiteral("Новый"));
    // This new edit is made while Петров's step could still be redone, so the following Ctrl+Y
    // must change nothing.
    const std::string afterNewEdit = Text();
    Keys(Qt::Key_Y);
    QCOMPARE(Text(), afterNewEdit);
    QCOMPARE(State.WorkConfig->GetKeyName(3), W("Иванов"));
    // This undo takes back only the new name for user 4; the redone loop name from before it
    // stays.
    Keys(Qt::Key_Z);
    QCOMPARE(State.WorkConfig->GetKeyName(4), std::string());
    QCOMPARE(State.WorkConfig->GetShleifName(2), W("Дверь"));
    // The edited text had Петров for user 3; now user 3 is Иванов again and user 4 is empty, so
    // the two must differ.
    QVERIFY(edited != Text());
}

void TestUndoFind::undoBackToTheOpenedTextSatisfiesTheCloseGuard() {
    // One step typed and undone brings the configuration back to the text that was loaded.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, 5, QStringLiteral("Гость"));
    Keys(Qt::Key_Z);
    // Set up before the close event, because any question would appear while sendEvent runs.
    ModalAnswerer answers(500);
    QCloseEvent close;
    QApplication::sendEvent(Form.get(), &close);
    // Accepted with no window shown at all, since Unexpected counts none.
    QVERIFY(close.isAccepted());
    QCOMPARE(answers.Unexpected(), 0);

    // And redone, it asks again (answered with cancel so the window stays).
    Keys(Qt::Key_Y);
    // The redone name differs from the opened text again, so the guard asks, and the queued cancel
    // keeps the window open.
    answers.Press(QStringLiteral("B_CancelClose"));
    QCloseEvent again;
    QApplication::sendEvent(Form.get(), &again);
    QVERIFY(!again.isAccepted());
    QCOMPARE(answers.Answered(), 1);
}

void TestUndoFind::pageFieldsAndTheirOwnTextUndo() {
    Form->PagesParam->setCurrentWidget(Form->Tab_Common);
    TPageEdit* password = Form->Tab_Common->E_Common_Password;
    password->setFocus(Qt::TabFocusReason);
    // Typing into the field records nothing in the window's history while the field still has the
    // focus.
    testsupport::TypeText(password, QStringLiteral("123"));
    // A field being edited keeps Ctrl+Z for its own text; the window's history is not touched.
    const std::size_t steps = Form->EditingAids().History().UndoCount();
    Keys(Qt::Key_Z);
    QVERIFY(password->text() != QStringLiteral("123"));
    QCOMPARE(Form->EditingAids().History().UndoCount(), steps);

    // Added to whatever the field's own undo left; leaving the field commits it, and the whole
    // field's text becomes one step.
    testsupport::TypeText(password, QStringLiteral("98765"));
    Form->Tab_Common->CB_Mode_LogEnable->setFocus(
        Qt::TabFocusReason); // leaving the field commits it
    QCOMPARE(Form->EditingAids().History().UndoCount(), steps + 1);
    // Space toggles the check box, which records its own step at once although the focus stays on
    // it.
    QTest::keyClick(Form->Tab_Common->CB_Mode_LogEnable,
                    Qt::Key_Space); // a check box, left in place
    // Negated, since the check box has just been toggled; this is the state before the toggle.
    const bool logWas = !Form->Tab_Common->CB_Mode_LogEnable->isChecked();

    Keys(Qt::Key_Z); // the check box first, though the focus never left it
    QCOMPARE(Form->Tab_Common->CB_Mode_LogEnable->isChecked(), logWas);
    QCOMPARE(password->text(), QStringLiteral("98765"));
    Keys(Qt::Key_Z);
    // Empty, as in the fixture: the second undo takes back the committed field, and the
    // configuration's password command with it.
    QCOMPARE(password->text(), QString());
    QCOMPARE(State.WorkConfig->GetPasswordCommand(), std::string());
    Keys(Qt::Key_Y);
    QCOMPARE(password->text(), QStringLiteral("98765"));
}

void TestUndoFind::openEditorsKeepTheKeys() {
    // A committed step for user 2, which the open editors below must leave in place.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, 2, QStringLiteral("Первый"));
    // The name editor undoes its own typing and stays open; the committed name stays.
    Select(Form->Tab_Keys->SG_Keys, 1, 3);
    QTest::keyClick(Form->Tab_Keys->SG_Keys, Qt::Key_Return);
    auto* edit = qobject_cast<TGridMaskEdit*>(Form->OpenGridEditor());
    QVERIFY(edit);
    // The old text is not cleared, so "Ю" is added to Иванов; the editor's own Ctrl+Z removes it.
    testsupport::TypeText(edit, QStringLiteral("Ю"));
    Keys(Qt::Key_Z);
    // The same editor is still open, and user 2's committed name is unchanged, so the window's
    // history was not reached.
    QCOMPARE(Form->OpenGridEditor(), edit);
    QCOMPARE(edit->text(), QStringLiteral("Иванов"));
    QCOMPARE(State.WorkConfig->GetKeyName(2), W("Первый"));
    // Escape closes the editor without a step, as the last undo of this test shows by reaching
    // user 2's name.
    QTest::keyClick(edit, Qt::Key_Escape);

    // The siren list stores its marks when it closes: no step is undone under it.
    Form->PagesParam->setCurrentWidget(Form->Tab_Indic);
    Form->Tab_Indic->SG_Indic_Sirena_Parts->setFocus(Qt::OtherFocusReason);
    // Return on the siren grid opens the check list PARTS_CLB over it.
    QTest::keyClick(Form->Tab_Indic->SG_Indic_Sirena_Parts, Qt::Key_Return);
    QVERIFY(Form->Tab_Indic->PARTS_CLB->isVisible());
    // Ctrl+Z while the list is open must not reach the window's history.
    Keys(Qt::Key_Z);
    QCOMPARE(State.WorkConfig->GetKeyName(2), W("Первый"));
    QTest::keyClick(Form->Tab_Indic->PARTS_CLB, Qt::Key_Escape);
    QVERIFY(!Form->Tab_Indic->PARTS_CLB->isVisible());
    // With the list closed by Escape, the first undo reaches user 2's name, so closing the list
    // added no step of its own.
    Keys(Qt::Key_Z);
    QCOMPARE(State.WorkConfig->GetKeyName(2), std::string());
}

void TestUndoFind::resetIsOneStepWithItsStatusLine() {
    // Puts a known text in the status line, so that the reset's own status line can be seen to
    // change and then to come back.
    Form->FormatStaticTextStatus(Dir.filePath(QStringLiteral("site.ini")), TForm2::skSavedFile,
                                 QStringLiteral("01.02.2026"), QStringLiteral("4.0"));
    const QString status = Form->StaticTextStatus->text();
    Form->Tab_Keys->SG_Keys->setFocus(Qt::OtherFocusReason);
    ModalAnswerer answers;
    // Queued before the click, since the reset asks for confirmation in a modal window while the
    // click is handled.
    answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_Default, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    // The offscreen platform does not give the activation back when a modal window closes.
    QVERIFY(testsupport::ShowActive(Form.get()));
    QCOMPARE(State.WorkConfig->GetKeyName(3), std::string());
    QVERIFY(Form->StaticTextStatus->text() != status);

    Form->Tab_Keys->SG_Keys->setFocus(Qt::OtherFocusReason);
    // A single undo brings back the key names, the grid cell, the file key field and the status
    // line together.
    Keys(Qt::Key_Z);
    QCOMPARE(State.WorkConfig->GetKeyName(3), W("Иванов"));
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(1, 3), QStringLiteral("Иванов"));
    QCOMPARE(Form->Tab_Common->E_Common_KEY->text(), QStringLiteral("k"));
    QCOMPARE(Form->StaticTextStatus->text(), status);
    // Redo applies the reset once more, clearing user 3's name.
    Keys(Qt::Key_Y);
    QCOMPARE(State.WorkConfig->GetKeyName(3), std::string());
}

void TestUndoFind::eachDefaultAnswerOfTheChecksIsAStep() {
    // Exit delays beyond 180 typed into the table, then put back to 90 by the checks' answers.
    TypeAndEnter(Form->Tab_Parts->SG_Parts, 1, 4, QStringLiteral("500"));
    TypeAndEnter(Form->Tab_Parts->SG_Parts, 1, 5, QStringLiteral("600"));
    // One B_Default per delay beyond 180, queued before Check_All raises the two questions in
    // turn.
    ModalAnswerer answers;
    for (int i = 0; i < 2; ++i)
        answers.Press(QStringLiteral("B_Default"));
    QVERIFY(Form->Check_All());
    QCOMPARE(answers.Answered(), 2);
    QVERIFY(testsupport::ShowActive(Form.get()));
    // Each answer put its delay back to 90 and recorded a step of its own.
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 5), QStringLiteral("90"));

    Form->Tab_Parts->SG_Parts->setFocus(Qt::OtherFocusReason);
    // The newest step is the answer for part 5, so part 4 stays at 90 while part 5 returns to 600.
    Keys(Qt::Key_Z); // the second answer
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 5), QStringLiteral("600"));
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 4), QStringLiteral("90"));
    Keys(Qt::Key_Z); // the first
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 4), QStringLiteral("500"));
    Keys(Qt::Key_Z); // the typed 600
    // Compared with the fixture itself, so the test does not rely on the default delay's number.
    QCOMPARE(State.WorkConfig->GetPartDelay(5), Fixture().GetPartDelay(5));
    // Three redos replay the typed 600, then the first answer, then the second, which leaves both
    // delays at 90.
    Keys(Qt::Key_Y);
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 5), QStringLiteral("600"));
    Keys(Qt::Key_Y);
    Keys(Qt::Key_Y);
    QCOMPARE(State.WorkConfig->GetPartDelay(4), 90);
    QCOMPARE(State.WorkConfig->GetPartDelay(5), 90);
}

void TestUndoFind::openingStartsANewHistory() {
    TypeAndEnter(Form->Tab_Parts->SG_Parts, 1, 2, QStringLiteral("77"));
    // A cursor move after the commit leaves the count at exactly one step.
    Keys(Qt::Key_Down);
    QCOMPARE(Form->EditingAids().History().UndoCount(), std::size_t(1));
    T_Command_DEVICE other = Fixture();
    // Part 2's delay of 11 differs from both the fixture and the typed 77, so the load can be seen
    // in the grid.
    other.SetPartDelay(2, 11);
    Load(other);
    QCOMPARE(Form->EditingAids().History().UndoCount(), std::size_t(0));
    Form->Tab_Parts->SG_Parts->setFocus(Qt::OtherFocusReason);
    // With the history emptied by the load, Ctrl+Z changes nothing, and the loaded 11 stays.
    Keys(Qt::Key_Z);
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 2), QStringLiteral("11"));
}

void TestUndoFind::findWrapsAndIgnoresLetterCase() {
    const QRect gridBefore = Form->Tab_Keys->SG_Keys->geometry();
    const QRect boxBefore = Form->Tab_Keys->CB_HideKeyCodes->geometry();
    // The search starts after the cursor's row 1, so the first match is user 3.
    Select(Form->Tab_Keys->SG_Keys, 2, 1);
    TFindBar* bar = OpenFind(Form->Tab_Keys);
    QVERIFY(bar && bar->isVisible());
    QVERIFY(bar->Field()->hasFocus());
    // Above the table, which gives up its top and nothing else; the check box stays put.
    QCOMPARE(Form->Tab_Keys->SG_Keys->geometry().bottom(), gridBefore.bottom());
    QVERIFY(bar->geometry().bottom() < Form->Tab_Keys->SG_Keys->geometry().top());
    QCOMPARE(Form->Tab_Keys->CB_HideKeyCodes->geometry(), boxBefore);

    // Lower-case "иван" matches "Иванов", and the cursor moves to the name column of row 3.
    testsupport::TypeText(bar->Field(), QStringLiteral("иван"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 3);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Col(), 1);
    QCOMPARE(bar->Result()->text(), QStringLiteral("№ 3"));
    testsupport::SaveScreenshot(Form.get(), QStringLiteral("find_keys"));
    // F3 goes on to row 120, whose upper-case name also matches.
    QTest::keyClick(bar->Field(), Qt::Key_F3);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 120);
    // No match lies after row 120, so the search wraps back to row 3.
    QTest::keyClick(bar->Field(), Qt::Key_Return); // wraps to the first
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 3);
    // Shift+F3 searches backwards, and from row 3 wraps to row 120.
    QTest::keyClick(bar->Field(), Qt::Key_F3, Qt::ShiftModifier); // and back round
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 120);

    // A number finds that user only.
    bar->Field()->clear();
    // With the cursor on row 120, a text search would wrap forward; a number goes straight to that
    // user's row, 12.
    testsupport::TypeText(bar->Field(), QStringLiteral("12"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 12);

    // Escape hides the bar, gives the focus back to the grid and gives the grid back its full
    // size.
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QVERIFY(Form->Tab_Keys->SG_Keys->hasFocus());
    QCOMPARE(Form->Tab_Keys->SG_Keys->geometry(), gridBefore);
}

void TestUndoFind::findSeesCodesOnlyWhileShown() {
    Select(Form->Tab_Keys->SG_Keys, 1, 1);
    // The box starts unchecked, and in this state ShowKeyCodes is off, so codes are not searched.
    QVERIFY(!Form->Tab_Keys->CB_HideKeyCodes->isChecked());
    TFindBar* bar = OpenFind(Form->Tab_Keys);
    testsupport::TypeText(bar->Field(), QStringLiteral("abc1"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 1);
    // No match: the cursor stays on row 1 and the result label says so.
    QCOMPARE(bar->Result()->text(), QStringLiteral("не найдено"));

    // The click is placed 8 pixels in from the left edge, at half the height; afterwards
    // ShowKeyCodes is on.
    QTest::mouseClick(Form->Tab_Keys->CB_HideKeyCodes, Qt::LeftButton, {},
                      QPoint(8, Form->Tab_Keys->CB_HideKeyCodes->height() / 2));
    QVERIFY(Form->Tab_Keys->ShowKeyCodes);
    // The click took the focus, so it is given back to the field before Return repeats the search
    // for "abc1".
    bar->Field()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    // Lower-case "abc1" matches user 7's upper-case code, in column 3.
    QCOMPARE(Form->Tab_Keys->SG_Keys->Row(), 7);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Col(), 3);
    // The second click turns codes off again, the state the test started in.
    QTest::mouseClick(Form->Tab_Keys->CB_HideKeyCodes, Qt::LeftButton, {},
                      QPoint(8, Form->Tab_Keys->CB_HideKeyCodes->height() / 2));
    QVERIFY(!Form->Tab_Keys->ShowKeyCodes);
}

void TestUndoFind::findInLoopsAndNowhereElse() {
    const QRect repeatBefore = Form->Tab_Shleifs->CB_Shleif_AlarmRepeat->geometry();
    const QRect gridBefore = Form->Tab_Shleifs->SG_Shleifs->geometry();
    const int typeWidth = Form->Tab_Shleifs->SG_Shleifs->ColWidth(1);
    Select(Form->Tab_Shleifs->SG_Shleifs, 1, 1);
    TFindBar* bar = OpenFind(Form->Tab_Shleifs);
    QVERIFY(bar && bar->isVisible());
    // Upper-case "СКЛАД" matches loop 9's name "Склад" in column 3.
    testsupport::TypeText(bar->Field(), QStringLiteral("СКЛАД"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Row(), 9);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Col(), 3);
    // Every column of the loop table still fits beside the scroll bar it now needs.
    QTest::qWait(50); // the table lays out its scroll bars when events run
    QVERIFY(Form->Tab_Shleifs->SG_Shleifs->verticalScrollBar()->isVisible());
    // Column 4's cell must end inside the viewport, which now also holds the vertical scroll bar.
    const QRect last = Form->Tab_Shleifs->SG_Shleifs->GridCellRect(4, 9);
    QVERIFY(last.right() <= Form->Tab_Shleifs->SG_Shleifs->viewport()->geometry().right());
    QCOMPARE(Form->Tab_Shleifs->CB_Shleif_AlarmRepeat->geometry(), repeatBefore);
    testsupport::SaveScreenshot(Form.get(), QStringLiteral("find_loops"));
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->geometry(), gridBefore);
    // Closing the bar must also give the type column back the width it had before.
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->ColWidth(1), typeWidth);

    Form->PagesParam->setCurrentWidget(Form->Tab_Parts);
    Form->Tab_Parts->SG_Parts->setFocus(Qt::OtherFocusReason);
    // The parts page has no find bar, so Ctrl+F opens nothing and the grid keeps the focus.
    Keys(Qt::Key_F);
    QCOMPARE(Form->EditingAids().FindBar(Form->Tab_Parts), nullptr);
    QCOMPARE(QApplication::focusWidget(), Form->Tab_Parts->SG_Parts);
}

QTEST_MAIN(TestUndoFind)
#include "tst_undofind.moc"

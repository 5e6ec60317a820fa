// The partition, loop, relay and key tables with their in-place editors, driven as a user drives
// them: select a cell, open its editor by key or double click, type, close by Enter, Escape or a
// click elsewhere, then compare the configuration and the cells.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/GridEditing.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/GridEditors.h"
#include "widgets/PageControls.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace zanor;

namespace {

// Names go into the configuration in Windows-1251; this converts test literals written in UTF-8 to
// that form.
std::string W(const char* utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Loops of several types (one of a type the catalogue lacks, one unused but in a partition),
// relays in each kind of mode, named and coded users, an alarm repeat beyond 9.
T_Command_DEVICE RichConfig() {
    // Starts from the defaults, so loops 13 to 16, partitions other than 1 and 2, and users from 8
    // on keep their default values.
    T_Command_DEVICE c;
    c.SetDefault();
    c.SetPartDelay(1, 30);
    c.SetPartDelay(2, 120);
    struct Loop {
        int type, delay, part;
        const char* name;
    };
    // clang-format off
    const Loop loops[] = {
        {1, 30, 1, "Вход"},   {2, 0, 2, "Окно"},    {6, 0, 1, "Кнопка"}, {8, 0, 3, "Дым"},
        {14, 0, 0, "Обход"},  {15, 0, 4, "Ключ"},   {7, 0, 5, "Резерв"}, {13, 0, 2, "Чужой"},
        {16, 45, 6, "Склад"}, {3, 0, 1, "Длинноеимя"}, {10, 0, 3, "Тепло"}, {4, 0, 2, "Холл"},
    };
    // clang-format on
    for (int i = 0; i < static_cast<int>(std::size(loops)); ++i) {
        c.SetShleifType(i + 1, loops[i].type);
        c.SetShleifDelay(i + 1, loops[i].delay);
        c.SetShleifPart(i + 1, loops[i].part);
        c.SetShleifName(i + 1, W(loops[i].name));
    }
    // Stored as 12; the loop page's combo shows it as "Все" at index 0.
    c.SetAlarmRepeat(12);
    c.SetReleType(1, 1);
    c.SetReleDelay(1, 60);
    // Relay 1 has partitions 1, 2, 3 and 5, which the table shows as "1-3,5". Relay 2 (mode 10)
    // has partition 2 alone, relay 3 has partition 4, and relay 4 is in mode 0.
    c.SetReleParts(1, PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5));
    c.SetReleType(2, 10);
    c.SetReleParts(2, PartBit(2));
    c.SetReleType(3, 6);
    c.SetReleDelay(3, 20);
    c.SetReleParts(3, PartBit(4));
    c.SetReleType(4, 0);
    c.SetRelePanic(true);
    struct Key {
        int type;
        const char* name;
        const char* code;
        TPartsSet parts;
    };
    // Users 5 and 6 share the hidden code. User 3 has the all-zero code in mode 2, and user 7's
    // code is the one that the duplicate test types again.
    const Key keys[] = {
        {0, "Иванов", "12AB00000000", PartBit(1) | PartBit(2)},
        {1, "Петров", "A1B2C3D4E5F6", PartBit(3)},
        {2, "Обход", "000000000000", 0},
        {0, "Сидоров", "ABC000000000", PartBit(1)},
        {0, "Гость", "************", 0},
        {0, "Гость2", "************", 0},
        {0, "Охрана", "777700000000", PartBit(1) | PartBit(5) | PartBit(6) | PartBit(7)},
    };
    // Users are numbered from 1, so the array fills users 1 to 7.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        c.SetKeyType(i + 1, keys[i].type);
        c.SetKeyName(i + 1, W(keys[i].name));
        c.SetKeyCode(i + 1, keys[i].code);
        c.SetKeyParts(i + 1, keys[i].parts);
    }
    return c;
}

} // namespace

class TestTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void redrawShowsTheConfigurationAndChangesNothing();
    void loopTypeRules_data();
    void loopTypeRules();
    void loopTypeOutsideCatalogueCommitsZero();
    void loopPartitionOfUnusedLoop();
    void unknownCodesKeptWhenListLeftUnchosen();
    void relayModeRules_data();
    void relayModeRules();
    void relayPartitionEditors();
    void alarmRepeatAndRelayFlagsUnload();
    void keyCodeCommit_data();
    void keyCodeCommit();
    void keyCodeEditorOpensWithoutTrailingZeros_data();
    void keyCodeEditorOpensWithoutTrailingZeros();
    void keyCodesPaintedShownAndHidden();
    void duplicateCodeRefusedWithNotice();
    void nameLimitFollowsUserMode_data();
    void nameLimitFollowsUserMode();
    void programTextStaysWhole();
    void pasteAndDropAreFiltered_data();
    void pasteAndDropAreFiltered();
    void everyWayOfClosingCommits_data();
    void everyWayOfClosingCommits();
    void clickOutsideIsNotPassedOn();
    void openingWays_data();
    void openingWays();
    void doubleClickedListStaysOpen_data();
    void doubleClickedListStaysOpen();
    void checkListLayoutAndMarks();
    void explanationHintBesideOpenList();
    void explanationHintStaysOnTheScreen_data();
    void explanationHintStaysOnTheScreen();
    void editedThenWrittenAgreesWithTheCoreWriter();
    void lastItemOfEachRange();
    void focusAfterLeavingAnOpenEditor_data();
    void focusAfterLeavingAnOpenEditor();
    void keypadEnterEndsAnEditAsReturnDoes_data();
    void keypadEnterEndsAnEditAsReturnDoes();
    void screenshots();

private:
    void Load(const T_Command_DEVICE& config);
    void Select(TStringGrid* grid, int col, int row);
    QWidget* Open(TStringGrid* grid, int col, int row);
    void TypeAndEnter(TStringGrid* grid, int col, int row, const QString& text);
    void ChooseItem(TStringGrid* grid, int col, int row, int index);
    // The whole configuration as its file text; comparing these bytes checks every field at once.
    std::string Text() const { return ConfigTextBytes(*State.WorkConfig); }
    T_Command_DEVICE& Cfg() { return *State.WorkConfig; }

    // A temporary folder, so the form is given a settings path that does not exist there.
    QTemporaryDir Dir;
    SharedState State;
    // One form is shared by every test; init brings it back to the same configuration before each
    // test.
    std::unique_ptr<TForm2> Form;
};

void TestTables::initTestCase() {
    // The form is built once for the whole run, with its dialogs attached, before the shared
    // objects are created and the window is shown and activated.
    Form = std::make_unique<TForm2>(State, QStringList{Dir.filePath(QStringLiteral("none.ini"))});
    auto* error = new TFormErrorMessage(Form.get());
    auto* ok = new TFormOkMessage(Form.get());
    auto* key = new TFormDialogSetKeyConfig(Form.get());
    Form->SetDialogs(error, ok, key);
    State.CreateObjects();
    QVERIFY(testsupport::ShowActive(Form.get()));
}

void TestTables::init() {
    // Runs before every test. It closes any editor an earlier test left open, makes the form
    // active again and reloads the rich configuration, so no test sees another's edits.
    Form->CloseGridEditor(false);
    QApplication::setActiveWindow(Form.get());
    Load(RichConfig());
}

void TestTables::Load(const T_Command_DEVICE& config) {
    // The configuration is loaded the way a file is: first turned into its text, then read back
    // into the work configuration and the tables.
    Form->SetConfigText(ConfigTextBytes(config));
    Form->LoadFormFromFile(*State.WorkConfig, {});
}

void TestTables::Select(TStringGrid* grid, int col, int row) {
    // The offscreen platform does not give the activation back when a drop-down list closes.
    if (QApplication::activeWindow() != Form.get())
        QVERIFY(testsupport::ShowActive(Form.get()));
    // The grid's parent is its page; the page must be current for the grid to take focus and key
    // presses.
    Form->PagesParam->setCurrentWidget(grid->parentWidget());
    // Grid coordinates count the header column and row as 0, so cell (col, row) is model index
    // (row - 1, col - 1), as the visualRect calls below use.
    grid->SetCurrentGridCell(col, row);
    grid->setFocus(Qt::OtherFocusReason);
}

QWidget* TestTables::Open(TStringGrid* grid, int col, int row) {
    Select(grid, col, row);
    // Return on the grid opens the current cell's editor; OpenGridEditor returns that editor, or
    // nullptr when the cell has none.
    QTest::keyClick(grid, Qt::Key_Return);
    return Form->OpenGridEditor();
}

void TestTables::TypeAndEnter(TStringGrid* grid, int col, int row, const QString& text) {
    auto* edit = qobject_cast<TGridMaskEdit*>(Open(grid, col, row));
    QVERIFY(edit);
    QVERIFY(edit->isVisible());
    QVERIFY(edit->hasFocus());
    // Select all and delete, so that the typed text replaces whatever the editor opened with; an
    // empty text leaves the field empty.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::TypeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    // Return must both commit the edit and hide the editor.
    QVERIFY(!edit->isVisible());
}

// Opens a drop-down editor, moves to the item and takes it with Enter, as the keyboard does.
void TestTables::ChooseItem(TStringGrid* grid, int col, int row, int index) {
    auto* combo = qobject_cast<TGridComboBox*>(Open(grid, col, row));
    QVERIFY(combo);
    // The list pops up asynchronously, so the check is retried until it is shown.
    QTRY_VERIFY(combo->PopupShown());
    QAbstractItemView* view = combo->view();
    // The index counts from 0 in the list's own order.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!combo->isVisible());
    // Taking an item must close the drop-down editor too, leaving no editor open.
    QCOMPARE(Form->OpenGridEditor(), nullptr);
}

// ---------------------------------------------------------------------------------------------

void TestTables::redrawShowsTheConfigurationAndChangesNothing() {
    const std::string before = Text();
    TStringGrid* loops = Form->Tab_Shleifs->SG_Shleifs;
    // Row 0 and column 0 are headers; row 16 shows the last loop.
    QCOMPARE(loops->Cell(0, 0), QStringLiteral("№"));
    QCOMPARE(loops->Cell(1, 0), QStringLiteral("Тип шлейфа"));
    QCOMPARE(loops->Cell(0, 16), QStringLiteral("16"));
    QCOMPARE(TGridComboBox::ItemName(loops->Cell(1, 1)), QStringLiteral("охранный с задержкой"));
    QCOMPARE(loops->Cell(2, 1), QStringLiteral("30"));
    // Loop 2 is of a type with no delay, so its delay cell is empty.
    QCOMPARE(loops->Cell(2, 2), QString()); // no delay for this type
    // Loop 5 is the patrol loop: its partition cell has no text and no editor behind it.
    QCOMPARE(loops->Cell(4, 5), QString()); // patrol: no partition
    QVERIFY(!loops->CellObject(4, 5));
    QCOMPARE(loops->Cell(4, 7), QStringLiteral("5")); // unused but still in a partition
    QVERIFY(loops->CellObject(4, 7));
    // Loop 8 holds type 13, which the catalogue lacks, so its type cell is empty.
    QCOMPARE(loops->Cell(1, 8), QString()); // type 13: not in the catalogue
    QCOMPARE(loops->Cell(3, 10), QStringLiteral("Длинноеимя"));
    QCOMPARE(Form->Tab_Shleifs->CB_Shleif_AlarmRepeat->currentText(), QStringLiteral("Все"));

    // Partitions 1, 2, 3 and 5 become "1-3,5": a run of consecutive numbers is written as a range.
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, 1), QStringLiteral("1-3,5"));
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(2, 2), QString()); // the lock has no time
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, 4), QString()); // mode 0: no partitions
    QVERIFY(!Form->Tab_Rele->SG_Reles->CellObject(3, 4));
    // Relay 2's single partition is edited through the drop-down list, while relay 1's several
    // partitions use the check list.
    QCOMPARE(Form->Tab_Rele->SG_Reles->CellObject(3, 2),
             static_cast<QObject*>(Form->Tab_Rele->RELE_SG_CB_Part));
    QCOMPARE(Form->Tab_Rele->SG_Reles->CellObject(3, 1),
             static_cast<QObject*>(Form->Tab_Rele->RELE_SG_CLB_Part));
    QVERIFY(Form->Tab_Rele->CB_Rele_ActiveKTS->isChecked());
    // The tamper box only has to mirror the stored flag, whatever the configuration holds.
    QCOMPARE(Form->Tab_Rele->CB_Rele_ActiveTamper->isChecked(), Cfg().GetReleTamper());

    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(1, 1), QStringLiteral("Иванов"));
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(3, 1), QStringLiteral("12AB00000000"));
    // User 7's partitions 1, 5, 6 and 7 are shown as "1,5-7".
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(4, 7), QStringLiteral("1,5-7"));
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 1), QStringLiteral("30"));

    // Hovering over a column shows the hint of its editor; over the relay partitions, of the
    // first of the two.
    auto columnHint = [&](TStringGrid* grid, int col) {
        Form->PagesParam->setCurrentWidget(grid->parentWidget());
        // The point is the centre of row 1's cell in that column. The hint text counts only when
        // My_onShowHint returns true; otherwise an empty string is compared and the check fails.
        const QRect cell = grid->visualRect(grid->model()->index(0, col - 1));
        QString hint;
        QRect area;
        return Form->My_onShowHint(grid->viewport(), cell.center(), hint, area) ? hint : QString();
    };
    QCOMPARE(columnHint(loops, 2), Form->Tab_Shleifs->SHL_SG_ME_Delay->toolTip());
    QVERIFY(columnHint(loops, 2).startsWith(QStringLiteral("Задержка формирования")));
    QCOMPARE(columnHint(Form->Tab_Rele->SG_Reles, 3), Form->Tab_Rele->RELE_SG_CLB_Part->toolTip());
    QCOMPARE(columnHint(Form->Tab_Keys->SG_Keys, 3), Form->Tab_Keys->KEY_SG_ME_Code->toolTip());

    // Showing and painting every table leaves the configuration as it was read.
    for (QWidget* page : std::initializer_list<QWidget*>{Form->Tab_Parts, Form->Tab_Shleifs,
                                                         Form->Tab_Rele, Form->Tab_Keys}) {
        Form->PagesParam->setCurrentWidget(page);
        // grab paints the page, so the painting code runs for every table before the text is
        // compared again.
        page->grab();
    }
    QCOMPARE(Text(), before);
}

void TestTables::loopTypeRules_data() {
    QTest::addColumn<int>("loop");
    QTest::addColumn<int>("newType");
    QTest::addColumn<QString>("delayCell");
    QTest::addColumn<QString>("partCell");
    QTest::addColumn<int>("storedDelay");
    QTest::addColumn<int>("storedPart");
    // clang-format off
    QTest::newRow("delay 0 → delayed type shows 90")      << 2  << 1  << "90" << "2" << 90 << 2;
    QTest::newRow("fixed delay also gets 90")             << 2  << 16 << "90" << "2" << 90 << 2;
    QTest::newRow("delayed → guard loses its delay")      << 1  << 2  << ""   << "1" << 0  << 1;
    // Loop 13 is not set by the rich configuration, so it keeps its default before it becomes a
    // guard loop.
    QTest::newRow("unused in no partition → guard gets 1") << 13 << 2 << ""   << "1" << 0  << 1;
    QTest::newRow("guard → patrol leaves its partition")  << 2  << 14 << ""   << ""  << 0  << 0;
    QTest::newRow("guard → unused leaves its partition")  << 2  << 7  << ""   << ""  << 0  << 0;
    // clang-format on
}

void TestTables::loopTypeRules() {
    QFETCH(int, loop);
    QFETCH(int, newType);
    int position = 0;
    // Looks up the type's position in the catalogue, which ends at the first code 0. If the type
    // is absent, the position stays 0 and the check below fails.
    for (int p = 1; LoopTypeCodeAt(p) != 0; ++p)
        if (LoopTypeCodeAt(p) == newType)
            position = p;
    QVERIFY(position > 0);
    // List items count from 0, so position p is item p - 1.
    ChooseItem(Form->Tab_Shleifs->SG_Shleifs, 1, loop, position - 1);
    QCOMPARE(Cfg().GetShleifType(loop), newType);
    QTEST(Form->Tab_Shleifs->SG_Shleifs->Cell(2, loop), "delayCell");
    QTEST(Form->Tab_Shleifs->SG_Shleifs->Cell(4, loop), "partCell");
    QTEST(static_cast<int>(Cfg().GetShleifDelay(loop)), "storedDelay");
    QTEST(Cfg().GetShleifPart(loop), "storedPart");
    // The delay editor is present exactly when the new type has a delay, and the partition editor
    // is present for every type but patrol.
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->CellObject(2, loop) != nullptr,
             LoopTypeHasDelay(newType));
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->CellObject(4, loop) != nullptr,
             newType != kLoopTypePatrol);
    // The type cell shows the catalogue caption of the new type; both sides go through ItemName,
    // so they are compared in the same form.
    QCOMPARE(
        TGridComboBox::ItemName(Form->Tab_Shleifs->SG_Shleifs->Cell(1, loop)),
        TGridComboBox::ItemName(QString::fromUtf8(std::string(LoopTypeCaption(newType)).c_str())));
}

// Loop 8's stored type 13 matches no item, so the list opens with no current item. Leaving it with
// Escape stores 0 and empties the cell, unlike the relay lists tested below, which keep unknown
// codes.
void TestTables::loopTypeOutsideCatalogueCommitsZero() {
    auto* combo = qobject_cast<TGridComboBox*>(Open(Form->Tab_Shleifs->SG_Shleifs, 1, 8));
    QVERIFY(combo);
    QCOMPARE(combo->currentIndex(), -1);
    QTRY_VERIFY(combo->PopupShown());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());
    QCOMPARE(Cfg().GetShleifType(8), 0);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(1, 8), QString());
}

void TestTables::loopPartitionOfUnusedLoop() {
    // An unused loop read in a partition can open its partition list; any choice takes it out.
    ChooseItem(Form->Tab_Shleifs->SG_Shleifs, 4, 7, 8);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(4, 7), QString());
    QCOMPARE(Cfg().GetShleifPart(7), 0);
    // A guard loop moves into the chosen partition.
    ChooseItem(Form->Tab_Shleifs->SG_Shleifs, 4, 2, 8);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(4, 2), QStringLiteral("9"));
    QCOMPARE(Cfg().GetShleifPart(2), 9);
    // Emptying a delay commits 0.
    TypeAndEnter(Form->Tab_Shleifs->SG_Shleifs, 2, 1, QString());
    QCOMPARE(Cfg().GetShleifDelay(1), 0);
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(2, 1), QStringLiteral("0"));
}

void TestTables::unknownCodesKeptWhenListLeftUnchosen() {
    // Values no list offers show as they are; leaving a relay-mode or partition list without a
    // choice keeps what is stored instead of storing a code that means nothing.
    Cfg().SetReleType(4, 42);
    Cfg().SetReleDelay(4, 700);
    Cfg().SetReleType(2, 10);
    Cfg().SetReleParts(2, PartBit(3) | PartBit(7));
    Cfg().SetPartDelay(3, 500);
    Form->Redraw_All();
    // The unknown mode shows as an empty cell, while its time is still shown as stored.
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(1, 4), QString());
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(2, 4), QStringLiteral("700"));
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 3), QStringLiteral("500"));
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, 2), QStringLiteral("3,7"));
    // Relay 4's mode list and relay 2's partition list both open with no current item, since
    // neither stored value matches an item.
    for (const auto& [col, row] : {std::pair{1, 4}, std::pair{3, 2}}) {
        auto* combo = qobject_cast<TGridComboBox*>(Open(Form->Tab_Rele->SG_Reles, col, row));
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), -1);
        QTRY_VERIFY(combo->PopupShown());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!combo->isVisible());
    }
    QCOMPARE(Cfg().GetReleType(4), 42);
    QCOMPARE(Cfg().GetReleDelay(4), 700);
    QCOMPARE(Cfg().GetReleParts(2), PartBit(3) | PartBit(7));
    // Partition 3's time is never edited, but it must also survive the redraw unchanged.
    QCOMPARE(Cfg().GetPartDelay(3), 500);
}

void TestTables::relayModeRules_data() {
    QTest::addColumn<int>("relay");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("timeCell");
    QTest::addColumn<QString>("partsCell");
    QTest::addColumn<int>("partsEditor");
    // clang-format off
    QTest::newRow("1-3,5 → lock keeps its lowest")   << 1 << 10 << ""   << "1"  << int(ekComboBox);
    QTest::newRow("none → guard mode gets 1 and 90") << 4 << 3  << "90" << "1"  << int(ekCheckList);
    QTest::newRow("mode 0 clears time and parts")    << 1 << 0  << ""   << ""   << int(ekNone);
    QTest::newRow("lock → fire keeps its partition") << 2 << 6  << "90" << "2"  << int(ekCheckList);
    // clang-format on
}

void TestTables::relayModeRules() {
    QFETCH(int, relay);
    QFETCH(int, mode);
    QFETCH(int, partsEditor);
    // Partitions 2, 5 and 9 switched to the lock keep partition 2 alone.
    if (relay == 1 && mode == 10) {
        Cfg().SetReleParts(1, PartBit(2) | PartBit(5) | PartBit(9));
        Form->Tab_Rele->Redraw_Rele();
    }
    ChooseItem(Form->Tab_Rele->SG_Reles, 1, relay,
               mode); // the catalogue lists the modes in code order
    QCOMPARE(Cfg().GetReleType(relay), mode);
    QTEST(Form->Tab_Rele->SG_Reles->Cell(2, relay), "timeCell");
    // Only the relay 1 lock row has a fixed expectation; every other row takes the partition text
    // from its data column.
    const QString expectedParts = relay == 1 && mode == 10 ? QStringLiteral("2") : QString();
    if (expectedParts.isEmpty())
        QTEST(Form->Tab_Rele->SG_Reles->Cell(3, relay), "partsCell");
    else
        QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, relay), expectedParts);
    // Whatever the cell shows must be exactly the stored partitions as PartsToText writes them.
    QCOMPARE(QString::fromStdString(PartsToText(Cfg().GetReleParts(relay))),
             Form->Tab_Rele->SG_Reles->Cell(3, relay));
    QObject* editor = Form->Tab_Rele->SG_Reles->CellObject(3, relay);
    // Editor kind behind the partition cell: none, the drop-down list, or otherwise the check
    // list.
    const int kind = !editor                                           ? ekNone
                     : qobject_cast<TGridComboBox*>(editor) != nullptr ? ekComboBox
                                                                       : ekCheckList;
    QCOMPARE(kind, partsEditor);
}

void TestTables::relayPartitionEditors() {
    // The check list opens marked from the cell; a double click inverts a mark; Escape commits.
    auto* list = qobject_cast<TGridCheckList*>(Open(Form->Tab_Rele->SG_Reles, 3, 1));
    QVERIFY(list);
    // Relay 1 holds partitions 1, 2, 3 and 5, so items 0, 1, 2 and 4 start checked.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(list->Checked(i), i <= 2 || i == 4);
    list->setCurrentRow(7);
    const QRect item = list->visualItemRect(list->item(7));
    // Item 7 is partition 8. The double click lands 20 pixels right of the item's centre and
    // inverts its mark.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center() + QPoint(20, 0));
    QVERIFY(list->Checked(7));
    list->setCurrentRow(0);
    // Space on item 0 unmarks partition 1, leaving 2, 3, 5 and 8.
    QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!list->Checked(0));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    // Even a run of two consecutive partitions is written as a range: "2-3".
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, 1), QStringLiteral("2-3,5,8"));
    QCOMPARE(Cfg().GetReleParts(1), PartBit(2) | PartBit(3) | PartBit(5) | PartBit(8));
    QVERIFY(Form->Tab_Rele->SG_Reles->hasFocus());
    QCOMPARE(Form->Tab_Rele->SG_Reles->CellObject(3, 1),
             static_cast<QObject*>(Form->Tab_Rele->RELE_SG_CLB_Part));

    // The lock's single partition comes from the drop-down list.
    ChooseItem(Form->Tab_Rele->SG_Reles, 3, 2, 11);
    QCOMPARE(Cfg().GetReleParts(2), PartBit(12));
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(3, 2), QStringLiteral("12"));
    QCOMPARE(Form->Tab_Rele->SG_Reles->CellObject(3, 2),
             static_cast<QObject*>(Form->Tab_Rele->RELE_SG_CB_Part));
}

void TestTables::alarmRepeatAndRelayFlagsUnload() {
    // The stored 12 is shown at index 0; unloading then stores 0 for it.
    QCOMPARE(Form->Tab_Shleifs->CB_Shleif_AlarmRepeat->currentIndex(), 0);
    const bool tamper = Cfg().GetReleTamper();
    Form->Tab_Rele->CB_Rele_ActiveTamper->click();
    Form->UnLoad_All();
    QCOMPARE(Cfg().GetAlarmRepeat(), 0);
    QCOMPARE(Cfg().GetReleTamper(), !tamper);
    QVERIFY(Cfg().GetRelePanic());
    // The unload brings every row into line with the type rules, as the core does.
    Load(RichConfig());
    T_Command_DEVICE expected = *State.WorkConfig;
    ApplyTableUnloadRules(expected);
    Form->Tab_Shleifs->UnLoad_Shleifs();
    Form->Tab_Rele->UnLoad_Rele();
    QCOMPARE(Text(), ConfigTextBytes(expected));
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(4, 7),
             QString()); // the unused loop left its partition
}

void TestTables::keyCodeCommit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // clang-format off
    QTest::newRow("digits and small letters → capitals and zeros") << 4 << "12cd" << "12CD00000000";
    QTest::newRow("a star anywhere hides the code")   << 4 << "1*2"  << "************";
    // User 1 may take the hidden code even though users 5 and 6 already hold it.
    QTest::newRow("hidden codes are shared freely")   << 1 << "*"    << "************";
    // The all-zero code may be taken again even though user 3 already holds it.
    QTest::newRow("zero codes are shared freely")     << 1 << "0"    << "000000000000";
    QTest::newRow("emptied code stays empty")         << 1 << ""     << "";
    // Typing a user's own code again is not refused as a duplicate.
    QTest::newRow("own code typed again")             << 7 << "7777" << "777700000000";
    // Fifteen characters typed, twelve kept: the editor accepts no more than twelve.
    QTest::newRow("twelve characters at most")        << 4 << "123456789ABCDEF" << "123456789ABC";
    // clang-format on
}

void TestTables::keyCodeCommit() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 3, key, typed);
    QCOMPARE(QString::fromStdString(Cfg().GetKeyCode(key)), stored);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(3, key), stored);
    // None of these codes counts as a duplicate, so the notice stays hidden.
    QVERIFY(!Form->Tab_Keys->ST_MessText->isVisible());
}

void TestTables::keyCodeEditorOpensWithoutTrailingZeros_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("initial");
    // User 1's "12AB00000000" opens as "12AB": the trailing zeros are dropped.
    QTest::newRow("12AB and eight zeros") << 1 << "12AB";
    // An all-zero code opens with its full text rather than as an empty field.
    QTest::newRow("all zeros: the whole cell text") << 3 << "000000000000";
    QTest::newRow("no trailing zero") << 2 << "A1B2C3D4E5F6";
}

void TestTables::keyCodeEditorOpensWithoutTrailingZeros() {
    QFETCH(int, key);
    auto* edit = qobject_cast<TGridMaskEdit*>(Open(Form->Tab_Keys->SG_Keys, 3, key));
    QVERIFY(edit);
    QTEST(edit->text(), "initial");
    QCOMPARE(edit->selectedText(), edit->text()); // typing replaces it
    QTest::keyClick(edit, Qt::Key_Escape);
}

namespace {

// Pixels of pure red inside a rectangle of an image.
int RedPixels(const QImage& image, const QRect& rect) {
    // Counts pixels exactly equal to (255, 0, 0); QRect's bottom and right are inclusive, so the
    // loops include the last row and column.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 0, 0))
                ++count;
    return count;
}

} // namespace

void TestTables::keyCodesPaintedShownAndHidden() {
    TStringGrid* grid = Form->Tab_Keys->SG_Keys;
    Form->PagesParam->setCurrentWidget(Form->Tab_Keys);
    // Codes start hidden, and the box is unchecked.
    QVERIFY(!Form->Tab_Keys->ShowKeyCodes);
    QVERIFY(!Form->Tab_Keys->CB_HideKeyCodes->isChecked());
    // The current cell is on row 2, so row 1's code cell is painted as an ordinary, unfocused
    // cell.
    Select(grid, 1, 2); // another row is current: row 1's code is not the focused cell
    auto cellImage = [&](int row) {
        const QImage image = grid->viewport()->grab().toImage();
        // Column index 2 in the model is grid column 3, the key code.
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
        return std::pair(image, cell);
    };
    auto [hidden, cell1] = cellImage(1);
    QCOMPARE(RedPixels(hidden, cell1), 0); // "************"
    // The picture of the hidden cell is kept for comparison with the shown code below.
    const QImage blank = hidden.copy(cell1);
    auto [hidden3, cell3] = cellImage(3);
    // The all-zero code of user 3 is blank while hidden: one colour only.
    const QImage zeros = hidden3.copy(cell3);
    // A corner pixel and the centre pixel of the cell have the same colour, so nothing is drawn in
    // the cell.
    QCOMPARE(zeros.pixelColor(0, 0), zeros.pixelColor(zeros.width() / 2, zeros.height() / 2));

    // The click at x 8 lands on the box's indicator; it sets ShowKeyCodes.
    QTest::mouseClick(Form->Tab_Keys->CB_HideKeyCodes, Qt::LeftButton, {},
                      QPoint(8, Form->Tab_Keys->CB_HideKeyCodes->height() / 2));
    QVERIFY(Form->Tab_Keys->ShowKeyCodes);
    auto [shown, cell] = cellImage(1);
    QVERIFY(RedPixels(shown, cell) > 0);                 // eight red zeros after 12AB
    QVERIFY(RedPixels(shown, cellImage(2).second) == 0); // A1B2C3D4E5F6 has none
    QVERIFY(RedPixels(shown, cellImage(3).second) > 0);  // twelve red zeros
    QVERIFY(shown.copy(cell) != blank);

    // Hidden again, the focused cell still shows its code in full.
    QTest::mouseClick(Form->Tab_Keys->CB_HideKeyCodes, Qt::LeftButton, {},
                      QPoint(8, Form->Tab_Keys->CB_HideKeyCodes->height() / 2));
    QVERIFY(!Form->Tab_Keys->ShowKeyCodes);
    Select(grid, 3, 1);
    auto [focused, cellF] = cellImage(1);
    QVERIFY(RedPixels(focused, cellF) > 0);
    // The focused cell shows its code, with red zeros, on a fixed background colour that is
    // checked two pixels inside its corner.
    QCOMPARE(focused.pixelColor(cellF.left() + 2, cellF.top() + 2), QColor(255, 255, 150));
}

void TestTables::duplicateCodeRefusedWithNotice() {
    // User 3 types "7777", which pads to user 7's code, so the edit is refused: code and cell both
    // keep the all-zero code.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 3, 3, QStringLiteral("7777"));
    QCOMPARE(Cfg().GetKeyCode(3), std::string("000000000000"));
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(3, 3), QStringLiteral("000000000000"));
    QLabel* notice = Form->Tab_Keys->ST_MessText;
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Повтор (ключ №7)"));
    // The notice is laid exactly over the refused cell, in the page's coordinates, with the cell's
    // size; a 2000 ms timer is running to hide it.
    const QRect cell =
        Form->Tab_Keys->SG_Keys->GridCellRect(3, 3).translated(Form->Tab_Keys->SG_Keys->pos());
    QVERIFY(notice->geometry().intersects(cell));
    QCOMPARE(notice->size(), cell.size());
    QCOMPARE(Form->T_HideToolTip->interval(), 2000);
    QVERIFY(Form->T_HideToolTip->isActive());
    // Opening any editor hides it at once.
    auto* edit = Open(Form->Tab_Keys->SG_Keys, 1, 3);
    QVERIFY(!notice->isVisible());
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestTables::nameLimitFollowsUserMode_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("limit");
    // Users 1, 2 and 3 are in modes 0, 1 and 2, and the limit on the name's length follows the
    // mode.
    QTest::newRow("Постановка/Снятие: 10") << 1 << 10;
    QTest::newRow("Принуждение: 9") << 2 << 9;
    QTest::newRow("Патруль: 9") << 3 << 9;
}

void TestTables::nameLimitFollowsUserMode() {
    QFETCH(int, key);
    QFETCH(int, limit);
    // Opening another user's name first leaves a different limit behind.
    QTest::keyClick(Open(Form->Tab_Keys->SG_Keys, 1, key == 1 ? 2 : 1), Qt::Key_Escape);
    // Thirteen letters are typed; only the first limit letters are kept in the cell, and they are
    // stored in Windows-1251.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, key, QStringLiteral("АбвгдежзийКЛМ"));
    const QString expected = QStringLiteral("АбвгдежзийКЛМ").left(limit);
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(1, key), expected);
    QCOMPARE(Cfg().GetKeyName(key), W(expected.toUtf8().constData()));
}

void TestTables::programTextStaysWhole() {
    // A loop name longer than the editor's eight characters, read from a file, passes through
    // an edit that does not touch it; so does a name with a blank, outside the typing set.
    Cfg().SetShleifName(10, W("Длинное имя из файла"));
    // The name is written straight into the configuration and redrawn, so it reaches the editor
    // without going through the editor's typing filter.
    Form->Tab_Shleifs->Redraw_Shleifs();
    auto* edit = qobject_cast<TGridMaskEdit*>(Open(Form->Tab_Shleifs->SG_Shleifs, 3, 10));
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("Длинное имя из файла"));
    QTest::keyClick(edit, Qt::Key_End);
    testsupport::TypeText(edit, QStringLiteral("x")); // beyond the limit: refused
    QTest::keyClick(edit, Qt::Key_Return);
    // The untouched edit stores the name as it was read, blank and full length included.
    QCOMPARE(Cfg().GetShleifName(10), W("Длинное имя из файла"));
}

void TestTables::pasteAndDropAreFiltered_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // clang-format off
    QTest::newRow("user name: separators of the file line go") << "KEY_SG_ME_Name" << 4 << "Ab.C;D$e" << "AbCDe";
    QTest::newRow("user name: no duress mark")       << "KEY_SG_ME_Name" << 4 << "!Boss"    << "Boss";
    // Characters outside Windows-1251 are dropped, including the emoji of two UTF-16 units.
    QTest::newRow("user name: not in Windows-1251")  << "KEY_SG_ME_Name" << 4 << "Ж中ё😀z"  << "Жёz";
    QTest::newRow("key code: hex in capitals")       << "KEY_SG_ME_Code" << 4 << "12-ab;z*" << "12AB*";
    // Separators are dropped first and the rest is cut to the eight-character limit.
    QTest::newRow("loop name: within the limit")     << "SHL_SG_ME_Name" << 1 << "a b,c.d-e;f$g:h1234" << "abcdefgh";
    QTest::newRow("delay: digits only")              << "SHL_SG_ME_Delay" << 1 << "1a2b3c4" << "123";
    // clang-format on
}

void TestTables::pasteAndDropAreFiltered() {
    QFETCH(QString, editor);
    QFETCH(int, row);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    auto* edit = testsupport::FindWidget<TGridMaskEdit>(Form.get(), editor);
    // The grid column is found from the column whose editors include this one: delay 2, loop name
    // 3, user name 1, and otherwise 3, the user code column.
    const int col = Form->Tab_Shleifs->SG_Shleifs->ColumnEditors(2).contains(edit)   ? 2
                    : Form->Tab_Shleifs->SG_Shleifs->ColumnEditors(3).contains(edit) ? 3
                    : Form->Tab_Keys->SG_Keys->ColumnEditors(1).contains(edit)       ? 1
                                                                                     : 3;
    TStringGrid* grid = edit->Grid();
    // Opening the cell must give exactly the named editor.
    QCOMPARE(Open(grid, col, row), edit);
    edit->selectAll();
    testsupport::PasteInto(edit, pasted);
    QCOMPARE(edit->text(), kept);
    // Dropped text meets the same filter (a drop inserts like a paste).
    edit->selectAll();
    edit->insert(pasted);
    QCOMPARE(edit->text(), kept);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestTables::everyWayOfClosingCommits_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("Escape commits like Enter") << "escape";
    QTest::newRow("click on another cell") << "click cell";
    QTest::newRow("another cell selected") << "select";
    QTest::newRow("another page") << "page";
}

void TestTables::everyWayOfClosingCommits() {
    QFETCH(QString, how);
    TStringGrid* grid = Form->Tab_Parts->SG_Parts;
    // Partition 3's delay opens with its text selected; Delete clears it, so "77" is the whole new
    // value.
    auto* edit = qobject_cast<TGridMaskEdit*>(Open(grid, 1, 3));
    QVERIFY(edit);
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::TypeText(edit, QStringLiteral("77"));
    if (how == QLatin1String("enter")) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (how == QLatin1String("escape")) {
        QTest::keyClick(edit, Qt::Key_Escape);
    } else if (how == QLatin1String("click cell")) {
        // Model row 8 is grid row 9, in the same column.
        const QRect other = grid->visualRect(grid->model()->index(8, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(grid->Row(), 3); // the press only ended the edit
    } else if (how == QLatin1String("select")) {
        // Moving the current cell from code, not by a click, must close and commit just the same.
        grid->SetCurrentGridCell(1, 9);
    } else {
        Form->PagesParam->setCurrentWidget(Form->Tab_Keys);
    }
    QVERIFY(!edit->isVisible());
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    QCOMPARE(Cfg().GetPartDelay(3), 77);
    QCOMPARE(grid->Cell(1, 3), QStringLiteral("77"));
    // Partition 9 keeps its value: the way out only closed partition 3's edit and changed nothing
    // else.
    QCOMPARE(Cfg().GetPartDelay(9), RichConfig().GetPartDelay(9));
}

void TestTables::clickOutsideIsNotPassedOn() {
    // The press goes through the window as the platform delivers it; the button under the
    // pointer must not see it.
    QSignalSpy clicks(Form->Tab_Rele->CB_Rele_ActiveTamper, &QCheckBox::clicked);
    const bool tamper = Form->Tab_Rele->CB_Rele_ActiveTamper->isChecked();
    // Relay 1's time is edited; "15" replaces the old value.
    auto* edit = qobject_cast<TGridMaskEdit*>(Open(Form->Tab_Rele->SG_Reles, 2, 1));
    QVERIFY(edit);
    QTest::keyClick(edit, Qt::Key_Delete);
    testsupport::TypeText(edit, QStringLiteral("15"));
    // A point 8 pixels into the tamper box, mapped to the form's coordinates, since the click goes
    // to the form's window.
    const QPoint target = Form->Tab_Rele->CB_Rele_ActiveTamper->mapTo(
        Form.get(), QPoint(8, Form->Tab_Rele->CB_Rele_ActiveTamper->height() / 2));
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, target);
    QVERIFY(!edit->isVisible());
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(Form->Tab_Rele->CB_Rele_ActiveTamper->isChecked(), tamper);
    // The press outside still commits the edit, and the focus returns to the grid.
    QCOMPARE(Cfg().GetReleDelay(1), 15);
    QVERIFY(Form->Tab_Rele->SG_Reles->hasFocus());
    // The next click reaches it.
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {}, target);
    QCOMPARE(clicks.count(), 1);
}

void TestTables::openingWays_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("editor");
    // clang-format off
    QTest::newRow("Enter")            << "enter"  << "SG_Parts"   << 1 << 4 << "PARTS_SG_ME_Delay";
    QTest::newRow("space")            << "space"  << "SG_Shleifs" << 3 << 2 << "SHL_SG_ME_Name";
    // A double click on a user's partition cell opens the check list.
    QTest::newRow("double click")     << "double" << "SG_Keys"    << 4 << 2 << "KEY_SG_CLB_Part";
    // The patrol loop's partition cell and relay 4's time in mode 0 have no editor, so nothing
    // opens.
    QTest::newRow("no editor: patrol partition") << "enter" << "SG_Shleifs" << 4 << 5 << "";
    QTest::newRow("no editor: mode 0 time")      << "double" << "SG_Reles" << 2 << 4 << "";
    // clang-format on
}

void TestTables::openingWays() {
    QFETCH(QString, how);
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, editor);
    auto* table = testsupport::FindWidget<TStringGrid>(Form.get(), grid);
    Select(table, col, row);
    if (how == QLatin1String("enter")) {
        QTest::keyClick(table, Qt::Key_Return);
    } else if (how == QLatin1String("space")) {
        QTest::keyClick(table, Qt::Key_Space);
    } else {
        // The model index leaves out the header row and column, hence row - 1 and col - 1.
        const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QWidget* open = Form->OpenGridEditor();
    if (editor.isEmpty()) {
        QCOMPARE(open, nullptr);
        return;
    }
    QVERIFY(open);
    QCOMPARE(open->objectName(), editor);
    QVERIFY(open->isVisible());
    QVERIFY(open->hasFocus());
    // Laid over the cell, in the page's coordinates.
    const QRect cell = table->GridCellRect(col, row).translated(table->pos());
    QCOMPARE(open->geometry().topLeft(), cell.topLeft());
    // The editor is one pixel wider than the rectangle GridCellRect reports.
    QCOMPARE(open->width(), cell.width() + 1);
    QTest::keyClick(open, Qt::Key_Escape);
    QVERIFY(!open->isVisible());
}

void TestTables::doubleClickedListStaysOpen_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("chosen"); // the item taken after the list has stayed open
    // clang-format off
    QTest::newRow("loop type")  << "SG_Shleifs" << 1 << 16  << 0;
    QTest::newRow("relay mode") << "SG_Reles"   << 1 << 4   << 5;
    QTest::newRow("user mode")  << "SG_Keys"    << 2 << 250 << 2;
    // clang-format on
}

void TestTables::doubleClickedListStaysOpen() {
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, chosen);
    auto* table = testsupport::FindWidget<TStringGrid>(Form.get(), grid);
    Select(table, col, row);
    table->scrollTo(table->model()->index(row - 1, col - 1));
    // Through the window, as the platform delivers a double click: press, release, press,
    // double click, release; the last release must not close the list that the double click
    // opened.
    const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
    const QPoint at = table->viewport()->mapTo(Form.get(), cell.center());
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {}, at);
    auto* combo = qobject_cast<TGridComboBox*>(Form->OpenGridEditor());
    QVERIFY(combo);
    QTRY_VERIFY(combo->PopupShown());
    // Waits past the double-click interval and checks again, so that a release arriving later
    // cannot have closed the list.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(combo->PopupShown());
    QCOMPARE(Form->OpenGridEditor(), combo);
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(chosen, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!combo->isVisible());
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    // The cell shows the caption of the item taken.
    QCOMPARE(table->Cell(col, row), combo->ItemCaption(chosen));
    // The swallowed release leaves the grid in no half-pressed state: the next click selects.
    if (QApplication::activeWindow() != Form.get())
        QVERIFY(testsupport::ShowActive(Form.get()));
    // Model row row - 2 is grid row row - 1, the row above; the click must select it and open
    // nothing.
    const QRect above = table->visualRect(table->model()->index(row - 2, col - 1));
    QTest::mouseClick(Form->windowHandle(), Qt::LeftButton, {},
                      table->viewport()->mapTo(Form.get(), above.center()));
    QCOMPARE(table->Row(), row - 1);
    QCOMPARE(Form->OpenGridEditor(), nullptr);
}

void TestTables::checkListLayoutAndMarks() {
    // Sixteen items do not fit into half the page above or below the cell: half the page and
    // two columns, moved up when the list would leave the page.
    auto* list = qobject_cast<TGridCheckList*>(Open(Form->Tab_Keys->SG_Keys, 4, 7));
    QVERIFY(list);
    const QWidget* page = Form->Tab_Keys;
    // The cell's height plus the one pixel GridCellRect leaves out; e.g. a page 600 high with a
    // 21-pixel cell gives a list (600 - 21) / 2 = 289 high.
    const int cellHeight = Form->Tab_Keys->SG_Keys->GridCellRect(4, 7).height() + 1;
    QCOMPARE(list->height(), (page->height() - cellHeight) / 2);
    QVERIFY(list->TwoColumns());
    QVERIFY(list->geometry().bottom() <= page->height());
    // Item 15 lies to the right of item 0, so the items are set out in two columns.
    QVERIFY(list->visualItemRect(list->item(15)).left() >
            list->visualItemRect(list->item(0)).left());
    for (int i = 0; i < 16; ++i)
        QCOMPARE(list->Checked(i), i == 0 || (i >= 4 && i <= 6));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Cfg().GetKeyParts(7), PartBit(1) | PartBit(5) | PartBit(6) | PartBit(7));

    // The marks follow the text: ranges, single numbers, numbers beyond the list ignored.
    TGridCheckList probe(Form->Tab_Keys->SG_Keys, nullptr);
    probe.SetItems({"1", "2", "3", "4", "5"});
    // With five items, "1-2,4" marks items 0, 1 and 3, and "3-9" marks items 2 and 4; 7 and the
    // numbers from 6 to 9 have no item and are ignored, so all five are marked.
    TGridEditing::Set_CheckListBox(QStringLiteral("1-2,4,7,3-9"), QStringLiteral(","), &probe,
                                   QStringLiteral("-"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(probe.Checked(i), true);
    // Setting "5" clears the earlier marks: only item 4 stays marked.
    TGridEditing::Set_CheckListBox(QStringLiteral("5"), QStringLiteral(","), &probe,
                                   QStringLiteral("-"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(probe.Checked(i), i == 4);
}

void TestTables::explanationHintBesideOpenList() {
    auto* combo = qobject_cast<TGridComboBox*>(Open(Form->Tab_Shleifs->SG_Shleifs, 4, 2));
    QVERIFY(combo);
    QTRY_VERIFY(combo->PopupShown());
    QCOMPARE(combo->currentText(), QStringLiteral("2"));
    QLabel* hint = Form->GridEditing->ExplanationHint;
    QVERIFY(hint && hint->isVisible());
    // A partition needs no further explanation, so the hint repeats the item's own text.
    QCOMPARE(hint->text(), QStringLiteral("2")); // a partition is its own explanation
    QAbstractItemView* view = combo->view();
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(hint->text(), QStringLiteral("3"));
    // The hint lies outside the list window, to its right, with its top level with the focused
    // item.
    QVERIFY(hint->geometry().left() >= view->window()->geometry().right());
    const QRect item = view->visualRect(view->currentIndex());
    QCOMPARE(hint->geometry().top(), view->viewport()->mapToGlobal(item.topLeft()).y());
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());
    QVERIFY(!hint->isVisible());
    QCOMPARE(Cfg().GetShleifPart(2), 2); // Escape keeps the item the list opened on
}

void TestTables::explanationHintStaysOnTheScreen_data() {
    QTest::addColumn<int>("col"); // of the loop table
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("item");       // the item focused in the list
    QTest::addColumn<QString>("window"); // moved so that the cell is "" as is, "right" at the
                                         // screen's right edge, "centred" on the screen
    QTest::addColumn<QString>("side");   // where the hint goes: "right", "left" or "over"
    // Item 6 of the loop types has the longest explanation, wider than half of any screen.
    // clang-format off
    QTest::newRow("short hint, room on the right")   << 4 << 2  << 2 << ""        << "right";
    QTest::newRow("list at the screen's right edge") << 4 << 2  << 2 << "right"   << "left";
    QTest::newRow("long hint, room on neither side") << 1 << 3  << 6 << "centred" << "over";
    QTest::newRow("long hint, lowest loop")          << 1 << 16 << 6 << "centred" << "over";
    // clang-format on
}

void TestTables::explanationHintStaysOnTheScreen() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, item);
    QFETCH(QString, window);
    QFETCH(QString, side);
    const QPoint home = Form->pos();
    // The guard moves the form back even when a failed check leaves the test early, so later tests
    // find the window where it was.
    const auto back = qScopeGuard([&] { Form->move(home); });
    const QRect screen = Form->screen()->availableGeometry();
    TStringGrid* grid = Form->Tab_Shleifs->SG_Shleifs;
    Form->PagesParam->setCurrentWidget(Form->Tab_Shleifs);
    const QRect cell = grid->GridCellRect(col, row).translated(grid->pos());
    // The cell's rectangle in global coordinates, used to move the form so that the cell sits
    // where the row wants it.
    const QRect onScreen(grid->parentWidget()->mapToGlobal(cell.topLeft()), cell.size());
    if (window == QLatin1String("right"))
        Form->move(Form->pos() + QPoint(screen.right() - 4 - onScreen.right(), 0));
    else if (window == QLatin1String("centred"))
        Form->move(Form->pos() + QPoint(screen.center().x() - onScreen.center().x(), 0));
    auto* combo = qobject_cast<TGridComboBox*>(Open(grid, col, row));
    QVERIFY(combo);
    QTRY_VERIFY(combo->PopupShown());
    QAbstractItemView* view = combo->view();
    // Selecting item - 1 and pressing Down makes model index item the focused item, e.g. item 6
    // gives index 5, then 6; the key press is what updates the hint.
    view->setCurrentIndex(view->model()->index(item - 1, 0));
    QTest::keyClick(view, Qt::Key_Down);
    QLabel* hint = Form->GridEditing->ExplanationHint;
    QVERIFY(hint && hint->isVisible());
    const QRect list = view->window()->geometry();
    const QRect placed = hint->geometry();
    // Whichever side is chosen, the whole hint must lie inside the screen's available area.
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("hint %1,%2 %3x%4 off the screen")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // "right" sits just past the list's right edge, "left" just before its left edge, and "over"
    // flush with the screen's right edge.
    if (side == QLatin1String("right"))
        QCOMPARE(placed.left(), list.right() + 1);
    else if (side == QLatin1String("left"))
        QCOMPARE(placed.right(), list.left() - 1);
    else
        QCOMPARE(placed.right(), screen.right()); // pushed in from the right, over the list
    const QRect local = view->visualRect(view->currentIndex());
    const QRect focused(view->viewport()->mapToGlobal(local.topLeft()), local.size());
    // A hint laid over the list must leave the focused item uncovered; beside the list, it is
    // level with that item.
    if (side == QLatin1String("over"))
        QVERIFY(!placed.intersects(focused)); // the focused item stays readable
    else
        QCOMPARE(placed.top(), focused.top());
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());
}

void TestTables::editedThenWrittenAgreesWithTheCoreWriter() {
    // The same changes made through the editors and through the core operations give the
    // same configuration text.
    T_Command_DEVICE expected = *State.WorkConfig;
    TypeAndEnter(Form->Tab_Parts->SG_Parts, 1, 5, QStringLiteral("45"));
    expected.SetPartDelay(5, 45);
    ChooseItem(Form->Tab_Shleifs->SG_Shleifs, 1, 2, 1); // position 2: "охранный с задержкой"
    CommitLoopType(expected, 2, LoopTypeCodeAt(2));
    TypeAndEnter(Form->Tab_Shleifs->SG_Shleifs, 2, 2, QStringLiteral("15"));
    CommitLoopDelay(expected, 2, 15);
    TypeAndEnter(Form->Tab_Shleifs->SG_Shleifs, 3, 2, QStringLiteral("Ворота"));
    expected.SetShleifName(2, W("Ворота"));
    ChooseItem(Form->Tab_Rele->SG_Reles, 1, 3, 10);
    CommitRelayMode(expected, 3, 10);
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 1, 9, QStringLiteral("Новый"));
    expected.SetKeyName(9, W("Новый"));
    // Item 1 of the user mode list is mode 1.
    ChooseItem(Form->Tab_Keys->SG_Keys, 2, 9, 1);
    expected.SetKeyType(9, 1);
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 3, 9, QStringLiteral("beef"));
    (void)CommitKeyCode(expected, 9, "BEEF");
    auto* list = qobject_cast<TGridCheckList*>(Open(Form->Tab_Keys->SG_Keys, 4, 9));
    QVERIFY(list);
    // Items 2 and 3 are partitions 3 and 4; Escape commits them, as with Enter.
    list->SetChecked(2, true);
    list->SetChecked(3, true);
    QTest::keyClick(list, Qt::Key_Escape);
    expected.SetKeyParts(9, expected.GetKeyParts(9) | PartBit(3) | PartBit(4));
    // The alarm-repeat combo's index is the stored value: index 4 stores 4.
    Form->Tab_Shleifs->CB_Shleif_AlarmRepeat->setCurrentIndex(4);
    expected.SetAlarmRepeat(4);

    Form->UnLoad_All();
    // Both sides go through the same unload rules before their texts are compared.
    ApplyTableUnloadRules(expected);
    // The texts are compared line by line, so a failure reports the first line that differs.
    const QList<QByteArray> got = QByteArray::fromStdString(Text()).split('\n');
    const QList<QByteArray> want = QByteArray::fromStdString(ConfigTextBytes(expected)).split('\n');
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QCOMPARE(got[i], want[i]); // names the first line that differs
}

void TestTables::lastItemOfEachRange() {
    // The editor of the last row lies over that row's cell, in sight, and what is typed or
    // chosen there lands on that item alone.
    struct Case {
        const char* name;
        TStringGrid* grid;
        int col, row;
        QString typed; // empty: choose `item` from the list
        int item;
        // Applies to the expected copy the change that the case makes through the editor.
        std::function<void(T_Command_DEVICE&)> change;
    };
    // clang-format off
    const Case cases[] = {
        {"partition 16 exit delay", Form->Tab_Parts->SG_Parts, 1, 16, QStringLiteral("55"), 0,
         [](T_Command_DEVICE& c) { c.SetPartDelay(16, 55); }},
        {"loop 16 name", Form->Tab_Shleifs->SG_Shleifs, 3, 16, QStringLiteral("Ворота"), 0,
         [](T_Command_DEVICE& c) { c.SetShleifName(16, W("Ворота")); }},
        {"relay 4 mode", Form->Tab_Rele->SG_Reles, 1, 4, QString(), 1,
         [](T_Command_DEVICE& c) { CommitRelayMode(c, 4, 1); }},
        {"user 250 code", Form->Tab_Keys->SG_Keys, 3, 250, QStringLiteral("beef"), 0,
         [](T_Command_DEVICE& c) { (void)CommitKeyCode(c, 250, "BEEF"); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Taken afresh for each case, so the earlier cases' edits are included and each case
        // checks its own change on top of them.
        T_Command_DEVICE expected = *State.WorkConfig;
        c.change(expected);
        QWidget* editor = Open(c.grid, c.col, c.row);
        QVERIFY2(editor, c.name);
        const QRect cell = c.grid->GridCellRect(c.col, c.row).translated(c.grid->pos());
        QCOMPARE(editor->geometry().topLeft(), cell.topLeft());
        // The grid's viewport, in the page's coordinates; it must contain the whole cell, so the
        // last row is in sight.
        const QRect sight = c.grid->viewport()->geometry().translated(c.grid->pos());
        QVERIFY2(sight.contains(cell), c.name);
        if (c.typed.isEmpty()) {
            auto* combo = qobject_cast<TGridComboBox*>(editor);
            QVERIFY2(combo, c.name);
            QTRY_VERIFY(combo->PopupShown());
            combo->view()->setCurrentIndex(combo->view()->model()->index(c.item, 0));
            QTest::keyClick(combo->view(), Qt::Key_Return);
            QTRY_VERIFY(!combo->isVisible());
        } else {
            // Typed straight into the open editor with nothing cleared first; the expected change
            // assumes the typed text replaces the cell's value.
            testsupport::TypeText(editor, c.typed);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QVERIFY2(!Form->OpenGridEditor(), c.name);
        QVERIFY2(Text() == ConfigTextBytes(expected), c.name);
    }
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 16), QStringLiteral("55"));
    QCOMPARE(Form->Tab_Shleifs->SG_Shleifs->Cell(3, 16), QStringLiteral("Ворота"));
    QCOMPARE(Form->Tab_Rele->SG_Reles->Cell(2, 4), QStringLiteral("90")); // the mode brought a time
    // "beef" is stored upper-cased and padded with zeros to twelve characters.
    QCOMPARE(Form->Tab_Keys->SG_Keys->Cell(3, 250), QStringLiteral("BEEF00000000"));
}

void TestTables::focusAfterLeavingAnOpenEditor_data() {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus"); // the control that has the focus afterwards
    QTest::addColumn<QString>("page");  // the page shown afterwards
    // The editor follows its grid in the tab order: Tab goes on to the control after the grid
    // (on the partition page, which has no other, to the command buttons), Shift+Tab back to
    // the grid. Another page gives the focus to the field that page remembers.
    // clang-format off
    QTest::newRow("partitions, Tab")      << "SG_Parts"   << 1 << "tab"      << "B_Open"                << "Tab_Parts";
    QTest::newRow("partitions, Shift+Tab")<< "SG_Parts"   << 1 << "backtab"  << "SG_Parts"              << "Tab_Parts";
    QTest::newRow("loop name, Tab")       << "SG_Shleifs" << 3 << "tab"      << "CB_Shleif_AlarmRepeat" << "Tab_Shleifs";
    QTest::newRow("relay time, Tab")      << "SG_Reles"   << 2 << "tab"      << "CB_Rele_ActiveKTS"     << "Tab_Rele";
    QTest::newRow("user parts, Tab")      << "SG_Keys"    << 4 << "tab"      << "CB_HideKeyCodes"       << "Tab_Keys";
    QTest::newRow("loop name, Ctrl+Tab")  << "SG_Shleifs" << 3 << "next page"<< "CB_Rele_ActiveTamper"  << "Tab_Rele";
    QTest::newRow("user code, Ctrl+Tab")  << "SG_Keys"    << 3 << "next page"<< "E_Common_Password"     << "Tab_Common";
    // clang-format on
}

void TestTables::focusAfterLeavingAnOpenEditor() {
    QFETCH(QString, grid);
    QFETCH(int, col);
    QFETCH(QString, how);
    QFETCH(QString, focus);
    QFETCH(QString, page);
    auto* table = testsupport::FindWidget<TStringGrid>(Form.get(), grid);
    // The pages reached by Ctrl+Tab remember a field other than their first.
    Form->GotoItem(Form->Tab_Rele, Form->Tab_Rele->CB_Rele_ActiveTamper);
    QTRY_VERIFY(Form->Tab_Rele->CB_Rele_ActiveTamper->hasFocus());
    Form->GotoItem(Form->Tab_Common, Form->Tab_Common->E_Common_Password);
    QTRY_VERIFY(Form->Tab_Common->E_Common_Password->hasFocus());
    const int row = 3;
    auto* editor = Open(table, col, row);
    QVERIFY(editor);
    const QString before = table->Cell(col, row);
    // In a check list, Space inverts item 15, partition 16; the other editors get typed digits, so
    // the cell's text changes either way.
    if (auto* list = qobject_cast<TGridCheckList*>(editor)) {
        list->setCurrentRow(15);
        QTest::keyClick(list, Qt::Key_Space);
    } else {
        testsupport::TypeText(editor, col == 3 && grid == QLatin1String("SG_Keys")
                                          ? QStringLiteral("77")
                                          : QStringLiteral("7"));
    }
    if (how == QLatin1String("tab"))
        QTest::keyClick(editor, Qt::Key_Tab);
    else if (how == QLatin1String("backtab"))
        QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    QVERIFY(!editor->isVisible());
    QVERIFY(table->Cell(col, row) != before); // committed on the way out
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(Form->PagesParam->currentWidget()->objectName(), page);
    // Back on the table's page the grid has the focus again, on the cell that was edited.
    Form->PagesParam->setCurrentWidget(table->parentWidget());
    // Only after Ctrl+Tab is the grid checked to take the focus back, on the same row and column.
    if (how == QLatin1String("next page")) {
        QTRY_VERIFY(table->hasFocus());
        QCOMPARE(table->Row(), row);
        QCOMPARE(table->Col(), col);
    }
}

void TestTables::keypadEnterEndsAnEditAsReturnDoes_data() {
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("key");
    // Four editors times two keys give eight rows.
    for (const char* editor : {"digits", "check list", "drop-down list", "siren list"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Return").arg(editor)))
            << QString::fromLatin1(editor) << int(Qt::Key_Return);
        QTest::newRow(qPrintable(QStringLiteral("%1, keypad Enter").arg(editor)))
            << QString::fromLatin1(editor) << int(Qt::Key_Enter);
    }
}

// The same edit, opened and ended by either key, gives the same configuration, with the editor
// closed and the focus back on its cell.
void TestTables::keypadEnterEndsAnEditAsReturnDoes() {
    QFETCH(QString, editor);
    QFETCH(int, key);
    // The keypad Enter comes with the keypad modifier, as the platform sends it; Return comes with
    // none.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    T_Command_DEVICE expected = *State.WorkConfig;
    QWidget* cell = nullptr;
    auto open = [&](TStringGrid* grid, int col, int row) {
        Select(grid, col, row);
        QTest::keyClick(grid, Qt::Key(key), modifiers);
        // The widget that must have the focus once the editor closes.
        cell = grid;
        return Form->OpenGridEditor();
    };
    if (editor == QLatin1String("digits")) {
        QWidget* edit = open(Form->Tab_Parts->SG_Parts, 1, 4);
        QVERIFY(qobject_cast<TGridMaskEdit*>(edit));
        testsupport::TypeText(edit, QStringLiteral("42"));
        QTest::keyClick(edit, Qt::Key(key), modifiers);
        expected.SetPartDelay(4, 42);
    } else if (editor == QLatin1String("check list")) {
        auto* list = qobject_cast<TGridCheckList*>(open(Form->Tab_Keys->SG_Keys, 4, 3));
        QVERIFY(list);
        // Row 8 is partition 9, which user 3 lacks, so marking it adds that bit.
        list->setCurrentRow(8);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key(key), modifiers);
        expected.SetKeyParts(3, expected.GetKeyParts(3) | PartBit(9));
    } else if (editor == QLatin1String("drop-down list")) {
        auto* combo = qobject_cast<TGridComboBox*>(open(Form->Tab_Keys->SG_Keys, 2, 4));
        QVERIFY(combo);
        QTRY_VERIFY(combo->PopupShown());
        // User 4 is in mode 0; Down moves to item 1, so mode 1 is stored.
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key(key), modifiers);
        QTRY_VERIFY(!combo->isVisible());
        expected.SetKeyType(4, 1);
    } else {
        Form->PagesParam->setCurrentWidget(Form->Tab_Indic);
        QTableWidget* siren = Form->Tab_Indic->SG_Indic_Sirena_Parts;
        siren->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(siren, Qt::Key(key), modifiers);
        QListWidget* list = Form->Tab_Indic->PARTS_CLB;
        QVERIFY(list->isVisible());
        list->setCurrentRow(11);
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key(key), modifiers);
        QVERIFY(!list->isVisible());
        // Space inverts partition 12's mark, whatever the default holds, so the expectation flips
        // the bit with XOR instead of setting it.
        expected.SetSirenParts(expected.GetSirenParts() ^ PartBit(12));
        cell = siren;
    }
    QCOMPARE(Form->OpenGridEditor(), nullptr);
    QVERIFY(Text() == ConfigTextBytes(expected));
    // The window's focus (the offscreen platform does not give the activation back to the window
    // when an item list closes).
    QTRY_COMPARE(Form->focusWidget(), cell);
}

void TestTables::screenshots() {
    // Skipped unless a folder for the pictures is given in the environment.
    if (qEnvironmentVariableIsEmpty("ZANOR_SCREENSHOT_DIR"))
        QSKIP("ZANOR_SCREENSHOT_DIR not set");
    auto shot = [&](const QString& name) {
        testsupport::SaveScreenshot(Form.get(), name);
    };
    for (auto [page, name] : {std::pair<QWidget*, const char*>{Form->Tab_Parts, "tables-parts"},
                              {Form->Tab_Shleifs, "tables-loops"},
                              {Form->Tab_Rele, "tables-relays"},
                              {Form->Tab_Keys, "tables-keys-hidden"}}) {
        Form->PagesParam->setCurrentWidget(page);
        shot(QString::fromLatin1(name));
    }
    // Two clicks: codes shown for the picture, then hidden again.
    Form->Tab_Keys->CB_HideKeyCodes->click();
    shot(QStringLiteral("tables-keys-shown"));
    Form->Tab_Keys->CB_HideKeyCodes->click();
    // User 3 typing user 7's code brings up the duplicate notice for the next picture.
    TypeAndEnter(Form->Tab_Keys->SG_Keys, 3, 3, QStringLiteral("7777"));
    shot(QStringLiteral("tables-duplicate-notice"));

    QWidget* edit = Open(Form->Tab_Parts->SG_Parts, 1, 2);
    shot(QStringLiteral("editor-digits"));
    QTest::keyClick(edit, Qt::Key_Escape);
    edit = Open(Form->Tab_Shleifs->SG_Shleifs, 3, 2);
    shot(QStringLiteral("editor-text"));
    QTest::keyClick(edit, Qt::Key_Escape);
    edit = Open(Form->Tab_Keys->SG_Keys, 3, 1);
    shot(QStringLiteral("editor-hex"));
    QTest::keyClick(edit, Qt::Key_Escape);
    edit = Open(Form->Tab_Rele->SG_Reles, 3, 1);
    shot(QStringLiteral("editor-checklist"));
    QTest::keyClick(edit, Qt::Key_Escape);
    auto* combo = qobject_cast<TGridComboBox*>(Open(Form->Tab_Shleifs->SG_Shleifs, 1, 3));
    QTRY_VERIFY(combo->PopupShown());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    // The list and its hint are windows of their own: take the whole screen once drawn.
    QTest::qWait(500);
    QScreen* screen = Form->screen();
    // grabWindow(0) takes the whole screen, so the separate list and hint windows are in the
    // picture.
    screen->grabWindow(0).save(qEnvironmentVariable("ZANOR_SCREENSHOT_DIR") +
                               QStringLiteral("/editor-list-with-hint.png"));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());

    // The window against the screen's right edge: the hint stays on the screen.
    const QPoint home = Form->pos();
    // The form's frame is moved so that its right side meets the screen's right edge.
    Form->move(screen->availableGeometry().right() - Form->frameGeometry().width(), home.y());
    QTest::qWait(200);
    combo = qobject_cast<TGridComboBox*>(Open(Form->Tab_Shleifs->SG_Shleifs, 1, 16));
    QTRY_VERIFY(combo->PopupShown());
    // Index 5, then Down, focuses index 6, the loop type with the longest explanation.
    combo->view()->setCurrentIndex(combo->view()->model()->index(5, 0));
    QTest::keyClick(combo->view(), Qt::Key_Down); // the longest explanation
    QTest::qWait(500);
    screen->grabWindow(0).save(qEnvironmentVariable("ZANOR_SCREENSHOT_DIR") +
                               QStringLiteral("/editor-list-hint-right-edge.png"));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());
    Form->move(home);

    // A double click on a user's mode: the list stays open after the button is released.
    Select(Form->Tab_Keys->SG_Keys, 2, 4);
    const QRect cell =
        Form->Tab_Keys->SG_Keys->visualRect(Form->Tab_Keys->SG_Keys->model()->index(3, 1));
    QTest::mouseDClick(Form->windowHandle(), Qt::LeftButton, {},
                       Form->Tab_Keys->SG_Keys->viewport()->mapTo(Form.get(), cell.center()));
    combo = qobject_cast<TGridComboBox*>(Form->OpenGridEditor());
    QVERIFY(combo);
    QTest::qWait(800);
    QVERIFY(combo->PopupShown());
    screen->grabWindow(0).save(qEnvironmentVariable("ZANOR_SCREENSHOT_DIR") +
                               QStringLiteral("/editor-list-after-double-click.png"));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QTRY_VERIFY(!combo->isVisible());
}

QTEST_MAIN(TestTables)
#include "tst_tables.moc"

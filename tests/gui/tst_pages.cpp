// The parameter pages "Общие" and "Индикация": what they show after a load or a reset, what
// they store and when, the siren-partition list, and values that do not fit their fields.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/PageControls.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanor;
using testsupport::FindWidget;
using testsupport::ModalAnswerer;

namespace {

// A configuration with every page value away from its default.
T_Command_DEVICE RichConfig() {
    T_Command_DEVICE cfg;
    // Key 2 is stored in the single-byte Cp1251 encoding, so the page has to turn it back into
    // "Старый ключ" for E_Common_KEYOld to match.
    cfg.SetFileKey(1, "Key 1 of the panel");
    cfg.SetFileKey(2, Utf8ToCp1251Lossy("Старый ключ"));
    cfg.SetPasswordCommand("12345");
    cfg.SetKeyDisarm(false);
    cfg.SetEntryMessage(true);
    cfg.SetLogEnable(false);
    cfg.SetBackupSignal(1);
    cfg.SetAccelLevel(5);
    cfg.SetExtIndicTime(120);
    cfg.SetExtIndicPart(7);
    cfg.SetBuzzerLevel(4);
    // A siren time of 0 must still show as "0", not as an empty field.
    cfg.SetSirenTime(0);
    // Partitions 2, 3, 4, 9 and 16 are expected in the cell as "2-4,9,16": a run of consecutive
    // partitions becomes a range, and lone ones are listed by themselves.
    cfg.SetSirenParts(PartBit(2) | PartBit(3) | PartBit(4) | PartBit(9) | PartBit(16));
    return cfg;
}

// The text of a configuration after an unload of pages that show it unchanged: the tables apply
// their rules, the parameter pages change nothing.
std::string UnloadedAsShown(T_Command_DEVICE cfg) {
    // The configuration is taken by value, so the table rules change only this copy and never the
    // caller's work configuration.
    ApplyTableUnloadRules(cfg);
    return ConfigTextBytes(cfg);
}

} // namespace

// One window serves every test: initTestCase builds it once and init reloads a default
// configuration before each test, so edits made by one test do not carry into the next.
class TestPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void showsALoadedConfiguration();
    void resetShowsTheDefaults();
    void armWithoutLinkClearedByALaterLoad();
    void backupInputComboPaintsItsLabels();
    void fieldsReachTheModelOnlyOnUnload();
    void zonePartitionStoresAtOnce();
    void sirenListStoresOnEveryClose_data();
    void sirenListStoresOnEveryClose();
    void sirenListReopensWithTheStoredMarks();
    void valuesLongerThanTheirFieldsSurvive();
    void pasteKeepsTheFieldsCharacters_data();
    void pasteKeepsTheFieldsCharacters();
    void spinnersStepWithinTheirRange();

private:
    // Loads the configuration's text into the window as opening a file does.
    void Load(const T_Command_DEVICE& cfg);
    TForm2& Form() { return *form; }
    T_Command_DEVICE& Work() { return *state.WorkConfig; }
    void ShowPage(QWidget* page) { form->PagesParam->setCurrentWidget(page); }
    void OpenSirenList();
    // The 1-based numbers of the marked items of the siren list.
    QList<int> Marked() const;

    // Serves as an empty working directory while the window starts up, and later holds long.ini.
    QTemporaryDir dir;
    // Declared before form, so it is destroyed after the window that was built from it.
    SharedState state;
    std::unique_ptr<TForm2> form;
};

void TestPages::initTestCase() {
    form = std::make_unique<TForm2>(state, QStringList{});
    // The three dialogs are children of the window, so they go away with it; SetDialogs hands them
    // over before CreateObjects runs and the window is shown.
    auto* error = new TFormErrorMessage(form.get());
    auto* ok = new TFormOkMessage(form.get());
    auto* key = new TFormDialogSetKeyConfig(form.get());
    form->SetDialogs(error, ok, key);
    state.CreateObjects();
    const QString previous = QDir::currentPath();
    // The working directory is switched only while the window is shown, then restored to what it
    // was.
    QDir::setCurrent(dir.path()); // no start-up file there
    QVERIFY(testsupport::ShowActive(form.get()));
    QDir::setCurrent(previous);
}

void TestPages::init() {
    // The window is made active again before each test, because several checks depend on keyboard
    // focus and hasFocus.
    QApplication::setActiveWindow(form.get());
    // A default configuration resets the pages and the work configuration, and "Общие" is put in
    // front, which several tests expect.
    Load(T_Command_DEVICE());
    ShowPage(form->Tab_Common);
}

// Sets the window's configuration text from the configuration's bytes, then loads the work
// configuration and the pages from it with an empty second argument, as opening a file does; tests
// that need a real file call the same two steps with text read from disk.
void TestPages::Load(const T_Command_DEVICE& cfg) {
    form->SetConfigText(ConfigTextBytes(cfg));
    form->LoadFormFromFile(*state.WorkConfig, {});
}

void TestPages::OpenSirenList() {
    ShowPage(form->Tab_Indic);
    QTableWidget* grid = form->Tab_Indic->SG_Indic_Sirena_Parts;
    // The siren partitions are one cell at row 0, column 0; clicking it opens PARTS_CLB, and QTRY
    // waits until the list has taken the focus.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 0)).center());
    QTRY_VERIFY(form->Tab_Indic->PARTS_CLB->hasFocus());
}

QList<int> TestPages::Marked() const {
    QList<int> out;
    // Item i stands for partition i + 1, so with items 0, 1, 2 and 4 checked the result is {1, 2,
    // 3, 5}.
    for (int i = 0; i < form->Tab_Indic->PARTS_CLB->count(); ++i)
        if (form->Tab_Indic->PARTS_CLB->item(i)->checkState() == Qt::Checked)
            out << i + 1;
    return out;
}

void TestPages::showsALoadedConfiguration() {
    Load(RichConfig());
    // The expected text after an unload is taken straight after the load, before any page has been
    // shown or unloaded, and it is compared again at the end.
    const std::string loaded = UnloadedAsShown(Work());
    QCOMPARE(form->Tab_Common->E_Common_KEY->text(), QStringLiteral("Key 1 of the panel"));
    QCOMPARE(form->Tab_Common->E_Common_KEYOld->text(), QStringLiteral("Старый ключ"));
    QCOMPARE(form->Tab_Common->E_Common_Password->text(), QStringLiteral("12345"));
    QVERIFY(!form->Tab_Common->CB_Mode_UnlockMode->isChecked());
    QVERIFY(form->Tab_Common->CB_Mode_EnterEnable->isChecked());
    QVERIFY(!form->Tab_Common->CB_Mode_LogEnable->isChecked());
    QCOMPARE(form->Tab_Common->CB_Mode_PowerOffMode->currentText(),
             QStringLiteral("нормально замкнутый"));
    QCOMPARE(form->Tab_Common->TB_Mode_Accel->value(), 5);
    // The label follows the slider and shows its value in parentheses after a leading space.
    QCOMPARE(form->Tab_Common->L_Mode_Accel2->text(), QStringLiteral(" (5)"));
    QCOMPARE(form->Tab_Indic->E_Indic_ExtIndic->text(), QStringLiteral("120"));
    QCOMPARE(form->Tab_Indic->CB_Indic_Zone->currentText(), QStringLiteral("раздел 7"));
    QCOMPARE(form->Tab_Indic->TB_Indic_IntZummer->value(), 4);
    QCOMPARE(form->Tab_Indic->L_Indic_IntZummer_3->text(), QStringLiteral(" (4)"));
    QCOMPARE(form->Tab_Indic->E_Indic_Sirena->text(), QStringLiteral("0"));
    QCOMPARE(form->Tab_Indic->SG_Indic_Sirena_Parts->item(0, 0)->text(),
             QStringLiteral("2-4,9,16"));
    // The two groups of "Режимы" are seen on "Общие".
    QVERIFY(form->Tab_Common->CB_Mode_UnlockMode->isVisible());
    QVERIFY(form->Tab_Common->TB_Mode_Accel->isVisible());
    // GB_Mode_Common has to sit inside the "Общие" page.
    QVERIFY(form->Tab_Common->isAncestorOf(form->Tab_Common->GB_Mode_Common));
    // Each field has a fixed help context number: 101 for the key, 232 for the slider and 335 for
    // the siren list.
    QCOMPARE(HelpContext(form->Tab_Common->E_Common_KEY), 101);
    QCOMPARE(HelpContext(form->Tab_Common->TB_Mode_Accel), 232);
    QCOMPARE(HelpContext(form->Tab_Indic->PARTS_CLB), 335);
    testsupport::SaveScreenshot(form.get(), QStringLiteral("page_common_rich"));
    ShowPage(form->Tab_Indic);
    testsupport::SaveScreenshot(form.get(), QStringLiteral("page_indic_rich"));

    // Nothing is changed by showing and unloading it.
    form->UnLoad_All();
    QCOMPARE(ConfigTextBytes(Work()), loaded);
}

void TestPages::resetShowsTheDefaults() {
    Load(RichConfig());
    ModalAnswerer answers;
    // The reset asks for confirmation in a modal dialog; the answerer presses its BitBtnContinue,
    // and Answered() == 1 shows that exactly one modal came up.
    answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(form->B_Default, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);

    // After the reset the defaults are: empty keys and password, unlock mode, no-link lock and the
    // log on, entry message off, acceleration 3, normally open backup input, indicator 90,
    // partition 1, buzzer 1, siren 90 and no siren partitions.
    QVERIFY(form->Tab_Common->E_Common_KEY->text().isEmpty());
    QVERIFY(form->Tab_Common->E_Common_KEYOld->text().isEmpty());
    QVERIFY(form->Tab_Common->E_Common_Password->text().isEmpty());
    QVERIFY(form->Tab_Common->CB_Mode_UnlockMode->isChecked());
    QVERIFY(form->Tab_Common->CB_Mode_LockNoIP->isChecked());
    QVERIFY(form->Tab_Common->CB_Mode_LogEnable->isChecked());
    QVERIFY(!form->Tab_Common->CB_Mode_EnterEnable->isChecked());
    QCOMPARE(form->Tab_Common->TB_Mode_Accel->value(), 3);
    QCOMPARE(form->Tab_Common->L_Mode_Accel2->text(), QStringLiteral(" (3)"));
    QCOMPARE(form->Tab_Common->CB_Mode_PowerOffMode->currentText(),
             QStringLiteral("нормально разомкнутый"));
    QCOMPARE(form->Tab_Indic->E_Indic_ExtIndic->text(), QStringLiteral("90"));
    QCOMPARE(form->Tab_Indic->CB_Indic_Zone->currentText(), QStringLiteral("раздел 1"));
    QCOMPARE(form->Tab_Indic->TB_Indic_IntZummer->value(), 1);
    QCOMPARE(form->Tab_Indic->L_Indic_IntZummer_3->text(), QStringLiteral(" (1)"));
    QCOMPARE(form->Tab_Indic->E_Indic_Sirena->text(), QStringLiteral("90"));
    QVERIFY(form->Tab_Indic->SG_Indic_Sirena_Parts->item(0, 0)->text().isEmpty());
}

void TestPages::armWithoutLinkClearedByALaterLoad() {
    // The two configurations differ only in the arm-without-link flag.
    T_Command_DEVICE set;
    set.SetArmNoLink(true);
    T_Command_DEVICE clear;
    clear.SetArmNoLink(false);
    Load(set);
    QVERIFY(form->Tab_Common->CB_Mode_LockNoIP->isChecked());
    // While the flag is set, the check box stays enabled so that it can be cleared.
    QVERIFY(form->Tab_Common->CB_Mode_LockNoIP->isEnabled());
    Load(clear);
    QVERIFY(!form->Tab_Common->CB_Mode_LockNoIP->isChecked());
    // The ban can be lifted on the page, not put on.
    QVERIFY(!form->Tab_Common->CB_Mode_LockNoIP->isEnabled());
    // After an unload the cleared flag stays cleared in the model.
    form->UnLoad_All();
    QVERIFY(!Work().GetArmNoLink());
}

// Typing, clicking and sliding change the configuration only when the pages are unloaded,
// and then exactly as the core's setters do: the written text matches byte for byte.
// The page watches the backup-input combo itself, to paint its two labels with it; the window
// still paints the combo and remembers it as the mode page's last field.
void TestPages::backupInputComboPaintsItsLabels() {
    TCommonPage* page = form->Tab_Common;
    QComboBox* combo = page->CB_Mode_PowerOffMode;
    QWidget* painted[] = {combo, page->L_Mode_PowerOffMode1, page->L_Mode_PowerOffMode2};
    // A click on the second label moves the focus to the combo.
    QTest::mouseClick(page->L_Mode_PowerOffMode2, Qt::LeftButton);
    QTRY_VERIFY(combo->hasFocus());
    // While the combo has the focus, the combo and both of its labels take the focus colour.
    for (QWidget* w : painted)
        QCOMPARE(ControlColor(w), FocusColor());
    // The window records the combo as the last field of the mode page.
    QCOMPARE(form->LastFocused(TForm2::fpMode), combo);

    // When the focus leaves, the combo goes back to the window colour and the labels to the
    // button-face colour.
    page->E_Common_Password->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!combo->hasFocus());
    QCOMPARE(ControlColor(combo), WindowColor());
    QCOMPARE(ControlColor(page->L_Mode_PowerOffMode1), ButtonFaceColor());
    QCOMPARE(ControlColor(page->L_Mode_PowerOffMode2), ButtonFaceColor());
}

void TestPages::fieldsReachTheModelOnlyOnUnload() {
    // A copy of the work configuration as loaded by init, which becomes the base of the expected
    // result.
    const T_Command_DEVICE loaded = Work();
    const std::string before = ConfigTextBytes(Work());
    QTest::mouseClick(form->Tab_Common->E_Common_KEY, Qt::LeftButton);
    testsupport::TypeText(form->Tab_Common->E_Common_KEY, QStringLiteral("Ключ 7"));
    // The letter is filtered out of the password, so "42a1" is stored as "421".
    testsupport::TypeText(form->Tab_Common->E_Common_Password, QStringLiteral("42a1"));
    // One click turns the entry message from its default, off, to on.
    QTest::mouseClick(form->Tab_Common->CB_Mode_EnterEnable, Qt::LeftButton);
    form->Tab_Common->TB_Mode_Accel->setFocus();
    // End puts the slider at its maximum, 5.
    QTest::keyClick(form->Tab_Common->TB_Mode_Accel, Qt::Key_End);
    // The value label follows the slider at once.
    QCOMPARE(form->Tab_Common->L_Mode_Accel2->text(), QStringLiteral(" (5)"));
    ShowPage(form->Tab_Indic);
    form->Tab_Indic->E_Indic_Sirena->selectAll();
    // Typing over the selected text drops the letter, so "1x5" gives a siren time of 15.
    testsupport::TypeText(form->Tab_Indic->E_Indic_Sirena, QStringLiteral("1x5"));
    form->Tab_Indic->E_Indic_ExtIndic->selectAll();
    // Emptying the indicator field later stores 0.
    QTest::keyClick(form->Tab_Indic->E_Indic_ExtIndic, Qt::Key_Delete);
    form->Tab_Indic->TB_Indic_IntZummer->setFocus();
    // Home puts the buzzer slider at its minimum, 0, and its label shows " (0)".
    QTest::keyClick(form->Tab_Indic->TB_Indic_IntZummer, Qt::Key_Home);
    QCOMPARE(form->Tab_Indic->L_Indic_IntZummer_3->text(), QStringLiteral(" (0)"));
    // All those edits have left the work configuration unchanged so far.
    QCOMPARE(ConfigTextBytes(Work()), before);

    form->UnLoad_All();
    T_Command_DEVICE expected = loaded;
    // The expected text is the loaded configuration after the table rules and after the same
    // setters the page edits correspond to.
    ApplyTableUnloadRules(expected);
    expected.SetFileKey(1, Utf8ToCp1251Lossy("Ключ 7"));
    expected.SetPasswordCommand("421");
    expected.SetEntryMessage(true);
    expected.SetAccelLevel(5);
    expected.SetSirenTime(15);
    expected.SetExtIndicTime(0); // an emptied number field stores 0
    expected.SetBuzzerLevel(0);
    QCOMPARE(ConfigTextBytes(Work()), ConfigTextBytes(expected));
}

void TestPages::zonePartitionStoresAtOnce() {
    ShowPage(form->Tab_Indic);
    QComboBox* zone = form->Tab_Indic->CB_Indic_Zone;
    // Unlike the other fields, the zone combo writes the model on each change: Home picks "нет
    // раздела" and stores 0, End picks the last entry and stores 16.
    zone->setFocus();
    QTest::keyClick(zone, Qt::Key_Home);
    QCOMPARE(zone->currentText(), QStringLiteral("нет раздела"));
    QCOMPARE(Work().GetExtIndicPart(), 0);
    QTest::keyClick(zone, Qt::Key_End);
    QCOMPARE(Work().GetExtIndicPart(), 16);
    // Showing a loaded value writes nothing.
    T_Command_DEVICE cfg;
    cfg.SetExtIndicPart(5);
    // Loading 5 shows partition 5 in the combo, and the work configuration still holds 5
    // afterwards.
    Load(cfg);
    QCOMPARE(Work().GetExtIndicPart(), 5);
}

void TestPages::sirenListStoresOnEveryClose_data() {
    QTest::addColumn<QString>("close");
    // Each row closes the open list in a different way; every one of them must store the marks.
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Enter") << "enter";
    QTest::newRow("click on another tab") << "tab";
    QTest::newRow("click on a check box") << "check";
    QTest::newRow("Tab key") << "tabkey";
}

void TestPages::sirenListStoresOnEveryClose() {
    QFETCH(QString, close);
    OpenSirenList();
    QListWidget* list = form->Tab_Indic->PARTS_CLB;
    QVERIFY(list->isVisible());
    // The list is eight rows tall, each row the cell's height plus 2 pixels; a cell 20 pixels high
    // gives a list of 176.
    QCOMPARE(list->height(), 8 * (form->Tab_Indic->SG_Indic_Sirena_Parts->height() + 2));
    QCOMPARE(Marked(), QList<int>{});
    // Space marks the current item; a double click flips the item under the pointer.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    const QRect fifth = list->visualItemRect(list->item(4));
    // The point lies a quarter of the width right of the centre, on the item's text; the single
    // click only brings the item under the pointer, and the double click marks partition 5.
    const QPoint onText = fifth.center() + QPoint(fifth.width() / 4, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onText);
    // QTRY waits for the double click to take effect before the marks are read.
    QTRY_COMPARE(Marked(), (QList<int>{1, 2, 3, 5}));
    testsupport::SaveScreenshot(form.get(), QStringLiteral("page_indic_siren_list_open"));
    QCOMPARE(Work().GetSirenParts(), TPartsSet(0)); // nothing stored while open

    QTabBar* bar = form->PagesParam->tabBar();
    if (close == "escape") {
        QTest::keyClick(list, Qt::Key_Escape);
    } else if (close == "enter") {
        QTest::keyClick(list, Qt::Key_Return);
    } else if (close == "tab") {
        // The press closes the list and goes no further: the page stays.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->tabRect(form->PagesParam->indexOf(form->Tab_Keys)).center());
        QCOMPARE(form->PagesParam->currentWidget(), form->Tab_Indic);
    } else if (close == "check") {
        // A check box on the other page would flip if the press reached it; use one here.
        auto* box = new QCheckBox(QStringLiteral("probe"), form->Tab_Indic);
        box->setGeometry(20, 400, 100, 20);
        box->show();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        delete box;
    } else {
        // Moving the focus with a Tab reason stands for a press of the Tab key.
        form->Tab_Indic->E_Indic_Sirena->setFocus(Qt::TabFocusReason);
    }
    // Whichever way the list closes, it ends up hidden, partitions 1, 2, 3 and 5 are stored, and
    // the cell shows "1-3,5".
    QVERIFY(!list->isVisible());
    QCOMPARE(Work().GetSirenParts(), PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5));
    QCOMPARE(form->Tab_Indic->SG_Indic_Sirena_Parts->item(0, 0)->text(), QStringLiteral("1-3,5"));
    // Only Escape and Enter give the focus back to the cell.
    if (close == "escape" || close == "enter")
        QVERIFY(form->Tab_Indic->SG_Indic_Sirena_Parts->hasFocus());
    // The next click anywhere is an ordinary click again.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->tabRect(form->PagesParam->indexOf(form->Tab_Keys)).center());
    QCOMPARE(form->PagesParam->currentWidget(), form->Tab_Keys);
}

void TestPages::sirenListReopensWithTheStoredMarks() {
    T_Command_DEVICE cfg;
    // Partition 16 is included so that the last item is checked along with the first ones.
    cfg.SetSirenParts(PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5) | PartBit(16));
    Load(cfg);
    OpenSirenList();
    QCOMPARE(Marked(), (QList<int>{1, 2, 3, 5, 16}));
    // Unmarking all and closing stores no partitions and empties the cell.
    for (int i = 0; i < form->Tab_Indic->PARTS_CLB->count(); ++i)
        form->Tab_Indic->PARTS_CLB->item(i)->setCheckState(Qt::Unchecked);
    QTest::keyClick(form->Tab_Indic->PARTS_CLB, Qt::Key_Escape);
    QCOMPARE(Work().GetSirenParts(), TPartsSet(0));
    QVERIFY(form->Tab_Indic->SG_Indic_Sirena_Parts->item(0, 0)->text().isEmpty());
    // Enter on the cell opens the list again, with nothing marked.
    QTest::keyClick(form->Tab_Indic->SG_Indic_Sirena_Parts, Qt::Key_Return);
    QTRY_VERIFY(form->Tab_Indic->PARTS_CLB->isVisible());
    QCOMPARE(Marked(), QList<int>{});
    // Enter closes the list again, so the window is left with it shut.
    QTest::keyClick(form->Tab_Indic->PARTS_CLB, Qt::Key_Return);
}

// A file key of 40 characters, one holding a character that cannot be typed, and a password of
// 8 digits show whole, are written back unchanged, and only the user's edits are limited.
void TestPages::valuesLongerThanTheirFieldsSurvive() {
    // 40 characters, eight more than the 32 the key field lets the user type.
    const std::string longKey(40, 'K');
    {
        // The file is written and closed inside this block, so its contents are on disk before it
        // is opened for reading.
        QFile file(dir.filePath("long.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        T_Command_DEVICE cfg;
        cfg.SetFileKey(1, longKey);
        // The "ё" in this key is a character the field refuses on input, yet the loaded value has
        // to show it.
        cfg.SetFileKey(2, Utf8ToCp1251Lossy("ёлка_1"));
        cfg.SetPasswordCommand("12345678");
        file.write(QByteArray::fromStdString(ConfigTextBytes(cfg)));
    }
    QFile file(dir.filePath("long.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    form->SetConfigText(file.readAll().toStdString());
    form->LoadFormFromFile(Work(), {});
    const std::string loaded = UnloadedAsShown(Work());
    QCOMPARE(Work().GetFileKey(1), longKey); // the reader keeps it
    QCOMPARE(form->Tab_Common->E_Common_KEY->text(), QString::fromStdString(longKey));
    QCOMPARE(form->Tab_Common->E_Common_KEYOld->text(), QStringLiteral("ёлка_1"));
    QCOMPARE(form->Tab_Common->E_Common_Password->text(), QStringLiteral("12345678"));
    form->UnLoad_All();
    QCOMPARE(ConfigTextBytes(Work()), loaded);

    // Typing cannot make the long key longer; after shortening it, the limit is 32 again.
    TPageEdit* key = form->Tab_Common->E_Common_KEY;
    key->setFocus();
    // end(false) puts the cursor after the last character without selecting anything.
    key->end(false);
    // The field already holds 40 characters, so the typed Z is refused and the length stays 40.
    testsupport::TypeText(key, QStringLiteral("Z"));
    QCOMPARE(key->text().size(), 40);
    // Deleting the first 20 leaves 20 K; of the 20 z typed after that, only 12 fit, which gives 12
    // z followed by 20 K, 32 in all.
    key->setSelection(0, 20);
    QTest::keyClick(key, Qt::Key_Delete);
    QCOMPARE(key->text().size(), 20);
    testsupport::TypeText(key, QString(20, QLatin1Char('z')));
    QCOMPARE(key->text().size(), 32);
    // A paste into a full field keeps what fits, cut where it went in.
    key->setSelection(1, 2);
    testsupport::PasteInto(key, QStringLiteral("-ab-cd-"));
    QCOMPARE(key->text(),
             QStringLiteral("zab") + QString(9, QLatin1Char('z')) + QString(20, QLatin1Char('K')));
    QCOMPARE(key->cursorPosition(), 3);
    // Editing the old key filters it like typing would.
    form->Tab_Common->E_Common_KEYOld->end(false);
    testsupport::PasteInto(form->Tab_Common->E_Common_KEYOld, QStringLiteral("2"));
    QCOMPARE(form->Tab_Common->E_Common_KEYOld->text(), QStringLiteral("лка_12"));
}

void TestPages::pasteKeepsTheFieldsCharacters_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // clang-format off
    QTest::newRow("file key drops minus")       << "E_Common_KEY"      << "ab c-12"     << "ab c12";
    QTest::newRow("file key drops Ё, keeps Cyr")<< "E_Common_KEYOld"   << "Ёлка;1"      << "лка1";
    QTest::newRow("file key drops non-1251")    << "E_Common_KEY"      << "a日b€"       << "ab";
    QTest::newRow("password keeps digits")      << "E_Common_Password" << "1a2b3"       << "123";
    QTest::newRow("password limit binds paste") << "E_Common_Password" << "12345678"    << "12345";
    QTest::newRow("siren time digits")          << "E_Indic_Sirena"    << "9 x9"        << "99";
    QTest::newRow("indicator time digits")      << "E_Indic_ExtIndic"  << "-12.5"       << "125";
    // clang-format on
}

void TestPages::pasteKeepsTheFieldsCharacters() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    // The field is looked up by its object name, so a single test body covers each row's field.
    auto* edit = FindWidget<TPageEdit>(form.get(), field);
    // The field starts empty, so its text is exactly what was kept and the cursor has to end right
    // after it.
    edit->clear();
    testsupport::PasteInto(edit, pasted);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(edit->cursorPosition(), kept.size());
}

void TestPages::spinnersStepWithinTheirRange() {
    ShowPage(form->Tab_Indic);
    TUpDown* up = form->Tab_Indic->UD_Indic_ExtIndic;
    // Two clicks on the up arrow from 998 reach 999 and then stay there, so 999 is the field's
    // top.
    form->Tab_Indic->E_Indic_ExtIndic->SetValueText(QStringLiteral("998"));
    // Two pixels below the top edge hits the spinner's up arrow, and three above the bottom edge
    // its down arrow.
    const QPoint upper(up->width() / 2, 2);
    const QPoint lower(up->width() / 2, up->height() - 3);
    QTest::mouseClick(up, Qt::LeftButton, {}, upper);
    QTest::mouseClick(up, Qt::LeftButton, {}, upper);
    QCOMPARE(form->Tab_Indic->E_Indic_ExtIndic->text(), QStringLiteral("999"));
    QVERIFY(form->Tab_Indic->E_Indic_ExtIndic->hasFocus()); // the spinner's field takes the focus
    // Two clicks down from 1 stop at 0, the siren time's lowest value.
    form->Tab_Indic->E_Indic_Sirena->SetValueText(QStringLiteral("1"));
    QTest::mouseClick(form->Tab_Indic->UD_Indic_Sirena, Qt::LeftButton, {}, lower);
    QTest::mouseClick(form->Tab_Indic->UD_Indic_Sirena, Qt::LeftButton, {}, lower);
    QCOMPARE(form->Tab_Indic->E_Indic_Sirena->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"

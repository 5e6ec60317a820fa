// What a screen reader gets from the main window: a name for every visible control on every page,
// the column title and row number of a table cell, and the captions of the picture buttons.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/PictureButtons.h"
#include "widgets/StringGrid.h"

#include <QAccessible>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace zanor;

namespace {

// The accessible Name of the object, or an empty string when it has no accessible interface.
QString NameOf(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    return a ? a->text(QAccessible::Name) : QString();
}

// `col` and `row` are 1-based, as the tests count; the table interface counts from 0. So
// CellName(grid, 1, 7) asks for cellAt(6, 0). A missing interface at any step gives an empty name.
QString CellName(TStringGrid* grid, int col, int row) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface* table = a ? a->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row - 1, col - 1) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString();
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyVisibleControlOnEveryPageHasAName();
    void namesComeFromTheCaptions_data();
    void namesComeFromTheCaptions();
    void tableCellsSayColumnAndRowAndKeepCodesHidden();

private:
    // The start-up path points at a file inside this empty folder, so nothing is read at start-up.
    QTemporaryDir Dir;
    SharedState State;
    std::unique_ptr<TForm2> Form;
};

void TestAccessibility::initTestCase() {
    Form = std::make_unique<TForm2>(State, QStringList{Dir.filePath(QStringLiteral("none.ini"))});
    Form->SetDialogs(new TFormErrorMessage(Form.get()), new TFormOkMessage(Form.get()),
                     new TFormDialogSetKeyConfig(Form.get()));
    // Created after the dialogs are set, in the same order as MakeTestWindow.
    State.CreateObjects();
    QVERIFY(testsupport::ShowActive(Form.get()));
    T_Command_DEVICE c;
    c.SetDefault();
    // Loop 1 gets type 1, so its type cell holds a catalogue text for the table check below.
    c.SetShleifType(1, 1);
    // The name is converted to CP1251 before it is stored in the record.
    c.SetKeyName(7, Utf8ToCp1251Lossy("Иванов"));
    c.SetKeyCode(7, "12AB00000000");
    // The record goes in as text and is loaded into the form, so the tables show loop 1 and key 7.
    Form->SetConfigText(ConfigTextBytes(c));
    Form->LoadFormFromFile(*State.WorkConfig, {});
}

void TestAccessibility::everyVisibleControlOnEveryPageHasAName() {
    QTabWidget* pages = Form->PagesParam;
    int checked = 0;
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabVisible(i))
            continue;
        // Each visible tab is made current and events are processed first, because only widgets on
        // the shown page report isVisible().
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QList<QWidget*> controls = pages->widget(i)->findChildren<QWidget*>();
        if (i == 0) // the command buttons belong to every page
            for (TBitBtn* button : Form->findChildren<TBitBtn*>(Qt::FindDirectChildrenOnly))
                controls << button;
        for (QWidget* w : controls) {
            // Hidden controls and those that take no focus, such as labels, are not checked.
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus)
                continue;
            ++checked;
            // The failure message names the page, the class and the object name of the control
            // that has no name.
            QVERIFY2(!NameOf(w).trimmed().isEmpty(),
                     qPrintable(pages->tabText(i) + QStringLiteral(": ") +
                                QString::fromLatin1(w->metaObject()->className()) +
                                QStringLiteral(" ") + w->objectName()));
        }
    }
    // Guards against a pass that checked almost nothing.
    QVERIFY(checked > 20);
}

void TestAccessibility::namesComeFromTheCaptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("field by its linked label")
        << "E_Common_Password" << QStringLiteral("Пароль администратора");
    QTest::newRow("key field") << "E_Common_KEY" << QStringLiteral("Ключ шифрования конфигурации");
    QTest::newRow("drop-down by its caption")
        << "CB_Indic_Zone" << QStringLiteral("Привязка выносного индикатора к разделам");
    QTest::newRow("slider") << "TB_Mode_Accel" << QStringLiteral("Датчик удара/наклона");
    QTest::newRow("siren partitions cell")
        << "SG_Indic_Sirena_Parts" << QStringLiteral("Привязка сирены к разделам");
    QTest::newRow("check box") << "CB_HideKeyCodes" << QStringLiteral("Показывать коды");
    QTest::newRow("picture button") << "B_SaveToDevice" << QStringLiteral("В устройство...");
    QTest::newRow("list-mode picture button")
        << "B_OpenDirectly" << QStringLiteral("Выбрать файл \"в ручную\"");
    QTest::newRow("table by its page") << "SG_Keys" << QStringLiteral("Ключи");
    QTest::newRow("cell editor by its column")
        << "KEY_SG_ME_Code" << QStringLiteral("Код управления");
}

void TestAccessibility::namesComeFromTheCaptions() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    // FindWidget stops the test program when the control does not exist.
    QWidget* w = testsupport::FindWidget<QWidget>(Form.get(), control);
    // The property where one is set (on Linux the toolkit reads a drop-down by its current item
    // and names it through the label relation), else what the toolkit makes of the caption.
    QCOMPARE(w->accessibleName().isEmpty() ? NameOf(w) : w->accessibleName(), name);
}

void TestAccessibility::tableCellsSayColumnAndRowAndKeepCodesHidden() {
    // A cell name is the column title, then the 1-based row number, then the text: user 7's name.
    QCOMPARE(CellName(Form->Tab_Keys->SG_Keys, 1, 7), QStringLiteral("Пользователь, 7: Иванов"));
    // While codes are hidden, the code cell says "скрыт" instead of the code.
    QCOMPARE(CellName(Form->Tab_Keys->SG_Keys, 3, 7), QStringLiteral("Код управления, 7: скрыт"));
    // Row 8 has no code, so the name ends after the row number.
    QCOMPARE(CellName(Form->Tab_Keys->SG_Keys, 3, 8), QStringLiteral("Код управления, 8"));
    // The catalogue text without its explanation, as the cell paints it.
    QCOMPARE(CellName(Form->Tab_Shleifs->SG_Shleifs, 1, 1),
             QStringLiteral("Тип шлейфа, 1: ") +
                 Form->Tab_Shleifs->SG_Shleifs->Cell(1, 1).section(QLatin1Char('|'), 0, 0));
    // The keys page is made current so the check box is visible and can take the click.
    Form->PagesParam->setCurrentWidget(Form->Tab_Keys);
    // The click lands 8 pixels from the box's left edge at mid-height, not at its centre.
    QTest::mouseClick(Form->Tab_Keys->CB_HideKeyCodes, Qt::LeftButton, {},
                      QPoint(8, Form->Tab_Keys->CB_HideKeyCodes->height() / 2));
    // After the click the page shows codes, and the code cell then reads the code itself.
    QVERIFY(Form->Tab_Keys->ShowKeyCodes);
    QCOMPARE(CellName(Form->Tab_Keys->SG_Keys, 3, 7),
             QStringLiteral("Код управления, 7: 12AB00000000"));
}

// Creates the application and runs the private slots in the order they are declared, initTestCase
// first.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

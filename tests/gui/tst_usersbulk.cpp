// The key table's menu: the users written to a spreadsheet list, and a list read back through
// the changes window, applied only on confirmation and undone in one step.
#include "editor/TableRules.h"
#include "editor/UsersCsv.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/ShleifsPage.h"
#include "files/ui/FormPanelChanges.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/PictureButtons.h"
#include "widgets/StringGrid.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zanor;
using testsupport::Bytes;
using testsupport::ModalAnswerer;
using testsupport::ScriptedDialogs;

namespace {

// Gives UTF-8 literals in the configuration's byte form, so they can be compared with GetKeyName.
std::string W(const char* utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

// Users 3 and 7 named, user 3 with a code; the good list changes only user 3's code and user 5's
// name.
T_Command_DEVICE Fixture() {
    T_Command_DEVICE c;
    c.SetDefault();
    c.SetKeyName(3, W("Иванов"));
    c.SetKeyCode(3, "ABC123000000");
    c.SetKeyName(7, W("Склад"));
    c.SetShleifName(2, W("Окно"));
    ApplyTableUnloadRules(c);
    return c;
}

// Renames user 5, gives user 3 a new code and leaves user 7 as it is.
const QByteArray kGoodList = "№;Имя;Код\r\n"
                             "5;Петров;\r\n"
                             "3;Иванов;FF00FF\r\n"
                             "7;Склад;\r\n";

// Reads the given column of each top-level row, in order; an empty tree gives an empty list.
QStringList ListTexts(const QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

// init gives every test a new temporary folder and new scripted dialogs, reloads the fixture and
// puts the focus on cell 1,4 of the key grid, which is where the keyboard menu is sent.
class TestUsersBulk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void menuByMouseAndByMenuKey();
    void exportWritesTheList();
    void exportErrorIsShown();
    void importPreviewsAndAppliesOnlyOnConfirmation_data();
    void importPreviewsAndAppliesOnlyOnConfirmation();
    void openCellEditIsCommittedAsAStepOfItsOwn();
    void badRowsAreListedAndNothingChanges();
    void unreadableOrUnchangingListChangesNothing();

private:
    QMenu* OpenMenuByKey();
    // Chooses the menu's entry by keys: 1 export, 2 import; the queued action runs.
    void Choose(int entry);
    // Always writes list.csv in the current test's folder, overwriting any earlier list.
    QString ListFile(const QByteArray& bytes);
    // A copy with the unload rules applied, so comparing it leaves the live configuration
    // untouched.
    std::string Written() const {
        T_Command_DEVICE c = *State.WorkConfig;
        ApplyTableUnloadRules(c);
        return ConfigTextBytes(c);
    }

    // QSettings user-scope files go to this folder, set before the window is made.
    QTemporaryDir SettingsDir;
    // Replaced in init, and the old folder is removed with its files when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> Dir;
    SharedState State;
    std::unique_ptr<TForm2> Form;
    // Recreated for each test, so no answer queued in one test is left over for the next.
    std::unique_ptr<ScriptedDialogs> Dialogs;
    // Looked up once by object name; the same grid serves every test.
    TStringGrid* Grid = nullptr;
};

void TestUsersBulk::initTestCase() {
    // Must come before the window is created, since QSettings objects made earlier keep their old
    // path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    Form = testsupport::MakeTestWindow(State);
    Grid = testsupport::FindWidget<TStringGrid>(Form.get(), QStringLiteral("SG_Keys"));
}

void TestUsersBulk::init() {
    Dir = std::make_unique<QTemporaryDir>();
    Dialogs = std::make_unique<ScriptedDialogs>();
    // The new dialogs must be handed to the window again each time, as init replaces the old ones.
    Form->SetStandardDialogs(Dialogs.get());
    Form->CloseGridEditor(false);
    if (QApplication::activeWindow() != Form.get())
        QVERIFY(testsupport::ShowActive(Form.get()));
    Form->SetConfigText(ConfigTextBytes(Fixture()));
    Form->LoadFormFromFile(*State.WorkConfig, {});
    Form->PagesParam->setCurrentWidget(Form->Tab_Keys);
    // Column 1, row 4 is the cell the menu key acts on, unless a test moves the cursor.
    Grid->SetCurrentGridCell(1, 4);
    Grid->setFocus(Qt::OtherFocusReason);
}

QMenu* TestUsersBulk::OpenMenuByKey() {
    // What the platform sends for the menu key: a keyboard context menu to the focused widget.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(Grid, &event);
    // Null when no menu popped up, which the loop grid check relies on.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu;
}

void TestUsersBulk::Choose(int entry) {
    QMenu* menu = OpenMenuByKey();
    QVERIFY(menu);
    // Each Down moves the highlight one entry, so entry 1 is export and entry 2 is import.
    for (int i = 0; i < entry; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // The menu closes through the event loop, so the check waits for it.
    QTRY_VERIFY(!menu->isVisible());
    QCoreApplication::processEvents(); // the queued action, with its windows answered
}

QString TestUsersBulk::ListFile(const QByteArray& bytes) {
    // The same name every time, so the changes window's heading can be checked for "list.csv".
    const QString path = Dir->filePath(QStringLiteral("list.csv"));
    testsupport::WriteBytes(path, bytes);
    return path;
}

void TestUsersBulk::menuByMouseAndByMenuKey() {
    // A right click through the window, as the mouse gives it.
    const QRect cell = Grid->GridCellRect(2, 6);
    // The click goes to the window's handle, so the position is mapped into the window's
    // coordinates.
    const QPoint inWindow = Grid->mapTo(Form.get(), cell.center());
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, inWindow);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PM_Keys"));
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, (QStringList{QStringLiteral("Экспорт пользователей..."),
                                 QStringLiteral("Импорт пользователей...")}));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());

    // By the key the menu opens under the current cell, wherever the mouse is.
    Grid->SetCurrentGridCell(3, 12);
    menu = OpenMenuByKey();
    QVERIFY(menu);
    const QPoint under = Grid->mapToGlobal(Grid->GridCellRect(3, 12).bottomLeft());
    // Within 4 pixels of the cell's bottom-left corner, measured as a Manhattan length.
    QVERIFY2((menu->pos() - under).manhattanLength() < 4,
             qPrintable(QStringLiteral("menu at %1,%2, cell at %3,%4")
                            .arg(menu->pos().x())
                            .arg(menu->pos().y())
                            .arg(under.x())
                            .arg(under.y())));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // On the other tables the menu is not offered.
    auto* loops = testsupport::FindWidget<TStringGrid>(Form.get(), QStringLiteral("SG_Shleifs"));
    Form->PagesParam->setCurrentWidget(Form->Tab_Shleifs);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(loops, &event);
    // The loop grid shows no popup at all for the same event.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestUsersBulk::exportWritesTheList() {
    const QString path = Dir->filePath(QStringLiteral("users.csv"));
    // The save dialog's answer is queued before the menu starts the export.
    Dialogs->AnswerSave(path);
    ModalAnswerer answers;
    answers.Press(QStringLiteral("BitBtnContinue"));
    Choose(1);
    QTRY_COMPARE(answers.Answered(), 1);
    // Only the OK message was shown, and it was answered with BitBtnContinue.
    QCOMPARE(answers.Seen(), QStringList{QStringLiteral("FormOkMessage")});
    QCOMPARE(Dialogs->SaveRequests.size(), 1);
    // The first filter of the single save request offers *.csv.
    QCOMPARE(Dialogs->SaveRequests[0].Filters[0].Patterns, QStringList{QStringLiteral("*.csv")});
    // The file holds exactly what UsersToCsv gives for the current configuration.
    QCOMPARE(testsupport::ReadBytes(path), Bytes(UsersToCsv(*State.WorkConfig)));
    QCOMPARE(Dialogs->Unexpected(), 0);
}

void TestUsersBulk::exportErrorIsShown() {
    // The folder "missing" does not exist in this test's new temporary folder, so the write fails.
    Dialogs->AnswerSave(Dir->filePath(QStringLiteral("missing/users.csv")));
    ModalAnswerer answers;
    QString error;
    // Reads the error window's text, then closes it with B_Cancel.
    answers.Do([&error](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        error = window->ST_Message->text();
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    });
    Choose(1);
    QTRY_COMPARE(answers.Answered(), 1);
    QVERIFY2(error.startsWith(QStringLiteral("Ошибка записи в файл")), qPrintable(error));
    QCOMPARE(answers.Unexpected(), 0);
}

void TestUsersBulk::importPreviewsAndAppliesOnlyOnConfirmation_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("applied");
    // The answer is a button's object name; the empty one stands for Escape on the list.
    QTest::newRow("Применить") << "B_Write" << true;
    QTest::newRow("Отказаться") << "B_Refuse" << false;
    QTest::newRow("Escape") << "" << false;
}

void TestUsersBulk::importPreviewsAndAppliesOnlyOnConfirmation() {
    QFETCH(QString, answer);
    QFETCH(bool, applied);
    const std::string before = Written();
    const std::size_t steps = Form->EditingAids().History().UndoCount();
    // The list file is written and its path queued for the open dialog before the menu runs the
    // import.
    Dialogs->AnswerOpen(ListFile(kGoodList));

    ModalAnswerer answers;
    QStringList items, parameters, olds, news;
    // The window is read while it is open; the results are checked after it closes.
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        QVERIFY(window->L_Heading->text().contains(QStringLiteral("list.csv")));
        QCOMPARE(window->B_Write->text(), QStringLiteral("Применить"));
        // The backup label is hidden in this window.
        QVERIFY(!window->L_Backup->isVisible());
        items = ListTexts(window->LV_Changes, 1);
        parameters = ListTexts(window->LV_Changes, 2);
        olds = ListTexts(window->LV_Changes, 3);
        news = ListTexts(window->LV_Changes, 4);
        testsupport::SaveScreenshot(window, QStringLiteral("users21-import-preview"));
        if (answer.isEmpty())
            QTest::keyClick(window->LV_Changes, Qt::Key_Escape);
        else
            QTest::mouseClick(window->findChild<QPushButton*>(answer), Qt::LeftButton);
    });
    Choose(2);
    QTRY_COMPARE(answers.Answered(), 1);
    QCOMPARE(answers.Unexpected(), 0);

    // User 3's code and user 5's name; user 7 is as it was. Codes hidden on the page are hidden
    // in the list as well.
    QCOMPARE(items, (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
    // Listed in user-number order, 3 and then 5, though the file gives user 5 first; user 7 is not
    // listed, as nothing about it changes.
    QCOMPARE(parameters,
             (QStringList{QStringLiteral("Код управления"), QStringLiteral("Пользователь")}));
    // User 5 had no name, so its old value is empty.
    QCOMPARE(olds, (QStringList{QStringLiteral("(скрыт)"), QString()}));
    QCOMPARE(news, (QStringList{QStringLiteral("(скрыт)"), QStringLiteral("Петров")}));

    // B_Refuse and Escape must leave both the configuration and the history untouched.
    if (!applied) {
        QCOMPARE(Written(), before);
        QCOMPARE(Form->EditingAids().History().UndoCount(), steps);
        return;
    }
    // The six-character code from the list is stored as twelve characters, padded with zeros.
    QCOMPARE(State.WorkConfig->GetKeyCode(3), std::string("FF00FF000000"));
    QCOMPARE(Grid->Cell(1, 5), QStringLiteral("Петров"));
    QCOMPARE(Form->EditingAids().History().UndoCount(), steps + 1);
    const std::string imported = Written();

    // The offscreen platform does not give the window back its activation after a modal one.
    QVERIFY(testsupport::ShowActive(Form.get()));
    Grid->setFocus(Qt::OtherFocusReason);
    // One Ctrl+Z takes back the whole import.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Written(), before);
    QCOMPARE(Grid->Cell(1, 5), QString());
    // Redo brings back exactly the imported state.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Written(), imported);
}

void TestUsersBulk::openCellEditIsCommittedAsAStepOfItsOwn() {
    Grid->SetCurrentGridCell(1, 9);
    QTest::keyClick(Grid, Qt::Key_Return);
    QWidget* editor = Form->OpenGridEditor();
    QVERIFY(editor);
    // Typed but not committed, since no Return was pressed.
    testsupport::TypeText(editor, QStringLiteral("Сидоров"));
    Dialogs->AnswerOpen(ListFile(kGoodList));
    ModalAnswerer answers;
    // B_Write is queued for the changes window.
    answers.Press(QStringLiteral("B_Write"));
    // The menu of a right click on the table while the name is still being typed.
    const QPoint inWindow = Grid->mapTo(Form.get(), Grid->GridCellRect(2, 2).center());
    QTest::mouseClick(Form->windowHandle(), Qt::RightButton, {}, inWindow);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Two Downs highlight the second entry, import.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(answers.Answered(), 1);
    // The open edit was committed before the import was applied.
    QCOMPARE(Grid->Cell(1, 9), QStringLiteral("Сидоров"));
    QCOMPARE(Grid->Cell(1, 5), QStringLiteral("Петров"));

    // One undo takes back the list and keeps the typed name.
    QVERIFY(testsupport::ShowActive(Form.get()));
    Grid->setFocus(Qt::OtherFocusReason);
    // One undo takes back only the import, so the typed name was committed as a separate, earlier
    // step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Grid->Cell(1, 5), QString());
    QCOMPARE(Grid->Cell(1, 9), QStringLiteral("Сидоров"));
    QCOMPARE(State.WorkConfig->GetKeyName(9), W("Сидоров"));
}

void TestUsersBulk::badRowsAreListedAndNothingChanges() {
    const std::string before = Written();
    const std::size_t steps = Form->EditingAids().History().UndoCount();
    // User 300 is out of range and XYZ is not a code; the file's rows are counted with the heading
    // as row 1.
    Dialogs->AnswerOpen(ListFile("№;Имя;Код\r\n"
                                 "5;Петров;\r\n"
                                 "300;Никто;\r\n"
                                 "6;Сидоров;XYZ\r\n"));
    ModalAnswerer answers;
    QStringList rows, columns;
    answers.Do([&](QWidget* modal) {
        // Bad rows bring up the problems window, not the changes window.
        QCOMPARE(modal->objectName(), QStringLiteral("FormUsersProblems"));
        auto* list = testsupport::FindWidget<QTreeWidget>(modal, QStringLiteral("LV_Problems"));
        rows = ListTexts(list, 0);
        columns = ListTexts(list, 1);
        for (const QString& text : ListTexts(list, 2))
            QVERIFY(!text.isEmpty());
        testsupport::SaveScreenshot(modal, QStringLiteral("users21-import-bad-rows"));
        QTest::mouseClick(testsupport::FindWidget<QPushButton>(modal, QStringLiteral("B_Close")),
                          Qt::LeftButton);
    });
    Choose(2);
    QTRY_COMPARE(answers.Answered(), 1);
    QCOMPARE(answers.Unexpected(), 0);
    // Rows 3 and 4, the columns "№" and "Код".
    QCOMPARE(rows, (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(columns, (QStringList{QStringLiteral("№"), QStringLiteral("Код")}));
    // The good row 2 is not applied either.
    QCOMPARE(Written(), before);
    // No step is recorded either.
    QCOMPARE(Form->EditingAids().History().UndoCount(), steps);
}

void TestUsersBulk::unreadableOrUnchangingListChangesNothing() {
    const std::string before = Written();
    // A folder in place of the file: the open error.
    Dialogs->AnswerOpen(Dir->path());
    // The list exported from this very configuration: nothing to apply.
    Dialogs->AnswerOpen(ListFile(Bytes(UsersToCsv(*State.WorkConfig))));
    ModalAnswerer answers;
    // In order: B_Cancel for the open error, then BitBtnContinue for the message about the list
    // that changes nothing.
    answers.Press(QStringLiteral("B_Cancel")).Press(QStringLiteral("BitBtnContinue"));
    Choose(2);
    // Each import is waited for, so the second starts only after the first window is answered.
    QTRY_COMPARE(answers.Answered(), 1);
    Choose(2);
    QTRY_COMPARE(answers.Answered(), 2);
    // The error window first, then the OK message.
    QCOMPARE(answers.Seen(),
             (QStringList{QStringLiteral("FormErrorMessage"), QStringLiteral("FormOkMessage")}));
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(Written(), before);
}

QTEST_MAIN(TestUsersBulk)
#include "tst_usersbulk.moc"

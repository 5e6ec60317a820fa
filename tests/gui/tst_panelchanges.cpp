// The window of what a panel write changes: every change under its page with the counts at the
// top, scrolling by keys and wheel, the unreadable-file form and each way out.

#include "files/ui/FormPanelChanges.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

// 176 users given key codes and one relay switched to another mode: the relay change must not
// drown among the keys.
std::vector<PanelChangeRow> KeysAndOneRelay() {
    // "after" starts as a copy of the default configuration and then gets 176 key codes and a new
    // relay 3 type, so the diff holds 177 changes.
    T_Command_DEVICE before;
    before.SetDefault();
    T_Command_DEVICE after = before;
    for (int key = 1; key <= 176; ++key)
        after.SetKeyCode(key, "0123456789AB");
    after.SetReleType(3, 10);
    return DescribeChanges(before, after, DiffConfigs(before, after));
}

// Collects the text of every column of top-level item i, so a whole row can be compared at once.
QStringList Row(const QTreeWidget* list, int i) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c)
        cells << list->topLevelItem(i)->text(c);
    return cells;
}

} // namespace

// Each test builds its own window, so no state carries over between tests.
class TestPanelChanges : public QObject {
    Q_OBJECT
private slots:
    void listsEveryChangeUnderItsPageWithCounts() {
        TFormPanelChanges window;
        // The first call gives a single row; the count of 177 after the second call shows that
        // SetChanges replaces the list instead of adding to it.
        window.SetChanges({KeysAndOneRelay().back()}); // an earlier use leaves nothing behind
        window.SetChanges(KeysAndOneRelay());
        window.SetBackupPath(QStringLiteral("/data/panel-backups/config_x.ini"));
        QVERIFY(ShowActive(&window));
        auto* list = FindWidget<QTreeWidget>(&window, QStringLiteral("LV_Changes"));
        QCOMPARE(list->topLevelItemCount(), 177);
        // Pages in tab order: the relay before the keys, by catalogue names.
        QCOMPARE(Row(list, 0), (QStringList{"Реле", "3", "Тип реле", "не используется", "ЗАМОК"}));
        // A key that had no code before shows an empty old value.
        QCOMPARE(Row(list, 1), (QStringList{"Ключи", "1", "Код управления", "", "0123456789AB"}));
        // Row 176, the last one, is key 176.
        QCOMPARE(Row(list, 176).at(1), QStringLiteral("176"));
        QCOMPARE(FindWidget<QLabel>(&window, QStringLiteral("L_Counts"))->text(),
                 QStringLiteral("По страницам: Реле — 1, Ключи — 176 (всего 177)"));
        QVERIFY(FindWidget<QLabel>(&window, QStringLiteral("L_Backup"))
                    ->text()
                    .endsWith(QStringLiteral("config_x.ini")));
        SaveScreenshot(&window, QStringLiteral("panel_changes"));
    }

    void listScrollsByKeysAndWheel() {
        TFormPanelChanges window;
        window.SetChanges(KeysAndOneRelay());
        QVERIFY(ShowActive(&window));
        auto* list = FindWidget<QTreeWidget>(&window, QStringLiteral("LV_Changes"));
        // When shown, the window puts the focus on the list, so the key presses below reach it
        // without a click.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QScrollBar* bar = list->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        QTest::keyClick(list, Qt::Key_PageDown);
        const int page = bar->value();
        QVERIFY(page > 0);
        QTest::keyClick(list, Qt::Key_PageDown);
        QVERIFY(bar->value() > page);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(list, Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);

        const QPoint at = list->viewport()->rect().center();
        // A delta of -120 is one wheel notch downward, so the list has to scroll down from the
        // top.
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
    }

    void unreadableFileSaysSoAndStillOffersTheChoice() {
        TFormPanelChanges window;
        window.SetChanges(KeysAndOneRelay());
        // With an unreadable file the list and the counts are hidden, and the heading carries the
        // reason in parentheses.
        window.SetUnreadable(QStringLiteral("нет доступа"));
        window.show();
        QVERIFY(FindWidget<QTreeWidget>(&window, QStringLiteral("LV_Changes"))->isHidden());
        QVERIFY(FindWidget<QLabel>(&window, QStringLiteral("L_Counts"))->isHidden());
        QVERIFY(FindWidget<QLabel>(&window, QStringLiteral("L_Heading"))
                    ->text()
                    .contains(QStringLiteral("не читается (нет доступа)")));
        // The write/refuse choice is still offered with nothing listed.
        QVERIFY(FindWidget<QPushButton>(&window, QStringLiteral("B_Write"))->isVisible());
        QVERIFY(FindWidget<QPushButton>(&window, QStringLiteral("B_Refuse"))->isVisible());
    }

    void waysOut_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("result");
        // The way numbers 0 to 5 choose the answer in waysOut; number 4, the close box, is reached
        // through the switch's default branch.
        QTest::newRow("Записать") << 0 << int(QDialog::Accepted);
        QTest::newRow("Отказаться") << 1 << int(QDialog::Rejected);
        QTest::newRow("Enter refuses") << 2 << int(QDialog::Rejected);
        QTest::newRow("Escape") << 3 << int(QDialog::Rejected);
        QTest::newRow("close box") << 4 << int(QDialog::Rejected);
        QTest::newRow("keypad Enter refuses") << 5 << int(QDialog::Rejected);
    }
    void waysOut() {
        QFETCH(int, way);
        QFETCH(int, result);
        TFormPanelChanges window;
        window.SetChanges(KeysAndOneRelay());
        ModalAnswerer answers;
        switch (way) {
        case 0:
            answers.Press(QStringLiteral("B_Write"));
            break;
        case 1:
            answers.Press(QStringLiteral("B_Refuse"));
            break;
        case 2:
            // Return goes to the list, which has the focus, and ends the dialog with Rejected,
            // because B_Refuse is the default button.
            answers.Key(Qt::Key_Return); // to the list, which has the focus
            break;
        case 3:
            answers.Key(Qt::Key_Escape);
            break;
        case 5:
            answers.Key(Qt::Key_Enter, Qt::KeypadModifier);
            break;
        default:
            answers.CloseBox();
            break;
        }
        // exec() runs the dialog modally, and the answerer acts on it while it is open.
        QCOMPARE(window.exec(), result);
        QCOMPARE(answers.Answered(), 1);
        // No other modal window may show up while the dialog runs.
        QCOMPARE(answers.Unexpected(), 0);
        QVERIFY(FindWidget<QPushButton>(&window, QStringLiteral("B_Refuse"))->isDefault());
    }
};

QTEST_MAIN(TestPanelChanges)
#include "tst_panelchanges.moc"

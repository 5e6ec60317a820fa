// The window of what a panel write changes: the rows it lists, the rest it counts, the
// unreadable-file form and each way out.

#include "files/ui/FormPanelChanges.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

std::vector<PanelChangeRow> Rows(int count) {
    std::vector<PanelChangeRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({"Ключи", std::to_string(i), "Код ключа", "", "0123456789AB"});
    return rows;
}

} // namespace

class TestPanelChanges : public QObject {
    Q_OBJECT
private slots:
    void listsAFewDozenAndCountsTheRest_data() {
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QString>("rest");
        QTest::newRow("one change") << 1 << 1 << QString();
        QTest::newRow("exactly the rows shown") << 40 << 40 << QString();
        QTest::newRow("every key coded")
            << 250 << 40 << QStringLiteral("… и ещё изменений: 210 (всего 250)");
    }
    void listsAFewDozenAndCountsTheRest() {
        QFETCH(int, changes);
        QFETCH(int, listed);
        QFETCH(QString, rest);
        TFormPanelChanges window;
        window.SetChanges(Rows(5)); // an earlier use leaves nothing behind
        window.SetChanges(Rows(changes));
        window.SetBackupPath(QStringLiteral("/data/panel-backups/config_x.ini"));
        window.show();
        auto* list = FindWidget<QTreeWidget>(&window, QStringLiteral("LV_Changes"));
        QCOMPARE(list->topLevelItemCount(), listed);
        QCOMPARE(list->topLevelItem(listed - 1)->text(1), QString::number(listed));
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("0123456789AB"));
        auto* restLabel = FindWidget<QLabel>(&window, QStringLiteral("L_Rest"));
        QCOMPARE(restLabel->text(), rest);
        QCOMPARE(restLabel->isVisible(), !rest.isEmpty());
        QVERIFY(FindWidget<QLabel>(&window, QStringLiteral("L_Backup"))
                    ->text()
                    .endsWith(QStringLiteral("config_x.ini")));
        if (changes == 250)
            SaveScreenshot(&window, QStringLiteral("panel_changes"));
    }

    void unreadableFileSaysSoAndStillOffersTheChoice() {
        TFormPanelChanges window;
        window.SetChanges(Rows(3));
        window.SetUnreadable(QStringLiteral("нет доступа"));
        window.show();
        QVERIFY(FindWidget<QTreeWidget>(&window, QStringLiteral("LV_Changes"))->isHidden());
        QVERIFY(FindWidget<QLabel>(&window, QStringLiteral("L_Heading"))
                    ->text()
                    .contains(QStringLiteral("не читается (нет доступа)")));
        QVERIFY(FindWidget<QPushButton>(&window, QStringLiteral("B_Write"))->isVisible());
        QVERIFY(FindWidget<QPushButton>(&window, QStringLiteral("B_Refuse"))->isVisible());
    }

    void waysOut_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("result");
        QTest::newRow("Записать") << 0 << int(QDialog::Accepted);
        QTest::newRow("Отказаться") << 1 << int(QDialog::Rejected);
        QTest::newRow("Enter refuses") << 2 << int(QDialog::Rejected);
        QTest::newRow("Escape") << 3 << int(QDialog::Rejected);
        QTest::newRow("close box") << 4 << int(QDialog::Rejected);
    }
    void waysOut() {
        QFETCH(int, way);
        QFETCH(int, result);
        TFormPanelChanges window;
        window.SetChanges(Rows(2));
        ModalAnswerer answers;
        switch (way) {
        case 0:
            answers.Press(QStringLiteral("B_Write"));
            break;
        case 1:
            answers.Press(QStringLiteral("B_Refuse"));
            break;
        case 2:
            answers.Key(Qt::Key_Return);
            break;
        case 3:
            answers.Key(Qt::Key_Escape);
            break;
        default:
            answers.CloseBox();
            break;
        }
        QCOMPARE(window.exec(), result);
        QCOMPARE(answers.Answered(), 1);
        QCOMPARE(answers.Unexpected(), 0);
    }
};

QTEST_MAIN(TestPanelChanges)
#include "tst_panelchanges.moc"

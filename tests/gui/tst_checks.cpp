// The consistency checks from the window: the error window of each rule, the default answer
// that mends the value and goes on, the fix answer that leads to the field or cell, the close
// box that ends the checks, and saving held back by a failed check.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// What one error window showed, kept for comparison after Check_All returns.
struct Shown {
    QString error, recommendation;
    bool withDefault = false; // "Установить \"по-умолчанию\"" offered beside "Исправить"
};

// Notes what the error window shows, takes a screenshot, then presses `button`.
ModalAnswerer::Action Answer(QList<Shown>& seen, const QString& button) {
    // `seen` is captured by reference and must outlive the queued answer. A failed QVERIFY here
    // returns from this action only, without pressing anything. The window is then left for
    // ModalAnswerer's unexpected-window close.
    return [&seen, button](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        QVERIFY(window->B_Cancel->isVisible());
        QVERIFY(!window->B_Continue->isVisible());
        seen.append({window->ST_Message->text(), window->ST_Recomendation->text(),
                     window->B_Default->isVisible()});
        testsupport::SaveScreenshot(window, QStringLiteral("check_%1").arg(seen.size()));
        // "close" is not a button name; it closes the window as its close box would.
        if (button == QLatin1String("close")) {
            window->close();
            return;
        }
        // Any other answer is the object name of the button to press.
        QTest::mouseClick(window->findChild<QAbstractButton*>(button), Qt::LeftButton);
    };
}

} // namespace

class TestChecks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cleanConfigurationPassesWithoutWindow();
    void eachRuleShowsItsWindow_data();
    void eachRuleShowsItsWindow();
    void defaultAnswerMendsAndGoesOn();
    void fixAndCloseAnswersStopAndChangeNothing();
    void fixAnswerLeadsToThePage();
    void fixAnswerSelectsTheCell_data();
    void fixAnswerSelectsTheCell();
    void noFileKeyBlocksSaving();

private:
    // Holds the settings the window reads, away from the user's own.
    QTemporaryDir SettingsDir;
    // The working configuration that the window shows and checks.
    T_Command_DEVICE& Work() { return *State.WorkConfig; }

    SharedState State;
    std::unique_ptr<TForm2> Form;
    testsupport::ScriptedDialogs Dialogs;
};

void TestChecks::initTestCase() {
    // The window reads the working settings when it is made: from a folder of the test\'s own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    // The scripted dialogs are handed over inside `fit`, before the shared objects are created.
    Form = testsupport::MakeTestWindow(State,
                                       [this](TForm2& form) { form.SetStandardDialogs(&Dialogs); });
}

// Qt runs init() before every test slot. Each test starts from defaults plus a file key, since an
// empty file key fails rule 10.
void TestChecks::init() {
    Work().SetDefault();
    Work().SetFileKey(1, "filekey");
    // Puts the reset record into the widgets.
    Form->Redraw_All();
    // Makes the main window active again, so focus checks read from it.
    QApplication::setActiveWindow(Form.get());
}

void TestChecks::cleanConfigurationPassesWithoutWindow() {
    ModalAnswerer answers;
    // No window must appear. An unanswered one would be closed after the answerer's timeout and
    // counted as unexpected.
    QVERIFY(Form->Check_All());
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
}

using Breaker = std::function<void(T_Command_DEVICE&)>;
// Lets a std::function stand as a QTest data column.
Q_DECLARE_METATYPE(Breaker)

void TestChecks::eachRuleShowsItsWindow_data() {
    QTest::addColumn<Breaker>("breakIt");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("recommendation");
    QTest::addColumn<bool>("withDefault");
    // withDefault is true for the range rules, whose windows also offer "Установить
    // \"по-умолчанию\"".
    QTest::newRow("1 indicator time 0")
        << Breaker([](T_Command_DEVICE& c) { c.SetExtIndicTime(0); })
        << "Недопустимая величина времени работы выносного индикатора"
        << "Время работы выносного индикатора должно находится в диапазоне 1..999сек." << true;
    QTest::newRow("2 siren time 1000")
        << Breaker([](T_Command_DEVICE& c) { c.SetSirenTime(1000); })
        << "Недопустимая величина времени работы сирены"
        << "Время работы сирены должно находится в диапазоне 0..999сек." << true;
    QTest::newRow("3 exit delay 500")
        << Breaker([](T_Command_DEVICE& c) { c.SetPartDelay(4, 500); })
        << "Недопустимая величина времени выхода для раздела."
        << "Задержка времени выхода может быть задана в диапазоне 0..180 секунд" << true;
    QTest::newRow("4 delayed loop with delay 0")
        << Breaker([](T_Command_DEVICE& c) {
               c.SetShleifType(2, 1);
               c.SetShleifDelay(2, 0);
           })
        << "Недопустимая величина времени задержки сработки по шлейфу."
        << "Задержка сработки по шлейфу может быть задана в диапазоне 1..180 секунд" << true;
    // Two loops of type 15 in partition 0 trigger the rule named in the row.
    QTest::newRow("5 two control loops in no partition")
        << Breaker([](T_Command_DEVICE& c) {
               for (int loop : {5, 9}) {
                   c.SetShleifType(loop, 15);
                   c.SetShleifPart(loop, 0);
               }
           })
        << "Для раздела задано больше одного управляющего шлейфа."
        << "Измените тип шлейфа или номер закрепленного раздела" << false;
    QTest::newRow("6 control loop in a keyed partition")
        << Breaker([](T_Command_DEVICE& c) {
               c.SetShleifType(5, 15);
               c.SetShleifPart(5, 1);
           })
        << "Для управления разделом задан ключ и управляющий шлейф."
        << "Одновременное управление разделом при помощи шлейфа и ключа недопустимо" << false;
    QTest::newRow("7 relay time 0") << Breaker([](T_Command_DEVICE& c) {
        c.SetReleType(3, 1);
        c.SetReleDelay(3, 0);
    }) << "Недопустимая величина времени работы реле."
                                    << "Время работы может быть задано в диапазоне 1..999 секунд"
                                    << true;
    QTest::newRow("8 one code twice") << Breaker([](T_Command_DEVICE& c) {
        c.SetKeyCode(10, "0123456789AB");
        c.SetKeyCode(20, "0123456789AB");
    }) << "Для двух или более пользователей заданы одинаковые коды управления"
                                      << "Следует удалить дублирующиеся коды управления" << false;
    // Four characters, one fewer than the rule's five.
    QTest::newRow("9 password of 4")
        << Breaker([](T_Command_DEVICE& c) { c.SetPasswordCommand("1234"); })
        << "Пароль администратора должен иметь длину 5 символов"
        << "Введите 5 символов пароля администратора" << false;
    // Clears the file key that init() set.
    QTest::newRow("10 no file key")
        << Breaker([](T_Command_DEVICE& c) { c.SetFileKey(1, ""); })
        << "Не задан ключ шифрования файла конфигурации"
        << "Для защиты информации в приборе следует задать ключ шифрования" << false;
}

void TestChecks::eachRuleShowsItsWindow() {
    QFETCH(Breaker, breakIt);
    QFETCH(QString, error);
    QFETCH(QString, recommendation);
    QFETCH(bool, withDefault);
    breakIt(Work());
    // The widgets show the changed record before the checks run.
    Form->Redraw_All();
    QList<Shown> seen;
    ModalAnswerer answers;
    // B_Cancel is the fix answer ("Исправить"); it stops the checks at this window.
    answers.Do(Answer(seen, QStringLiteral("B_Cancel")));
    QVERIFY(!Form->Check_All());
    // Only the one broken rule is reported.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].error, error);
    QCOMPARE(seen[0].recommendation, recommendation);
    QCOMPARE(seen[0].withDefault, withDefault);
}

// Two partitions and a siren out of range, each answered with the default: the values become
// 90, every one is reported in turn, and the checks pass.
void TestChecks::defaultAnswerMendsAndGoesOn() {
    Work().SetSirenTime(1000);
    Work().SetPartDelay(2, 500);
    Work().SetPartDelay(7, 181);
    // Partition 9 stays at 0, so three windows appear, not four.
    Work().SetPartDelay(9, 0); // 0 is allowed for an exit delay
    Form->Redraw_All();
    Form->PagesParam->setCurrentWidget(Form->Tab_Common);
    QList<Shown> seen;
    ModalAnswerer answers;
    for (int i = 0; i < 3; ++i)
        answers.Do(Answer(seen, QStringLiteral("B_Default")));
    // The default answer lets the checks go on and finally pass.
    QVERIFY(Form->Check_All());
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(answers.Unexpected(), 0);
    // The siren time of 1000 and the exit delays of 500 and 181 all become 90.
    QCOMPARE(Work().GetSirenTime(), 90);
    QCOMPARE(Work().GetPartDelay(2), 90);
    QCOMPARE(Work().GetPartDelay(7), 90);
    QCOMPARE(Work().GetPartDelay(9), 0);
    // The default answer does not switch the page.
    QCOMPARE(Form->PagesParam->currentWidget(), Form->Tab_Common); // no page was shown
    // The hidden partition table shows the mended values.
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 2), QStringLiteral("90"));
    QCOMPARE(Form->Tab_Parts->SG_Parts->Cell(1, 7), QStringLiteral("90"));
}

void TestChecks::fixAndCloseAnswersStopAndChangeNothing() {
    // The fix answer and the close box must each stop the checks and leave the record as it was.
    for (const QString& answer : {QStringLiteral("B_Cancel"), QStringLiteral("close")}) {
        // Both faults are set afresh on each pass; the indicator rule is met before the siren
        // rule.
        Work().SetExtIndicTime(0);
        Work().SetSirenTime(1000);
        QList<Shown> seen;
        ModalAnswerer answers;
        answers.Do(Answer(seen, answer));
        QVERIFY2(!Form->Check_All(), qPrintable(answer));
        // The checks stop at the indicator window, so the siren time of 1000 is never reported or
        // changed.
        QCOMPARE(seen.size(), 1); // the siren is not reached
        QCOMPARE(Work().GetExtIndicTime(), 0);
        QCOMPARE(Work().GetSirenTime(), 1000);
        QCOMPARE(answers.Unexpected(), 0);
    }
}

void TestChecks::fixAnswerLeadsToThePage() {
    struct Case {
        const char* name;
        Breaker breakIt;
        QWidget* page;
        const char* control; // the control that takes the focus
    };
    const Case cases[] = {
        {"indicator", [](T_Command_DEVICE& c) { c.SetExtIndicTime(0); }, Form->Tab_Indic,
         "E_Indic_ExtIndic"},
        {"siren", [](T_Command_DEVICE& c) { c.SetSirenTime(1000); }, Form->Tab_Indic,
         "E_Indic_Sirena"},
        {"password", [](T_Command_DEVICE& c) { c.SetPasswordCommand("12"); }, Form->Tab_Common,
         "E_Common_Password"},
        {"file key", [](T_Command_DEVICE& c) { c.SetFileKey(1, ""); }, Form->Tab_Common,
         "E_Common_KEY"},
        {"exit delay", [](T_Command_DEVICE& c) { c.SetPartDelay(3, 500); }, Form->Tab_Parts,
         "SG_Parts"},
        {"relay",
         [](T_Command_DEVICE& c) {
             c.SetReleType(2, 1);
             c.SetReleDelay(2, 0);
         },
         Form->Tab_Rele, "SG_Reles"},
        {"keys",
         [](T_Command_DEVICE& c) {
             c.SetKeyCode(1, "0123456789AB");
             c.SetKeyCode(2, "0123456789AB");
         },
         Form->Tab_Keys, "SG_Keys"},
    };
    // This slot runs once for all cases, so init() resets the record between them.
    for (const Case& c : cases) {
        init();
        c.breakIt(Work());
        Form->Redraw_All();
        // None of the expected pages is the loops page, so starting there shows that the page
        // really changes.
        Form->PagesParam->setCurrentWidget(Form->Tab_Shleifs);
        QList<Shown> seen;
        ModalAnswerer answers;
        answers.Do(Answer(seen, QStringLiteral("B_Cancel")));
        QVERIFY2(!Form->Check_All(), c.name);
        QCOMPARE(Form->PagesParam->currentWidget(), c.page);
        // The focus widget is checked for null before its name is read.
        QVERIFY2(Form->focusWidget(), c.name);
        QCOMPARE(Form->focusWidget()->objectName(), QString::fromLatin1(c.control));
    }
}

void TestChecks::fixAnswerSelectsTheCell_data() {
    QTest::addColumn<Breaker>("breakIt");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("exit delay of partition 12: its delay cell")
        << Breaker([](T_Command_DEVICE& c) { c.SetPartDelay(12, 500); }) << "SG_Parts" << 12 << 1;
    QTest::newRow("delayed loop 6 with delay 0: its delay cell")
        << Breaker([](T_Command_DEVICE& c) {
               c.SetShleifType(6, 16);
               c.SetShleifDelay(6, 0);
           })
        << "SG_Shleifs" << 6 << 2;
    QTest::newRow("control loops 4 and 11 in partition 3: the lower's type cell")
        << Breaker([](T_Command_DEVICE& c) {
               // Loop 11 is set before loop 4, yet the lower-numbered loop, 4, is the one
               // selected.
               for (int loop : {11, 4}) {
                   c.SetShleifType(loop, 15);
                   c.SetShleifPart(loop, 3);
               }
           })
        << "SG_Shleifs" << 4 << 1;
    QTest::newRow("relay 3 time 0: its time cell") << Breaker([](T_Command_DEVICE& c) {
        c.SetReleType(3, 1);
        c.SetReleDelay(3, 0);
    }) << "SG_Reles" << 3 << 2;
    QTest::newRow("users 40 and 7 share a code: the code cell of 7")
        << Breaker([](T_Command_DEVICE& c) {
               // User 40 is set first, yet the cell selected is that of 7, the lower number.
               c.SetKeyCode(40, "00000000ABCD");
               c.SetKeyCode(7, "00000000ABCD");
           })
        << "SG_Keys" << 7 << 3;
}

void TestChecks::fixAnswerSelectsTheCell() {
    QFETCH(Breaker, breakIt);
    QFETCH(QString, grid);
    QFETCH(int, row);
    QFETCH(int, column);
    breakIt(Work());
    Form->Redraw_All();
    // None of the grids is on the common page, so the check must switch pages to reach the cell.
    Form->PagesParam->setCurrentWidget(Form->Tab_Common);
    QList<Shown> seen;
    ModalAnswerer answers;
    answers.Do(Answer(seen, QStringLiteral("B_Cancel")));
    QVERIFY(!Form->Check_All());
    auto* table = testsupport::FindWidget<TStringGrid>(Form.get(), grid);
    // The page now shown contains the grid.
    QVERIFY(Form->PagesParam->currentWidget()->isAncestorOf(table));
    QCOMPARE(table->Row(), row);
    QCOMPARE(table->Col(), column);
    // The focus is on the table itself, not on a cell editor.
    QCOMPARE(Form->focusWidget(), static_cast<QWidget*>(table));
}

void TestChecks::noFileKeyBlocksSaving() {
    Work().SetFileKey(1, "");
    Form->Redraw_All();
    QList<Shown> seen;
    ModalAnswerer answers;
    answers.Do(Answer(seen, QStringLiteral("B_Cancel")));
    // Clicking Save runs the checks first; the file-key window is answered with the fix.
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    // The failed check keeps the save dialog from being asked for.
    QVERIFY(Dialogs.SaveRequests.isEmpty());
    // The fix answer leads to the common page, where the file key field is.
    QCOMPARE(Form->PagesParam->currentWidget(), Form->Tab_Common);
}

QTEST_MAIN(TestChecks)
#include "tst_checks.moc"

// The error and confirmation windows: their six forms, the result of every way out, focus and
// button glyphs, colours and sizes.

#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

// The six window forms under test. Test data carries them as int, and SetUp turns each one back
// into a filled-in window.
enum class Form { ErrorToFix, Notice, ErrorWithDefault, ErrorWithoutDefault, Question, Success };

// Used in the escape column of forms_data to mark a form where Escape should leave the window
// open. forms() then checks that the window is still visible and has result mrNone, instead of
// comparing a result.
constexpr int kStaysOpen = -1;

// Fills the window of the form and returns it (the error or the confirmation window).
QDialog* SetUp(Form form, TFormErrorMessage& error, TFormOkMessage& ok) {
    // Every form except Success shows these two texts. Success passes its own message and an empty
    // recommendation.
    const QString text = QStringLiteral("Текст ошибки");
    const QString recom = QStringLiteral("Текст рекомендации");
    switch (form) {
    case Form::ErrorToFix:
        // The two flags choose the buttons. Going by forms_data, (false, true) shows only
        // B_Cancel, which answers mrRetry, and (true, false) below shows only B_Continue, which
        // answers mrOk.
        error.SetMessages(text, recom, false, true);
        return &error;
    case Form::Notice:
        error.SetMessages(text, recom, true, false);
        return &error;
    case Form::ErrorWithDefault:
        // With true the error window also shows B_Default, which answers mrOk. With false only
        // B_Cancel remains.
        error.SetErrorContinue(text, recom, true);
        return &error;
    case Form::ErrorWithoutDefault:
        error.SetErrorContinue(text, recom, false);
        return &error;
    case Form::Question:
        // True makes a question with BitBtnCancel and BitBtnContinue. The Success case below
        // passes false and keeps only BitBtnContinue.
        ok.SetMessages(text, recom, true);
        return &ok;
    case Form::Success:
        ok.SetMessages(QStringLiteral("Операция выполнена"), QString(), false);
        return &ok;
    }
    // Reached only for a value outside Form.
    return nullptr;
}

// Collects the object names of the TBitBtn children that are visible, so hidden buttons don't
// count. The list is sorted so the comparison does not depend on child order; the expected lists
// in forms_data are written in that sorted order.
QStringList VisibleButtons(QDialog* window) {
    QStringList names;
    for (auto* button : window->findChildren<TBitBtn*>())
        if (button->isVisible())
            names << button->objectName();
    names.sort();
    return names;
}

} // namespace

// Slots ending in _data feed the slot of the same name without the suffix, once per row.
class TestMessageWindows : public QObject {
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void everyButtonGivesItsResult_data();
    void everyButtonGivesItsResult();
    void tabMovesWhatEnterPresses();
    void arrowKeysMoveTheFocusToo();
    void modalRunReturnsTheAnswer();
    void answersReachAWindowOpenedFromAnAnswer();
    void glyphsFollowTheFocus();
    void colourSizesAndFonts();
    void settingUpAgainReplacesTextsAndButtons();
    void centredOnTheOwnerEveryShowing();
};

// Enter and escape hold the dialog result each key should leave, or kStaysOpen. The close box is
// not a column because forms() expects mrCancel from it for every form.
void TestMessageWindows::forms_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("enter");
    QTest::addColumn<int>("escape");

    // clang-format off
    QTest::newRow("error to fix")          << int(Form::ErrorToFix)          << QStringList{"B_Cancel"}              << "B_Cancel"       << int(mrRetry) << int(mrRetry);
    // A notice ignores Escape, and Enter still gives mrOk.
    QTest::newRow("notice")                << int(Form::Notice)              << QStringList{"B_Continue"}            << "B_Continue"     << int(mrOk)    << kStaysOpen;
    QTest::newRow("error with default")    << int(Form::ErrorWithDefault)    << QStringList{"B_Cancel", "B_Default"} << "B_Cancel"       << int(mrRetry) << int(mrRetry);
    QTest::newRow("error without default") << int(Form::ErrorWithoutDefault) << QStringList{"B_Cancel"}              << "B_Cancel"       << int(mrRetry) << int(mrRetry);
    // A question starts with focus on BitBtnContinue, and Escape answers mrCancel, unlike the
    // error forms where Escape gives mrRetry.
    QTest::newRow("question")              << int(Form::Question)            << QStringList{"BitBtnCancel", "BitBtnContinue"} << "BitBtnContinue" << int(mrOk) << int(mrCancel);
    QTest::newRow("success")               << int(Form::Success)             << QStringList{"BitBtnContinue"}        << "BitBtnContinue" << int(mrOk)    << kStaysOpen;
    // clang-format on
}

// Buttons shown, focus on show, Enter, Escape and the close box of each form.
void TestMessageWindows::forms() {
    QFETCH(int, form);
    QFETCH(QStringList, buttons);
    QFETCH(QString, focused);
    QFETCH(int, enter);
    QFETCH(int, escape);

    // Each way of leaving gets newly built windows, because the previous way has already closed or
    // answered the last pair.
    for (const QString& way :
         {QStringLiteral("enter"), QStringLiteral("escape"), QStringLiteral("close box")}) {
        TFormErrorMessage error;
        TFormOkMessage ok;
        QDialog* window = SetUp(Form(form), error, ok);
        QVERIFY(ShowActive(window));
        QCOMPARE(VisibleButtons(window), buttons);
        QVERIFY(window->focusWidget());
        QCOMPARE(window->focusWidget()->objectName(), focused);

        // The close box expects mrCancel, whatever the form.
        int expected = mrCancel;
        if (way == QLatin1String("enter")) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);
            expected = enter;
        } else if (way == QLatin1String("escape")) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
            expected = escape;
        } else {
            // A close event sent straight to the dialog stands in for the title-bar close box,
            // without involving the window manager.
            QCloseEvent close;
            QApplication::sendEvent(window, &close);
        }
        // Only Escape on the notice and success rows can reach this branch.
        if (expected == kStaysOpen) {
            QVERIFY2(window->isVisible(), qPrintable(way));
            QCOMPARE(window->result(), int(mrNone));
            // The window still answers Enter afterwards.
            QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(window->result(), enter);
        } else {
            QVERIFY2(!window->isVisible(), qPrintable(way));
            QCOMPARE(window->result(), expected);
        }
    }
}

// One row per button, each clicked with the mouse. The row names are the buttons' captions.
void TestMessageWindows::everyButtonGivesItsResult_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    // clang-format off
    QTest::newRow("Исправить")            << int(Form::ErrorToFix)       << "B_Cancel"       << int(mrRetry);
    QTest::newRow("Продолжить (error)")   << int(Form::Notice)           << "B_Continue"     << int(mrOk);
    // B_Default gives mrOk, the same result that Enter gives on the notice.
    QTest::newRow("по-умолчанию")         << int(Form::ErrorWithDefault) << "B_Default"      << int(mrOk);
    QTest::newRow("Исправить by default") << int(Form::ErrorWithDefault) << "B_Cancel"       << int(mrRetry);
    QTest::newRow("Продолжить (ok)")      << int(Form::Question)         << "BitBtnContinue" << int(mrOk);
    QTest::newRow("Отказаться")           << int(Form::Question)         << "BitBtnCancel"   << int(mrCancel);
    QTest::newRow("Продолжить alone")     << int(Form::Success)          << "BitBtnContinue" << int(mrOk);
    // clang-format on
}

void TestMessageWindows::everyButtonGivesItsResult() {
    QFETCH(int, form);
    QFETCH(QString, button);
    QFETCH(int, result);
    TFormErrorMessage error;
    TFormOkMessage ok;
    QDialog* window = SetUp(Form(form), error, ok);
    QVERIFY(ShowActive(window));
    // FindWidget looks the button up by its object name inside the window.
    QTest::mouseClick(FindWidget<TBitBtn>(window, button), Qt::LeftButton);
    // Every button closes its window as well as setting the result.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->result(), result);
}

// Enter presses whichever button holds the focus, not a fixed default. After one Tab the question
// answers mrCancel instead of mrOk.
void TestMessageWindows::tabMovesWhatEnterPresses() {
    TFormOkMessage ok;
    ok.SetMessages(QStringLiteral("Вопрос?"), QString(), true);
    QVERIFY(ShowActive(&ok));
    QCOMPARE(ok.focusWidget(), ok.BitBtnContinue);
    QTest::keyClick(ok.focusWidget(), Qt::Key_Tab);
    QCOMPARE(ok.focusWidget(), ok.BitBtnCancel);
    QTest::keyClick(ok.focusWidget(), Qt::Key_Return);
    QCOMPARE(ok.result(), int(mrCancel));

    TFormErrorMessage error;
    error.SetErrorContinue(QStringLiteral("Ошибка"), QString(), true);
    QVERIFY(ShowActive(&error));
    // Focus starts on B_Cancel, as forms_data expects for this form, so one Tab reaches B_Default.
    QTest::keyClick(error.focusWidget(), Qt::Key_Tab);
    QCOMPARE(error.focusWidget(), error.B_Default);
    QTest::keyClick(error.focusWidget(), Qt::Key_Return);
    QCOMPARE(error.result(), int(mrOk));
}

// B_Default lies left of B_Cancel (x 16 against 408 in colourSizesAndFonts). So Left moves to
// B_Default and Right returns to B_Cancel, whose Enter gives mrRetry.
void TestMessageWindows::arrowKeysMoveTheFocusToo() {
    TFormErrorMessage error;
    error.SetErrorContinue(QStringLiteral("Ошибка"), QString(), true);
    QVERIFY(ShowActive(&error));
    QTest::keyClick(error.focusWidget(), Qt::Key_Left);
    QCOMPARE(error.focusWidget(), error.B_Default);
    QTest::keyClick(error.focusWidget(), Qt::Key_Right);
    QCOMPARE(error.focusWidget(), error.B_Cancel);
    QTest::keyClick(error.focusWidget(), Qt::Key_Return);
    QCOMPARE(error.result(), int(mrRetry));
}

// The windows as callers use them: exec() answered by the modal helper.
void TestMessageWindows::modalRunReturnsTheAnswer() {
    TFormErrorMessage error;
    TFormOkMessage ok;
    // The script is used in order, one step per exec. The steps are: B_Default on the error with
    // default gives mrOk; Escape on the error to fix gives mrRetry; Return on the success window
    // gives mrOk; the close box on the notice gives mrCancel; and BitBtnCancel on the question
    // gives mrCancel.
    ModalAnswerer answers;
    answers.Press(QStringLiteral("B_Default"))
        .Key(Qt::Key_Escape)
        .Key(Qt::Key_Return)
        .CloseBox()
        .Press(QStringLiteral("BitBtnCancel"));

    error.SetErrorContinue(QStringLiteral("Ошибка"), QStringLiteral("Совет"), true);
    QCOMPARE(error.exec(), int(mrOk));
    error.SetMessages(QStringLiteral("Ошибка"), QStringLiteral("Совет"), false, true);
    QCOMPARE(error.exec(), int(mrRetry));
    ok.SetMessages(QStringLiteral("Операция выполнена"), QString(), false);
    QCOMPARE(ok.exec(), int(mrOk));
    error.SetMessages(QStringLiteral("Ошибка"), QStringLiteral("Совет"), true, false);
    QCOMPARE(error.exec(), int(mrCancel));
    ok.SetMessages(QStringLiteral("Вопрос?"), QString(), true);
    QCOMPARE(ok.exec(), int(mrCancel));

    QCOMPARE(answers.Answered(), 5);
    QCOMPARE(answers.Unexpected(), 0);
    // Seen records the name of each window answered, in the order the windows came up.
    QCOMPARE(answers.Seen(), QStringList({"FormErrorMessage", "FormErrorMessage", "FormOkMessage",
                                          "FormErrorMessage", "FormOkMessage"}));
}

// A question asked while another window is answered (the reset asked from a dialog, say).
void TestMessageWindows::answersReachAWindowOpenedFromAnAnswer() {
    // B_Default's clicked handler runs a second exec while the first is still inside its own. The
    // answerer has to reach that inner window before the outer click finishes.
    TFormErrorMessage error;
    TFormOkMessage ok;
    // Starts at -1, so a handler that never ran cannot pass as mrCancel.
    int inner = -1;
    connect(error.B_Default, &QPushButton::clicked, &error, [&] {
        ok.SetMessages(QStringLiteral("Вопрос?"), QString(), true);
        inner = ok.exec();
    });
    ModalAnswerer answers;
    answers.Press(QStringLiteral("B_Default")).Press(QStringLiteral("BitBtnCancel"));
    error.SetErrorContinue(QStringLiteral("Ошибка"), QString(), true);
    // The outer window still ends with mrOk once the nested question returns.
    QCOMPARE(error.exec(), int(mrOk));
    QCOMPARE(inner, int(mrCancel));
    QCOMPARE(answers.Seen(), QStringList({"FormErrorMessage", "FormOkMessage"}));
}

void TestMessageWindows::glyphsFollowTheFocus() {
    TFormOkMessage ok;
    ok.SetMessages(QStringLiteral("Вопрос?"), QStringLiteral("Вторая строка"), true);
    QVERIFY(ShowActive(&ok));
    SaveScreenshot(&ok, QStringLiteral("ok_question"));

    // Samples the glyph 5 pixels from its right edge, at half its height, to read the fill colour.
    const auto centre = [](const TBitBtn* b) {
        return b->Glyph().pixelColor(b->Glyph().width() - 5, b->Glyph().height() / 2);
    };
    // Only the focused button's glyph is filled with FocusColor; the other uses ButtonFaceColor.
    QCOMPARE(ok.BitBtnContinue->GlyphFill(), FocusColor());
    QCOMPARE(centre(ok.BitBtnContinue), FocusColor());
    QCOMPARE(ok.BitBtnCancel->GlyphFill(), ButtonFaceColor());
    QCOMPARE(ok.BitBtnContinue->text(), QString()); // the caption lives in the glyph
    // Glyph of W-6 x H-6 with a transparent frame of two pixels.
    QCOMPARE(ok.BitBtnContinue->Glyph().size(), QSize(194, 43));
    QCOMPARE(ok.BitBtnContinue->Glyph().pixelColor(1, 1).alpha(), 0);
    QCOMPARE(ok.BitBtnContinue->Glyph().pixelColor(2, 2), FocusColor());

    // Tab swaps the fills, so a glyph is drawn again whenever the focus changes.
    QTest::keyClick(ok.focusWidget(), Qt::Key_Tab);
    QCOMPARE(ok.BitBtnCancel->GlyphFill(), FocusColor());
    QCOMPARE(ok.BitBtnContinue->GlyphFill(), ButtonFaceColor());
    QCOMPARE(centre(ok.BitBtnContinue), ButtonFaceColor());
    SaveScreenshot(&ok, QStringLiteral("ok_question_cancel_focused"));

    // The picture is drawn at left 4: some pixel there is neither fill nor transparent.
    bool picture = false;
    const QImage glyph = ok.BitBtnCancel->Glyph();
    // Scans columns 4 to 27 over the full height for an opaque pixel that differs from the focus
    // fill. Cancel now has the focus, so any such pixel belongs to the picture.
    for (int x = 4; x < 28 && !picture; ++x)
        for (int y = 0; y < glyph.height() && !picture; ++y)
            picture =
                glyph.pixelColor(x, y).alpha() == 255 && glyph.pixelColor(x, y) != FocusColor();
    QVERIFY(picture);
}

void TestMessageWindows::colourSizesAndFonts() {
    TFormErrorMessage error;
    error.SetErrorContinue(
        QStringLiteral("Значение параметра \"Время работы сирены\" вне допустимого диапазона"),
        QStringLiteral("Установите значение от 1 до 999 секунд"), true);
    QVERIFY(ShowActive(&error));
    // The window keeps this fixed size whatever the text length, as the long message here shows.
    QCOMPARE(error.size(), QSize(615, 282));
    // Blank, not empty: the platform shows the program's name for an empty title.
    QCOMPARE(error.windowTitle(), QStringLiteral(" "));
    QCOMPARE(error.palette().color(QPalette::Window), QColor(255, 255, 150));
    QCOMPARE(error.L_Error->text(), QStringLiteral("Ошибка:"));
    QCOMPARE(error.L_Error->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(error.L_Error->font().pixelSize(), 21);
    QVERIFY(error.L_Error->font().underline());
    QCOMPARE(error.L_Recom->text(), QStringLiteral("Рекомендация:"));
    QCOMPARE(error.ST_Recomendation->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(error.ST_Message->geometry(), QRect(8, 40, 601, 73));
    // B_Default is 369 wide and B_Cancel 194. B_Cancel ends at x 602, inside the 615-pixel window.
    QCOMPARE(error.B_Default->geometry(), QRect(16, 224, 369, 49));
    QCOMPARE(error.B_Cancel->geometry(), QRect(408, 224, 194, 49));
    SaveScreenshot(&error, QStringLiteral("error_with_default"));
    error.SetMessages(QStringLiteral("Прибор находится во взятом состоянии, редактирование "
                                     "параметров невозможно"),
                      QStringLiteral("Для изменения параметров работы прибора необходимо снять "
                                     "его с охраны"),
                      true, false);
    // Hidden and shown again, so the checks that follow see the layout of a new showing.
    error.hide();
    QVERIFY(ShowActive(&error));
    // The notice's single B_Continue sits at the left, 250 wide.
    QCOMPARE(error.B_Continue->geometry(), QRect(16, 224, 250, 49));
    SaveScreenshot(&error, QStringLiteral("error_notice"));
    error.SetMessages(QStringLiteral("Ошибка контрольной сигнатуры файла конфигурации"),
                      QStringLiteral("Проверьте источник файла"), false, true);
    error.hide();
    QVERIFY(ShowActive(&error));
    SaveScreenshot(&error, QStringLiteral("error_to_fix"));

    TFormOkMessage ok;
    ok.SetMessages(QStringLiteral("Операция выполнена"), QString(), false);
    QVERIFY(ShowActive(&ok));
    // The confirmation window is 617 wide, 2 pixels more than the error window.
    QCOMPARE(ok.size(), QSize(617, 282));
    QCOMPARE(ok.palette().color(QPalette::Window), QColor(0, 255, 0));
    QCOMPARE(ok.StaticTextMessage->font().pixelSize(), 27);
    QCOMPARE(ok.StaticTextRecomendation->font().pixelSize(), 24);
    // The success form's lone button starts at x 184.
    QCOMPARE(ok.BitBtnContinue->geometry(), QRect(184, 224, 200, 49));
    SaveScreenshot(&ok, QStringLiteral("ok_success"));
    ok.hide();
    ok.SetMessages(QStringLiteral("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?"),
                   QStringLiteral("(все введённые значения параметров будут потеряны)"), true);
    QVERIFY(ShowActive(&ok));
    // In a question, Continue is on the right at x 328 and Cancel on the left at x 48.
    QCOMPARE(ok.BitBtnContinue->geometry(), QRect(328, 224, 200, 49));
    QCOMPARE(ok.BitBtnCancel->geometry(), QRect(48, 224, 200, 49));
}

// Both windows are reused: each set-up decides texts and buttons afresh.
void TestMessageWindows::settingUpAgainReplacesTextsAndButtons() {
    TFormErrorMessage error;
    error.SetErrorContinue(QStringLiteral("Первая"), QStringLiteral("Один"), true);
    // The second set-up on the same window hides B_Default left by the first and replaces both
    // texts.
    error.SetMessages(QStringLiteral("Вторая"), QStringLiteral("Два"), true, false);
    QVERIFY(ShowActive(&error));
    QCOMPARE(VisibleButtons(&error), QStringList{"B_Continue"});
    QCOMPARE(error.ST_Message->text(), QStringLiteral("Вторая"));
    QCOMPARE(error.ST_Recomendation->text(), QStringLiteral("Два"));

    // Texts are shown as written: markup characters are not taken for formatting.
    TFormOkMessage ok;
    // The confirmation window is never set up here, so plain text holds from construction and is
    // not decided by a set-up call.
    for (QLabel* label : {error.ST_Message, error.ST_Recomendation, ok.StaticTextMessage,
                          ok.StaticTextRecomendation})
        QCOMPARE(label->textFormat(), Qt::PlainText);
}

// The two message windows and the key dialog open in the middle of the window that owns them,
// at their full size, however often they are shown and wherever they were moved in between;
// none shows a title.
void TestMessageWindows::centredOnTheOwnerEveryShowing() {
    // The owner's frame centre is the point each dialog's frame centre is compared with.
    QWidget owner;
    owner.setGeometry(130, 90, 792, 556);
    QVERIFY(ShowActive(&owner));
    // Parented to the owner, so Qt deletes the three dialogs when the owner goes out of scope.
    auto* error = new TFormErrorMessage(&owner);
    auto* ok = new TFormOkMessage(&owner);
    auto* key = new TFormDialogSetKeyConfig(&owner);
    error->SetMessages(QStringLiteral("a"), QStringLiteral("b"), false, true);
    ok->SetMessages(QStringLiteral("a"), QStringLiteral("b"), true);
    const struct {
        QDialog* dialog;
        QSize size;
    } dialogs[] = {{error, QSize(615, 282)}, {ok, QSize(617, 282)}, {key, key->size()}};
    for (const auto& d : dialogs) {
        const QString name = d.dialog->objectName();
        // Three showings per dialog. The callback moves the window each time, so every later
        // showing must centre it again.
        for (int showing = 0; showing < 3; ++showing) {
            ModalAnswerer answers;
            QRect seen;
            QSize client;
            QString title;
            // Runs when the modal window appears. It reads the frame, client size and title before
            // moving and rejecting the window.
            answers.Do([&](QWidget* modal) {
                seen = modal->frameGeometry();
                client = modal->size();
                title = modal->windowHandle()->title();
                // Moved right by 40, 50 and 60 pixels on the three showings, and up by 25 each
                // time.
                modal->move(modal->pos() + QPoint(40 + showing * 10, -25)); // dragged away
                static_cast<QDialog*>(modal)->reject();
            });
            d.dialog->exec();
            QCOMPARE(answers.Answered(), 1);
            QVERIFY2(client == d.size, qPrintable(name));
            // One pixel of slack allows for the half pixel when the two widths differ by an odd
            // amount.
            QVERIFY2(qAbs(seen.center().x() - owner.frameGeometry().center().x()) <= 1,
                     qPrintable(name));
            QVERIFY2(qAbs(seen.center().y() - owner.frameGeometry().center().y()) <= 1,
                     qPrintable(name));
            // The title must be blank but not empty, matching the single-space title checked in
            // colourSizesAndFonts.
            QVERIFY2(!title.isEmpty() && title.trimmed().isEmpty(), qPrintable(name));
        }
    }
}

// Builds the application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMessageWindows)
#include "tst_messagewindows.moc"

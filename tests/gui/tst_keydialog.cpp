// The file-key dialog and the dialogue of opening an encrypted file with it.

#include "crypto/ui/CryptoLoadFromFile.h"
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "support/CryptoFileWriter.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "textformat/Cp1251.h"
#include "widgets/DesignFonts.h"
#include "widgets/FormError.h"
#include "widgets/Unit_SetColor.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

// Plain text stored in the test file; init converts it to Windows-1251 so it compares with what
// loading returns.
const char* const kText = "VR 4.0.4.6\r\nКЛ1 Тест\r\n";

// What a key-dialog answer saw before it typed.
struct Prompt {
    // Whether the wrong-key marker was visible when the dialog came up.
    bool marker = false;
    // The key field's text as the dialog came up, read before the answer clears it.
    QString field;
};

} // namespace

class TestKeyDialog : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test slot, so each slot starts with a new temporary folder,
    // new dialog and error windows, no prompts and fresh file content.
    void init();
    void typedCharactersAndLimit();
    void pasteKeepsOnlyKeyCharacters();
    void layoutAndLook();
    void confirmStoresTheKeyCancelDoesNot();
    void enterEscapeAndCloseBox();

    void rightKeyPassedInOpensWithoutDialog();
    void noKeyAsksAndKeepsTheKeyAsTyped();
    void wrongKeyBringsTheDialogBackWithTheMarker();
    void blankKeyAsksAgain();
    void cancelGivesUpSilently();
    void foreignFileShowsTheSignatureError();
    void damagedSizeShowsTheSizeError();
    void missingFileCountsAsForeign();

private:
    // Writes a file into the temporary folder and returns its path.
    QString Write(const QString& name, const std::string& bytes);
    // An answer for the key dialog: records what it showed, types the key, presses a button.
    ModalAnswerer::Action Answer(const QString& key, const char* button = "BtnOK");

    // The temporary folder lives until the next init replaces it, so the files written for a slot
    // stay readable throughout it.
    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TFormDialogSetKeyConfig> Dialog;
    std::unique_ptr<TFormErrorMessage> Error;
    std::vector<Prompt> Prompts;
    // The file content written by the loading tests; its key and text are stored in Windows-1251.
    CryptoFileContent Good;
};

void TestKeyDialog::init() {
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    Dialog = std::make_unique<TFormDialogSetKeyConfig>();
    Error = std::make_unique<TFormErrorMessage>();
    Prompts.clear();
    Good = CryptoFileContent{};
    Good.text = Utf8ToCp1251Lossy(kText);
    Good.key = Utf8ToCp1251Lossy("Секрет_1");
}

QString TestKeyDialog::Write(const QString& name, const std::string& bytes) {
    const QString path = Dir->filePath(name);
    // A file that cannot be written aborts the whole run rather than letting a test read nothing.
    if (!WriteBytesToFile(path.toStdString(), bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

ModalAnswerer::Action TestKeyDialog::Answer(const QString& key, const char* button) {
    // The action runs when a modal window appears; it captures this, so Prompts fills up within
    // the current slot, and the key and button by value.
    return [this, key, button](QWidget* modal) {
        auto* dialog = qobject_cast<TFormDialogSetKeyConfig*>(modal);
        // Any other modal is closed so the loop it opened ends, with a warning naming it.
        if (!dialog) {
            qWarning("expected the key dialog, got %s", qPrintable(modal->objectName()));
            modal->close();
            return;
        }
        // Recorded before clearing so that the field shows what the dialog was opened with.
        Prompts.push_back({dialog->StaticTextErrorKey->isVisible(), dialog->EditKEYConfig->text()});
        dialog->EditKEYConfig->clear();
        TypeText(dialog->EditKEYConfig, key);
        // The button is found by its object name, "BtnOK" by default or "BtnCancel".
        QTest::mouseClick(FindWidget<TBitBtn>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
    };
}

void TestKeyDialog::typedCharactersAndLimit() {
    QVERIFY(ShowActive(Dialog.get()));
    QLineEdit* edit = Dialog->EditKEYConfig;
    // The comma and the exclamation mark are both refused, so nothing is entered.
    TypeText(edit, QStringLiteral(",!"));
    QCOMPARE(edit->text(), QString());
    TypeText(edit, QStringLiteral("Ключ_z 9,[`]~ёЁ"));
    // The comma, the tilde and both yo letters are refused; blank, underscore, brackets and
    // backquote are kept.
    QCOMPARE(edit->text(), QStringLiteral("Ключ_z 9[`]"));
    edit->clear();
    TypeText(edit, QString(40, QLatin1Char('k')));
    // Of the 40 characters typed only 32 are accepted.
    QCOMPARE(edit->text().size(), 32); // a 33rd character can't be typed
}

// Works without showing the dialog; KeyText returns the field as a std::string, here all ASCII.
void TestKeyDialog::pasteKeepsOnlyKeyCharacters() {
    QLineEdit* edit = Dialog->EditKEYConfig;
    PasteInto(edit, QStringLiteral("ab c-12中"));
    QCOMPARE(edit->text(), QStringLiteral("ab c12"));
    QCOMPARE(Dialog->KeyText(), std::string("ab c12"));
}

void TestKeyDialog::layoutAndLook() {
    // With a key already in the field the file-key layout shows the wrong-key marker.
    Dialog->SetKeyText("old");
    Dialog->SetFileKeyLayout();
    QVERIFY(ShowActive(Dialog.get()));
    QCOMPARE(Dialog->height(), 179);
    QCOMPARE(Dialog->BtnOK->y(), 96);
    QCOMPARE(Dialog->BtnCancel->y(), 96);
    QVERIFY(Dialog->StaticTextErrorKey->isVisible());
    QCOMPARE(Dialog->StaticTextErrorKey->text(), QStringLiteral("(текущий ключ не верный)"));
    QCOMPARE(Dialog->StaticTextRecomendation->text(),
             QStringLiteral("Задайте ключ шифрования файла конфигурации"));
    // The marker is dark red, (128, 0, 0), in bold italic.
    QCOMPARE(Dialog->StaticTextErrorKey->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QVERIFY(Dialog->StaticTextErrorKey->font().bold() &&
            Dialog->StaticTextErrorKey->font().italic());
    // The key is typed in the bold fixed-pitch face, set when the dialog first shows.
    const QFont key = Dialog->EditKEYConfig->font();
    QCOMPARE(key.family(), MonoFamily());
    QCOMPARE(key.pixelSize(), 17);
    QVERIFY(key.bold());
    // Blank, not empty: the platform shows the program's name for an empty title.
    QCOMPARE(Dialog->windowTitle(), QStringLiteral(" "));
    QCOMPARE(HelpContext(Dialog.get()), 1);
    QCOMPARE(Dialog->BtnOK->toolTip(), QStringLiteral("Применить сделанные настройки"));
    QCOMPARE(Dialog->BtnCancel->toolTip(), QStringLiteral("Отменить изменения настроек"));

    // Focus in the key field, its text not selected, painted yellow; the buttons drawn normal.
    QCOMPARE(Dialog->focusWidget(), Dialog->EditKEYConfig);
    QVERIFY(!Dialog->EditKEYConfig->hasSelectedText());
    QCOMPARE(ControlColor(Dialog->EditKEYConfig), FocusColor());
    QCOMPARE(Dialog->BtnOK->GlyphFill(), ButtonFaceColor());
    SaveScreenshot(Dialog.get(), QStringLiteral("key_dialog"));

    // Tab returns the key field to the window colour and gives the OK button's glyph the focus
    // fill.
    QTest::keyClick(Dialog->EditKEYConfig, Qt::Key_Tab);
    QCOMPARE(Dialog->focusWidget(), Dialog->BtnOK);
    QCOMPARE(ControlColor(Dialog->EditKEYConfig), WindowColor());
    QCOMPARE(Dialog->BtnOK->GlyphFill(), FocusColor());
    SaveScreenshot(Dialog.get(), QStringLiteral("key_dialog_ok_focused"));
}

void TestKeyDialog::confirmStoresTheKeyCancelDoesNot() {
    QVERIFY(Dialog->LastFileKey().empty());
    ModalAnswerer answers;
    // Each queued answer serves the next modal window in turn: the first confirms a key, the
    // second types another and cancels.
    answers.Do(Answer(QStringLiteral("первый"))).Do(Answer(QStringLiteral("второй"), "BtnCancel"));
    QCOMPARE(Dialog->exec(), int(mrOk));
    // A confirmed key is stored as LastFileKey in Windows-1251.
    QCOMPARE(Dialog->LastFileKey(), Utf8ToCp1251Lossy("первый"));
    QCOMPARE(Dialog->exec(), int(mrCancel));
    QCOMPARE(Dialog->EditKEYConfig->text(), QStringLiteral("второй")); // the field keeps it
    // Cancel leaves the key confirmed before in place.
    QCOMPARE(Dialog->LastFileKey(), Utf8ToCp1251Lossy("первый"));
}

void TestKeyDialog::enterEscapeAndCloseBox() {
    QVERIFY(ShowActive(Dialog.get()));
    TypeText(Dialog->EditKEYConfig, QStringLiteral("abc"));
    // Return in the key field accepts the dialog with mrOk and stores the key.
    QTest::keyClick(Dialog->EditKEYConfig, Qt::Key_Return);
    QCOMPARE(Dialog->result(), int(mrOk));
    QCOMPARE(Dialog->LastFileKey(), std::string("abc"));

    QVERIFY(ShowActive(Dialog.get()));
    // Escape and a close request both reject with mrCancel and hide the dialog.
    QTest::keyClick(Dialog->EditKEYConfig, Qt::Key_Escape);
    QVERIFY(!Dialog->isVisible());
    QCOMPARE(Dialog->result(), int(mrCancel));

    QVERIFY(ShowActive(Dialog.get()));
    QCloseEvent close;
    QApplication::sendEvent(Dialog.get(), &close);
    QVERIFY(!Dialog->isVisible());
    QCOMPARE(Dialog->result(), int(mrCancel));
}

void TestKeyDialog::rightKeyPassedInOpensWithoutDialog() {
    const QString file = Write(QStringLiteral("config.cry"), WriteCryptoFile(Good));
    ModalAnswerer answers(200);
    std::string key = Good.key;
    std::string text;
    // With the right key passed in the file opens and no modal window appears, so the answerer
    // neither answers nor meets anything unexpected.
    QVERIFY(CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(text, Good.text);
    QCOMPARE(key, Good.key);
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
}

void TestKeyDialog::noKeyAsksAndKeepsTheKeyAsTyped() {
    const QString file = Write(QStringLiteral("CONFIG.CRY"), WriteCryptoFile(Good));
    ModalAnswerer answers;
    answers.Do(Answer(QStringLiteral("  Секрет_1 ")));
    // A key of blanks only is treated as no key, so the dialog is asked for one.
    std::string key = "   "; // blank counts as no key
    std::string text;
    QVERIFY(CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(text, Good.text);
    // The typed key keeps its leading and trailing blanks, both in the key returned and in
    // LastFileKey.
    QCOMPARE(key, Utf8ToCp1251Lossy("  Секрет_1 ")); // not trimmed
    QCOMPARE(Dialog->LastFileKey(), key);
    QCOMPARE(Prompts.size(), std::size_t(1));
    QVERIFY(!Prompts[0].marker); // an empty field shows no marker
    QCOMPARE(answers.Unexpected(), 0);
}

void TestKeyDialog::wrongKeyBringsTheDialogBackWithTheMarker() {
    const QString file = Write(QStringLiteral("a.cry"), WriteCryptoFile(Good));
    ModalAnswerer answers;
    answers.Do(Answer(QStringLiteral("nope"))).Do(Answer(QStringLiteral("Секрет_1")));
    std::string key = "wrong";
    // The field is preloaded with the wrong key, so the first prompt shows it together with the
    // marker.
    Dialog->SetKeyText(key); // the key offered first is the one the field holds
    std::string text;
    QVERIFY(CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(text, Good.text);
    QCOMPARE(Prompts.size(), std::size_t(2));
    // Both prompts carry the marker, the first because the key passed in failed, the second
    // because "nope" failed too; the third key opens the file.
    QVERIFY(Prompts[0].marker); // the key passed in failed
    QCOMPARE(Prompts[0].field, QStringLiteral("wrong"));
    QVERIFY(Prompts[1].marker); // and so did the typed one
    QCOMPARE(Prompts[1].field, QStringLiteral("nope"));
    QCOMPARE(answers.Seen(), QStringList({"FormDialogSetKeyConfig", "FormDialogSetKeyConfig"}));
    QCOMPARE(answers.Unexpected(), 0);
}

void TestKeyDialog::blankKeyAsksAgain() {
    const QString file = Write(QStringLiteral("a.cry"), WriteCryptoFile(Good));
    ModalAnswerer answers;
    // A blank typed key does not end the dialogue; the second prompt takes the right key.
    answers.Do(Answer(QStringLiteral("   "))).Do(Answer(QStringLiteral("Секрет_1")));
    std::string key;
    std::string text;
    QVERIFY(CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(Prompts.size(), std::size_t(2));
}

void TestKeyDialog::cancelGivesUpSilently() {
    const QString file = Write(QStringLiteral("a.cry"), WriteCryptoFile(Good));
    ModalAnswerer answers;
    answers.Do(Answer(QStringLiteral("nope"))).Do(Answer(QStringLiteral("typed"), "BtnCancel"));
    std::string key;
    std::string text = "old text";
    // Cancelling on the second prompt gives false, empties the text and leaves in key the last
    // confirmed one; the field keeps what was typed before Cancel.
    QVERIFY(!CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(text, std::string());
    QCOMPARE(key, std::string("nope")); // the key last confirmed
    QCOMPARE(Dialog->EditKEYConfig->text(), QStringLiteral("typed"));
    QCOMPARE(answers.Seen(), QStringList({"FormDialogSetKeyConfig", "FormDialogSetKeyConfig"}));
    QCOMPARE(answers.Unexpected(), 0);
}

namespace {
// The error window's answer: records its texts and buttons, presses "Исправить".
ModalAnswerer::Action ReadError(QString& message, QString& recom, QStringList& buttons) {
    // The lambda holds references to the caller's variables, so they must live until the modal has
    // been answered, as they do in each test.
    return [&message, &recom, &buttons](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        if (!error) {
            modal->close();
            return;
        }
        message = error->ST_Message->text();
        recom = error->ST_Recomendation->text();
        // Only visible buttons are recorded, so the test can check that B_Cancel is the single one
        // shown.
        for (auto* b : error->findChildren<TBitBtn*>())
            if (b->isVisible())
                buttons << b->objectName();
        testsupport::SaveScreenshot(error, QStringLiteral("crypto_error"));
        QTest::mouseClick(error->B_Cancel, Qt::LeftButton);
    };
}
} // namespace

// A changed signature line makes the loader show the error window without ever asking for a key.
void TestKeyDialog::foreignFileShowsTheSignatureError() {
    CryptoFileContent foreign = Good;
    foreign.signatureLine = Utf8ToCp1251Lossy("ЗАНОР Велмор 18кГц 8");
    const QString file = Write(QStringLiteral("other.cry"), WriteCryptoFile(foreign));
    QString message, recom;
    QStringList buttons;
    ModalAnswerer answers;
    answers.Do(ReadError(message, recom, buttons));
    std::string key = Good.key;
    std::string text;
    QVERIFY(!CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    // The message runs on through 41 blanks to a quoted signature that is not the one written into
    // the file: it differs in case and in its last number.
    QCOMPARE(message, QStringLiteral("Ошибка контрольной сигнатуры файла конфигурации - файл не "
                                     "относится к устройству") +
                          QString(41, QLatin1Char(' ')) +
                          QStringLiteral("\"ЗАНОР ВЕЛМОР 18кГц 16\""));
    QCOMPARE(recom, QStringLiteral("Проверьте источник файла"));
    QCOMPARE(buttons, QStringList{"B_Cancel"});
    QCOMPARE(answers.Seen(), QStringList{"FormErrorMessage"});
}

void TestKeyDialog::damagedSizeShowsTheSizeError() {
    // Four extra bytes after a valid file give the size error, again without a key prompt.
    const QString file = Write(QStringLiteral("cut.cry"), WriteCryptoFile(Good) + "1234");
    QString message, recom;
    QStringList buttons;
    ModalAnswerer answers;
    answers.Do(ReadError(message, recom, buttons));
    std::string key = Good.key;
    std::string text;
    QVERIFY(!CryptoLoadFromFile(file, key, text, *Dialog, *Error));
    QCOMPARE(message, QStringLiteral("Ошибка размера файла конфигурации - файл не верный "));
    QCOMPARE(recom, QStringLiteral("Проверьте источник файла"));
    QCOMPARE(buttons, QStringList{"B_Cancel"});
    QCOMPARE(answers.Seen(), QStringList{"FormErrorMessage"});
}

// A file that does not exist gives the same signature error as a foreign file.
void TestKeyDialog::missingFileCountsAsForeign() {
    QString message, recom;
    QStringList buttons;
    ModalAnswerer answers;
    answers.Do(ReadError(message, recom, buttons));
    std::string key = "any";
    std::string text;
    QVERIFY(!CryptoLoadFromFile(Dir->filePath(QStringLiteral("missing.cry")), key, text, *Dialog,
                                *Error));
    QVERIFY(message.startsWith(QStringLiteral("Ошибка контрольной сигнатуры")));
}

QTEST_MAIN(TestKeyDialog)
#include "tst_keydialog.moc"

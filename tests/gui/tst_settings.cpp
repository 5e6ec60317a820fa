// The working settings: their store and the "Параметры работы" dialog that edits them.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "files/ui/FormConfig.h"
#include "files/ui/SettingsStore.h"
#include "model/SharedState.h"
#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "widgets/ApplicationHints.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>

#include <chrono>
#include <future>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// The caption colours of the mask group boxes: maroon while a box is enabled and grey while it is
// disabled.
const QColor kMaroon(128, 0, 0);
const QColor kGrey(128, 128, 128);

// Opens the native user-scope store that the program reads. Because initTestCase redirected the
// user path, its file lies inside SettingsDir.
QSettings Stored() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tovira"),
                     QStringLiteral("ZANOR618"));
}

// The colour a group box draws its caption in, in its present state.
QColor CaptionColour(const QGroupBox* group) {
    // Reading the Active group for an enabled box and the Disabled group otherwise gives the
    // colour the caption is actually drawn in.
    return group->palette().color(group->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                  QPalette::WindowText);
}

// The main window as main() builds it, with the dialogs it uses.
struct Window {
    // state is declared before form, so it outlives the window during destruction.
    SharedState state;
    std::unique_ptr<TForm2> form;
    TFormErrorMessage* error = nullptr;

    // The default folder "/opt/zanor/" is also the folder the store tests pass to ReadParamWork,
    // and it is the expected default save folder.
    explicit Window(const std::string& programDir = "/opt/zanor/") {
        state.ProgramDir = programDir;
        form = std::make_unique<TForm2>(state, QStringList{});
        // The message and key dialogs are children of the window, so they are destroyed with it.
        error = new TFormErrorMessage(form.get());
        form->SetDialogs(error, new TFormOkMessage(form.get()),
                         new TFormDialogSetKeyConfig(form.get()));
        state.CreateObjects();
    }
};

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void missingValuesReadAsDefaults();
    void storedValues_data();
    void storedValues();
    void writtenValuesReadBack();

    void showingFillsFromTheRecord();
    void openModeEnablesTheFolderControls();
    void maskBoxEnablesTheGroupsAndColoursTheirCaptions();
    void exampleFollowsEveryChange();
    void maskTextsRefuseWhatAFileNameCannotHold();
    void folderTakesSixteenTypedCharacters();
    void labelClicksFocusTheirControls();
    void confirmStoresCancelDoesNot_data();
    void confirmStoresCancelDoesNot();
    void hintBoxActsAtOnceAndHoldsAtTheNextStart();
    void storeFailureIsReported();
    void settingsFileThatIsNoFileIsNotRead();
    void controlCharactersAreRefusedInMaskTexts();

private:
    // The dialog of a window built afresh, shown and active, as B_ConfigClick shows it.
    TDialogConfig* ShowDialog();

    // SettingsDir is declared before Main, so the window is destroyed before the folder that holds
    // its store.
    QTemporaryDir SettingsDir;
    std::unique_ptr<Window> Main;
};

void TestSettings::initTestCase() {
    QVERIFY(SettingsDir.isValid());
    // The store is redirected before any window or read touches it, so no test reads or writes the
    // user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    // The hints are installed once for the whole application. The hint test reaches them through
    // TApplicationHints::Instance.
    TApplicationHints::Install(*qApp);
}

void TestSettings::init() {
    // The previous window goes first, so nothing it holds can reach the store after the store is
    // cleared.
    Main.reset();
    QSettings settings = Stored();
    settings.clear();
    settings.sync();
    // Gives the settings folder back owner read, write and search rights, so every test starts
    // from a store it can write.
    QFile::setPermissions(SettingsDir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TDialogConfig* TestSettings::ShowDialog() {
    // A new window each time, built after init cleared the store, so every dialog starts from the
    // default record.
    Main = std::make_unique<Window>();
    TDialogConfig* dialog = Main->form->DialogConfig();
    testsupport::ShowActive(dialog);
    return dialog;
}

// The store is empty here, so each field must come out as its default.
void TestSettings::missingValuesReadAsDefaults() {
    const TParamWork work = ReadParamWork("/opt/zanor/");
    const TParamWork defaults = TParamWork::Defaults("/opt/zanor/");
    QCOMPARE(work.HideHint, false);
    QCOMPARE(work.ListModeOpenSave, false);
    QCOMPARE(work.ListPathSave, std::string("/opt/zanor/"));
    QCOMPARE(work.MaskMode, true);
    QCOMPARE(work.MaskPref, std::string("QZT7"));
    QCOMPARE(work.MaskDelim1 + work.MaskDelim2 + work.MaskDelim3, std::string("___"));
    QCOMPARE(work.MaskSuff, std::string());
    // The element kinds are compared through the file name they build, which matches only if all
    // four kinds and the delimiters are the defaults.
    QCOMPARE(BuildMaskFileName(work, "A", "B"), BuildMaskFileName(defaults, "A", "B"));
    QCOMPARE(work.PortTM, 0);
}

// Each row stores one key and reads the record back. Element n defaults to kind n, which is also
// what an unknown number or a non-number gives. A stored 0 stays empty. A bool is true for any
// non-zero number. A port that does not fit in 32 bits reads as 0. Texts longer than 10
// characters, or with '/', ':' or control characters, fall back to the default. The same goes for
// a delimiter longer than one character, though an empty text is kept.
void TestSettings::storedValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected"); // the field as ReadValue shows it

    QTest::newRow("MaskIdent2 7 → alias") << "MaskIdent2" << QVariant(7) << "2";
    QTest::newRow("MaskIdent1 -1 → prefix") << "MaskIdent1" << QVariant(-1) << "1";
    QTest::newRow("MaskIdent4 garbage → suffix") << "MaskIdent4" << QVariant("x") << "4";
    QTest::newRow("MaskIdent3 0 → empty") << "MaskIdent3" << QVariant(0) << "0";
    QTest::newRow("HideHint 5 → true") << "HideHint" << QVariant(5) << "1";
    QTest::newRow("HideHint 0 → false") << "HideHint" << QVariant(0) << "0";
    QTest::newRow("HideHint garbage → default") << "HideHint" << QVariant("yes") << "0";
    QTest::newRow("MaskMode 0 → off") << "MaskMode" << QVariant(0) << "0";
    QTest::newRow("MaskMode garbage → on") << "MaskMode" << QVariant("x") << "1";
    QTest::newRow("ListModeOpenSave 1") << "ListModeOpenSave" << QVariant(1) << "1";
    QTest::newRow("PortTM 7") << "PortTM" << QVariant(7) << "7";
    QTest::newRow("PortTM beyond 32 bits → 0") << "PortTM" << QVariant("99999999999") << "0";
    QTest::newRow("ListPathSave Cyrillic")
        << "ListPathSave" << QVariant("/дом/Файлы/") << "/дом/Файлы/";
    QTest::newRow("MaskPref 10 characters") << "MaskPref" << QVariant("Префикс_10") << "Префикс_10";
    QTest::newRow("MaskPref 11 characters → default")
        << "MaskPref" << QVariant("ABCDEFGHIJK") << "QZT7";
    QTest::newRow("MaskPref with a slash → default") << "MaskPref" << QVariant("a/b") << "QZT7";
    QTest::newRow("MaskSuff empty") << "MaskSuff" << QVariant("") << "";
    QTest::newRow("MaskDelim1 empty") << "MaskDelim1" << QVariant("") << "";
    QTest::newRow("MaskDelim2 two characters → default") << "MaskDelim2" << QVariant("--") << "_";
    QTest::newRow("MaskDelim3 a colon → default") << "MaskDelim3" << QVariant(":") << "_";
    QTest::newRow("MaskPref with a line feed → default")
        << "MaskPref" << QVariant("A\nB") << "QZT7";
    QTest::newRow("MaskSuff with a tab → default") << "MaskSuff" << QVariant("A\tB") << "";
    QTest::newRow("MaskDelim1 a tab → default") << "MaskDelim1" << QVariant("\t") << "_";
}

void TestSettings::storedValues() {
    QFETCH(QString, name);
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);
    {
        // The settings object is destroyed at the end of the block, which writes the value out
        // before ReadParamWork opens the store.
        QSettings settings = Stored();
        settings.setValue(name, stored);
    }
    const TParamWork w = ReadParamWork("/opt/zanor/");
    // Maps each stored key to its field as text. Bools and kinds print as numbers, so true reads
    // "1" and kind 2 reads "2".
    const QHash<QString, QString> fields = {
        {"HideHint", QString::number(w.HideHint)},
        {"PortTM", QString::number(w.PortTM)},
        {"ListModeOpenSave", QString::number(w.ListModeOpenSave)},
        {"ListPathSave", QString::fromStdString(w.ListPathSave)},
        {"MaskMode", QString::number(w.MaskMode)},
        {"MaskPref", QString::fromStdString(w.MaskPref)},
        {"MaskDelim1", QString::fromStdString(w.MaskDelim1)},
        {"MaskDelim2", QString::fromStdString(w.MaskDelim2)},
        {"MaskDelim3", QString::fromStdString(w.MaskDelim3)},
        {"MaskSuff", QString::fromStdString(w.MaskSuff)},
        {"MaskIdent1", QString::number(w.MaskIdent1)},
        {"MaskIdent2", QString::number(w.MaskIdent2)},
        {"MaskIdent3", QString::number(w.MaskIdent3)},
        {"MaskIdent4", QString::number(w.MaskIdent4)},
    };
    // Catches a data row whose name matches no field, which would otherwise compare against an
    // empty string.
    QVERIFY(fields.contains(name));
    QCOMPARE(fields.value(name), expected);
}

void TestSettings::writtenValuesReadBack() {
    TParamWork work = TParamWork::Defaults("/opt/zanor/");
    work.HideHint = true;
    work.PortTM = 42;
    work.ListModeOpenSave = true;
    work.ListPathSave = "/srv/Панели/";
    work.MaskMode = false;
    work.MaskPref = "Объект";
    work.MaskDelim1 = "";
    work.MaskDelim2 = "-";
    work.MaskDelim3 = "+";
    work.MaskSuff = "S";
    work.MaskIdent1 = meEmpty;
    work.MaskIdent2 = meIdent;
    work.MaskIdent3 = meAlias;
    work.MaskIdent4 = mePrefix;
    QVERIFY(WriteParamWork(work));

    // A different folder is passed in, to show that ProgramDir comes from the argument and not
    // from the store.
    const TParamWork back = ReadParamWork("/elsewhere/");
    QCOMPARE(back.ProgramDir, std::string("/elsewhere/"));
    QCOMPARE(back.HideHint, true);
    QCOMPARE(back.PortTM, 42);
    QCOMPARE(back.ListModeOpenSave, true);
    QCOMPARE(back.ListPathSave, work.ListPathSave);
    QCOMPARE(back.MaskMode, false);
    // The elements are empty, identifier, alias and prefix, with delimiters "", "-" and "+".
    // Element 1 adds nothing, and "I", "A" and "Объект" join as "I-A+Объект.ini". The suffix "S"
    // is absent because no element has the suffix kind.
    QCOMPARE(BuildMaskFileName(back, "A", "I"), std::string("I-A+Объект.ini"));

    // Booleans and kinds as numbers, texts as strings; the program's folder is not stored.
    QSettings settings = Stored();
    QCOMPARE(settings.value("HideHint").toString(), QStringLiteral("1"));
    QCOMPARE(settings.value("MaskMode").toString(), QStringLiteral("0"));
    // meIdent is stored as its number, 3.
    QCOMPARE(settings.value("MaskIdent2").toString(), QStringLiteral("3"));
    QVERIFY(!settings.contains("ProgramDir"));
}

void TestSettings::showingFillsFromTheRecord() {
    TDialogConfig* dialog = ShowDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Параметры работы"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    QVERIFY(!dialog->CB_HideHint->isChecked());
    QVERIFY(dialog->L_PortTM->isHidden());
    QVERIFY(dialog->ME_PortTM->isHidden());
    QVERIFY(dialog->RB_OpenNormal->isChecked());
    QCOMPARE(dialog->RB_OpenList->text(), QStringLiteral("список "));
    QCOMPARE(dialog->E_SavePath->text(), QStringLiteral("/opt/zanor/"));
    QVERIFY(dialog->CB_SaveMask->isChecked());
    QCOMPARE(dialog->E_MaskPref->text(), QStringLiteral("QZT7"));
    QCOMPARE(dialog->E_MaskSuff->text(), QString());
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(
            testsupport::FindWidget<QLineEdit>(dialog, QStringLiteral("E_MaskDelimiter%1").arg(i))
                ->text(),
            QStringLiteral("_"));
    // Element n shows kind n: RB_MaskPref1, RB_MaskName2, RB_MaskIdent3, RB_MaskSuff4.
    for (const char* name : {"RB_MaskPref1", "RB_MaskName2", "RB_MaskIdent3", "RB_MaskSuff4"})
        QVERIFY2(testsupport::FindWidget<QRadioButton>(dialog, name)->isChecked(), name);
    // With the defaults, the example holds the prefix, the alias placeholder and the identifier
    // placeholder joined by "_". Element 4 is an empty suffix, so the third delimiter is left out.
    QCOMPARE(dialog->ST_Example->text(), QStringLiteral("QZT7_ПСЕВДОНИМN_AAAABBBBCCCC.ini"));
    QCOMPARE(QApplication::focusWidget(), dialog->B_Cancel);
    dialog->E_MaskPref->setFocus();
    // Focus starts on Cancel, yet OK is the default button, so Enter pressed in a text field still
    // confirms.
    QVERIFY(dialog->B_OK->isDefault()); // Enter in a field confirms
    QCOMPARE(HelpContext(dialog), 2000);
    QCOMPARE(HelpContext(testsupport::FindWidget<QRadioButton>(dialog, "RB_MaskIdent2")), 2124);
    testsupport::SaveScreenshot(dialog, QStringLiteral("settings-normal-mask-on"));
}

void TestSettings::openModeEnablesTheFolderControls() {
    TDialogConfig* dialog = ShowDialog();
    auto folderControlsEnabled = [dialog] {
        // The folder label, field and picker button are enabled only in list mode.
        return dialog->L_SavePath->isEnabled() && dialog->E_SavePath->isEnabled() &&
               dialog->B_SavePath->isEnabled();
    };
    QVERIFY(!dialog->E_SavePath->isEnabled() && !dialog->B_SavePath->isEnabled());
    QTest::mouseClick(dialog->RB_OpenList, Qt::LeftButton);
    QVERIFY(folderControlsEnabled());
    QTest::mouseClick(dialog->RB_OpenNormal, Qt::LeftButton);
    QVERIFY(!dialog->E_SavePath->isEnabled() && !dialog->B_SavePath->isEnabled());
}

void TestSettings::maskBoxEnablesTheGroupsAndColoursTheirCaptions() {
    TDialogConfig* dialog = ShowDialog();
    QCOMPARE(CaptionColour(dialog->GB_SaveMask), kMaroon);
    for (QGroupBox* group : dialog->GB_Mask)
        QCOMPARE(CaptionColour(group), kMaroon);
    // The controls inside keep the usual text colour.
    QCOMPARE(dialog->L_MaskPref->palette().color(QPalette::Active, QPalette::WindowText),
             QApplication::palette().color(QPalette::Active, QPalette::WindowText));

    // Unticking the mask box disables the mask fields and radio buttons and turns every caption
    // grey. RB_Mask[3][meSuffix] is the suffix button of element 4.
    QTest::mouseClick(dialog->CB_SaveMask, Qt::LeftButton);
    QVERIFY(!dialog->E_MaskPref->isEnabled());
    QVERIFY(!dialog->RB_Mask[3][meSuffix]->isEnabled());
    QCOMPARE(CaptionColour(dialog->GB_SaveMask), kGrey);
    for (QGroupBox* group : dialog->GB_Mask)
        QCOMPARE(CaptionColour(group), kGrey);
    // The mask box itself stays enabled, so the mask can be turned back on.
    QVERIFY(dialog->CB_SaveMask->isEnabled());
    testsupport::SaveScreenshot(dialog, QStringLiteral("settings-normal-mask-off"));

    QTest::mouseClick(dialog->CB_SaveMask, Qt::LeftButton);
    QVERIFY(dialog->E_MaskPref->isEnabled());
    QCOMPARE(CaptionColour(dialog->GB_Mask[0]), kMaroon);
}

void TestSettings::exampleFollowsEveryChange() {
    TDialogConfig* dialog = ShowDialog();
    // Element 1 empty, then alias, identifier, suffix, with the suffix S.
    QTest::mouseClick(dialog->RB_Mask[0][meEmpty], Qt::LeftButton);
    // Element 1 is empty, so the name starts at the alias with no leading delimiter.
    QCOMPARE(dialog->ST_Example->text(), QStringLiteral("ПСЕВДОНИМN_AAAABBBBCCCC.ini"));
    dialog->E_MaskSuff->setFocus();
    QTest::keyClicks(dialog->E_MaskSuff, "S");
    QCOMPARE(dialog->ST_Example->text(), QStringLiteral("ПСЕВДОНИМN_AAAABBBBCCCC_S.ini"));

    // Prefix, empty, identifier, suffix X: delimiter 1, then delimiter 3.
    QTest::mouseClick(dialog->RB_Mask[0][mePrefix], Qt::LeftButton);
    QTest::mouseClick(dialog->RB_Mask[1][meEmpty], Qt::LeftButton);
    dialog->E_MaskSuff->clear();
    QTest::keyClicks(dialog->E_MaskSuff, "X");
    dialog->E_MaskDelimiter[0]->clear();
    QTest::keyClicks(dialog->E_MaskDelimiter[0], "1");
    dialog->E_MaskDelimiter[2]->clear();
    QTest::keyClicks(dialog->E_MaskDelimiter[2], "3");
    // Element 2 is empty, so the prefix joins the identifier through delimiter 1. The identifier
    // joins suffix X through delimiter 3. Delimiter 2 does not appear.
    QCOMPARE(dialog->ST_Example->text(), QStringLiteral("QZT71AAAABBBBCCCC3X.ini"));

    // Four empty elements give just the extension.
    for (int g = 0; g < kMaskElementCount; ++g)
        QTest::mouseClick(dialog->RB_Mask[g][meEmpty], Qt::LeftButton);
    QCOMPARE(dialog->ST_Example->text(), QStringLiteral(".ini"));
}

void TestSettings::maskTextsRefuseWhatAFileNameCannotHold() {
    TDialogConfig* dialog = ShowDialog();
    dialog->E_MaskPref->setFocus();
    dialog->E_MaskPref->clear();
    testsupport::TypeText(dialog->E_MaskPref, QStringLiteral("A?B*C\"/:<>\\|Д"));
    QCOMPARE(dialog->E_MaskPref->text(), QStringLiteral("ABCД"));
    // At most 10 characters, and a paste loses the refused characters too.
    dialog->E_MaskPref->clear();
    testsupport::PasteInto(dialog->E_MaskPref, QStringLiteral("a/b:c"));
    QCOMPARE(dialog->E_MaskPref->text(), QStringLiteral("abc"));
    dialog->E_MaskPref->clear();
    QTest::keyClicks(dialog->E_MaskPref, "ABCDEFGHIJKL");
    // Of 12 typed letters, the first 10 are kept.
    QCOMPARE(dialog->E_MaskPref->text(), QStringLiteral("ABCDEFGHIJ"));

    for (QLineEdit* edit : {dialog->E_MaskSuff, dialog->E_MaskDelimiter[0],
                            dialog->E_MaskDelimiter[1], dialog->E_MaskDelimiter[2]}) {
        edit->clear();
        // The suffix and the delimiters drop the same characters, so only "-" remains.
        testsupport::TypeText(edit, QStringLiteral("?*|-"));
        QCOMPARE(edit->text(), QStringLiteral("-"));
    }
}

void TestSettings::folderTakesSixteenTypedCharacters() {
    TDialogConfig* dialog = ShowDialog();
    QTest::mouseClick(dialog->RB_OpenList, Qt::LeftButton);
    dialog->E_SavePath->setFocus();
    dialog->E_SavePath->clear();
    QTest::keyClicks(dialog->E_SavePath, "/home/user/panels/more");
    // Only the first 16 characters of 22 typed ones are kept. Freeing one with Backspace lets
    // exactly one more in.
    QCOMPARE(dialog->E_SavePath->text(), QStringLiteral("/home/user/panel"));
    QTest::keyClick(dialog->E_SavePath, Qt::Key_Backspace);
    QTest::keyClicks(dialog->E_SavePath, "S");
    QCOMPARE(dialog->E_SavePath->text(), QStringLiteral("/home/user/paneS"));
    // A longer folder set otherwise (from the picker, from the settings) stays whole.
    dialog->E_SavePath->setText(QStringLiteral("/a/much/longer/folder/than/sixteen/"));
    // setText is not held to the typing limit: all 35 characters stay.
    QCOMPARE(dialog->E_SavePath->text().size(), 35);
}

void TestSettings::labelClicksFocusTheirControls() {
    TDialogConfig* dialog = ShowDialog();
    QTest::mouseClick(dialog->L_MaskPref, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dialog->E_MaskPref);
    // A field focused through its label also takes the focus colour.
    QCOMPARE(ControlColor(dialog->E_MaskPref), FocusColor());
    QTest::mouseClick(dialog->L_MaskDelimiter[1], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dialog->E_MaskDelimiter[1]);
    QTest::mouseClick(dialog->L_OpenMode, Qt::LeftButton);
    // A click on the open-mode label focuses whichever radio button is checked.
    QCOMPARE(QApplication::focusWidget(), dialog->RB_OpenNormal);
    QTest::mouseClick(dialog->RB_OpenList, Qt::LeftButton);
    QTest::mouseClick(dialog->L_MaskSuff, Qt::LeftButton);
    QTest::mouseClick(dialog->L_OpenMode, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), dialog->RB_OpenList);
    // A disabled field is not focused.
    QTest::mouseClick(dialog->RB_OpenNormal, Qt::LeftButton);
    QTest::mouseClick(dialog->L_SavePath, Qt::LeftButton);
    // The folder field is disabled in normal mode, so its label's click leaves focus where it was.
    QCOMPARE(QApplication::focusWidget(), dialog->RB_OpenNormal);
}

void TestSettings::confirmStoresCancelDoesNot_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("confirm");
    // A folder is stored with a trailing separator added, so an empty one becomes "/". A cancel
    // stores nothing at all.
    QTest::newRow("folder without separator") << "/data/Панели"
                                              << "/data/Панели/" << true;
    QTest::newRow("folder with separator") << "/data/"
                                           << "/data/" << true;
    QTest::newRow("empty folder") << ""
                                  << "/" << true;
    QTest::newRow("cancel") << "/data"
                            << "" << false;
}

void TestSettings::confirmStoresCancelDoesNot() {
    QFETCH(QString, folder);
    QFETCH(QString, stored);
    QFETCH(bool, confirm);
    Main = std::make_unique<Window>();
    TForm2& form = *Main->form;
    ModalAnswerer answers;
    // Runs on the modal dialog that B_Config opens. It chooses list mode and the folder, sets
    // element 2 to the identifier, unticks the mask box, and then confirms or cancels.
    answers.Do([&](QWidget* modal) {
        auto* dialog = qobject_cast<TDialogConfig*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->RB_OpenList, Qt::LeftButton);
        dialog->E_SavePath->setText(folder);
        QTest::mouseClick(dialog->RB_Mask[1][meIdent], Qt::LeftButton);
        QTest::mouseClick(dialog->CB_SaveMask, Qt::LeftButton);
        QTest::mouseClick(confirm ? dialog->B_OK : dialog->B_Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(form.B_Config, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(answers.Unexpected(), 0);

    QSettings settings = Stored();
    if (!confirm) {
        // After a cancel, the store stays empty and the window's record keeps its defaults: normal
        // mode and the alias for element 2.
        QVERIFY(settings.allKeys().isEmpty());
        QCOMPARE(form.ParamWork.ListModeOpenSave, false);
        QCOMPARE(form.ParamWork.MaskIdent2, std::uint8_t(meAlias));
        return;
    }
    QCOMPARE(QString::fromStdString(form.ParamWork.ListPathSave), stored);
    QCOMPARE(settings.value("ListPathSave").toString(), stored);
    QCOMPARE(settings.value("ListModeOpenSave").toInt(), 1);
    QCOMPARE(settings.value("MaskMode").toInt(), 0);
    QCOMPARE(settings.value("MaskIdent2").toInt(), int(meIdent));
    // The port field is never filled from the record: its initial text is what is stored.
    QCOMPARE(settings.value("PortTM").toInt(), 123);
    // The next start reads what was stored.
    Window next;
    QCOMPARE(QString::fromStdString(next.form->ParamWork.ListPathSave), stored);
    QCOMPARE(next.form->ParamWork.MaskIdent2, std::uint8_t(meIdent));
}

void TestSettings::hintBoxActsAtOnceAndHoldsAtTheNextStart() {
    TApplicationHints* hints = TApplicationHints::Instance();
    TDialogConfig* dialog = ShowDialog();
    // Each click on the hint box turns hints off or on at once, before the dialog is confirmed.
    QTest::mouseClick(dialog->CB_HideHint, Qt::LeftButton);
    QVERIFY(!hints->HintsShown());
    QTest::mouseClick(dialog->CB_HideHint, Qt::LeftButton);
    QVERIFY(hints->HintsShown());
    QTest::mouseClick(dialog->CB_HideHint, Qt::LeftButton);
    QTest::mouseClick(dialog->B_Cancel, Qt::LeftButton);
    QVERIFY(!hints->HintsShown()); // cancelling does not undo it
    // The change is not written to the store on a cancel.
    QVERIFY(!Stored().contains("HideHint"));

    testsupport::ShowActive(dialog);
    QVERIFY(!dialog->CB_HideHint->isChecked()); // shown afresh from the record
    QTest::mouseClick(dialog->CB_HideHint, Qt::LeftButton);
    QTest::mouseClick(dialog->B_OK, Qt::LeftButton);
    QCOMPARE(Stored().value("HideHint").toInt(), 1);

    // Hints are turned back on before the next window starts, so hiding them there can only come
    // from the stored record.
    hints->SetShowHints(true);
    Window next;
    testsupport::ShowActive(next.form.get());
    QVERIFY(next.form->ParamWork.HideHint);
    QVERIFY(!hints->HintsShown());
    // Hints are shown again so that later tests start with them on.
    hints->SetShowHints(true);
}

void TestSettings::storeFailureIsReported() {
    Main = std::make_unique<Window>();
    // A file where the settings' folder should be: nothing can be stored.
    const QString folder = QDir(SettingsDir.path()).filePath(QStringLiteral("Tovira"));
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ModalAnswerer answers;
    // The first modal window, the settings dialog, is confirmed with B_OK. The second must be the
    // error message about the failed store, and it is closed. The two answers give the count of 2
    // below.
    answers.Press(QStringLiteral("B_OK"));
    answers.Do([](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        auto* text = modal->findChild<QLabel*>(QStringLiteral("ST_Message"));
        QVERIFY(text);
        QVERIFY(text->text().contains(QStringLiteral("настройки не могут быть сохранены")));
        modal->close();
    });
    Main->form->B_ConfigClick();
    QCOMPARE(answers.Answered(), 2);
    // Removing the blocking file lets later tests store again.
    QVERIFY(blocker.remove());
}

void TestSettings::settingsFileThatIsNoFileIsNotRead() {
    {
        QSettings settings = Stored();
        settings.setValue("MaskPref", "KEPT");
    }
    // The path of the store's file. It is replaced by a FIFO of the same name, readable and
    // writable by the owner only.
    const QString file = Stored().fileName();
    const QByteArray fifo = QFile::encodeName(file);
    QVERIFY(QFile::remove(file));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // Whatever happens, the FIFO goes: the next test's settings must be readable.
    struct Remove {
        QByteArray path;
        ~Remove() { ::unlink(path.constData()); }
    } remove{fifo};

    // Read on a thread of its own, so that a read that blocks fails the test instead of
    // hanging it: a writer opening the FIFO then sets the reader free.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("не обычный файл")));
    auto reading = std::async(std::launch::async, [] { return ReadParamWork("/opt/zanor/"); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end without blocking, then closing it, releases a reader blocked on
        // the FIFO, so the thread can end before the test fails.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        reading.wait();
        QFAIL("reading the settings blocked on a FIFO");
    }
    const TParamWork work = reading.get();
    // The FIFO is not read, so the value "KEPT" stored before is not seen and the defaults are
    // returned.
    QCOMPARE(work.MaskPref, std::string("QZT7"));
    QCOMPARE(work.ListPathSave, std::string("/opt/zanor/"));
    // Said once a run, and nothing is stored over it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("не обычный файл")));
    (void)ReadParamWork("/opt/zanor/");
    // Storing must fail and leave the FIFO in place rather than write a file over it.
    QVERIFY(!WriteParamWork(work));
    struct stat info {};
    QCOMPARE(::stat(fifo.constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

void TestSettings::controlCharactersAreRefusedInMaskTexts() {
    TDialogConfig* dialog = ShowDialog();
    for (QLineEdit* edit : {dialog->E_MaskPref, dialog->E_MaskSuff}) {
        edit->setFocus();
        edit->clear();
        // Tab, line feed and DEL are dropped from pasted text in the prefix and the suffix.
        testsupport::PasteInto(edit, QStringLiteral("a\tb\nc\x7F"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));
    }
    dialog->E_MaskDelimiter[0]->clear();
    testsupport::PasteInto(dialog->E_MaskDelimiter[0], QStringLiteral("\n"));
    // A delimiter given only a line feed stays empty.
    QCOMPARE(dialog->E_MaskDelimiter[0]->text(), QString());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

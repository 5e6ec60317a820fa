// Opening and saving from the window: the open dialog's rows, text and encrypted files, the
// status line and caption, unreadable files; the save dialog's proposal, replacing a file, and
// every fault of the disk leaving the old file as it was.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "files/SafeFile.h"
#include "model/SharedState.h"
#include "support/CryptoFileWriter.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/TestWindow.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace zanor;
using testsupport::Bytes;
using testsupport::ModalAnswerer;
using testsupport::ReadBytes;
using testsupport::ScriptedDialogs;
using testsupport::WriteBytes;

namespace {

// Caption prefix of the window: after a successful open the caption is this text followed by the
// opened path in native separators, as openByKind checks.
const QString kTitle = QStringLiteral("Конфигуратор ЗАНОР \"Велмор 18кГц 16\" v.4.0.4.6   =>   ");

// A configuration the checks pass: it has a file key. Its first loop is named `loopName`.
T_Command_DEVICE Config(const std::string& loopName) {
    T_Command_DEVICE config;
    // Without a file key the check before saving refuses; failedCheckShowsNoSaveDialog empties
    // this key to get that refusal.
    config.SetFileKey(1, "filekey");
    config.SetShleifName(1, loopName);
    return config;
}

// Fails like a full disk once `limit` bytes are written.
class FullDiskWriter : public SafeFileWriter {
public:
    // Bytes still allowed through; each write takes what it passes from here, and at zero the next
    // write fails. With 1000 left, a 4096-byte write passes 1000 bytes and the call after it
    // fails.
    std::size_t limit = 0;

protected:
    // Clips each write to what the limit leaves and hands it to the base writer, so a write larger
    // than the rest comes back short rather than failing outright.
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        if (limit == 0) {
            // errno is set before returning -1 so the writer sees the same reason a full disk
            // would give.
            errno = ENOSPC;
            return -1;
        }
        size = std::min(size, limit);
        limit -= size;
        return SafeFileWriter::WriteSome(fd, data, size);
    }
};

// The error window's texts and which of its buttons are shown, read when it appears.
struct SeenError {
    QString error, recommendation;
    // True only when Cancel is the single visible button among Cancel, Continue and Default.
    bool fixOnly = false;
};
// Builds the answer for an error window: it captures `seen` by reference, so `seen` must outlive
// the click that raises the window, and it reads every text before pressing Cancel, since the
// press closes the window.
ModalAnswerer::Action ReadErrorAndFix(SeenError& seen) {
    return [&seen](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        // QVERIFY returns only from the lambda; on a wrong window `seen` stays empty and the test
        // is marked failed.
        QVERIFY(window);
        seen.error = window->ST_Message->text();
        seen.recommendation = window->ST_Recomendation->text();
        seen.fixOnly = window->B_Cancel->isVisible() && !window->B_Continue->isVisible() &&
                       !window->B_Default->isVisible();
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    };
}

struct SeenOk {
    QString message, secondLine;
};
// Same pattern for the notice window: texts are read first, then Continue closes it.
ModalAnswerer::Action ReadOkAndContinue(SeenOk& seen) {
    return [&seen](QWidget* modal) {
        auto* window = qobject_cast<TFormOkMessage*>(modal);
        QVERIFY(window);
        seen.message = window->StaticTextMessage->text();
        seen.secondLine = window->StaticTextRecomendation->text();
        QTest::mouseClick(window->BitBtnContinue, Qt::LeftButton);
    };
}

} // namespace

// One window is built in initTestCase and shared by all slots; init resets everything a slot may
// change, so each slot starts from loop 1 named "start" in a fresh folder.
class TestOpenSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openDialogRowsAndCancel();
    void openByKind_data();
    void openByKind();
    void openUnreadableFileChangesNothing();
    void openEncryptedCancelledChangesNothing();
    void lockFileBesideOpenedFile();

    void saveDialogProposal();
    void saveProposedName_data();
    void saveProposedName();
    void listModeSavesStartInTheFirstSaveFolder();
    void saveReplacesExistingFileCompletely();
    void saveFailuresKeepOldFile_data();
    void saveFailuresKeepOldFile();
    void saveCancelledWritesNothing();
    void failedCheckShowsNoSaveDialog();

private:
    // Kept for the whole run because the settings path set in initTestCase points into it.
    QTemporaryDir SettingsDir;
    QString Path(const QString& name) const { return Dir->filePath(name); }
    // The shared working configuration the window reads from and writes to; slots compare its
    // first loop name to see whether an open took effect.
    T_Command_DEVICE& Work() { return *State.WorkConfig; }
    // Puts `config` into the window as if it had been opened.
    void Use(const T_Command_DEVICE& config);

    SharedState State;
    std::unique_ptr<TForm2> Form;
    // Message windows reported by MakeTestWindow; Ok is read after its notice has closed.
    TFormErrorMessage* Error = nullptr;
    TFormOkMessage* Ok = nullptr;
    TFormDialogSetKeyConfig* Key = nullptr;
    // Slots use this pointer; the object itself lives in OwnDialogs and is replaced in each init,
    // so answers queued and requests recorded by one slot never reach the next.
    ScriptedDialogs* Dialogs = nullptr;
    std::unique_ptr<ScriptedDialogs> OwnDialogs;
    // A new temporary folder per slot; replacing it removes the previous one with its files.
    std::unique_ptr<QTemporaryDir> Dir;
};

void TestOpenSave::initTestCase() {
    // The window reads the working settings when it is made: from a folder of the test\'s own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    testsupport::TestDialogs dialogs;
    Form = testsupport::MakeTestWindow(State, {}, &dialogs);
    Error = dialogs.error;
    Ok = dialogs.ok;
    Key = dialogs.key;
}

// Runs before each slot, restoring what any slot can alter.
void TestOpenSave::init() {
    Dir = std::make_unique<QTemporaryDir>();
    OwnDialogs = std::make_unique<ScriptedDialogs>();
    Dialogs = OwnDialogs.get();
    Form->SetStandardDialogs(Dialogs);
    // Drops a writer installed by a slot, such as the FullDiskWriter local to
    // saveFailuresKeepOldFile.
    Form->SetFileWriter(nullptr);
    // Clears key text left from an earlier key dialog.
    Key->SetKeyText({});
    Form->ParamWork = TParamWork::Defaults(State.ProgramDir);
    // With the mask off the proposed save name is "config.ini", which saveDialogProposal expects;
    // saveProposedName sets it per row.
    Form->ParamWork.MaskMode = false;
    Use(Config("start"));
    // Makes the window active so clicks and keys reach it.
    QApplication::setActiveWindow(Form.get());
}

void TestOpenSave::Use(const T_Command_DEVICE& config) {
    // Redraw_All afterwards shows the new configuration in the controls.
    Work() = config;
    Form->Redraw_All();
}

void TestOpenSave::openDialogRowsAndCancel() {
    const QString title = Form->windowTitle();
    const QString status = Form->StaticTextStatus->text();
    // An empty answer stands for the user cancelling the open dialog.
    Dialogs->AnswerOpen({});
    ModalAnswerer answers;
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);

    QCOMPARE(Dialogs->OpenRequests.size(), 1);
    const FileDialogRequest& request = Dialogs->OpenRequests.front();
    const QList<FileFilter> rows = {
        {"Конфигурация прибора (*.ini)", {"*.ini"}},
        {"Конфигурация GSM-прибора (*.gsm)", {"*.gsm"}},
        {"Шифрованная конфигурация (*.cry)", {"*.cry"}},
        {"Все поддерживаемые форматы (*.ini, *.gsm, *.cry)", {"*.ini", "*.gsm", "*.cry"}},
    };
    QCOMPARE(request.Filters, rows);
    // The index is 1-based here: 4 selects the combined row, the last of the four.
    QCOMPARE(request.FilterIndex, 4);
    QCOMPARE(request.DefaultSuffix, QStringLiteral("ini"));
    QVERIFY(request.Directory.isEmpty());
    // A cancelled open raises no modal window at all.
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
    QCOMPARE(Work().GetShleifName(1), std::string("start"));
    QCOMPARE(Form->windowTitle(), title);
    QCOMPARE(Form->StaticTextStatus->text(), status);
}

// Rows show the kind goes by the last extension regardless of case: "CONFIG.CRY" is encrypted,
// "x.cry.ini" is text.
void TestOpenSave::openByKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("encrypted");
    // clang-format off
    QTest::newRow("CONFIG.CRY is encrypted")   << "CONFIG.CRY" << true;
    QTest::newRow("config.gsm is text")        << "config.gsm" << false;
    QTest::newRow("no extension is text")      << "config"     << false;
    QTest::newRow("x.cry.ini is text")         << "x.cry.ini"  << false;
    // clang-format on
}

void TestOpenSave::openByKind() {
    QFETCH(QString, name);
    QFETCH(bool, encrypted);
    const QString path = Path(name);
    const std::string text = ConfigTextBytes(Config("opened"));
    ModalAnswerer answers;
    if (encrypted) {
        testsupport::CryptoFileContent content;
        content.text = text;
        content.key = "secret";
        // Encrypted with "secret", the same key the queued answer types into the key dialog.
        QVERIFY(testsupport::WriteBytesToFile(path.toStdString(),
                                              testsupport::WriteCryptoFile(content)));
        answers.Do([](QWidget* modal) {
            auto* dialog = qobject_cast<TFormDialogSetKeyConfig*>(modal);
            QVERIFY(dialog);
            testsupport::TypeText(dialog->EditKEYConfig, QStringLiteral("secret"));
            QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        });
    } else {
        // Lone LF line ends are read as well as CR LF.
        QByteArray bytes = Bytes(text);
        // The configuration text uses CR LF; converting it to lone LF checks both line ends are
        // read.
        bytes.replace("\r\n", "\n");
        WriteBytes(path, bytes);
    }
    Dialogs->AnswerOpen(path);
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);

    // The key dialog appears only for encrypted files.
    QCOMPARE(answers.Answered(), encrypted ? 1 : 0);
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(Work().GetShleifName(1), std::string("opened"));
    QCOMPARE(Form->windowTitle(), kTitle + QDir::toNativeSeparators(path));
    QVERIFY2(
        Form->StaticTextStatus->text().startsWith(QStringLiteral("Конфигурация сохраненная (")),
        qPrintable(Form->StaticTextStatus->text()));
    QVERIFY(Form->StaticTextStatus->text().endsWith(QStringLiteral(" года ")));
    // Opening a file without a lock file beside it leaves the save-to-device button shown, unlike
    // lockFileBesideOpenedFile.
    QVERIFY(Form->B_SaveToDevice->isVisible());
}

void TestOpenSave::openUnreadableFileChangesNothing() {
    const QString title = Form->windowTitle();
    // The fresh folder never holds this file, so the open fails.
    Dialogs->AnswerOpen(Path(QStringLiteral("gone.ini")));
    SeenError seen;
    ModalAnswerer answers;
    answers.Do(ReadErrorAndFix(seen));
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(seen.error, QStringLiteral("Ошибка открытия файла"));
    QCOMPARE(seen.recommendation, QStringLiteral("Проверьте наличие файла"));
    QVERIFY(seen.fixOnly);
    QCOMPARE(Work().GetShleifName(1), std::string("start"));
    QCOMPARE(Form->windowTitle(), title);
}

void TestOpenSave::openEncryptedCancelledChangesNothing() {
    testsupport::CryptoFileContent content;
    content.text = ConfigTextBytes(Config("opened"));
    content.key = "secret";
    const QString path = Path(QStringLiteral("config.cry"));
    QVERIFY(
        testsupport::WriteBytesToFile(path.toStdString(), testsupport::WriteCryptoFile(content)));
    const QString title = Form->windowTitle();
    Dialogs->AnswerOpen(path);
    ModalAnswerer answers;
    answers.Press(QStringLiteral("BtnCancel"));
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(Work().GetShleifName(1), std::string("start"));
    QCOMPARE(Form->windowTitle(), title);
}

void TestOpenSave::lockFileBesideOpenedFile() {
    QDir(Dir->path()).mkdir(QStringLiteral("armed"));
    const QString armed = Path(QStringLiteral("armed/config.ini"));
    WriteBytes(armed, Bytes(ConfigTextBytes(Config("armed"))));
    // An empty lock.txt beside the file is enough to make the opened configuration read-only.
    WriteBytes(Path(QStringLiteral("armed/lock.txt")), {});
    const QString free = Path(QStringLiteral("config.ini"));
    WriteBytes(free, Bytes(ConfigTextBytes(Config("free"))));

    ModalAnswerer answers;
    answers.Press(QStringLiteral("B_Continue")); // the notice that the panel is armed
    // Two answers are queued and used by the two clicks in order: first the armed file, then the
    // free one.
    Dialogs->AnswerOpen(armed).AnswerOpen(free);
    QTest::mouseClick(Form->B_Open, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    QVERIFY(Form->StaticTextStatus->text().endsWith(QStringLiteral("(только чтение)")));
    QVERIFY(!Form->B_SaveToDevice->isVisible());
    QVERIFY(!Form->B_SaveToDevice->isEnabled());

    QTest::mouseClick(Form->B_Open, Qt::LeftButton);
    // The count stays 1: the file without lock.txt raises no notice.
    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(Work().GetShleifName(1), std::string("free"));
    QVERIFY(Form->B_SaveToDevice->isVisible());
    QVERIFY(Form->B_SaveToDevice->isEnabled());
}

void TestOpenSave::saveDialogProposal() {
    // Cancelling the save dialog leaves only its request to check.
    Dialogs->AnswerSave({});
    ModalAnswerer answers;
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(Dialogs->SaveRequests.size(), 1);
    const FileDialogRequest& request = Dialogs->SaveRequests.front();
    const QList<FileFilter> rows = {
        {"Конфигурация прибора (*.ini)", {"*.ini"}},
        {"Конфигурация GSM-прибора (*.gsm)", {"*.gsm"}},
        {"Все поддерживаемые форматы (*.ini, *.gsm)", {"*.ini", "*.gsm"}},
    };
    QCOMPARE(request.Filters, rows);
    // Unlike the open dialog, the save dialog starts on the first row, the plain ini row.
    QCOMPARE(request.FilterIndex, 1);
    QCOMPARE(request.DefaultSuffix, QStringLiteral("ini"));
    QVERIFY(request.ConfirmOverwrite);
    QCOMPARE(request.FileName, QStringLiteral("config.ini"));
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
}

void TestOpenSave::saveProposedName_data() {
    QTest::addColumn<bool>("mask");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("mask off")                     << false << ""    << "config.ini";
    // With the mask on the name is built from the configuration; a suffix is joined with an
    // underscore, so "v2" gives "QZT7_v2.ini".
    QTest::newRow("mask on, default elements")    << true  << ""    << "QZT7.ini";
    QTest::newRow("mask on with a suffix")        << true  << "v2"  << "QZT7_v2.ini";
    // clang-format on
}

void TestOpenSave::saveProposedName() {
    QFETCH(bool, mask);
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    Form->ParamWork.MaskMode = mask;
    Form->ParamWork.MaskSuff = suffix.toStdString();
    Dialogs->AnswerSave({});
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(Dialogs->SaveRequests.size(), 1);
    QCOMPARE(Dialogs->SaveRequests.front().FileName, name);
}

// In list mode the first save starts in the save folder; the dialog stays there for the run
// even when the save folder is changed later.
void TestOpenSave::listModeSavesStartInTheFirstSaveFolder() {
    // Set before the first save, which runs in direct mode and ignores it, so that request's
    // folder is empty.
    Form->ParamWork.ListPathSave = Dir->path().toStdString();
    // Answers for the first two saves; the third is queued after the folder change.
    Dialogs->AnswerSave({}).AnswerSave({});
    QTest::mouseClick(Form->B_Save, Qt::LeftButton); // direct mode: the system's choice
    Form->ParamWork.ListModeOpenSave = true;
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    // Changing the save folder now must not move the dialog, as the third request shows.
    Form->ParamWork.ListPathSave = "/somewhere/else";
    Dialogs->AnswerSave({});
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(Dialogs->SaveRequests.size(), 3);
    QVERIFY(Dialogs->SaveRequests[0].Directory.isEmpty());
    QCOMPARE(QDir::cleanPath(Dialogs->SaveRequests[1].Directory), QDir::cleanPath(Dir->path()));
    QCOMPARE(Dialogs->SaveRequests[2].Directory, Dialogs->SaveRequests[1].Directory);
}

void TestOpenSave::saveReplacesExistingFileCompletely() {
    const QString path = Path(QStringLiteral("saved.ini"));
    // The old file is much longer than the new text, so a save that did not truncate would leave
    // old bytes at the end and fail the full comparison.
    WriteBytes(path, QByteArray(100000, 'x'));
    Use(Config("saved"));
    const QString title = Form->windowTitle();
    const QString status = Form->StaticTextStatus->text();
    Dialogs->AnswerSave(path);
    SeenOk seen;
    ModalAnswerer answers;
    answers.Do(ReadOkAndContinue(seen));
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);

    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(seen.message, QStringLiteral("Операция выполнена"));
    QCOMPARE(seen.secondLine, QStringLiteral("Конфигурация сохранена"));
    // Checked after the notice closed: isVisibleTo tells whether the notice itself hides its
    // Cancel button.
    QVERIFY(!Ok->BitBtnCancel->isVisibleTo(Ok));
    QCOMPARE(ReadBytes(path), Bytes(ConfigTextBytes(Work())));
    // Only saved.ini remains: no temporary or spare file is left beside it.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"saved.ini"});
    QCOMPARE(Form->windowTitle(), title);
    QCOMPARE(Form->StaticTextStatus->text(), status);
}

void TestOpenSave::saveFailuresKeepOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("recommendation");
    // The permission rows expect the first text; the full-disk and missing-folder rows expect the
    // second.
    const QString written = QStringLiteral("Ошибка записи в файл - файл не может быть записан");
    const QString created = QStringLiteral("Ошибка записи в файл - файл не может быть создан");
    const QString noWrite = QStringLiteral("Проверьте отсутствие запрета записи");
    const QString noWriteNoRoom =
        QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места");
    // clang-format off
    QTest::newRow("read-only file")            << "read-only file"   << written << noWrite;
    QTest::newRow("read-only folder")          << "read-only folder" << written << noWrite;
    QTest::newRow("disk full at once")         << "full 0"           << created << noWriteNoRoom;
    QTest::newRow("disk full after 1000 bytes")<< "full 1000"        << created << noWriteNoRoom;
    QTest::newRow("folder gone")               << "no folder"        << created << noWriteNoRoom;
    // clang-format on
}

void TestOpenSave::saveFailuresKeepOldFile() {
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(QString, recommendation);
    // Contents the file must still hold after every fault.
    const QByteArray old = "old configuration\r\n";
    QString path = Path(QStringLiteral("saved.ini"));
    WriteBytes(path, old);
    FullDiskWriter full;
    if (fault == QLatin1String("read-only file")) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    } else if (fault == QLatin1String("read-only folder")) {
        // Without write permission on the folder nothing new can be made in it, though the file
        // itself stays writable.
        QFile::setPermissions(Dir->path(), QFile::ReadOwner | QFile::ExeOwner);
    } else if (fault.startsWith(QLatin1String("full"))) {
        // "full 1000" yields 1000, so the writer fails partway; "full 0" yields 0 and the first
        // write fails.
        full.limit = fault.section(QLatin1Char(' '), 1).toUInt();
        Form->SetFileWriter(&full);
    } else {
        // Points into a folder that does not exist; saved.ini in the test folder keeps the old
        // contents.
        path = Path(QStringLiteral("gone/saved.ini"));
    }
    Dialogs->AnswerSave(path);
    SeenError seen;
    ModalAnswerer answers;
    answers.Do(ReadErrorAndFix(seen));
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    // Restored right after the click, before any check can return early, so the temporary folder
    // can still be removed; harmless for rows that did not change it.
    QFile::setPermissions(Dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form->SetFileWriter(nullptr);

    QCOMPARE(answers.Answered(), 1); // the error, and no confirmation after it
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(seen.error, error);
    QCOMPARE(seen.recommendation, recommendation);
    QVERIFY(seen.fixOnly);
    // Reads the original file even in the missing-folder row, where `path` points elsewhere.
    QCOMPARE(ReadBytes(Path(QStringLiteral("saved.ini"))), old);
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{"saved.ini"});
}

void TestOpenSave::saveCancelledWritesNothing() {
    Dialogs->AnswerSave({});
    ModalAnswerer answers;
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0);
    // The folder stays empty: a cancelled save writes nothing, not even a temporary file.
    QVERIFY(QDir(Dir->path()).isEmpty());
}

void TestOpenSave::failedCheckShowsNoSaveDialog() {
    T_Command_DEVICE config = Config("unsaved");
    // An empty file key makes the check before saving fail.
    config.SetFileKey(1, "");
    Use(config);
    ModalAnswerer answers;
    // Dismisses the check's error window.
    answers.Press(QStringLiteral("B_Cancel"));
    QTest::mouseClick(Form->B_Save, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    // The refusal comes before the save dialog, which is never requested.
    QVERIFY(Dialogs->SaveRequests.isEmpty());
    QCOMPARE(Dialogs->Unexpected(), 0);
}

// QTEST_MAIN makes the application and runs every slot in order; the moc include builds the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestOpenSave)
#include "tst_opensave.moc"

// The installer's safety net in the main window: the changes window and the backup before the
// panel's config.ini is replaced, the read-back after writing, and the question on closing over
// edits that were neither saved nor written.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "files/SafeFile.h"
#include "files/ui/FormLogicalDisks.h"
#include "files/ui/FormPanelChanges.h"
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
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdint>
#include <memory>

#include <sys/stat.h>

using namespace zanor;
using testsupport::Bytes;
using testsupport::FakeDrives;
using testsupport::ModalAnswerer;
using testsupport::ReadBytes;
using testsupport::ScriptedDialogs;
using testsupport::WriteBytes;

namespace {

// A disk that does not keep what it is given: the last byte of every write comes out changed.
class ForgetfulWriter : public SafeFileWriter {
protected:
    // Copies the buffer and flips the lowest bit of its last byte before handing it to the base
    // writer. The write still reports the full size while the bytes differ, so only reading the
    // file back can catch it. For example, a final '\n' (0x0A) is stored as 0x0B. An empty write
    // passes through unchanged.
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        std::string changed(data, size);
        if (!changed.empty())
            changed.back() ^= 0x01;
        return SafeFileWriter::WriteSome(fd, changed.data(), changed.size());
    }
};

// A stick that acknowledges every write and keeps none: what it was given lives only in the
// computer's memory, and once that is dropped the medium shows the old bytes again.
class CacheOnlyStick : public SafeFileWriter {
public:
    // The test sets this to the old file's bytes, so dropping the cache brings back exactly what
    // the panel held before.
    QByteArray medium; // what the stick really holds

protected:
    // Finds the file behind the descriptor through /proc/self/fd and overwrites it with `medium`
    // before the base drop runs. A read after the drop therefore sees the old content, as if the
    // acknowledged writes never reached the stick.
    void DropCachedPages(int fd) override {
        const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        testsupport::WriteBytes(path, medium);
        SafeFileWriter::DropCachedPages(fd);
    }
};

// A disk with no room left.
class FullDisk : public SafeFileWriter {
protected:
    // Reports no free room for any descriptor, so a write that checks free space against the
    // file's size fails before anything is written.
    std::uint64_t FreeSpace(int) override { return 0; }
};

// Reads the error window's text and closes it.
ModalAnswerer::Action ReadError(QString& error) {
    // The lambda holds `error` by reference, so the caller's QString must outlive the answerer's
    // run. A QVERIFY failure inside it returns from the lambda only, which skips the close click.
    return [&error](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        error = window->ST_Message->text();
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    };
}

// The folder at `path` is moved away and a new, empty one made in its place, as when a disk
// is unmounted from a mount point that stays. (The new folder is made before the old one goes,
// so it cannot get the old one's inode number.)
void ReplaceFolder(const QString& path) {
    // Renaming keeps the old files under "-moved", and the swapped-root test later checks that its
    // config.ini there is untouched.
    QVERIFY(QDir().rename(path, path + QStringLiteral("-moved")));
    QVERIFY(QDir().mkpath(path));
}

// Presses OK without picking a row, so it relies on the drive window's own selection. init lists
// only drive E.
ModalAnswerer::Action ChooseDisk() {
    return [](QWidget* modal) {
        auto* window = qobject_cast<TFormLogicalDisks*>(modal);
        QVERIFY(window);
        QTest::mouseClick(window->BtnOK, Qt::LeftButton);
    };
}

} // namespace

// The main window is built once in initTestCase and shared by every case, while init gives each
// case fresh folders and resets the writer, backup folder and loaded configuration.
class TestPanelSafety : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void differentFileOnThePanel_data();
    void differentFileOnThePanel();
    void backupShownIsTheOneKept();
    void equalFileWritesWithoutAsking();
    void unreadableFileIsSaidAndLeftToTheInstaller();
    void readBackMismatchIsAnError();
    void stickThatDropsWritesIsFoundOut();
    void swappedRootIsNotWritten_data();
    void swappedRootIsNotWritten();
    void oddFileOnThePanelIsNamedNotRead_data();
    void oddFileOnThePanelIsNamedNotRead();
    void unwritableDiskIsSaidBeforeTheChanges_data();
    void unwritableDiskIsSaidBeforeTheChanges();
    void backupFolderFromTheEnvironment_data();
    void backupFolderFromTheEnvironment();
    void threeWritesInOneSecondKeepThreeBackups();
    void closeGuard_data();
    void closeGuard();

private:
    // init maps drive E to the folder E under Base, so this is a file's path on the panel's disk.
    QString Disk(const QString& name) const { return Base->filePath(QStringLiteral("E/") + name); }
    // Lists only the files in the backup folder set in init. A folder that was never made gives an
    // empty list, which the tests read as "no backup made".
    QStringList Backups() const {
        return QDir(Data->filePath(QStringLiteral("panel-backups"))).entryList(QDir::Files);
    }
    // The bytes a successful write must leave on the panel: the working configuration as the
    // window holds it.
    QByteArray OurText() const { return Bytes(ConfigTextBytes(*State.WorkConfig)); }
    // What the window writes for its configuration as it stands, changed by `change`.
    QByteArray PanelText(void (*change)(T_Command_DEVICE&)) const {
        // Works on a copy so the window's state stays as it is. The unload rules run before
        // `change`, so only the values `change` sets differ from what the window will write.
        T_Command_DEVICE config = *State.WorkConfig;
        ApplyTableUnloadRules(config);
        change(config);
        return Bytes(ConfigTextBytes(config));
    }

    // WorkConfig here is the configuration the window edits; the tests change and read it
    // directly.
    SharedState State;
    std::unique_ptr<TForm2> Form;
    // The window's drive list; init replaces Items with drive E alone.
    FakeDrives Drives;
    // Answers the window's standard save dialogs; closeGuard sets the path with AnswerSave.
    ScriptedDialogs Dialogs;
    // Base holds drive E and files kept off the drive; Data holds the backups and, in the
    // environment test, stands in as HOME.
    std::unique_ptr<QTemporaryDir> Base;
    std::unique_ptr<QTemporaryDir> Data;
};

void TestPanelSafety::initTestCase() {
    // The fake drives and scripted dialogs are wired in while the window is built, before any case
    // clicks it.
    Form = testsupport::MakeTestWindow(State, [this](TForm2& form) {
        form.SetDrives(&Drives);
        form.SetStandardDialogs(&Dialogs);
    });
}

void TestPanelSafety::init() {
    // Replacing the unique_ptrs removes the last case's folders, so backups and panel files never
    // carry over.
    Base = std::make_unique<QTemporaryDir>();
    Data = std::make_unique<QTemporaryDir>();
    // Keeps backups inside Data rather than under the real home. backupFolderFromTheEnvironment
    // clears this to make the window work out the folder itself.
    Form->SetPanelBackupFolder(Data->filePath(QStringLiteral("panel-backups")));
    QVERIFY(QDir(Base->path()).mkpath(QStringLiteral("E")));
    Drives.Items = {
        {QStringLiteral("E"), Base->filePath(QStringLiteral("E")), DriveType::Removable}};
    // Returns the window to its own writer after cases that install a fake writer living on their
    // stack.
    Form->SetFileWriter(nullptr);
    // A configuration opened afresh (with the file key the checks want): what the close guard
    // compares with.
    Form->SetConfigText("Velmora-Config QZT7 soft v.3.0\r\nks1-filekey\r\n");
    Form->LoadFormFromFile(*State.WorkConfig, {});
    QApplication::setActiveWindow(Form.get());
}

void TestPanelSafety::differentFileOnThePanel_data() {
    QTest::addColumn<bool>("write");
    QTest::newRow("Записать") << true;
    QTest::newRow("Отказаться") << false;
}

void TestPanelSafety::differentFileOnThePanel() {
    QFETCH(bool, write);
    // The panel holds another loop 3 and siren time, behind a comment; its encrypted copy
    // gives the panel's alias and identifier.
    const QByteArray old = "; on the panel\r\n" + PanelText([](T_Command_DEVICE& c) {
                               // These three values differ from the window's. Together with loop
                               // 1's name, set below after the panel text is made, they give the
                               // four expected rows.
                               c.SetFileKey(1, "abc");
                               c.SetShleifType(3, 5);
                               c.SetSirenTime(120);
                           });
    WriteBytes(Disk("config.ini"), old);
    testsupport::CryptoFileContent cry;
    cry.text = old.toStdString();
    // The alias carries trailing spaces and the identifier has twelve characters. The backup name
    // checked below shows them as "Office" and "0123-4567-89AB".
    cry.alias = "Office    ";
    cry.identifier = "0123456789AB";
    WriteBytes(Disk("config.cry"), Bytes(testsupport::WriteCryptoFile(cry)));
    State.WorkConfig->SetShleifName(1, "Hall");
    Form->Redraw_All();

    QStringList rows;
    QString rest;
    QString backupNamed;
    ModalAnswerer answers;
    // Answers go in order: the disk window, the changes window, then the success window's continue
    // button, which comes only when writing.
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        // Each row is joined with '|' over five columns: page, item number (empty for general
        // settings), setting, value on the panel, value in the window. For example, the siren
        // gives 120 on the panel and 90 in the window.
        for (int i = 0; i < window->LV_Changes->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << window->LV_Changes->topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        backupNamed = window->L_Backup->text();
        testsupport::SaveScreenshot(window, QStringLiteral("panel_write_changes"));
        QTest::mouseClick(write ? window->B_Write : window->B_Refuse, Qt::LeftButton);
    });
    if (write)
        answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    // Three windows when writing (disk, changes, success) and two when refusing.
    QCOMPARE(answers.Answered(), write ? 3 : 2);
    QCOMPARE(answers.Unexpected(), 0);
    // Named as the pages name them, the loop type by its catalogue name.
    QCOMPARE(rows, QStringList({"Общие||Ключ шифрования конфигурации|abc|filekey",
                                "Индикация||Время работы сирены (1..999, 0 - выключена)|120|90",
                                "Шлейфы|1|Псевдоним||Hall",
                                "Шлейфы|3|Тип шлейфа|охранный проходной, с контролем взлома|"
                                "не используется"}));
    if (!write) {
        // Refusing leaves the panel file byte for byte, and no clock.txt is created.
        QCOMPARE(ReadBytes(Disk("config.ini")), old);
        QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
        return;
    }
    QCOMPARE(ReadBytes(Disk("config.ini")), OurText());
    const QStringList backups = Backups();
    // Exactly one backup is made. It holds the old bytes with their comment line, and its name is
    // the one the changes window showed.
    QCOMPARE(backups.size(), 1);
    QCOMPARE(ReadBytes(QDir(Data->filePath("panel-backups")).filePath(backups[0])), old);
    QVERIFY2(backupNamed.endsWith(backups[0]), qPrintable(backupNamed));
    QVERIFY2(backups[0].startsWith(QStringLiteral("config_")) &&
                 backups[0].endsWith(QStringLiteral("_Office_0123-4567-89AB.ini")),
             qPrintable(backups[0]));

    // A second write keeps the first copy and adds its own.
    State.WorkConfig->SetShleifName(1, "Porch");
    Form->Redraw_All();
    ModalAnswerer again;
    // Presses buttons by object name: the write button in the changes window, then continue in the
    // success window.
    again.Do(ChooseDisk()).Press(QStringLiteral("B_Write")).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(again.Answered(), 3);
    // The second write adds a backup under a new name instead of replacing the first.
    QCOMPARE(Backups().size(), 2);
}

void TestPanelSafety::backupShownIsTheOneKept() {
    // The installer reads the changes for longer than a second: the copy is made under the
    // name the window showed, not under one stamped when the installer answered.
    const QByteArray old = PanelText([](T_Command_DEVICE& c) { c.SetSirenTime(120); });
    WriteBytes(Disk("config.ini"), old);
    QString backupNamed;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        backupNamed = window->L_Backup->text();
        // Waiting past a full second means a name stamped when the installer answers would differ
        // from the one already shown.
        QTest::qWait(1100);
        QTest::mouseClick(window->B_Write, Qt::LeftButton);
    });
    answers.Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 3);
    const QStringList backups = Backups();
    QCOMPARE(backups.size(), 1);
    QVERIFY2(backupNamed.endsWith(backups[0]), qPrintable(backupNamed + " / " + backups[0]));
    QCOMPARE(ReadBytes(QDir(Data->filePath("panel-backups")).filePath(backups[0])), old);
}

void TestPanelSafety::equalFileWritesWithoutAsking() {
    // The same values, written by hand in another order: nothing to ask about.
    QList<QByteArray> lines = PanelText([](T_Command_DEVICE&) {}).split('\n');
    std::reverse(lines.begin(), lines.end());
    // The comment line and the reversed order change the bytes but not the values, so no changes
    // window should appear.
    WriteBytes(Disk("config.ini"), "; by hand\n" + lines.join('\n'));
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(answers.Unexpected(), 0);
    // Seen holds the object names of every window answered; the changes window must not be among
    // them.
    QVERIFY(!answers.Seen().contains(QStringLiteral("FormPanelChanges")));
    QCOMPARE(ReadBytes(Disk("config.ini")), OurText());
    QCOMPARE(Backups().size(), 1); // what was there is kept all the same

    // No file on the panel: no window, no backup.
    QVERIFY(QFile::remove(Disk("config.ini")));
    ModalAnswerer fresh;
    fresh.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    // Only the disk and success windows appear, and the backup count stays at the one made above.
    QCOMPARE(fresh.Answered(), 2);
    QCOMPARE(Backups().size(), 1);
}

void TestPanelSafety::unreadableFileIsSaidAndLeftToTheInstaller() {
    // A folder where the file should be: there, but not readable as a file (and, unlike
    // permissions, that holds for every user).
    QVERIFY(QDir().mkpath(Disk("config.ini")));
    QString heading;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        heading = window->L_Heading->text();
        // Nothing could be compared, so the list of changes stays hidden and only the heading
        // explains why.
        QVERIFY(window->LV_Changes->isHidden());
        QTest::mouseClick(window->B_Refuse, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 2);
    QVERIFY2(heading.contains(QStringLiteral("не читается")), qPrintable(heading));
    // Refusing leaves the folder in place, with no clock.txt and no backup.
    QVERIFY(QFileInfo(Disk("config.ini")).isDir());
    QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
    QVERIFY(Backups().isEmpty());
}

void TestPanelSafety::readBackMismatchIsAnError() {
    // Any text other than the window's brings up the changes window, which is answered with its
    // write button.
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    ForgetfulWriter writer;
    // The writer lives on this function's stack; init sets the window back to nullptr before the
    // next case.
    Form->SetFileWriter(&writer);
    QString error;
    QString recommendation;
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Press(QStringLiteral("B_Write"));
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        error = window->ST_Message->text();
        recommendation = window->ST_Recomendation->text();
        testsupport::SaveScreenshot(window, QStringLiteral("panel_write_read_back"));
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    // The windows are the disk window, the changes window and the error, with no success message
    // after them.
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(answers.Unexpected(), 0); // no success message after it
    QVERIFY2(error.contains(QStringLiteral("не сохранил")), qPrintable(error));
    const QStringList backups = Backups();
    QCOMPARE(backups.size(), 1);
    // The error's recommendation names the backup file, and that file holds the old bytes.
    QVERIFY2(recommendation.contains(backups[0]), qPrintable(recommendation));
    QCOMPARE(ReadBytes(QDir(Data->filePath("panel-backups")).filePath(backups[0])), old);
    QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
}

void TestPanelSafety::stickThatDropsWritesIsFoundOut() {
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    CacheOnlyStick stick;
    // Starting from the old bytes means the read-back after the cache drop returns them, not the
    // new text.
    stick.medium = old;
    Form->SetFileWriter(&stick);
    QString error;
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Press(QStringLiteral("B_Write")).Do(ReadError(error));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(answers.Unexpected(), 0); // no success message
    QCOMPARE(error, QStringLiteral(
                        "Ошибка записи в устройство - диск прибора не сохранил файл конфигурации"));
    QVERIFY(!QFileInfo::exists(Disk("clock.txt")));
}

void TestPanelSafety::swappedRootIsNotWritten_data() {
    QTest::addColumn<bool>("duringChanges"); // else right after the disk window
    QTest::newRow("after the disk window") << false;
    QTest::newRow("while the changes are shown") << true;
}

// The drive's folder is swapped for an empty one either just after the disk is chosen or while the
// changes window is open. In both cases the window must write nothing.
void TestPanelSafety::swappedRootIsNotWritten() {
    QFETCH(bool, duringChanges);
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    const QString root = Base->filePath(QStringLiteral("E"));
    QString error;
    ModalAnswerer answers;
    answers.Do([&](QWidget* modal) {
        // Calling ChooseDisk inside this handler lets the swap happen right after OK is pressed,
        // before the window goes on.
        ChooseDisk()(modal);
        if (!duringChanges)
            ReplaceFolder(root);
    });
    if (duringChanges)
        answers.Do([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("FormPanelChanges"));
            ReplaceFolder(root);
            // The button is found by object name because this handler does not cast the window.
            QTest::mouseClick(modal->findChild<QPushButton*>("B_Write"), Qt::LeftButton);
        });
    answers.Do(ReadError(error));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    QCOMPARE(answers.Answered(), duringChanges ? 3 : 2);
    QCOMPARE(answers.Unexpected(), 0); // no success message
    QCOMPARE(error, QStringLiteral("Ошибка записи в файл - файл не может быть создан"));
    QVERIFY(QDir(root).isEmpty()); // nothing landed on this computer's own disk
    const QString moved = root + QStringLiteral("-moved");
    QCOMPARE(QDir(moved).entryList(QDir::Files), QStringList{"config.ini"});
    // The moved folder, which is the real drive, still holds only the old config.ini.
    QCOMPARE(ReadBytes(moved + QStringLiteral("/config.ini")), old);
}

void TestPanelSafety::oddFileOnThePanelIsNamedNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("FIFO")                   << "fifo"   << "это не обычный файл";
    QTest::newRow("link to /dev/zero")      << "zero"   << "это ссылка на другой файл";
    QTest::newRow("link to a file elsewhere") << "secret" << "это ссылка на другой файл";
    QTest::newRow("folder")                 << "folder" << "это папка, а не файл";
    // clang-format on
}

void TestPanelSafety::oddFileOnThePanelIsNamedNotRead() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString config = Disk("config.ini");
    const QString secret = Base->filePath(QStringLiteral("secret.ini"));
    WriteBytes(secret, "ks1-secretkey\r\n");
    // Each kind puts something other than a regular file at config.ini. The "secret" link points
    // outside the drive to a file holding a key line.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0644), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), config));
    else if (kind == QLatin1String("secret"))
        QVERIFY(QFile::link(secret, config));
    else
        QVERIFY(QDir().mkpath(config));

    QString heading;
    QString backupLine;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormPanelChanges*>(modal);
        QVERIFY(window);
        heading = window->L_Heading->text();
        backupLine = window->L_Backup->text();
        if (kind == QLatin1String("fifo"))
            testsupport::SaveScreenshot(window, QStringLiteral("panel_write_unreadable"));
        QTest::mouseClick(window->B_Write, Qt::LeftButton);
    });
    // A link is replaced by the file; what is neither is left as it is.
    const bool replaceable = kind == QLatin1String("zero") || kind == QLatin1String("secret");
    QString error;
    if (replaceable)
        answers.Press(QStringLiteral("BitBtnContinue"));
    else
        answers.Do(ReadError(error));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(answers.Unexpected(), 0);
    // The heading names the reason in parentheses, for example "не читается (это папка, а не
    // файл)" for the folder row.
    QVERIFY2(heading.contains(QStringLiteral("не читается (") + reason + QStringLiteral(")")),
             qPrintable(heading));
    // The installer's window carries no system text in English.
    QVERIFY2(!heading.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
             qPrintable(heading));
    // The backup line says that no backup will be made.
    QVERIFY2(backupLine.contains(QStringLiteral("не будет")), qPrintable(backupLine));
    QVERIFY(Backups().isEmpty()); // nothing read, nothing copied
    // The file behind the link keeps its key line: the write must not go through the link.
    QCOMPARE(ReadBytes(secret), QByteArray("ks1-secretkey\r\n"));
    if (replaceable) {
        const QFileInfo written(config);
        // A link is replaced by a regular file, which now holds the window's text.
        QVERIFY(written.isFile() && !written.isSymLink());
        QCOMPARE(ReadBytes(config), OurText());
    } else {
        // For a FIFO or a folder, the write fails with this error and the thing stays as it was.
        QCOMPARE(error, QStringLiteral("Ошибка записи в файл - файл не может быть записан"));
        QVERIFY(!QFileInfo(config).isFile());
    }
}

void TestPanelSafety::unwritableDiskIsSaidBeforeTheChanges_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    // clang-format off
    QTest::newRow("read-only disk") << "read-only" << "Ошибка записи в файл - файл не может быть записан";
    QTest::newRow("full disk")      << "full"      << "Ошибка записи в файл - файл не может быть создан";
    // clang-format on
}

void TestPanelSafety::unwritableDiskIsSaidBeforeTheChanges() {
    QFETCH(QString, fault);
    QFETCH(QString, error);
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    FullDisk full;
    const QString root = Base->filePath(QStringLiteral("E"));
    // A read-only disk comes from owner permissions on E, a full disk from FullDisk.
    if (fault == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(root, QFile::ReadOwner | QFile::ExeOwner));
    else
        Form->SetFileWriter(&full);
    QString seen;
    ModalAnswerer answers;
    answers.Do(ChooseDisk()).Do(ReadError(seen));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    // Permissions are restored before any QCOMPARE can end the case early, so QTemporaryDir can
    // still remove E.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(answers.Unexpected(), 0);
    // The changes window never appears, so the writability check runs before the changes are
    // offered.
    QCOMPARE(answers.Seen(),
             (QStringList{QStringLiteral("FormLogicalDisks"), QStringLiteral("FormErrorMessage")}));
    // The read-only row ends with "cannot be written" and the full-disk row with "cannot be
    // created".
    QCOMPARE(seen, error);
    QVERIFY(Backups().isEmpty());
    QCOMPARE(ReadBytes(Disk("config.ini")), old);
    QCOMPARE(QDir(root).entryList(QDir::Files), QStringList{"config.ini"});
}

void TestPanelSafety::backupFolderFromTheEnvironment_data() {
    // Rows: with HOME set and XDG_DATA_HOME unset, backups go under HOME/.local/share. An absolute
    // XDG_DATA_HOME is used as it is. A relative one is ignored in favour of HOME. With no usable
    // folder at all, the write stops with an error.
    QTest::addColumn<QString>("home");     // "-" unset; "TMP" the test's own folder
    QTest::addColumn<QString>("xdg");      // likewise
    QTest::addColumn<QString>("expected"); // the backups' folder below the test's own; "" none
    // clang-format off
    QTest::newRow("HOME")                     << "TMP" << "-"     << ".local/share";
    QTest::newRow("XDG_DATA_HOME")            << "-"   << "TMP"   << "";
    QTest::newRow("relative XDG_DATA_HOME")   << "TMP" << "data"  << ".local/share";
    QTest::newRow("HOME unset")               << "-"   << "-"     << "-";
    QTest::newRow("HOME empty, relative XDG") << ""    << "data"  << "-";
    // clang-format on
}

void TestPanelSafety::backupFolderFromTheEnvironment() {
    QFETCH(QString, home);
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    const QByteArray old = "st-120\r\n";
    WriteBytes(Disk("config.ini"), old);
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // "-" unsets the variable, "TMP" sets it to Data's path, and any other value is set verbatim.
    auto set = [this](const char* name, const QString& value) {
        if (value == QLatin1String("-"))
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value == QLatin1String("TMP") ? Data->path() : value));
    };
    set("HOME", home);
    set("XDG_DATA_HOME", xdg);
    // An empty folder makes the window work out the backup folder from the environment at write
    // time.
    Form->SetPanelBackupFolder(QString());

    QString error;
    ModalAnswerer answers;
    answers.Do(ChooseDisk());
    if (expected == QLatin1String("-"))
        answers.Do(ReadError(error));
    else
        answers.Press(QStringLiteral("B_Write")).Press(QStringLiteral("BitBtnContinue"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    // The environment is restored before the checks, since a failing QCOMPARE returns early.
    qputenv("HOME", savedHome);
    if (hadXdg)
        qputenv("XDG_DATA_HOME", savedXdg);
    else
        qunsetenv("XDG_DATA_HOME");

    QCOMPARE(answers.Unexpected(), 0);
    // Every scripted answer must have been used, whether or not the error came.
    QCOMPARE(answers.Pending(), 0);
    if (expected == QLatin1String("-")) {
        QCOMPARE(error, QStringLiteral(
                            "Ошибка записи в устройство - прежний файл прибора негде сохранить"));
        QCOMPARE(ReadBytes(Disk("config.ini")), old); // not overwritten without its copy
        return;
    }
    // Builds the expected folder as Data, then the row's subpath, then the organization name if
    // one is set, then the application name, then panel-backups. For the HOME row this is
    // Data/.local/share/…/panel-backups.
    QString folder = Data->path();
    if (!expected.isEmpty())
        folder += QLatin1Char('/') + expected;
    if (!QCoreApplication::organizationName().isEmpty())
        folder += QLatin1Char('/') + QCoreApplication::organizationName();
    folder +=
        QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("/panel-backups");
    const QStringList backups = QDir(folder).entryList(QDir::Files);
    QCOMPARE(backups.size(), 1);
    const QString backup = folder + QLatin1Char('/') + backups[0];
    QCOMPARE(ReadBytes(backup), old);
    // The copies may hold the panel's keys: for their owner alone.
    auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                       : 0xFFFFu;
    };
    QCOMPARE(mode(backup), 0600u);
    QCOMPARE(mode(folder), 0700u);
}

void TestPanelSafety::threeWritesInOneSecondKeepThreeBackups() {
    QList<QByteArray> olds;
    for (int i = 1; i <= 3; ++i) {
        // The old texts are st-101, st-102 and st-103, written back to back within about a second.
        const QByteArray old = "st-" + QByteArray::number(100 + i) + "\r\n";
        olds << old;
        WriteBytes(Disk("config.ini"), old);
        ModalAnswerer answers;
        answers.Do(ChooseDisk())
            .Press(QStringLiteral("B_Write"))
            .Press(QStringLiteral("BitBtnContinue"));
        QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
        QCOMPARE(answers.Answered(), 3);
    }
    QList<QByteArray> kept;
    for (const QString& name : Backups())
        kept << ReadBytes(QDir(Data->filePath("panel-backups")).filePath(name));
    // The backups' names give no order, so their contents are sorted; the result, st-101 to
    // st-103, then equals `olds` as built.
    std::sort(kept.begin(), kept.end());
    QCOMPARE(kept, olds);
}

void TestPanelSafety::closeGuard_data() {
    QTest::addColumn<QString>("history");
    // The history is a comma-separated list of steps run before the window is closed.
    QTest::addColumn<QString>("answer"); // "" when no question may come
    QTest::addColumn<bool>("closed");
    // clang-format off
    QTest::newRow("nothing changed")                     << ""            << ""               << true;
    // A file that the unload rules alter on loading must still count as unchanged.
    QTest::newRow("opened with loops the rules correct") << "rules"       << ""               << true;
    QTest::newRow("edit, Отмена")                        << "edit"        << "B_CancelClose"  << false;
    QTest::newRow("edit, Не сохранять")                  << "edit"        << "B_DiscardEdits" << true;
    QTest::newRow("edit, Сохранить")                     << "edit"        << "B_SaveEdits"    << true;
    QTest::newRow("edit then save")                      << "edit,save"   << ""               << true;
    QTest::newRow("edit then write to the panel")        << "edit,device" << ""               << true;
    QTest::newRow("edit reverted by hand")               << "edit,revert" << ""               << true;
    // clang-format on
}

void TestPanelSafety::closeGuard() {
    QFETCH(QString, history);
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    const QString saved = Base->filePath(QStringLiteral("saved.ini"));
    // Each step gets its own answerer, and every answer it sets up must be used before the next
    // step.
    for (const QString& step : history.split(',', Qt::SkipEmptyParts)) {
        ModalAnswerer steps;
        if (step == "rules") {
            // Loop 3 "not used" with a delay, relay 3 unused with a time: the unload rules
            // change them, yet nothing was edited.
            const std::string text = "Velmora-Config QZT7 soft v.3.0\r\nks1-filekey\r\n"
                                     "lm3-7.30\r\nrm3-0.30\r\nrz3-2\r\n";
            Form->SetConfigText(text);
            Form->LoadFormFromFile(*State.WorkConfig, {});
            T_Command_DEVICE unloaded = *State.WorkConfig;
            ApplyTableUnloadRules(unloaded);
            // Checks that the rules really change this text; otherwise the row would prove
            // nothing.
            QVERIFY(ConfigTextBytes(unloaded) != ConfigTextBytes(*State.WorkConfig));
        } else if (step == "edit" || step == "revert") {
            // "edit" names loop 4 and "revert" clears the name again, back to the state that was
            // loaded.
            State.WorkConfig->SetShleifName(4, step == "edit" ? "Garage" : "");
            Form->Redraw_All();
        } else if (step == "save") {
            // The save dialog is answered with `saved`, then the success window is continued.
            Dialogs.AnswerSave(saved);
            steps.Press(QStringLiteral("BitBtnContinue"));
            Form->B_SaveClick();
        } else if (step == "device") {
            steps.Do(ChooseDisk()).Press(QStringLiteral("BitBtnContinue"));
            Form->B_SaveToDeviceClick();
        }
        QCOMPARE(steps.Pending(), 0);
    }

    // Saving on close opens the same save dialog, so it is answered before close is called.
    if (answer == QStringLiteral("B_SaveEdits")) {
        Dialogs.AnswerSave(saved);
    }
    ModalAnswerer answers;
    if (!answer.isEmpty())
        answers.Press(answer);
    if (answer == QStringLiteral("B_SaveEdits"))
        answers.Press(QStringLiteral("BitBtnContinue"));
    // close returns false only when the question is cancelled.
    QCOMPARE(Form->close(), closed);
    QCOMPARE(answers.Pending(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    if (answer == QStringLiteral("B_SaveEdits"))
        QCOMPARE(ReadBytes(saved), OurText());
    // The window stays for the next case.
    testsupport::ShowActive(Form.get());
}

QTEST_MAIN(TestPanelSafety)
#include "tst_panelsafety.moc"

// Writing to the panel: the device disk window's list, and B_SaveToDeviceClick writing
// config.ini and then clock.txt to the chosen disk, or nothing on any fault.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "files/SafeFile.h"
#include "files/ui/FormLogicalDisks.h"
#include "model/SharedState.h"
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
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace zanor;
using testsupport::Bytes;
using testsupport::FakeDrives;
using testsupport::ModalAnswerer;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Records the files written in order; may fail every write to one file like a full disk.
class RecordingWriter : public SafeFileWriter {
public:
    // Each path is added once per run of consecutive writes, so a file written in several chunks
    // counts once. Three chunks to config.ini followed by one to clock.txt record two entries.
    QStringList written;
    // When empty, no write fails. Otherwise the value is matched as a prefix of the written file's
    // name, so any name that begins with it fails too.
    QString failing; // file name whose write fails

protected:
    // Resolves the descriptor to a path through the /proc/self/fd link, so this recorder depends
    // on that Linux link. A matching file fails with errno ENOSPC and -1 before any byte reaches
    // the base writer. Any other file is recorded and then handed to SafeFileWriter.
    ssize_t WriteSome(int fd, const char* data, std::size_t size) override {
        const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (!failing.isEmpty() && QFileInfo(path).fileName().startsWith(failing)) {
            errno = ENOSPC;
            return -1;
        }
        // Only a change of path adds an entry, so repeated chunks to the same file do not inflate
        // the count that writesConfigThenClock checks.
        if (written.isEmpty() || written.last() != path)
            written << path;
        return SafeFileWriter::WriteSome(fd, data, size);
    }
};

} // namespace

// One main window is built once for the whole run and reused. init resets its drives, writer,
// backup folder and working configuration before every test function. Each test then scripts
// answers to the modal windows that a click on B_SaveToDevice opens.
class TestDevice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void diskWindowLists_data();
    void diskWindowLists();
    void diskRowsTellSameNamesApartAndKeepTheMarker();
    void writesConfigThenClock();
    void cancelOrNoDiskWritesNothing_data();
    void cancelOrNoDiskWritesNothing();
    void faultsKeepOldFilesAndSkipClock_data();
    void faultsKeepOldFilesAndSkipClock();
    void failedCheckShowsNoDiskWindow();

private:
    // Must outlive the window, because QSettings is pointed at this folder in initTestCase.
    QTemporaryDir SettingsDir;
    // Path of a fake mount folder under the per-test Base directory. It is only meaningful after
    // init has created Base.
    QString Disk(const QString& name) const { return Base->filePath(name); }
    void AddDisk(const QString& name);

    SharedState State;
    std::unique_ptr<TForm2> Form;
    TFormOkMessage* Ok = nullptr;
    // Fake drive list handed to the window. Tests append to it and init clears it.
    FakeDrives Drives;
    // Replaced in every init, so each test function starts from an empty tree.
    std::unique_ptr<QTemporaryDir> Base;
};

void TestDevice::initTestCase() {
    // The window reads the working settings when it is made: from a folder of the test\'s own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
    testsupport::TestDialogs dialogs;
    // SetDrives runs in the factory callback, so the fake drive list is in place as the window is
    // made.
    Form = testsupport::MakeTestWindow(
        State, [this](TForm2& form) { form.SetDrives(&Drives); }, &dialogs);
    Ok = dialogs.ok;
}

void TestDevice::init() {
    // Replacing the pointer destroys the previous QTemporaryDir, which removes everything the last
    // test wrote.
    Base = std::make_unique<QTemporaryDir>();
    // Backups made during a save land inside the test's own temporary tree.
    Form->SetPanelBackupFolder(Base->filePath(QStringLiteral("backups")));
    Drives.Items.clear();
    // nullptr returns the window to its default writer. Two tests install a stack-allocated
    // RecordingWriter that is gone when they return, so this reset must run before the next test.
    Form->SetFileWriter(nullptr);
    State.WorkConfig->SetDefault();
    // A non-empty file key in slot 1 lets the pre-save check pass. failedCheckShowsNoDiskWindow
    // clears it to make that check fail.
    State.WorkConfig->SetFileKey(1, "filekey");
    // Redraws so the window shows the configuration that was just reset.
    Form->Redraw_All();
    // Makes this window active so keyboard input and QApplication::focusWidget refer to its
    // modals.
    QApplication::setActiveWindow(Form.get());
}

void TestDevice::AddDisk(const QString& name) {
    // The folder is created before it is listed. The drive is named like the folder, and its root
    // is that folder under Base.
    QVERIFY(QDir(Base->path()).mkpath(name));
    Drives.Items.append({name, Disk(name), DriveType::Removable});
}

void TestDevice::diskWindowLists_data() {
    QTest::addColumn<QStringList>("removable");
    QTest::addColumn<QStringList>("items");
    // clang-format off
    QTest::newRow("none")           << QStringList{}         << QStringList{};
    // Added as G then E but expected as E then G, so the list must be ordered by name rather than
    // by insertion.
    QTest::newRow("G and E")        << QStringList{"G", "E"} << QStringList{"Disk E: [сменный диск]", "Disk G: [сменный диск]"};
    QTest::newRow("a volume name")  << QStringList{"PANEL"}  << QStringList{"Disk PANEL: [сменный диск]"};
    // clang-format on
}

void TestDevice::diskWindowLists() {
    QFETCH(QStringList, removable);
    QFETCH(QStringList, items);
    for (const QString& name : removable)
        AddDisk(name);
    // Drives of the other kinds are never offered.
    Drives.Items.append({QStringLiteral("root"), QStringLiteral("/"), DriveType::Fixed});
    // The remote, CD and RAM entries point at folders that are never created, which is harmless
    // because they must not be listed.
    Drives.Items.append({QStringLiteral("net"), Disk("net"), DriveType::Remote});
    Drives.Items.append({QStringLiteral("cd"), Disk("cd"), DriveType::CdRom});
    Drives.Items.append({QStringLiteral("ram"), Disk("ram"), DriveType::Ram});

    QStringList shown;
    QString selected;
    bool okEnabled = true;
    QString focused;
    ModalAnswerer answers;
    // The handler runs inside the modal's event loop. Results are copied to locals and compared
    // after the click returns, and a failing QVERIFY here only leaves the handler.
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormLogicalDisks*>(modal);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Выбор диска устройства:"));
        for (int i = 0; i < window->ListBoxDisks->count(); ++i)
            shown << window->ListBoxDisks->item(i)->text();
        // Read before Cancel, because it is the row preselected when the window opens.
        selected = window->SelectedRootPath();
        okEnabled = window->BtnOK->isEnabled();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        // The screenshot name carries the row count: 0, 1 or 2. Each data row therefore leaves its
        // own file.
        testsupport::SaveScreenshot(window, QStringLiteral("device_disks_%1").arg(shown.size()));
        // Cancel means nothing may be written, which the empty-folder loop at the end checks.
        QTest::mouseClick(window->BtnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    QCOMPARE(answers.Answered(), 1);
    QCOMPARE(shown, items);
    // OK is enabled exactly when at least one row is shown.
    QCOMPARE(okEnabled, !items.isEmpty());
    // The first row is preselected. With G and E that is E, the first in name order; with a single
    // disk it is that disk.
    QCOMPARE(selected, items.isEmpty() ? QString() : Disk(items.size() > 1 ? "E" : removable[0]));
    // Focus starts on Cancel, so an accidental Enter does not write.
    QCOMPARE(focused, QStringLiteral("BtnCancel"));
    for (const QString& name : removable)
        QVERIFY(QDir(Disk(name)).isEmpty());
}

void TestDevice::diskRowsTellSameNamesApartAndKeepTheMarker() {
    // Two sticks whose folders have the same name, and one with a very long label.
    for (const char* root : {"a/PANEL", "b/PANEL"}) {
        QVERIFY(QDir(Base->path()).mkpath(root));
        // Both drives are named PANEL, so their row text is identical and only the tooltip,
        // holding the mount folder, tells them apart.
        Drives.Items.append({QStringLiteral("PANEL"), Disk(root), DriveType::Removable});
    }
    const QString longName =
        QStringLiteral("Объект на Садовой улице, дом 14, второй подъезд, щит 3");
    AddDisk(longName);

    QStringList tips;
    QStringList lines;
    ModalAnswerer answers;
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormLogicalDisks*>(modal);
        QVERIFY(window);
        QListWidget* list = window->ListBoxDisks;
        const QFontMetrics metrics(list->font());
        // Available text width is the viewport less 8 pixels. Every computed line must fit inside
        // it.
        const int width = list->viewport()->width() - 8;
        for (int i = 0; i < list->count(); ++i) {
            tips << list->item(i)->toolTip();
            // Recomputes each line from the name stored under kDriveNameRole with the list's font
            // and width. This checks the elision itself, independent of how rows are painted.
            const QString line = TFormLogicalDisks::DiskLine(
                metrics, list->item(i)->data(TFormLogicalDisks::kDriveNameRole).toString(), width);
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
            lines << line;
        }
        // The second line of a row is its mount folder: the row is tall enough for two.
        QVERIFY(list->visualItemRect(list->item(0)).height() >= 2 * metrics.height());
        testsupport::SaveScreenshot(window, QStringLiteral("device_disks_same_names"));
        QTest::mouseClick(window->BtnCancel, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    // Three rows: the two PANEL sticks and the long label.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("Disk PANEL: [сменный диск]"));
    QCOMPARE(lines[1], lines[0]);
    // Tooltips show the mount folder with native separators.
    QCOMPARE(tips[0], QDir::toNativeSeparators(Disk("a/PANEL")));
    QCOMPARE(tips[1], QDir::toNativeSeparators(Disk("b/PANEL")));
    QCOMPARE(tips[2], QDir::toNativeSeparators(Disk(longName)));
    // The long name keeps its start, its end and the marker; its middle gives way.
    QVERIFY2(lines[2].startsWith(QStringLiteral("Disk Объект")), qPrintable(lines[2]));
    QVERIFY2(lines[2].endsWith(QStringLiteral("щит 3: [сменный диск]")), qPrintable(lines[2]));
    // U+2026 is the ellipsis character placed where the middle of the name was cut.
    QVERIFY(lines[2].contains(QChar(0x2026)));
}

void TestDevice::writesConfigThenClock() {
    AddDisk("E");
    AddDisk("G");
    // The old config.ini is 50000 bytes and the old clock.txt is longer than the new one. A tail
    // left from either would fail the size and content checks below.
    WriteBytes(Disk("G/config.ini"), QByteArray(50000, 'x'));
    WriteBytes(Disk("G/clock.txt"), "an old clock file, longer than 21 bytes");
    // Changes the working configuration before saving, so the written config.ini must match it
    // rather than the defaults.
    State.WorkConfig->SetShleifName(2, "written");
    Form->Redraw_All();
    RecordingWriter writer;
    Form->SetFileWriter(&writer);

    QString done, second;
    ModalAnswerer answers;
    answers.Do([](QWidget* modal) {
        auto* window = qobject_cast<TFormLogicalDisks*>(modal);
        QVERIFY(window);
        // The second disk, chosen with the keyboard from the list.
        window->ListBoxDisks->setFocus();
        // Down moves the selection from the preselected E to G, so only G may receive files.
        QTest::keyClick(window->ListBoxDisks, Qt::Key_Down);
        QTest::mouseClick(window->BtnOK, Qt::LeftButton);
    });
    // Answers the second modal, which lists what changes on the panel, by pressing its B_Write
    // button.
    answers.Press(QStringLiteral("B_Write")); // what changes on the panel
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormOkMessage*>(modal);
        QVERIFY(window);
        done = window->StaticTextMessage->text();
        second = window->StaticTextRecomendation->text();
        // Both files are complete before the user is told so.
        QCOMPARE(ReadBytes(Disk("G/config.ini")).size(),
                 qsizetype(ConfigTextBytes(*State.WorkConfig).size()));
        QCOMPARE(ReadBytes(Disk("G/clock.txt")), QByteArray("ZANOR T7QZ clock file"));
        testsupport::SaveScreenshot(window, QStringLiteral("device_written"));
        QTest::mouseClick(window->BitBtnContinue, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    // Three modals in all: the disk window, the changes window and the confirmation.
    QCOMPARE(answers.Answered(), 3);
    QCOMPARE(done, QStringLiteral("Операция выполнена"));
    QCOMPARE(second, QStringLiteral("Файлы успешно записаны в устройство"));
    const std::string bytes = ConfigTextBytes(*State.WorkConfig);
    QCOMPARE(ReadBytes(Disk("G/config.ini")), QByteArray(bytes.data(), qsizetype(bytes.size())));
    QCOMPARE(ReadBytes(Disk("G/clock.txt")), QByteArray("ZANOR T7QZ clock file"));
    // 21 bytes is the length of the new clock text, so the longer old file was cut to exactly
    // that.
    QCOMPARE(QFileInfo(Disk("G/clock.txt")).size(), 21);
    // Only the two target files remain in G, so no side files are left behind.
    QCOMPARE(QDir(Disk("G")).entryList(QDir::Files), (QStringList{"clock.txt", "config.ini"}));
    QVERIFY(QDir(Disk("E")).isEmpty());
    // Exactly two written paths, config.ini first and clock.txt second, as matched by prefix.
    QCOMPARE(writer.written.size(), 2);
    QVERIFY2(QFileInfo(writer.written[0]).fileName().startsWith("config.ini"),
             qPrintable(writer.written.join(", ")));
    QVERIFY(QFileInfo(writer.written[1]).fileName().startsWith("clock.txt"));
}

void TestDevice::cancelOrNoDiskWritesNothing_data() {
    QTest::addColumn<bool>("disk");
    QTest::addColumn<QString>("answer");
    // clang-format off
    QTest::newRow("no disk, Отказаться")       << false << "BtnCancel";
    QTest::newRow("no disk, Выбрать first")    << false << "BtnOK";
    QTest::newRow("a disk, Отказаться")        << true  << "BtnCancel";
    QTest::newRow("a disk, Escape")            << true  << "Escape";
    QTest::newRow("a disk, close box")         << true  << "close";
    // clang-format on
}

void TestDevice::cancelOrNoDiskWritesNothing() {
    QFETCH(bool, disk);
    QFETCH(QString, answer);
    if (disk)
        AddDisk("E");
    ModalAnswerer answers;
    if (answer == QLatin1String("BtnCancel"))
        answers.Press(answer);
    else if (answer == QLatin1String("BtnOK")) // disabled: the click does nothing
        answers
            .Do([](QWidget* modal) {
                // With no disk, BtnOK is disabled, so this click leaves the window open for the
                // Cancel press that follows.
                QTest::mouseClick(modal->findChild<QAbstractButton*>("BtnOK"), Qt::LeftButton);
            })
            .Press(QStringLiteral("BtnCancel"));
    else if (answer == QLatin1String("Escape"))
        answers.Key(Qt::Key_Escape);
    else
        answers.CloseBox();
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    // Waits until every scripted answer has been used, since closing by Escape or the close box is
    // delivered through the event loop.
    QTRY_COMPARE(answers.Pending(), 0);
    QCOMPARE(answers.Unexpected(), 0);
    // Nothing may appear at the top of Base either, not only inside the disk folder.
    QVERIFY(QDir(Base->path()).entryList(QDir::Files).isEmpty());
    if (disk)
        QVERIFY(QDir(Disk("E")).isEmpty());
}

void TestDevice::faultsKeepOldFilesAndSkipClock_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    // clang-format off
    QTest::newRow("write-protected config.ini") << "read-only"  << "Ошибка записи в файл - файл не может быть записан";
    QTest::newRow("disk full on config.ini")    << "full"       << "Ошибка записи в файл - файл не может быть создан";
    QTest::newRow("disk gone")                  << "gone"       << "Ошибка записи в файл - файл не может быть создан";
    // clang-format on
}

void TestDevice::faultsKeepOldFilesAndSkipClock() {
    QFETCH(QString, fault);
    QFETCH(QString, error);
    AddDisk("E");
    const QByteArray oldConfig = "old config\r\n";
    const QByteArray oldClock = "old clock";
    WriteBytes(Disk("E/config.ini"), oldConfig);
    WriteBytes(Disk("E/clock.txt"), oldClock);
    RecordingWriter writer;
    if (fault == QLatin1String("read-only")) {
        // Owner-read only: config.ini cannot be rewritten while clock.txt stays writable, so a
        // skipped clock write is what keeps it unchanged.
        QFile::setPermissions(Disk("E/config.ini"), QFile::ReadOwner);
    } else if (fault == QLatin1String("full")) {
        // Every write to a name beginning with config.ini fails with ENOSPC.
        writer.failing = QStringLiteral("config.ini");
        Form->SetFileWriter(&writer);
    }

    QString seen;
    ModalAnswerer answers;
    answers.Do([&](QWidget* modal) {
        // Removed from inside the disk window's handler, after the list was built and before OK is
        // clicked.
        if (fault == QLatin1String("gone"))
            QVERIFY(QDir(Disk("E")).removeRecursively()); // unplugged while the window was open
        QTest::mouseClick(modal->findChild<QAbstractButton*>("BtnOK"), Qt::LeftButton);
    });
    // With the disk gone, no changes window is expected, so two modals are answered instead of
    // three.
    const bool fileThere = fault != QLatin1String("gone");
    if (fileThere) // what changes on the panel is shown first
        answers.Press(QStringLiteral("B_Write"));
    answers.Do([&](QWidget* modal) {
        auto* window = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(window);
        seen = window->ST_Message->text();
        QTest::mouseClick(window->B_Cancel, Qt::LeftButton);
    });
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);

    QCOMPARE(answers.Answered(), fileThere ? 3 : 2); // no confirmation after the error
    QCOMPARE(answers.Unexpected(), 0);
    QCOMPARE(seen, error);
    // Both old files must survive byte for byte. clock.txt keeping its old content shows the clock
    // write was skipped after config.ini failed.
    if (fault != QLatin1String("gone")) {
        QCOMPARE(ReadBytes(Disk("E/config.ini")), oldConfig);
        QCOMPARE(ReadBytes(Disk("E/clock.txt")), oldClock);
        QCOMPARE(QDir(Disk("E")).entryList(QDir::Files), (QStringList{"clock.txt", "config.ini"}));
    }
}

void TestDevice::failedCheckShowsNoDiskWindow() {
    AddDisk("E");
    // An empty file key makes the pre-save check fail before any disk is offered.
    State.WorkConfig->SetFileKey(1, "");
    Form->Redraw_All();
    QStringList seen;
    ModalAnswerer answers;
    answers.Press(QStringLiteral("B_Cancel"));
    QTest::mouseClick(Form->B_SaveToDevice, Qt::LeftButton);
    QCOMPARE(answers.Answered(), 1);
    // Only the error window was seen, so the disk window never opened.
    QCOMPARE(answers.Seen(), QStringList{QStringLiteral("FormErrorMessage")});
    QVERIFY(QDir(Disk("E")).isEmpty());
}

// QTEST_MAIN creates a full application object, which the widget tests need.
QTEST_MAIN(TestDevice)
#include "tst_device.moc"

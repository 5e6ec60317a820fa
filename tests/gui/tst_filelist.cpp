// The configuration file list of the main window: filling with placeholders and the timer,
// the position label, sorting, opening a row, leaving the list, and bad files in the folder.
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "support/CryptoFileWriter.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// The position label's colour while rows are still untested.
const QColor kRed(255, 0, 0);
// Texts that untested rows show in the alias and identifier columns; Untested counts the alias one
// in column 1.
const QString kAliasPlaceholder = QString::fromLatin1(kUntestedAlias);
const QString kIdentPlaceholder = QString::fromLatin1(kUntestedIdentifier);

void WriteBytes(const QString& path, const std::string& bytes) {
    // QFile::encodeName gives the path's bytes in the local file name encoding.
    QVERIFY2(testsupport::WriteBytesToFile(QFile::encodeName(path).toStdString(), bytes),
             qPrintable(path));
}

// A configuration whose first loop is named `loopName`, so a test can tell it was read.
std::string ConfigBytes(const std::string& loopName) {
    T_Command_DEVICE config;
    // Only loop 1 is named; tests read it back with GetShleifName(1) to tell which file was
    // loaded.
    config.SetShleifName(1, loopName);
    return ConfigTextBytes(config);
}

// alias (UTF-8) converts to exactly 10 bytes; the key is UTF-8 too.
std::string EncryptedBytes(const std::string& loopName, const std::string& alias,
                           const std::string& identifier, const std::string& key = "zanor618") {
    testsupport::CryptoFileContent content;
    content.text = ConfigBytes(loopName);
    // The alias and the key pass through Utf8ToCp1251Lossy; the identifier is stored as given, 12
    // characters that the list shows in dashed groups of four, e.g. "0123456789ab" becomes
    // "0123-4567-89ab".
    content.alias = Utf8ToCp1251Lossy(alias);
    content.identifier = identifier;
    content.key = Utf8ToCp1251Lossy(key);
    return testsupport::WriteCryptoFile(content);
}

QColor LabelColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

QColor FinishedColour() {
    // The label takes the application palette's Link colour once the timer has tested every row.
    return QApplication::palette().color(QPalette::Link);
}

} // namespace

class TestFileList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyOrMissingFolderGivesNoRows_data();
    void emptyOrMissingFolderGivesNoRows();
    void folderThatIsAFileIsTold();
    void fillsNineOfEachKindAtOnceAndTwoRowsPerTick();
    void timerCompletesTheListWhileItIsShown();
    void rowsOfEveryKindOfFile();
    void headerClicksSortWithOneSharedDirection();
    void aliasOrderIgnoresCaseAndPutsLatinFirst();
    void openingARow_data();
    void openingARow();
    void lastTextReadReachesTheWindowButNeverOverAnOpenedFile();
    void fileOpenedByHandFromTheListKeepsItsText();
    void encryptedRowsUseTheKeyDialogAndTheLastKey();
    void cancelAndEscapeLeaveTheList();
    void fileThatVanishedIsReportedOnceAndTheListGoesOn();
    void namesInAnyEncodingOpenTheirOwnFile_data();
    void namesInAnyEncodingOpenTheirOwnFile();
    void fileSwappedForAFifoDoesNotHoldTheWindow();

private:
    void Build();
    QString Path(const QString& name) const { return Folder->filePath(name); }
    QStringList Column(int column) const;
    QTreeWidgetItem* RowNamed(const QString& name) const;
    void ClickHeader(int column);
    int Untested() const { return Column(1).count(kAliasPlaceholder); }

    // initTestCase points user-scope QSettings here, so settings the window writes land in a
    // temporary folder.
    QTemporaryDir SettingsDir;
    // A fresh folder is made for each test function in init.
    std::unique_ptr<QTemporaryDir> Folder;
    // Kept for the whole run, so its objects are created once and WorkConfig carries over from one
    // test to the next.
    SharedState State;
    std::unique_ptr<TForm2> Form;
    // Parented to Form, so the pointer is valid only until cleanup resets Form.
    TFormDialogSetKeyConfig* Key = nullptr;
};

void TestFileList::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
}

void TestFileList::init() {
    Folder = std::make_unique<QTemporaryDir>();
    QVERIFY(Folder->isValid());
}

void TestFileList::cleanup() {
    // Destroying the form also destroys the dialogs Build parented to it.
    Form.reset();
}

// The window with the list mode on and the temporary folder as the save folder.
void TestFileList::Build() {
    // CreateObjects runs only on the first Build, because State outlives each test.
    if (!State.Created())
        State.CreateObjects();
    Form = std::make_unique<TForm2>(State, QStringList{});
    auto* error = new TFormErrorMessage(Form.get());
    Key = new TFormDialogSetKeyConfig(Form.get());
    Form->SetDialogs(error, new TFormOkMessage(Form.get()), Key);
    // Reports from the application go to this form's error window, which ReportsShown and the
    // answerers rely on.
    if (auto* app = qobject_cast<GuardedApplication*>(qApp))
        app->SetErrorWindow(error);
    Form->ParamWork.ListModeOpenSave = true;
    // The save folder is given with a trailing slash; tests that replace it afterwards set it
    // without one.
    Form->ParamWork.ListPathSave = Folder->path().toStdString() + "/";
    QVERIFY(testsupport::ShowActive(Form.get()));
}

QStringList TestFileList::Column(int column) const {
    QStringList texts;
    for (int i = 0; i < Form->ListFileConfig->topLevelItemCount(); ++i)
        texts << Form->ListFileConfig->topLevelItem(i)->text(column);
    return texts;
}

QTreeWidgetItem* TestFileList::RowNamed(const QString& name) const {
    // Column 3 holds the file name; only an exact match is returned, the first if there are
    // several.
    const auto found = Form->ListFileConfig->findItems(name, Qt::MatchExactly, 3);
    return found.isEmpty() ? nullptr : found.front();
}

void TestFileList::ClickHeader(int column) {
    QHeaderView* header = Form->ListFileConfig->header();
    // Aims 10 pixels inside the section's left edge, at half the header height, so the click hits
    // that section and not a neighbour's border.
    const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

void TestFileList::emptyOrMissingFolderGivesNoRows_data() {
    QTest::addColumn<bool>("exists");
    QTest::newRow("folder without configuration files") << true;
    QTest::newRow("folder that does not exist") << false;
}

void TestFileList::emptyOrMissingFolderGivesNoRows() {
    QFETCH(bool, exists);
    // In both rows the folder also holds a non-configuration file and a directory named like one,
    // and neither must give a row.
    WriteBytes(Path("notes.txt"), "x");
    QVERIFY(QDir(Folder->path()).mkdir("folder.ini")); // a folder is not a file
    Build();
    // The path is changed after Build but before the list is opened, so the fill reads the missing
    // folder.
    if (!exists)
        Form->ParamWork.ListPathSave = Path("missing").toStdString();
    ModalAnswerer answers;
    Form->OpenFileListLayout();
    QCOMPARE(Form->ListFileConfig->topLevelItemCount(), 0);
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("0 из 0"));
    QVERIFY(!Form->B_OpenLIst->isEnabled());
    QVERIFY(Form->ListFileConfig->isVisible());
    QVERIFY(!Form->B_Open->isVisible() && !Form->PagesParam->isVisible());
    // Nothing is shown at all: an empty or absent folder is not reported.
    QCOMPARE(answers.Answered() + answers.Unexpected(), 0); // nothing to tell
}

void TestFileList::folderThatIsAFileIsTold() {
    WriteBytes(Path("plain"), "x");
    Build();
    // A regular file given as the list folder.
    Form->ParamWork.ListPathSave = Path("plain").toStdString();
    ModalAnswerer answers;
    QString message;
    answers.Do([&message](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        message = error->ST_Message->text();
        modal->close();
    });
    Form->OpenFileListLayout();
    // Checked without QTRY, so the error window is shown and answered during OpenFileListLayout
    // itself.
    QCOMPARE(answers.Answered(), 1);
    QVERIFY(message.contains(QStringLiteral("не является каталогом")));
    QVERIFY(message.contains(Path("plain")));
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("0 из 0"));
    // The cancel button stays visible, so the user can still leave the empty list.
    QVERIFY(Form->B_CancelOpenList->isVisible());
}

void TestFileList::fillsNineOfEachKindAtOnceAndTwoRowsPerTick() {
    // Zero-padded names cfg01 to cfg25 make byte order match numeric order.
    for (int i = 1; i <= 25; ++i)
        WriteBytes(Path(QStringLiteral("cfg%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                   ConfigBytes("L"));
    Build();
    Form->OpenFileListLayout();
    // No event is processed below, so the timer's own ticks do not interfere.
    QCOMPARE(Form->ListFileConfig->topLevelItemCount(), 25);
    // 25 rows, nine tested at once, leaves 16 rows with placeholders.
    QCOMPARE(Untested(), 16);
    // The nine tested text rows have an empty alias, while rows 10 to 25 still show the identifier
    // placeholder.
    QCOMPARE(Column(1).mid(0, 9), QStringList(9, QString()));
    QCOMPARE(Column(2).mid(9), QStringList(16, kIdentPlaceholder));
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("1 из 25"));
    QCOMPARE(LabelColour(Form->ListFileConfig->LabelPozList), kRed);
    QVERIFY(Form->ListFileConfig->TimerTestListConfig->isActive());
    QCOMPARE(Form->ListFileConfig->TimerTestListConfig->interval(), 50);
    testsupport::SaveScreenshot(Form.get(), QStringLiteral("filelist-filling"));

    // Each direct call of the timer slot tests two rows: after tick t, 16 - 2t remain, so tick 8
    // leaves none, yet the timer is still running.
    for (int tick = 1; tick <= 8; ++tick) {
        Form->ListFileConfig->TimerTestListConfigTimer();
        QCOMPARE(Untested(), 16 - 2 * tick);
        QCOMPARE(LabelColour(Form->ListFileConfig->LabelPozList), kRed);
        QVERIFY(Form->ListFileConfig->TimerTestListConfig->isActive());
    }
    // Only a call that finds no untested row stops the timer and switches the label to the
    // finished colour.
    Form->ListFileConfig->TimerTestListConfigTimer(); // the ninth finds nothing left
    QVERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
    QCOMPARE(LabelColour(Form->ListFileConfig->LabelPozList), FinishedColour());
    QVERIFY(FinishedColour() != kRed);
}

void TestFileList::timerCompletesTheListWhileItIsShown() {
    for (int i = 0; i < 12; ++i) {
        WriteBytes(Path(QStringLiteral("t%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                   ConfigBytes("L"));
        WriteBytes(Path(QStringLiteral("e%1.cry").arg(i, 2, 10, QLatin1Char('0'))),
                   EncryptedBytes("L", "Alias     ", "ABCDEF012345"));
    }
    Build();
    Form->OpenFileListLayout();
    // 12 text and 12 encrypted files, nine of each tested at once, leaves three of each, 6 in all.
    QCOMPARE(Untested(), 6); // three of each kind
    // QTRY lets the event loop deliver the 50 ms ticks until the timer stops itself.
    QTRY_VERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
    QCOMPARE(Untested(), 0);
    // Every one of the 12 encrypted rows shows "ABCDEF012345" grouped as "ABCD-EF01-2345".
    QCOMPARE(Column(2).count(QStringLiteral("ABCD-EF01-2345")), 12);
    QCOMPARE(LabelColour(Form->ListFileConfig->LabelPozList), FinishedColour());
    // The list goes on working: the user moves down a row.
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Down);
    // Down from the first of 24 rows makes the label read the second.
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("2 из 24"));
    testsupport::SaveScreenshot(Form.get(), QStringLiteral("filelist-done"));
}

void TestFileList::rowsOfEveryKindOfFile() {
    // The same encrypted content is later written under a second name, showing that a row's alias
    // and identifier come from the content, not the name.
    const std::string good = EncryptedBytes("L", "Склад 7   ", "0123456789ab");
    WriteBytes(Path("b.cry"), good);
    WriteBytes(Path("A.CRY"), EncryptedBytes("L", "Upper     ", "FFFFFFFFFFFF"));
    WriteBytes(Path("Объект.Cry"), good);
    // Keeps everything after the first line and puts other text in its place.
    WriteBytes(Path("foreign.cry"), "Another device\r\n" + good.substr(good.find('\n') + 1));
    // Only the first 30 bytes of a valid file.
    WriteBytes(Path("short.cry"), good.substr(0, 30));
    WriteBytes(Path("empty.cry"), "");
    WriteBytes(Path("Config.INI"), ConfigBytes("L"));
    WriteBytes(Path("garbage.ini"), std::string(5000, '\xff'));
    // 3 << 20 is 3 MiB of one repeated byte.
    WriteBytes(Path("huge.ini"), std::string(3 << 20, 'x'));
    Build();
    Form->OpenFileListLayout();

    // Text files first, then encrypted ones, each kind in byte order of name.
    QCOMPARE(Column(3), (QStringList{"Config.INI", "garbage.ini", "huge.ini", "A.CRY", "b.cry",
                                     "empty.cry", "foreign.cry", "short.cry", "Объект.Cry"}));
    // clang-format off
    const struct { const char* name; const char* alias; const char* ident; int image; } rows[] = {
        {"Config.INI",  "",           "",               0},
        {"huge.ini",    "",           "",               0},
        {"A.CRY",       "Upper     ", "FFFF-FFFF-FFFF", 1},
        {"b.cry",       "Склад 7   ", "0123-4567-89ab", 1},
        {"Объект.Cry",  "Склад 7   ", "0123-4567-89ab", 1},
        {"foreign.cry", "",           "0000-0000-0000", 1},
        {"short.cry",   "",           "0000-0000-0000", 1},
        {"empty.cry",   "",           "0000-0000-0000", 1},
    };
    // clang-format on
    for (const auto& r : rows) {
        // garbage.ini is sorted but not checked here; the damaged encrypted files show an empty
        // alias and an all-zero identifier.
        QTreeWidgetItem* row = RowNamed(QString::fromUtf8(r.name));
        QVERIFY2(row, r.name);
        QCOMPARE(row->text(1), QString::fromUtf8(r.alias));
        QCOMPARE(row->text(2), QString::fromUtf8(r.ident));
        // Image 0 marks text files, image 1 encrypted ones, compared by pixmap cache key.
        QCOMPARE(row->icon(0).cacheKey(), FileListImage(r.image).cacheKey());
    }
    // The identifier column is centred.
    QCOMPARE(RowNamed("b.cry")->textAlignment(2), int(Qt::AlignCenter));
}

void TestFileList::headerClicksSortWithOneSharedDirection() {
    for (const char* name : {"b.ini", "c.ini", "a.ini"})
        WriteBytes(Path(name), ConfigBytes("L"));
    WriteBytes(Path("d.cry"), EncryptedBytes("L", "X         ", "000000000001"));
    Build();
    Form->OpenFileListLayout();
    auto headerImages = [this] {
        QList<qint64> keys;
        for (int c = 0; c < 4; ++c)
            keys << Form->ListFileConfig->headerItem()->icon(c).cacheKey();
        return keys;
    };
    // Image 2 is what a header section shows when the list is not sorted by it.
    const qint64 none = FileListImage(2).cacheKey();
    QCOMPARE(headerImages(), QList<qint64>(4, none));
    // After the fill, the current row is the first one, a.ini.
    QTreeWidgetItem* selected = Form->ListFileConfig->currentItem();
    QCOMPARE(selected->text(3), QStringLiteral("a.ini"));

    ClickHeader(3); // the first click of the run: descending
    // Descending by name puts d.cry first, so sorting by name mixes the two kinds.
    QCOMPARE(Column(3), (QStringList{"d.cry", "c.ini", "b.ini", "a.ini"}));
    // Image 4 marks a descending column and image 3 an ascending one.
    QCOMPARE(headerImages(), (QList<qint64>{none, none, none, FileListImage(4).cacheKey()}));
    // The selected row stays selected and the label follows it.
    QCOMPARE(Form->ListFileConfig->currentItem(), selected);
    // The selected a.ini is now last of four, and the label shows that position.
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("4 из 4"));

    ClickHeader(3);
    QCOMPARE(Column(3), (QStringList{"a.ini", "b.ini", "c.ini", "d.cry"}));
    QCOMPARE(headerImages(), (QList<qint64>{none, none, none, FileListImage(3).cacheKey()}));

    // The direction alternates over all columns: ascending on column 3, then a click on column 0
    // gives descending, which SortDirection reports as -1.
    ClickHeader(0); // another column continues the alternation: descending kinds
    QCOMPARE(Column(3).front(), QStringLiteral("d.cry"));
    QCOMPARE(headerImages(), (QList<qint64>{FileListImage(4).cacheKey(), none, none, none}));
    QCOMPARE(Form->ListFileConfig->SortDirection(), -1);

    // Refilling the list keeps the direction: the next click sorts ascending.
    Form->OpenFileListLayout();
    // Refilling clears the header images but keeps the stored direction, so the click on column 2
    // sorts ascending.
    QCOMPARE(headerImages(), QList<qint64>(4, none));
    ClickHeader(2);
    QCOMPARE(headerImages(), (QList<qint64>{none, none, FileListImage(3).cacheKey(), none}));
    testsupport::SaveScreenshot(Form.get(), QStringLiteral("filelist-sorted"));
}

void TestFileList::aliasOrderIgnoresCaseAndPutsLatinFirst() {
    // clang-format off
    const struct { const char* file; const char* alias; } files[] = {
        {"1.cry", "яблоко    "}, {"2.cry", "Beta      "}, {"3.cry", "alpha     "},
        {"4.cry", "Арбуз     "}, {"5.cry", "БАНАН     "},
    };
    // clang-format on
    for (const auto& f : files)
        WriteBytes(Path(f.file), EncryptedBytes("L", f.alias, "000000000000"));
    for (int i = 0; i < 10; ++i) // the tenth text file shows its placeholders until tested
        WriteBytes(Path(QStringLiteral("t%1.ini").arg(i)), ConfigBytes("L"));
    Build();
    Form->OpenFileListLayout();
    // Two clicks are needed for ascending, because the first click after Build sorts descending.
    ClickHeader(1); // descending
    ClickHeader(1); // ascending
    const QStringList aliases = Column(1);
    QCOMPARE(aliases.mid(0, 9), QStringList(9, QString()));
    // The nine tested text rows have empty aliases and come first; trailing spaces are trimmed
    // from the rest, which shows Latin before Cyrillic with case ignored ("alpha" before "Beta",
    // "Арбуз" before "БАНАН").
    QCOMPARE(aliases.mid(9).replaceInStrings(QRegularExpression(" +$"), QString()),
             (QStringList{"??????????", "alpha", "Beta", "Арбуз", "БАНАН", "яблоко"}));
}

void TestFileList::openingARow_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << "double click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Открыть файл") << "button";
}

void TestFileList::openingARow() {
    QFETCH(QString, how);
    WriteBytes(Path("a.ini"), ConfigBytes("First"));
    WriteBytes(Path("Второй.ini"), ConfigBytes("Second"));
    Build();
    Form->OpenFileListLayout();
    QTreeWidgetItem* row = RowNamed(QStringLiteral("Второй.ini"));
    QTreeWidget* list = Form->ListFileConfig;
    // Clicking the row's centre makes it current; it is second because "Второй.ini" follows
    // "a.ini" in byte order.
    const QPoint at = list->visualItemRect(row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(Form->ListFileConfig->LabelPozList->text(), QStringLiteral("2 из 2"));
    if (how == "double click")
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else if (how == "Enter")
        QTest::keyClick(list, Qt::Key_Return);
    else
        QTest::mouseClick(Form->B_OpenLIst, Qt::LeftButton);

    const QString path = Path(QStringLiteral("Второй.ini"));
    // Loop 1 of the loaded configuration tells the second file was read.
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("Second"));
    QVERIFY(Form->windowTitle().endsWith(QDir::toNativeSeparators(path)));
    QVERIFY(
        Form->StaticTextStatus->text().startsWith(QStringLiteral("Конфигурация сохраненная (")));
    // Opening a row leaves list mode: the list, its label and its button are hidden, the main
    // controls are shown and the timer is stopped.
    QVERIFY(!list->isVisible());
    QVERIFY(Form->B_Open->isVisible() && Form->PagesParam->isVisible());
    QVERIFY(!Form->ListFileConfig->LabelPozList->isVisible() && !Form->B_OpenLIst->isVisible());
    QVERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
}

void TestFileList::lastTextReadReachesTheWindowButNeverOverAnOpenedFile() {
    WriteBytes(Path("a.ini"), ConfigBytes("First"));
    WriteBytes(Path("b.ini"), ConfigBytes("Second"));
    Build();
    auto memo = [this] {
        return Form->Memo1->toPlainText();
    };

    // The rows read by the fill: the last one's text is shown once the list is.
    Form->OpenFileListLayout();
    // processEvents runs the queued delivery of the last text the fill read, that of b.ini.
    QCoreApplication::processEvents();
    QVERIFY(memo().contains(QStringLiteral("Second")));
    // Leaves the list before the second half fills it again.
    Form->B_CancelOpenListClick();

    // A row opened before the events ran keeps its own text.
    Form->OpenFileListLayout();
    Form->ListFileConfig->clearSelection();
    RowNamed(QStringLiteral("a.ini"))->setSelected(true);
    // Opens a.ini through the slot before any event runs, so the queued text of b.ini is still
    // pending when processEvents runs below.
    Form->ListFileConfig->ListFileConfigDblClick();
    QCoreApplication::processEvents();
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("First"));
    QVERIFY(memo().contains(QStringLiteral("First")));
    QVERIFY(!memo().contains(QStringLiteral("Second")));
}

// "Выбрать файл" leaves the list for the open dialog before the events that bring the fill's last
// text ran: that text must not land over the file chosen by hand.
void TestFileList::fileOpenedByHandFromTheListKeepsItsText() {
    WriteBytes(Path("a.ini"), ConfigBytes("Listed"));
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("chosen.ini"));
    WriteBytes(chosen, ConfigBytes("Chosen"));
    Build();
    testsupport::ScriptedDialogs dialogs;
    Form->SetStandardDialogs(&dialogs);
    // The scripted open dialog returns a file from outside the list folder.
    dialogs.AnswerOpen(chosen);

    Form->OpenFileListLayout();
    Form->B_OpenDirectly->click();
    QCoreApplication::processEvents();
    // B_OpenDirectly asked for the open dialog exactly once.
    QCOMPARE(dialogs.OpenRequests.size(), 1);
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("Chosen"));
    QVERIFY(Form->Memo1->toPlainText().contains(QStringLiteral("Chosen")));
    QVERIFY(!Form->Memo1->toPlainText().contains(QStringLiteral("Listed")));
    QVERIFY(Form->windowTitle().endsWith(QDir::toNativeSeparators(chosen)));
    // Detaches the scripted dialogs before they go out of scope.
    Form->SetStandardDialogs(nullptr);
}

void TestFileList::encryptedRowsUseTheKeyDialogAndTheLastKey() {
    WriteBytes(Path("one.cry"), EncryptedBytes("One", "Один      ", "111111111111", "ключ"));
    WriteBytes(Path("two.cry"), EncryptedBytes("Two", "Два       ", "222222222222", "ключ"));
    Build();
    ModalAnswerer answers;
    // Builds an answer that checks the modal is this form's key dialog, types the key and presses
    // the button found by object name.
    auto typeKey = [this](const QString& key, const char* button) {
        return [this, key, button](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Key));
            // While the key is asked, the list is painted in the plain window colour.
            QCOMPARE(ControlColor(Form->ListFileConfig), WindowColor());
            // Cleared first, so the typed key replaces whatever the field holds.
            Key->EditKEYConfig->clear();
            testsupport::TypeText(Key->EditKEYConfig, key);
            QTest::mouseClick(Key->findChild<QWidget*>(button), Qt::LeftButton);
        };
    };

    // Cancelled: the list stays and nothing is loaded.
    Form->OpenFileListLayout();
    // Loop 1's name before anything is opened, compared again after the cancel.
    const std::string before = State.WorkConfig->GetShleifName(1);
    answers.Do(typeKey(QStringLiteral("ключ"), "BtnCancel"));
    // Return opens the current row, one.cry, which sorts first.
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Return);
    QCOMPARE(answers.Answered(), 1);
    QVERIFY(Form->ListFileConfig->isVisible());
    QCOMPARE(State.WorkConfig->GetShleifName(1), before);
    // Once the dialog is gone the list gets the focus colour back.
    QCOMPARE(ControlColor(Form->ListFileConfig), FocusColor());

    answers.Do(typeKey(QStringLiteral("ключ"), "BtnOK"));
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Return);
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("One"));
    QVERIFY(Form->StaticTextStatus->text().startsWith(QStringLiteral("Конфигурация прибора (")));
    QVERIFY(!Form->ListFileConfig->isVisible());

    // The key confirmed last opens the next file without asking.
    Form->OpenFileListLayout();
    Form->ListFileConfig->setCurrentItem(RowNamed(QStringLiteral("two.cry")));
    // Key_Enter opens a row as Return does; Answered stays 2, so the key dialog was not shown.
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Enter);
    QCOMPARE(answers.Answered(), 2);
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("Two"));
    QCOMPARE(answers.Unexpected(), 0);
}

void TestFileList::cancelAndEscapeLeaveTheList() {
    for (int i = 0; i < 12; ++i)
        WriteBytes(Path(QStringLiteral("t%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                   ConfigBytes("L"));
    Build();
    // Set after Build, so the test can see that neither way of leaving loads a row.
    State.WorkConfig->SetShleifName(1, "Kept");
    for (const char* how : {"button", "Escape"}) {
        Form->OpenFileListLayout();
        // 12 text files, nine tested at once, leaves three.
        QCOMPARE(Untested(), 3);
        if (QByteArray(how) == "button")
            QTest::mouseClick(Form->B_CancelOpenList, Qt::LeftButton);
        else
            QTest::keyClick(Form->ListFileConfig, Qt::Key_Escape);
        QVERIFY2(!Form->ListFileConfig->isVisible(), how);
        QVERIFY(Form->B_Config->isVisible() && Form->PagesParam->isVisible());
        QVERIFY(!Form->B_CancelOpenList->isVisible());
        QVERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
        QCOMPARE(Untested(), 3); // untested rows stay so until the list is filled again
        QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("Kept"));
    }
}

void TestFileList::fileThatVanishedIsReportedOnceAndTheListGoesOn() {
    for (int i = 0; i < 13; ++i)
        WriteBytes(Path(QStringLiteral("t%1.ini").arg(i, 2, 10, QLatin1Char('0'))),
                   ConfigBytes("L"));
    Build();
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    QVERIFY(app);
    Form->OpenFileListLayout();
    // 13 files leave four untested, t09 to t12.
    QCOMPARE(Untested(), 4);
    // Two of the untested files go away before the timer reaches them.
    QVERIFY(QFile::remove(Path("t10.ini")));
    QVERIFY(QFile::remove(Path("t12.ini")));

    ModalAnswerer answers;
    QString message;
    answers.Do([&message](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        message = error->ST_Message->text();
        QTest::mouseClick(error->B_Continue, Qt::LeftButton);
    });
    const int reports = app->ReportsShown();
    QTRY_VERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
    // Two files vanished but only one report is shown; it names t10.ini, the first one the timer
    // reaches.
    QCOMPARE(app->ReportsShown(), reports + 1);
    QVERIFY(message.contains(QStringLiteral("t10.ini")));
    // Rows whose files vanished still count as tested.
    QCOMPARE(Untested(), 0);
    QCOMPARE(answers.Unexpected(), 0);

    // Choosing a vanished file tells so and keeps the list.
    answers.Do([&message](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        message = error->ST_Message->text();
        modal->close();
    });
    Form->ListFileConfig->setCurrentItem(RowNamed(QStringLiteral("t12.ini")));
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Return);
    QCOMPARE(answers.Answered(), 2);
    // Choosing the vanished t12.ini shows the open error and keeps the list.
    QCOMPARE(message, QStringLiteral("Ошибка открытия файла"));
    QVERIFY(Form->ListFileConfig->isVisible());
    Form->ListFileConfig->setCurrentItem(RowNamed(QStringLiteral("t11.ini")));
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Return);
    // t11.ini still exists, so it opens and the list closes.
    QVERIFY(!Form->ListFileConfig->isVisible());
}

void TestFileList::namesInAnyEncodingOpenTheirOwnFile_data() {
    QTest::addColumn<QByteArray>("name");  // the name's bytes on disk
    QTest::addColumn<QByteArray>("decoy"); // the name the lossy round trip through text gives
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("Склад.ini") << QByteArray()
                           << QStringLiteral("Склад.ini");
    // The name holds byte 0xff, which is not valid UTF-8; the decoy spells the name with U+FFFD in
    // UTF-8 and holds "Decoy", so a file opened through the displayed text would not be the own
    // file.
    QTest::newRow("invalid UTF-8")
        << QByteArray("a_dup\xff.ini") << QByteArray("a_dup\xef\xbf\xbd.ini")
        << QStringLiteral("a_dup?.ini");
    // "Склад" in Windows-1251, as a FAT stick written elsewhere gives it.
    QTest::newRow("Windows-1251") << QByteArray("\xd1\xea\xeb\xe0\xe4.ini") << QByteArray()
                                  << QStringLiteral("?????.ini");
    QTest::newRow("Windows-1251, encrypted")
        << QByteArray("\xd1\xea\xeb\xe0\xe4.cry") << QByteArray() << QStringLiteral("?????.cry");
}

void TestFileList::namesInAnyEncodingOpenTheirOwnFile() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, decoy);
    QFETCH(QString, shown);
    // Raw name bytes are appended to the encoded folder path, so each name reaches the disk
    // exactly as given.
    const std::string folder = QFile::encodeName(Folder->path()).toStdString() + "/";
    const bool encrypted = name.endsWith(".cry");
    QVERIFY(testsupport::WriteBytesToFile(
        folder + name.toStdString(),
        encrypted ? EncryptedBytes("Own", "Own       ", "111111111111") : ConfigBytes("Own")));
    // Only the invalid UTF-8 row writes a decoy.
    if (!decoy.isEmpty())
        QVERIFY(testsupport::WriteBytesToFile(folder + decoy.toStdString(), ConfigBytes("Decoy")));
    Build();
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    const int reports = app->ReportsShown();
    ModalAnswerer answers;
    Form->OpenFileListLayout();
    // Looked up by the displayed name, where undecodable bytes appear as '?'; on failure every
    // shown name is printed.
    QTreeWidgetItem* row = RowNamed(shown);
    QVERIFY2(row, qPrintable(Column(3).join(QLatin1Char(','))));
    QCOMPARE(row->text(1), encrypted ? QStringLiteral("Own       ") : QString());
    Form->ListFileConfig->setCurrentItem(row);
    // Only an encrypted row asks for a key; the answer types the one its file was written with.
    if (encrypted)
        answers.Do([this](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(Key));
            testsupport::TypeText(Key->EditKEYConfig, QStringLiteral("zanor618"));
            QTest::mouseClick(Key->BtnOK, Qt::LeftButton);
        });
    QTest::keyClick(Form->ListFileConfig, Qt::Key_Return);
    QCOMPARE(State.WorkConfig->GetShleifName(1), std::string("Own"));
    QVERIFY(!Form->ListFileConfig->isVisible());
    QVERIFY2(Form->windowTitle().endsWith(shown), qPrintable(Form->windowTitle()));
    QVERIFY2(!Form->StaticTextStatus->text().contains(QStringLiteral("от  года")),
             qPrintable(Form->StaticTextStatus->text())); // the file's date was found
    QCOMPARE(app->ReportsShown(), reports);               // no "internal error"
    QCOMPARE(answers.Unexpected(), 0);
}

void TestFileList::fileSwappedForAFifoDoesNotHoldTheWindow() {
    for (int i = 0; i < 10; ++i)
        WriteBytes(Path(QStringLiteral("t%1.ini").arg(i)), ConfigBytes("L"));
    WriteBytes(Path("z.cry"), EncryptedBytes("L", "Alias     ", "ABCDEF012345"));
    Build();
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    QVERIFY(app);
    Form->OpenFileListLayout();
    // Nine text files and the one encrypted file are tested at once; only the tenth text file,
    // t9.ini, is left.
    QCOMPARE(Untested(), 1); // the tenth text file
    // Before the timer reaches it, the listed file becomes a FIFO no one writes to: opening it
    // for reading would wait for ever.
    QVERIFY(QFile::remove(Path("t9.ini")));
    // The listed path becomes a FIFO with owner read and write permission.
    QVERIFY(mkfifo(QFile::encodeName(Path("t9.ini")).constData(), 0600) == 0);
    ModalAnswerer answers;
    QString message;
    answers.Do([&message](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        QVERIFY(error);
        message = error->ST_Message->text();
        QTest::mouseClick(error->B_Continue, Qt::LeftButton);
    });
    const int reports = app->ReportsShown();
    // The timer must finish: a blocking read of the FIFO would hold the event loop and QTRY_VERIFY
    // would time out.
    QTRY_VERIFY(!Form->ListFileConfig->TimerTestListConfig->isActive());
    QCOMPARE(Untested(), 0);
    QCOMPARE(app->ReportsShown(), reports + 1);
    // The single report names the FIFO's file.
    QVERIFY2(message.contains(QStringLiteral("t9.ini")), qPrintable(message));
    QCOMPARE(answers.Unexpected(), 0);
}

int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    TestFileList test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filelist.moc"

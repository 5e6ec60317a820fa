// The folder picker: drives at the top, folders read lazily, the picked path with its separator,
// and its use from the settings dialog.
#include "files/ui/Drives.h"
#include "files/ui/FormConfig.h"
#include "files/ui/FormPathTree.h"
#include "support/ModalAnswer.h"
#include "support/ScriptedDialogs.h"
#include "support/Widgets.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>

using namespace zanor;
using testsupport::ModalAnswerer;

namespace {

// Creates an empty file; QFile closes it when it goes out of scope.
void MakeFile(const QString& path) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Returns the first child whose text matches, or nullptr when none does.
QTreeWidgetItem* Child(QTreeWidgetItem* node, const QString& text) {
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

QStringList ChildTexts(QTreeWidgetItem* node) {
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Tests the indicator policy rather than childCount, because folders show their mark before their
// children are read.
bool Expandable(QTreeWidgetItem* node) {
    return node->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

} // namespace

// init rebuilds the folders, the fake drives and the picker for every case.
class TestPathTree : public QObject {
    Q_OBJECT

private slots:
    void init();

    void topLevelDrivesWithTheImagesOfTheirTypes();
    void expandingReadsSubfoldersWithTheirExpandMark();
    void expandingAgainReadsAfresh();
    void driveWithoutEntriesLosesItsMark();
    void confirmGivesTheSelectedPathOrNone();
    void settingsFolderButtonUsesThePicker();

private:
    QTreeWidgetItem* Top(const QString& root) const;

    std::unique_ptr<QTemporaryDir> Dir;
    testsupport::FakeDrives Fake;
    std::unique_ptr<TFormSelectPathTree> Picker;
};

void TestPathTree::init() {
    // The tree gives each drive its own kind of content, and "home/me" becomes the home folder.
    Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(Dir->isValid());
    QDir root(Dir->path());
    // disk: Beta (files only), alpha (one subfolder), Гамма (empty), .hidden, a file.
    for (const char* folder : {"disk/Beta", "disk/alpha/inner", "disk/Гамма", "disk/.hidden/x",
                               "stick", "net/share", "cd", "ram", "other", "home/me/panels"})
        QVERIFY(root.mkpath(QString::fromUtf8(folder)));
    MakeFile(root.filePath("disk/Beta/config.ini"));
    MakeFile(root.filePath("disk/Beta/notes.txt"));
    MakeFile(root.filePath("disk/readme.txt"));
    MakeFile(root.filePath("stick/file.cry"));

    auto at = [&root](const char* sub) {
        return root.filePath(QString::fromUtf8(sub));
    };
    Fake.Items = {
        {"USB", at("stick"), DriveType::Removable}, {"Disk", at("disk"), DriveType::Fixed},
        {"Net", at("net"), DriveType::Remote},      {"CD", at("cd"), DriveType::CdRom},
        {"RAM", at("ram"), DriveType::Ram},         {"Other", at("other"), DriveType::Unknown},
    };
    Fake.Home = at("home/me");
    // The picker takes the drive list when it is built; driveWithoutEntriesLosesItsMark rebuilds
    // it after changing Items.
    Picker = std::make_unique<TFormSelectPathTree>(Fake);
}

// Top-level nodes show the full path with native separators. qFatal stops the run when a node is
// missing.
QTreeWidgetItem* TestPathTree::Top(const QString& root) const {
    const QString text = QDir::toNativeSeparators(QDir(Dir->path()).filePath(root));
    for (int i = 0; i < Picker->TV_Path->topLevelItemCount(); ++i)
        if (Picker->TV_Path->topLevelItem(i)->text(0) == text)
            return Picker->TV_Path->topLevelItem(i);
    qFatal("no top-level node %s", qPrintable(text));
    return nullptr;
}

void TestPathTree::topLevelDrivesWithTheImagesOfTheirTypes() {
    QCOMPARE(Picker->windowTitle(),
             QStringLiteral("Выбор папки для размещения файлов конфигурации"));
    // Seven nodes: six drives and the home folder.
    QCOMPARE(Picker->TV_Path->topLevelItemCount(), 7); // six drives and the home folder
    QCOMPARE(Picker->StaticText_TempPath->text(), QStringLiteral("<none>"));
    // In the cases below, removable maps to image 2, fixed to 3, remote to 4 and CD to 5, while
    // RAM and unknown both map to 6.
    const QList<QIcon>& images = PathTreeImages();
    QCOMPARE(images.size(), 7);
    // clang-format off
    const struct { const char* root; int image; } cases[] = {
        {"stick", 2}, {"disk", 3}, {"net", 4}, {"cd", 5}, {"ram", 6}, {"other", 6},
    };
    // clang-format on
    for (const auto& c : cases) {
        QTreeWidgetItem* node = Top(QString::fromLatin1(c.root));
        // Comparing cache keys checks that the node uses the same icon object as the table.
        QCOMPARE(node->icon(0).cacheKey(), images[c.image].cacheKey());
        QVERIFY(Expandable(node));
        // kPathRole holds the path with a trailing '/', unlike the shown text.
        QCOMPARE(node->data(0, TFormSelectPathTree::kPathRole).toString(),
                 QDir(Dir->path()).filePath(QString::fromLatin1(c.root)) + '/');
    }
    QVERIFY(Expandable(Top(QStringLiteral("home/me"))));
    for (const QIcon& image : images)
        QVERIFY(!image.pixmap(16, 16).isNull());
}

void TestPathTree::expandingReadsSubfoldersWithTheirExpandMark() {
    QTreeWidgetItem* disk = Top(QStringLiteral("disk"));
    // Expanding is what triggers the read of the subfolders.
    Picker->TV_Path->expandItem(disk);
    // Sorted without regard to case; files and hidden folders are not listed.
    QCOMPARE(ChildTexts(disk), (QStringList{"alpha", "Beta", "Гамма"}));
    QVERIFY(Expandable(Child(disk, "alpha")));
    QVERIFY(!Expandable(Child(disk, "Beta")));  // files only
    QVERIFY(!Expandable(Child(disk, "Гамма"))); // empty
    QTreeWidgetItem* alpha = Child(disk, "alpha");
    // A child's own subfolders are not read until it is expanded.
    QCOMPARE(alpha->childCount(), 0); // read only when expanded
    Picker->TV_Path->expandItem(alpha);
    QCOMPARE(ChildTexts(alpha), QStringList{"inner"});
    QCOMPARE(alpha->child(0)->data(0, TFormSelectPathTree::kPathRole).toString(),
             QDir(Dir->path()).filePath("disk/alpha/inner/"));
    // A folder whose entries are all files keeps its mark when expanded and shows nothing.
    QTreeWidgetItem* stick = Top(QStringLiteral("stick"));
    Picker->TV_Path->expandItem(stick);
    // The stick holds only a file, so nothing is listed, yet its mark stays.
    QCOMPARE(stick->childCount(), 0);
    QVERIFY(Expandable(stick));
}

void TestPathTree::expandingAgainReadsAfresh() {
    QTreeWidgetItem* disk = Top(QStringLiteral("disk"));
    Picker->TV_Path->expandItem(disk);
    // Collapsing and changing the disk between expansions shows that the second expansion reads
    // the folder again, with delta added and Гамма gone.
    Picker->TV_Path->collapseItem(disk);
    QVERIFY(QDir(Dir->path()).mkpath("disk/delta/sub"));
    QVERIFY(QDir(Dir->path()).rmdir("disk/Гамма"));
    Picker->TV_Path->expandItem(disk);
    QCOMPARE(ChildTexts(disk), (QStringList{"alpha", "Beta", "delta"}));
    QVERIFY(Expandable(Child(disk, "delta")));
}

void TestPathTree::driveWithoutEntriesLosesItsMark() {
    // System entries are not found: a volume holding only a FIFO shows nothing to expand.
    QVERIFY(mkfifo(QFile::encodeName(QDir(Dir->path()).filePath("ram/pipe")).constData(), 0600) ==
            0);
    // An empty card reader, one with only a FIFO, or a volume that went away.
    for (const char* root : {"cd", "ram", "gone"}) {
        // The "gone" drive points at a folder that was never made; the picker is rebuilt so it
        // lists that drive.
        if (QByteArray(root) == "gone") {
            Fake.Items = {{"Gone", QDir(Dir->path()).filePath("gone"), DriveType::Removable}};
            Picker = std::make_unique<TFormSelectPathTree>(Fake);
        }
        QTreeWidgetItem* node = Top(QString::fromLatin1(root));
        QVERIFY(Expandable(node));
        Picker->TV_Path->expandItem(node);
        QCOMPARE(node->childCount(), 0);
        // After the expansion finds no entries at all, the mark goes, unlike the stick, whose file
        // keeps it.
        QVERIFY2(!Expandable(node), root);
    }
}

void TestPathTree::confirmGivesTheSelectedPathOrNone() {
    ModalAnswerer answers;
    answers.Do([](QWidget* modal) {
        QCOMPARE(QApplication::focusWidget(), modal->findChild<QWidget*>("BtnCancel"));
    });
    answers.Press(QStringLiteral("BtnOK"));
    Picker->PickedPath = QStringLiteral("/given/");
    QCOMPARE(Picker->exec(), int(mrOk));
    QCOMPARE(Picker->PickedPath, QStringLiteral("<none>"));

    // Selecting a drive gives its path with the separator; the label stays for the next showing.
    QTreeWidgetItem* disk = Top(QStringLiteral("disk"));
    Picker->TV_Path->expandItem(disk);
    // Clicks the alpha row and then OK, all inside the running dialog.
    answers.Do([&](QWidget*) {
        QTest::mouseClick(Picker->TV_Path->viewport(), Qt::LeftButton, {},
                          Picker->TV_Path->visualItemRect(Child(disk, "alpha")).center());
        QTest::mouseClick(Picker->BtnOK, Qt::LeftButton);
    });
    QCOMPARE(Picker->exec(), int(mrOk));
    const QString alpha = QDir(Dir->path()).filePath("disk/alpha/");
    QCOMPARE(Picker->PickedPath, alpha);
    testsupport::SaveScreenshot(Picker.get(), QStringLiteral("pathtree-expanded"));

    // Cancelling leaves PickedPath as it was set, while the label and the expanded drive stay from
    // the last showing.
    answers.Press(QStringLiteral("BtnCancel"));
    Picker->PickedPath = QStringLiteral("/given/");
    QCOMPARE(Picker->exec(), int(mrCancel));
    QCOMPARE(Picker->PickedPath, QStringLiteral("/given/"));
    QCOMPARE(Picker->StaticText_TempPath->text(), alpha);
    QVERIFY(disk->isExpanded());
    QCOMPARE(answers.Unexpected(), 0);
}

void TestPathTree::settingsFolderButtonUsesThePicker() {
    TParamWork work = TParamWork::Defaults("/opt/zanor/");
    work.ListModeOpenSave = true;
    TDialogConfig dialog(work, Fake);
    testsupport::ShowActive(&dialog);
    TFormSelectPathTree* picker = dialog.PathTree();
    // PathTree returns the same picker on every call.
    QCOMPARE(dialog.PathTree(), picker); // one window for the run

    ModalAnswerer answers;
    QString given;
    // The picker is handed the field's current text, "/opt/zanor/", as its PickedPath.
    answers.Do([&](QWidget* modal) {
        QCOMPARE(modal, picker);
        given = picker->PickedPath;
        QTreeWidgetItem* stick = nullptr;
        for (int i = 0; i < picker->TV_Path->topLevelItemCount(); ++i)
            if (picker->TV_Path->topLevelItem(i)->text(0).endsWith("stick"))
                stick = picker->TV_Path->topLevelItem(i);
        // Selecting the stick's node makes OK give its path with the trailing separator.
        picker->TV_Path->setCurrentItem(stick);
        QTest::mouseClick(picker->BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.B_SavePath, Qt::LeftButton);
    QCOMPARE(given, QStringLiteral("/opt/zanor/"));
    QCOMPARE(dialog.E_SavePath->text(), QDir(Dir->path()).filePath("stick/"));
    // After a pick, focus moves to the path field.
    QCOMPARE(dialog.focusWidget(), dialog.E_SavePath);

    // Cancelling the picker leaves the field's text unchanged.
    answers.Press(QStringLiteral("BtnCancel"));
    dialog.E_SavePath->setText(QStringLiteral("/kept/"));
    QTest::mouseClick(dialog.B_SavePath, Qt::LeftButton);
    QCOMPARE(dialog.E_SavePath->text(), QStringLiteral("/kept/"));
    QCOMPARE(answers.Answered(), 2);
    testsupport::SaveScreenshot(&dialog, QStringLiteral("settings-list-mode"));
}

QTEST_MAIN(TestPathTree)
#include "tst_pathtree.moc"

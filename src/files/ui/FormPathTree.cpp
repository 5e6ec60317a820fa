/*
 * Shows the mounted volumes and the home folder as top nodes of a tree, and reads a folder's
 * subfolders only when its node is expanded, so the disk is never walked as a whole. Every node
 * stores its full path, ending in '/', under kPathRole; a child's path is its parent's path plus
 * its name. The label under the tree shows the current node's path, and OK copies that label into
 * PickedPath and ends the dialog with mrOk, while cancel and reject() end it with mrCancel.
 */
#include "files/ui/FormPathTree.h"

#include "files/ui/Drives.h"
#include "widgets/Unit_SetColor.h"

#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>

namespace zanor {
namespace {

// The tree, label and buttons are placed from this fixed size: the tree is 424 by 360 at (8, 8),
// the label is at y 372, and both 170-wide buttons are at y 411, with cancel at x 36 and OK at x
// 234.
constexpr int kWidth = 440;
constexpr int kHeight = 480;

enum TreeImage : int {
    tiClosedFolder = 0,
    tiOpenFolder = 1,
    tiRemovable = 2,
    tiFixed = 3,
    tiNetwork = 4,
    tiCdRom = 5,
    tiOther = 6,
};

int ImageOfType(DriveType type) {
    switch (type) {
    case DriveType::Removable:
        return tiRemovable;
    case DriveType::Fixed:
        return tiFixed;
    case DriveType::Remote:
        return tiNetwork;
    case DriveType::CdRom:
        return tiCdRom;
    default:
        return tiOther;
    }
}

// Adds a separator unless one ends the path, so child paths can be built by appending and a prefix
// test matches whole folders: "/" stays "/", "/home" becomes "/home/", and "/homework" does not
// start with "/home/".
QString WithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Hidden and system entries (FIFOs, sockets, devices, broken links) are not listed, as the
// system's search leaves them out.
constexpr QDir::Filters kVisibleEntries = QDir::AllEntries | QDir::NoDotAndDotDot;

// Stops at the first subfolder instead of listing the folder; the answer only decides whether a
// new node gets an expand arrow.
bool HasSubfolder(const QString& path) {
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

} // namespace

const QList<QIcon>& PathTreeImages() {
    static const QList<QIcon> images = [] {
        (void)OkButtonPictures(); // registers the program's pictures, these among them
        QList<QIcon> list;
        for (const char* name :
             {"closedfolder", "openfolder", "removable", "fixed", "network", "cdrom", "ram"})
            list.append(QIcon(QStringLiteral(":/tree/%1.svg").arg(QLatin1String(name))));
        return list;
    }();
    return images;
}

TFormSelectPathTree::TFormSelectPathTree(const Drives& drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Buttons(new TFormButtons(this, OkButtonPictures(), PathTreeCaptions())) {
    setObjectName(QStringLiteral("FormSelectPathTree"));
    setWindowTitle(QStringLiteral("Выбор папки для размещения файлов конфигурации"));
    setModal(true);

    // One icon for folders: the closed folder, the open one while selected.
    const QList<QIcon>& images = PathTreeImages();
    FolderIcon.addPixmap(images[tiClosedFolder].pixmap(16, 16), QIcon::Normal);
    FolderIcon.addPixmap(images[tiOpenFolder].pixmap(16, 16), QIcon::Selected);

    TV_Path = new QTreeWidget(this);
    TV_Path->setObjectName(QStringLiteral("TV_Path"));
    TV_Path->setGeometry(8, 8, kWidth - 16, kHeight - 120);
    TV_Path->setHeaderHidden(true);
    TV_Path->setIconSize(QSize(16, 16));
    TV_Path->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_Path->setSelectionMode(QAbstractItemView::SingleSelection);
    AttachFocusColor(TV_Path);

    StaticText_TempPath = new QLabel(QStringLiteral("<none>"), this);
    StaticText_TempPath->setObjectName(QStringLiteral("StaticText_TempPath"));
    StaticText_TempPath->setTextFormat(Qt::PlainText);
    StaticText_TempPath->setGeometry(8, kHeight - 108, kWidth - 16, 26);
    StaticText_TempPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    BtnCancel =
        CreatePictureButton(this, "BtnCancel", QRect(36, kHeight - 69, 170, 49), 1, Buttons);
    BtnOK = CreatePictureButton(this, "BtnOK", QRect(kWidth - 36 - 170, kHeight - 69, 170, 49), 2,
                                Buttons);
    BtnOK->setDefault(true);
    BtnOK->setToolTip(QStringLiteral("Применить сделанные настройки"));
    BtnCancel->setToolTip(QStringLiteral("Отменить изменения настроек"));
    connect(BtnOK, &QPushButton::clicked, this, &TFormSelectPathTree::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormSelectPathTree::BtnCancelClick);

    // Subfolders are read only on expansion; when the current item becomes null, the lambda leaves
    // the label as it is.
    connect(TV_Path, &QTreeWidget::itemExpanded, this, &TFormSelectPathTree::ExpandNode);
    connect(TV_Path, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            StaticText_TempPath->setText(item->data(0, kPathRole).toString());
    });

    BuildTree(drives);
    setFixedSize(kWidth, kHeight);
}

// Sorting by path puts "/" before every other absolute path, because it is their prefix. The first
// loop finds the volume that holds the home folder: among the roots equal to home or above it, the
// longest wins. For example, with "/" and "/home" mounted and home "/home/user", "/home" gives the
// home node its picture.
void TFormSelectPathTree::BuildTree(const Drives& drives) {
    QList<DriveInfo> list = drives.List();
    std::sort(list.begin(), list.end(), [](const DriveInfo& a, const DriveInfo& b) {
        return a.RootPath < b.RootPath; // the root file system ("/") first
    });
    const QString home = QDir::cleanPath(drives.HomePath());
    // A top node always shows an expand arrow, because its contents are not read until it is
    // expanded; its text uses native separators, while the stored path keeps '/'.
    auto addTop = [this](const QString& root, int image) {
        auto* node = new QTreeWidgetItem(TV_Path, {QDir::toNativeSeparators(root)});
        node->setIcon(0, PathTreeImages()[image]);
        node->setData(0, kPathRole, WithSeparator(root));
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    };
    QString homeVolume;
    int homeImage = tiFixed;
    for (const DriveInfo& d : list) {
        const QString root = QDir::cleanPath(d.RootPath);
        if (!home.isEmpty() && (home == root || home.startsWith(WithSeparator(root))) &&
            root.size() >= homeVolume.size()) {
            homeVolume = root;
            homeImage = ImageOfType(d.Type);
        }
    }
    // An empty home path adds no home node, and a home of "/" is the root node itself.
    bool homeAdded = home.isEmpty();
    for (const DriveInfo& d : list) {
        const QString root = QDir::cleanPath(d.RootPath);
        if (root.isEmpty())
            continue;
        if (root == home)
            homeAdded = true;
        addTop(root, ImageOfType(d.Type));
        // The home folder right after the root file system, where the user looks for it.
        if (!homeAdded && root == QLatin1String("/")) {
            addTop(home, homeImage);
            homeAdded = true;
        }
    }
    // When "/" is not among the volumes, the home folder goes last.
    if (!homeAdded)
        addTop(home, homeImage);
}

// Reads the new folder once, so that it shows an arrow only when it has a subfolder; parent
// "/home/" and name "user" give "/home/user/".
QTreeWidgetItem* TFormSelectPathTree::AddFolder(QTreeWidgetItem* parent, const QString& name) {
    auto* node = new QTreeWidgetItem(parent, {name});
    node->setIcon(0, FolderIcon);
    const QString path = parent->data(0, kPathRole).toString() + name + QLatin1Char('/');
    node->setData(0, kPathRole, path);
    node->setChildIndicatorPolicy(HasSubfolder(path) ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
    return node;
}

void TFormSelectPathTree::ExpandNode(QTreeWidgetItem* node) {
    // The earlier children are deleted first, so each expansion shows the folder as it is now and
    // no node is repeated.
    qDeleteAll(node->takeChildren());
    const QDir dir(node->data(0, kPathRole).toString());
    const QFileInfoList entries =
        dir.entryInfoList(kVisibleEntries, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    if (entries.isEmpty()) {
        // Nothing there (or no medium in the drive): the node can't be expanded.
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return;
    }
    for (const QFileInfo& entry : entries)
        if (entry.isDir())
            AddFolder(node, entry.fileName());
}

void TFormSelectPathTree::BtnOKClick() {
    // Takes the label's text as it stands, which is the path of the node last made current,
    // trailing separator included.
    PickedPath = StaticText_TempPath->text();
    done(mrOk);
}

void TFormSelectPathTree::BtnCancelClick() {
    done(mrCancel);
}

// Routes reject() to done(mrCancel), so this path gives the same result as the cancel button
// rather than QDialog's own rejected result.
void TFormSelectPathTree::reject() {
    done(mrCancel);
}

// Runs on every showing: the dialog is centred on its owner again, focus returns to cancel, and
// the picture buttons are drawn.
void TFormSelectPathTree::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    BtnCancel->setFocus(Qt::OtherFocusReason);
    Buttons->DrawAll();
}

void TFormSelectPathTree::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, BtnCancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

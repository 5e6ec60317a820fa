// The configuration file list: the files of the save folder by alias and identifier, shown at
// once with placeholders and completed two rows per timer tick while the user already sees it.
#include "editor/ui/MainWindow.h"

#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "files/FileList.h"
#include "model/SharedState.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

namespace zanor {
namespace {

constexpr int kListTickMs = 50;
constexpr int kRowsPerTick = 2;
constexpr int kTestedWhileBuilding = 9; // rows of each kind read before the list is shown

const QColor kFillingColour(255, 0, 0);

// One row of the list: the texts are taken from the row record whenever the view asks.
class FileListItem : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 13;

    explicit FileListItem(FileListRow row)
        : QTreeWidgetItem(kType), Row(std::move(row)),
          Name(QString::fromStdString(PrintableUtf8(Row.name))) {}

    QVariant data(int column, int role) const override {
        if (role == Qt::DisplayRole) {
            switch (column) {
            case 1:
                return QString::fromStdString(Cp1251ToUtf8(Row.alias));
            case 2:
                return QString::fromStdString(Row.identifier);
            case 3:
                return Name;
            default:
                return QVariant();
            }
        }
        if (role == Qt::DecorationRole && column == 0)
            return FileListImage(static_cast<int>(Row.kind));
        if (role == Qt::TextAlignmentRole && column == 2)
            return static_cast<int>(Qt::AlignCenter);
        return QTreeWidgetItem::data(column, role);
    }

    // The view repaints the row after its record changed.
    void Changed() { emitDataChanged(); }

    FileListRow Row; // its name is the bytes the folder listing gave: the file opened
    QString Name;    // the name as shown, "?" for bytes that are no UTF-8
};

FileListItem* AsFileRow(QTreeWidgetItem* item) {
    return item && item->type() == FileListItem::kType ? static_cast<FileListItem*>(item) : nullptr;
}

// Enter opens the selected row, Escape leaves the list.
class ListKeys : public QObject {
public:
    ListKeys(TForm2* form, QObject* parent) : QObject(parent), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Form->ListFileConfigDblClick();
            return true;
        case Qt::Key_Escape:
            Form->B_CancelOpenListClick();
            return true;
        default:
            return false;
        }
    }

private:
    TForm2* Form;
};

} // namespace

const QIcon& FileListImage(int index) {
    static const QList<QIcon> images = [] {
        (void)OkButtonPictures(); // registers the program's pictures, these among them
        QList<QIcon> list;
        for (const char* name : {"textfile", "cryptofile", "unsorted", "ascending", "descending"})
            list.append(QIcon(QStringLiteral(":/list/%1.svg").arg(QLatin1String(name))));
        return list;
    }();
    static const QIcon none;
    return index >= 0 && index < images.size() ? images.at(index) : none;
}

void TForm2::BuildFileListBehaviour() {
    TimerTestListConfig = new QTimer(this);
    TimerTestListConfig->setObjectName(QStringLiteral("TimerTestListConfig"));
    TimerTestListConfig->setInterval(kListTickMs);
    connect(TimerTestListConfig, &QTimer::timeout, this, &TForm2::TimerTestListConfigTimer);

    ListFileConfig->setIconSize(QSize(16, 16));
    ListFileConfig->header()->setSectionsClickable(true);
    AttachFocusColor(ListFileConfig);
    ListFileConfig->installEventFilter(new ListKeys(this, ListFileConfig));
    connect(ListFileConfig->header(), &QHeaderView::sectionClicked, this,
            &TForm2::ListFileConfigColumnClick);
    connect(ListFileConfig, &QTreeWidget::itemSelectionChanged, this,
            &TForm2::ListFileConfigSelectItem);
    connect(ListFileConfig, &QTreeWidget::itemDoubleClicked, this, &TForm2::ListFileConfigDblClick);

    connect(B_CancelOpenList, &TBitBtn::clicked, this, &TForm2::B_CancelOpenListClick);
    connect(B_OpenLIst, &TBitBtn::clicked, this, &TForm2::ListFileConfigDblClick);
}

void TForm2::ButtonVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(B_Open), static_cast<QWidget*>(B_Print),
                       static_cast<QWidget*>(B_Save), static_cast<QWidget*>(B_Default),
                       static_cast<QWidget*>(B_Config), static_cast<QWidget*>(PagesParam)})
        w->setVisible(visible);
    // A panel that is armed keeps its device button hidden.
    B_SaveToDevice->setVisible(visible && B_SaveToDevice->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(B_CancelOpenList), static_cast<QWidget*>(B_OpenLIst),
                       static_cast<QWidget*>(B_OpenDirectly), static_cast<QWidget*>(LabelPozList)})
        w->setVisible(!visible);
    if (visible)
        TimerTestListConfig->stop();
    else
        TimerTestListConfig->start();
}

QString TForm2::SaveFolder() const {
    return QString::fromStdString(WithTrailingSeparator(ParamWork.ListPathSave));
}

void TForm2::OpenFileListLayout() {
    OpenFileList();
    ButtonVisible(false);
    ListFileConfig->show();
    ListFileConfig->setFocus(Qt::OtherFocusReason);
    if (QTreeWidgetItem* first = ListFileConfig->topLevelItem(0)) {
        ListFileConfig->setCurrentItem(first);
        first->setSelected(true);
    }
    ListFileConfigSelectItem();
    DrawButtons();

    // A missing folder is an empty list; one that is not a folder, or can't be read, is told.
    const FolderListStatus status = LastListStatus;
    if (status == FolderListStatus::NotAFolder || status == FolderListStatus::Unreadable) {
        FormErrorMessage->SetMessages(
            (status == FolderListStatus::NotAFolder
                 ? QStringLiteral("Каталог сохранения файлов не является каталогом: ")
                 : QStringLiteral("Каталог сохранения файлов не может быть прочитан: ")) +
                SaveFolder(),
            QStringLiteral("Укажите каталог сохранения файлов в настройках"), false, true);
        FormErrorMessage->exec();
    }
}

void TForm2::OpenFileList() {
    LoadPendingListText();
    // One layout and paint for the whole fill, not one per row.
    ListFileConfig->setUpdatesEnabled(false);
    ListFileConfig->clear();
    for (int c = 0; c < 4; ++c)
        ListFileConfig->headerItem()->setIcon(c, FileListImage(2));
    ListFailureReported = false;
    UnreadableListFile.clear();

    // Without the trailing separator, so that a file in the folder's place is told as such.
    const QString folder = QDir::cleanPath(SaveFolder());
    ListFolder = std::filesystem::path(QFile::encodeName(folder).toStdString());
    ConfigFolderListing listing = ListConfigFolder(ListFolder);
    LastListStatus = listing.status;
    FindFileList(listing.rows, false);
    FindFileList(listing.rows, true);
    ListFileConfig->setUpdatesEnabled(true);

    SetListPosition();
    QPalette palette = LabelPozList->palette();
    palette.setColor(QPalette::WindowText, kFillingColour);
    LabelPozList->setPalette(palette);
    ReportUnreadableListFile();
}

void TForm2::FindFileList(std::vector<FileListRow>& rows, bool encrypted) {
    // The rows are moved into the items: the listing is not used after the fill.
    const ConfigFileKind kind = encrypted ? ConfigFileKind::Encrypted : ConfigFileKind::Text;
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(std::count_if(
        rows.begin(), rows.end(), [kind](const FileListRow& row) { return row.kind == kind; })));
    int count = 0;
    for (FileListRow& row : rows) {
        if (row.kind != kind)
            continue;
        auto* item = new FileListItem(std::move(row));
        if (++count <= kTestedWhileBuilding)
            TestListRow(item, true);
        items.append(item);
    }
    ListFileConfig->addTopLevelItems(items);
}

std::filesystem::path TForm2::ListedFile(const QTreeWidgetItem* item) const {
    const auto* row = item && item->type() == FileListItem::kType
                          ? static_cast<const FileListItem*>(item)
                          : nullptr;
    return row ? ListFolder / row->Row.name : std::filesystem::path();
}

bool TForm2::TestListRow(QTreeWidgetItem* item, bool deferLoad) {
    FileListItem* row = AsFileRow(item);
    if (!row)
        return true;
    // A text file tells nothing for the list; it is read as a configuration all the same, into
    // the scratch configuration and the configuration text.
    const bool asConfiguration = row->Row.kind == ConfigFileKind::Text && State.ScratchConfig;
    std::string text;
    const FileReadResult read =
        ReadFileListRow(ListFolder, row->Row, asConfiguration ? &text : nullptr);
    if (asConfiguration && read.Ok()) {
        PendingListText = std::move(text);
        ListTextPending = true;
        if (deferLoad) {
            // While filling only the last text read reaches the window, once the list is shown.
            QTimer::singleShot(0, this, &TForm2::LoadPendingListText);
        } else {
            LoadPendingListText();
        }
    }
    row->Changed();
    // A file too large to be a configuration is simply not one; anything else that could not be
    // read is told.
    const bool readable = read.Ok() || read.status == FileReadStatus::TooLarge;
    if (!readable && UnreadableListFile.isEmpty())
        UnreadableListFile = row->Name;
    return readable;
}

void TForm2::LoadPendingListText() {
    if (!ListTextPending)
        return;
    ListTextPending = false;
    SetConfigText(std::move(PendingListText));
    PendingListText.clear();
    ::zanor::LoadFormFromFile(*State.ScratchConfig, *State.LexPipe, *State.CurLexema, ConfigText(),
                              {});
}

void TForm2::TimerTestListConfigTimer() {
    LoadPendingListText();
    int tested = 0;
    for (int i = 0, n = ListFileConfig->topLevelItemCount(); i < n && tested < kRowsPerTick; ++i) {
        FileListItem* row = AsFileRow(ListFileConfig->topLevelItem(i));
        if (row && !row->Row.tested) {
            ++tested;
            TestListRow(row);
        }
    }
    if (tested < kRowsPerTick) {
        TimerTestListConfig->stop();
        QPalette palette = LabelPozList->palette();
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Link));
        LabelPozList->setPalette(palette);
    }
    ReportUnreadableListFile();
}

void TForm2::ReportUnreadableListFile() {
    // One report for each filling of the list: a folder that vanished as a whole would
    // otherwise bring one for every row.
    if (UnreadableListFile.isEmpty() || ListFailureReported)
        return;
    ListFailureReported = true;
    const QString what =
        QStringLiteral("файл \"%1\" из списка не может быть прочитан (удален, занят или не "
                       "является обычным файлом)")
            .arg(UnreadableListFile);
    if (auto* app = qobject_cast<GuardedApplication*>(QCoreApplication::instance()))
        app->ReportFailure(what);
    else
        qWarning("%s", qPrintable(what));
}

void TForm2::SetListPosition() {
    const QList<QTreeWidgetItem*> selected = ListFileConfig->selectedItems();
    const int n =
        selected.isEmpty() ? 0 : ListFileConfig->indexOfTopLevelItem(selected.front()) + 1;
    LabelPozList->setText(
        QStringLiteral("%1 из %2").arg(n).arg(ListFileConfig->topLevelItemCount()));
}

void TForm2::ListFileConfigSelectItem() {
    SetListPosition();
    B_OpenLIst->setEnabled(!ListFileConfig->selectedItems().isEmpty());
}

void TForm2::ListFileConfigColumnClick(int column) {
    ListSortDirection = -ListSortDirection;
    const int direction = ListSortDirection;
    QTreeWidgetItem* current = ListFileConfig->currentItem();
    const QList<QTreeWidgetItem*> selected = ListFileConfig->selectedItems();
    QList<QTreeWidgetItem*> items = ListFileConfig->invisibleRootItem()->takeChildren();
    std::stable_sort(
        items.begin(), items.end(), [column, direction](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            const FileListItem* x = AsFileRow(a);
            const FileListItem* y = AsFileRow(b);
            return x && y && CompareFileListRows(x->Row, y->Row, column) * direction < 0;
        });
    ListFileConfig->addTopLevelItems(items);
    if (current)
        ListFileConfig->setCurrentItem(current);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    if (current)
        ListFileConfig->scrollToItem(current);
    for (int c = 0; c < 4; ++c)
        ListFileConfig->headerItem()->setIcon(c, FileListImage(c != column     ? 2
                                                               : direction < 0 ? 4
                                                                               : 3));
    ListFileConfigSelectItem();
}

void TForm2::ListFileConfigDblClick() {
    LoadPendingListText();
    const QList<QTreeWidgetItem*> selected = ListFileConfig->selectedItems();
    FileListItem* row = selected.isEmpty() ? nullptr : AsFileRow(selected.front());
    if (!row)
        return;
    // The file is opened by the bytes of its name; the path as shown may differ from them.
    const std::filesystem::path file = ListedFile(row);
    const QString path = SaveFolder() + row->Name;
    if (row->Row.kind == ConfigFileKind::Encrypted) {
        PaintControl(ListFileConfig, false);
        std::string key = FormDialogSetKeyConfig->LastFileKey();
        const bool decrypted = LoadEncryptedFile(file, key);
        PaintControl(ListFileConfig, focusWidget() == ListFileConfig);
        if (!decrypted)
            return;
        LoadFormFromFile(*State.WorkConfig, key);
        SetFileStatus(path, file, skDeviceFile);
    } else {
        // A file that went away since it was listed: told, and the list stays.
        if (!LoadPlainFile(file)) {
            ShowOpenError();
            return;
        }
        LoadFormFromFile(*State.WorkConfig, {});
        SetFileStatus(path, file, skSavedFile);
    }
    SetWindowTitleFor(path);
    ListFileConfig->hide();
    ButtonVisible(true);
}

void TForm2::B_CancelOpenListClick() {
    LoadPendingListText();
    ListFileConfig->hide();
    ButtonVisible(true);
}

} // namespace zanor

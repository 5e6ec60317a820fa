// The configuration file list: filled at once with placeholders, completed by the timer, sorted
// by a column header, and a row chosen to be opened.
#include "editor/ui/FileListPage.h"

#include "model/SharedState.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"
#include "widgets/DesignFonts.h"
#include "widgets/FormError.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace zanor {
namespace {

constexpr int kListTickMs = 50;
constexpr int kRowsPerTick = 2;
constexpr int kTestedWhileBuilding = 9; // rows of each kind read before the list is shown

const QColor kFillingColour(255, 0, 0);

// The report list's grid: a line right of and below every cell.
class GridLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QRect r = option.rect;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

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
    ListKeys(TFileListPage* list, TFileListHost& host) : QObject(list), List(list), Host(host) {}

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
            List->ListFileConfigDblClick();
            return true;
        case Qt::Key_Escape:
            Host.B_CancelOpenListClick();
            return true;
        default:
            return false;
        }
    }

private:
    TFileListPage* List;
    TFileListHost& Host;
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

TFileListPage::TFileListPage(TFileListHost& host, SharedState& state, QWidget* parent)
    : QTreeWidget(parent), Host(host), State(state) {
    setObjectName(QStringLiteral("ListFileConfig"));
}

void TFileListPage::Create_FileList(const QRect& listArea, const QRect& labelArea) {
    setGeometry(listArea);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new GridLinesDelegate(this));
    QFont font(MonoFamily());
    font.setPixelSize(19);
    font.setBold(true);
    setFont(font);
    setHeaderLabels({QString(), QStringLiteral("Псевдоним"), QStringLiteral("Идентификатор"),
                     QStringLiteral("Файл")});
    headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // The user cannot change the column widths: the list is wider than the window on purpose.
    QHeaderView* columns = header();
    columns->setStretchLastSection(false);
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setMinimumSectionSize(1);
    const int widths[] = {25, 140, 185, 780};
    for (int c = 0; c < 4; ++c)
        columns->resizeSection(c, widths[c]);
    hide();

    LabelPozList = new QLabel(QStringLiteral("9999 из 9999"), parentWidget());
    LabelPozList->setObjectName(QStringLiteral("LabelPozList"));
    QFont big(SansFamily());
    big.setPixelSize(21);
    big.setBold(true);
    LabelPozList->setFont(big);
    LabelPozList->setAlignment(Qt::AlignCenter);
    LabelPozList->setGeometry(labelArea);
    LabelPozList->hide();

    TimerTestListConfig = new QTimer(this);
    TimerTestListConfig->setObjectName(QStringLiteral("TimerTestListConfig"));
    TimerTestListConfig->setInterval(kListTickMs);
    connect(TimerTestListConfig, &QTimer::timeout, this, &TFileListPage::TimerTestListConfigTimer);

    setIconSize(QSize(16, 16));
    columns->setSectionsClickable(true);
    AttachFocusColor(this);
    installEventFilter(new ListKeys(this, Host));
    connect(columns, &QHeaderView::sectionClicked, this, &TFileListPage::ListFileConfigColumnClick);
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &TFileListPage::ListFileConfigSelectItem);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TFileListPage::ListFileConfigDblClick);
}

void TFileListPage::OpenFileList() {
    LoadPendingListText();
    // One layout and paint for the whole fill, not one per row.
    setUpdatesEnabled(false);
    clear();
    for (int c = 0; c < 4; ++c)
        headerItem()->setIcon(c, FileListImage(2));
    ListFailureReported = false;
    UnreadableListFile.clear();

    // Without the trailing separator, so that a file in the folder's place is told as such.
    const QString folder = QDir::cleanPath(Host.SaveFolder());
    ListFolder = std::filesystem::path(QFile::encodeName(folder).toStdString());
    ConfigFolderListing listing = ListConfigFolder(ListFolder);
    LastListStatus = listing.status;
    FindFileList(listing.rows, false);
    FindFileList(listing.rows, true);
    setUpdatesEnabled(true);

    SetListPosition();
    QPalette palette = LabelPozList->palette();
    palette.setColor(QPalette::WindowText, kFillingColour);
    LabelPozList->setPalette(palette);
    ReportUnreadableListFile();
}

void TFileListPage::FindFileList(std::vector<FileListRow>& rows, bool encrypted) {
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
    addTopLevelItems(items);
}

std::filesystem::path TFileListPage::ListedFile(const QTreeWidgetItem* item) const {
    const auto* row = item && item->type() == FileListItem::kType
                          ? static_cast<const FileListItem*>(item)
                          : nullptr;
    return row ? ListFolder / row->Row.name : std::filesystem::path();
}

bool TFileListPage::TestListRow(QTreeWidgetItem* item, bool deferLoad) {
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
            QTimer::singleShot(0, this, &TFileListPage::LoadPendingListText);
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

void TFileListPage::LoadPendingListText() {
    if (!ListTextPending)
        return;
    ListTextPending = false;
    LoadFormFromFile(*State.ScratchConfig, *State.LexPipe, *State.CurLexema, PendingListText, {});
    Host.SetConfigText(std::move(PendingListText));
    PendingListText.clear();
}

void TFileListPage::TimerTestListConfigTimer() {
    LoadPendingListText();
    int tested = 0;
    for (int i = 0, n = topLevelItemCount(); i < n && tested < kRowsPerTick; ++i) {
        FileListItem* row = AsFileRow(topLevelItem(i));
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

void TFileListPage::ReportUnreadableListFile() {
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

void TFileListPage::SetListPosition() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const int n = selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.front()) + 1;
    LabelPozList->setText(QStringLiteral("%1 из %2").arg(n).arg(topLevelItemCount()));
}

void TFileListPage::ListFileConfigSelectItem() {
    SetListPosition();
    Host.EnableListOpen(!selectedItems().isEmpty());
}

void TFileListPage::ListFileConfigColumnClick(int column) {
    ListSortDirection = -ListSortDirection;
    const int direction = ListSortDirection;
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::stable_sort(
        items.begin(), items.end(), [column, direction](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            const FileListItem* x = AsFileRow(a);
            const FileListItem* y = AsFileRow(b);
            return x && y && CompareFileListRows(x->Row, y->Row, column) * direction < 0;
        });
    addTopLevelItems(items);
    if (current)
        setCurrentItem(current);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
    if (current)
        scrollToItem(current);
    for (int c = 0; c < 4; ++c)
        headerItem()->setIcon(c, FileListImage(c != column ? 2 : direction < 0 ? 4 : 3));
    ListFileConfigSelectItem();
}

void TFileListPage::ListFileConfigDblClick() {
    LoadPendingListText();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    FileListItem* row = selected.isEmpty() ? nullptr : AsFileRow(selected.front());
    if (!row)
        return;
    // The file is opened by the bytes of its name; the path as shown may differ from them.
    Host.OpenListedFile(ListedFile(row), Host.SaveFolder() + row->Name,
                        row->Row.kind == ConfigFileKind::Encrypted);
}

} // namespace zanor

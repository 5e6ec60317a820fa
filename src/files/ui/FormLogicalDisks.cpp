/*
 * Lists the removable drives so the user can pick one, with a delegate that paints each row as the
 * drive's name over its mount folder. Every showing centres the window and calls FillDisks, which
 * lists RemovableDrives afresh and records each root folder's identity at that moment. After the
 * dialog closes, callers read SelectedRootPath and SelectedRootIdentity. Cancelling clears the
 * selection, so SelectedRootPath then returns an empty string.
 */
#include "files/ui/FormLogicalDisks.h"

#include "files/ui/Drives.h"
#include "widgets/DesignFonts.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zanor {

namespace {
constexpr int kWidth = 420;
constexpr int kHeight = 260;
// A line of the drive's name and one of its mount folder: two disks may carry the same name.
constexpr int kItemHeight = 48;
// Within the 48-pixel row, the 30-pixel name line leaves 18 pixels for the folder line.
constexpr int kNameLineHeight = 30;
constexpr int kMargin = 4;

// An item's own text is kPrefix + name + kMarker; DiskLine builds the same shape with only the
// name shortened.
const QString kPrefix = QStringLiteral("Disk ");
const QString kMarker = QStringLiteral(": [сменный диск]");

// Paints a drive row: the name line in the list's font, shortened in the middle where it is too
// long, and under it the folder the drive is mounted on, in a smaller plain font.
class DiskRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the row's background, selection and focus frame with the text emptied;
        // both lines are then drawn by hand.
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        QStyle* style = panel.widget ? panel.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, panel.widget);

        // Text colours follow the selection, so the lines stay readable on the highlight.
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        const QRect area = option.rect.adjusted(kMargin, 0, -kMargin, 0);
        painter->save();
        painter->setPen(option.palette.color(role));
        painter->setFont(option.font);
        const QString name = index.data(TFormLogicalDisks::kDriveNameRole).toString();
        painter->drawText(QRect(area.left(), area.top(), area.width(), kNameLineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          TFormLogicalDisks::DiskLine(option.fontMetrics, name, area.width()));
        QFont small = option.font;
        small.setBold(false);
        small.setPixelSize(13);
        painter->setFont(small);
        // The folder is shown with native separators and, when too long, loses its middle.
        const QString folder =
            QDir::toNativeSeparators(index.data(TFormLogicalDisks::kRootPathRole).toString());
        const QRect folderLine(area.left(), area.top() + kNameLineHeight, area.width(),
                               area.height() - kNameLineHeight);
        painter->drawText(folderLine, Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(small).elidedText(folder, Qt::ElideMiddle, area.width()));
        painter->restore();
    }

    // Every row is kItemHeight tall whatever the base hint says, in line with setUniformItemSizes
    // and the items' own size hints.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }
};

} // namespace

// The name gets whatever width the prefix and marker leave, and room is clamped at zero so it is
// never negative. For example, in 380 pixels with the prefix and marker taking 200, the name is
// elided to fit 180.
QString TFormLogicalDisks::DiskLine(const QFontMetrics& metrics, const QString& name, int width) {
    const int room = width - metrics.horizontalAdvance(kPrefix + kMarker);
    return kPrefix + metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)) + kMarker;
}

TFormLogicalDisks::TFormLogicalDisks(Drives& drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      DriveSource(drives), Buttons(new TFormButtons(this, OkButtonPictures(), DiskCaptions())) {
    setObjectName(QStringLiteral("FormLogicalDisks"));
    setWindowTitle(QStringLiteral("Выбор диска устройства:"));
    setModal(true);

    ListBoxDisks = new QListWidget(this);
    ListBoxDisks->setObjectName(QStringLiteral("ListBoxDisks"));
    // The list fills the window apart from 8-pixel margins and the button row: 260 − 16 − 49 − 8 =
    // 187 pixels high. It ends at y 195, 8 pixels above the buttons at y 203.
    ListBoxDisks->setGeometry(8, 8, kWidth - 16, kHeight - 16 - 49 - 8);
    QFont big(SansFamily());
    big.setPixelSize(21);
    big.setBold(true);
    ListBoxDisks->setFont(big);
    ListBoxDisks->setUniformItemSizes(true);
    ListBoxDisks->setItemDelegate(new DiskRowDelegate(ListBoxDisks));
    ListBoxDisks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBoxDisks->setSelectionMode(QAbstractItemView::SingleSelection);
    AttachFocusColor(ListBoxDisks);

    const int buttonsTop = kHeight - 8 - 49;
    BtnCancel = CreatePictureButton(this, "BtnCancel", QRect(8, buttonsTop, 190, 49), 1, Buttons);
    BtnOK = CreatePictureButton(this, "BtnOK", QRect(kWidth - 8 - 190, buttonsTop, 190, 49), 2,
                                Buttons);
    BtnOK->setDefault(true);
    setTabOrder(ListBoxDisks, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormLogicalDisks::BtnCancelClick);
    // A double click on a drive chooses it, as "Выбрать" would.
    connect(ListBoxDisks, &QListWidget::itemActivated, this, [this] {
        if (BtnOK->isEnabled())
            accept();
    });

    setFixedSize(kWidth, kHeight);
}

// Rebuilds the list and the identity table together, so drives from an earlier showing disappear.
// The root path goes to IdentifyFolder in the file system's encoding. A drive whose identity can't
// be obtained is still listed, but has no entry in ListedIdentities.
void TFormLogicalDisks::FillDisks() {
    ListBoxDisks->clear();
    ListedIdentities.clear();
    for (const DriveInfo& drive : RemovableDrives(DriveSource)) {
        if (const auto id = IdentifyFolder(QFile::encodeName(drive.RootPath).toStdString()))
            ListedIdentities.insert(drive.RootPath, *id);
        auto* item = new QListWidgetItem(kPrefix + drive.Name + kMarker, ListBoxDisks);
        item->setData(kRootPathRole, drive.RootPath);
        item->setData(kDriveNameRole, drive.Name);
        item->setToolTip(QDir::toNativeSeparators(drive.RootPath));
        item->setSizeHint(QSize(0, kItemHeight));
    }
    const bool any = ListBoxDisks->count() > 0;
    if (any)
        ListBoxDisks->setCurrentRow(0);
    BtnOK->setEnabled(any);
    BtnCancel->setFocus(Qt::OtherFocusReason);
}

QString TFormLogicalDisks::SelectedRootPath() const {
    const QList<QListWidgetItem*> selected = ListBoxDisks->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->data(kRootPathRole).toString();
}

std::optional<FolderIdentity> TFormLogicalDisks::SelectedRootIdentity() const {
    const auto found = ListedIdentities.constFind(SelectedRootPath());
    if (found == ListedIdentities.constEnd())
        return std::nullopt;
    return *found;
}

// Clearing the selection first makes SelectedRootPath return an empty string after a cancel.
void TFormLogicalDisks::BtnCancelClick() {
    ListBoxDisks->clearSelection();
    reject();
}

// Each showing rebuilds the list, so drives plugged in or removed while the window was hidden are
// shown correctly.
void TFormLogicalDisks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    FillDisks();
    Buttons->DrawAll();
}

// HandleDialogKey sees each key first, with BtnCancel as its cancel button; keys it doesn't handle
// go to QDialog.
void TFormLogicalDisks::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, BtnCancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

#include "files/ui/FormLogicalDisks.h"

#include "widgets/DesignFonts.h"
#include "widgets/Unit_SetColor.h"
#include "files/ui/Drives.h"

#include <QFile>
#include <QListWidget>

namespace zanor {

namespace {
constexpr int kWidth = 420;
constexpr int kHeight = 260;
constexpr int kItemHeight = 32;
} // namespace

TFormLogicalDisks::TFormLogicalDisks(Drives& drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      DriveSource(drives), Buttons(new TFormButtons(this, OkButtonPictures(), DiskCaptions())) {
    setObjectName(QStringLiteral("FormLogicalDisks"));
    setWindowTitle(QStringLiteral("Выбор диска устройства:"));
    setModal(true);

    ListBoxDisks = new QListWidget(this);
    ListBoxDisks->setObjectName(QStringLiteral("ListBoxDisks"));
    ListBoxDisks->setGeometry(8, 8, kWidth - 16, kHeight - 16 - 49 - 8);
    QFont big(SansFamily());
    big.setPixelSize(21);
    big.setBold(true);
    ListBoxDisks->setFont(big);
    ListBoxDisks->setUniformItemSizes(true);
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

void TFormLogicalDisks::FillDisks() {
    ListBoxDisks->clear();
    ListedIdentities.clear();
    for (const DriveInfo& drive : RemovableDrives(DriveSource)) {
        if (const auto id = IdentifyFolder(QFile::encodeName(drive.RootPath).toStdString()))
            ListedIdentities.insert(drive.RootPath, *id);
        auto* item = new QListWidgetItem(QStringLiteral("Disk ") + drive.Name +
                                             QStringLiteral(": [сменный диск]"),
                                         ListBoxDisks);
        item->setData(kRootPathRole, drive.RootPath);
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

void TFormLogicalDisks::BtnCancelClick() {
    ListBoxDisks->clearSelection();
    reject();
}

void TFormLogicalDisks::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    FillDisks();
    Buttons->DrawAll();
}

void TFormLogicalDisks::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, BtnCancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

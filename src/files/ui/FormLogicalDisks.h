#pragma once
// The device disk window: lists the removable drives, one of which is the panel, and lets the
// user pick the one to write to. The list is taken afresh each time the window is shown.

#include "files/DeviceFiles.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <optional>

class QFontMetrics;
class QListWidget;

namespace zanor {

class Drives;
class TBitBtn;
class TFormButtons;

class TFormLogicalDisks : public QDialog {
    Q_OBJECT
public:
    // Items remember this role's data: the drive's root folder.
    static constexpr int kRootPathRole = Qt::UserRole + 1;
    // ... and the drive's name, which the row shortens to fit.
    static constexpr int kDriveNameRole = Qt::UserRole + 2;

    // The row's first line for a drive name in `width` pixels: a long name loses its middle, so
    // that its start, its end and "[сменный диск]" stay readable.
    static QString DiskLine(const QFontMetrics& metrics, const QString& name, int width);

    explicit TFormLogicalDisks(Drives& drives, QWidget* parent = nullptr);

    // Fills the list from the drives: the removable ones in name order, the first selected,
    // "Выбрать" enabled only with a drive to choose, the focus on "Отказаться".
    void FillDisks();
    // The selected drive's root folder; empty when nothing is selected.
    QString SelectedRootPath() const;
    // What the selected drive's root folder was when it was listed, so that a disk unplugged
    // or swapped afterwards is not taken for it; nothing when it could not be told.
    std::optional<FolderIdentity> SelectedRootIdentity() const;

    QListWidget* ListBoxDisks;
    TBitBtn* BtnOK;
    TBitBtn* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BtnCancelClick();

    Drives& DriveSource;
    TFormButtons* Buttons;
    QHash<QString, FolderIdentity> ListedIdentities; // by root path
};

} // namespace zanor

#pragma once
// The folder picker: a tree of drives and folders, read lazily, in which the user picks the
// save folder. Created once; its tree, selection and path label persist between showings.

#include "widgets/ModalResult.h"

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zanor {

class Drives;
class TBitBtn;
class TFormButtons;

class TFormSelectPathTree : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole + 1; // a node's path, with its separator

    // The top level: the root file system, the home folder and the other mounted volumes.
    TFormSelectPathTree(const Drives& drives, QWidget* parent = nullptr);

    // Reads the node's subfolders afresh (every expansion does this).
    void ExpandNode(QTreeWidgetItem* node);
    void BtnOKClick();
    void BtnCancelClick();
    void reject() override;

    // Set by the caller before showing and by "Применить".
    QString PickedPath;

    QTreeWidget* TV_Path;
    QLabel* StaticText_TempPath;
    TBitBtn* BtnOK;
    TBitBtn* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildTree(const Drives& drives);
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, const QString& name);

    TFormButtons* Buttons;
    QIcon FolderIcon; // closed, open when selected
};

// The tree's images, in their order: closed folder, open folder, removable, fixed, network,
// CD-ROM and other drives.
const QList<QIcon>& PathTreeImages();

} // namespace zanor

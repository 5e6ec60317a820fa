#pragma once
// The "Параметры работы" dialog: edits the working settings and stores them when confirmed.
// One instance lives for the run; each showing fills it afresh from the record.

#include "files/FileNameMask.h"
#include "widgets/ModalResult.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zanor {

class Drives;
class TBitBtn;
class TFormButtons;
class TFormSelectPathTree;

class TDialogConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSavePathTypedLimit = 16;

    // `work` is the record the dialog shows and, on "Применить", changes and stores; the folder
    // picker lists `drives`.
    TDialogConfig(TParamWork& work, const Drives& drives, QWidget* parent = nullptr);

    // Fills every control from the record, computes the example and focuses "Отказаться"
    // (done by every showing).
    void FillFromParamWork();
    void FormExampleText();
    void EnableMaskItems(bool on);
    void B_OKClick();
    void B_CancelClick();
    void B_SavePathClick();
    void reject() override; // Escape and the close box

    // Whether the last confirmation reached the settings store.
    bool Stored() const { return StoreSucceeded; }
    // The folder picker, created at its first use and kept for the run.
    TFormSelectPathTree* PathTree();

    QCheckBox* CB_HideHint;
    QLabel* L_PortTM;
    QLineEdit* ME_PortTM;
    QLabel* L_OpenMode;
    QRadioButton* RB_OpenNormal;
    QRadioButton* RB_OpenList;
    QLabel* L_SavePath;
    QLineEdit* E_SavePath;
    TBitBtn* B_SavePath;
    QCheckBox* CB_SaveMask;
    QGroupBox* GB_SaveMask;
    QLabel* L_MaskPref;
    QLineEdit* E_MaskPref;
    QLabel* L_MaskSuff;
    QLineEdit* E_MaskSuff;
    std::array<QLabel*, 3> L_MaskDelimiter;
    std::array<QLineEdit*, 3> E_MaskDelimiter;
    // Element groups and their buttons, [element][kind] with kinds 0..4 as TMaskElement.
    std::array<QGroupBox*, kMaskElementCount> GB_Mask;
    std::array<std::array<QRadioButton*, 5>, kMaskElementCount> RB_Mask;
    QLabel* L_Example;
    QLabel* ST_Example;
    TBitBtn* B_OK;
    TBitBtn* B_Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LinkLabel(QLabel* label, QWidget* field);
    void SetOpenMode(bool list);
    std::uint8_t SelectedKind(int element) const;

    TParamWork& Work;
    const Drives& DrivesSource;
    TFormButtons* Buttons;
    TFormSelectPathTree* PathTreeWindow = nullptr;
    bool StoreSucceeded = true;
};

} // namespace zanor

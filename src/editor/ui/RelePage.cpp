// The relay table: mode, time and partitions of each relay, and the two relay flags.
#include "editor/ui/RelePage.h"

#include "editor/TableRules.h"
#include "editor/ui/ModelText.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "widgets/DialogParts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QColor>

namespace zanor {
namespace {

// Builds the check list's captions in partition order, so item 0 stands for partition 1 and item
// kPartCount-1 for the last partition.
QStringList PartitionItems() {
    QStringList items;
    for (int p = 1; p <= kPartCount; ++p)
        items << QStringLiteral("Раздел ") + QString::number(p);
    return items;
}

} // namespace

TRelePage::TRelePage(TPageHost& host, SharedState& state, TGridEditing& editing)
    : TTablePage(host, state, editing) {}

// Modes 1 to 5 are green and 6 to 9 pink; kRelayModeLock is tested after those ranges, so it turns
// blue only if it lies outside 1..9. Any other mode, 0 among them, gets a default QColor, which is
// invalid. For example, mode 7 gives pink.
QColor TRelePage::RELE_GetColorType(std::int32_t mode) {
    if (mode >= 1 && mode <= 5)
        return RowGreen();
    if (mode >= 6 && mode <= 9)
        return RowPink();
    if (mode == kRelayModeLock)
        return RowBlue();
    return {};
}

// The mode is read from the work configuration on each call, so the repaint that follows a mode
// change already shows the new colour.
QColor TRelePage::RowColor(int row) const {
    return RELE_GetColorType(State.WorkConfig->GetReleType(row));
}

// Row 0 holds the titles and rows 1..kRelayCount one relay each; column 1 is the mode, 2 the time,
// 3 the partitions. Both partition editors sit on column 3, and WriteReleRow enables one of them
// per row. Each editor's exit handler stores its value and rewrites that row.
void TRelePage::Create_Rele() {
    const int widths[] = {37, 196, 174, 344};
    SG_Reles = CreateGrid(4, kRelayCount + 1, widths, 22,
                          {QStringLiteral("Тип реле"), QStringLiteral("Время работы (сек.)"),
                           QStringLiteral("Разделы")});
    SG_Reles->setObjectName(QStringLiteral("SG_Reles"));
    SG_Reles->move(8, 8);
    SG_Reles->SetColAlignment(1, Qt::AlignLeft);
    Host.AttachField(SG_Reles, TPageHost::fpRele);

    RELE_SG_CB_Type = Editing.SG_Create_ComboBox(SG_Reles, false, 1);
    RELE_SG_CB_Type->setObjectName(QStringLiteral("RELE_SG_CB_Type"));
    for (const R_NAME_Type& entry : RelayModeCatalogue())
        RELE_SG_CB_Type->AddCaption(Caption(entry.Caption));
    Editing.SetEditorExit(RELE_SG_CB_Type, [this](int row) {
        const int index = RELE_SG_CB_Type->currentIndex();
        // A mode the catalogue lacks (from a file) opens with no item chosen; leaving the list
        // then keeps the relay's own mode rather than storing a code that means nothing.
        Reles_SaveType(row, index >= 0 ? RelayModeCodeAt(index + 1)
                                       : State.WorkConfig->GetReleType(row));
    });

    RELE_SG_ME_Delay = Editing.SG_Create_DigitEdit(SG_Reles, 2);
    RELE_SG_ME_Delay->setObjectName(QStringLiteral("RELE_SG_ME_Delay"));
    RELE_SG_ME_Delay->SetLengthLimit(3);
    Editing.SetEditorExit(RELE_SG_ME_Delay, [this](int row) {
        Reles_SaveDelay(row, RELE_SG_ME_Delay->text().toInt());
    });

    // The check list serves the modes that take several partitions; on exit the checked items are
    // read back as one partition set.
    RELE_SG_CLB_Part = Editing.SG_Create_CheckListBox(SG_Reles, true, 3);
    RELE_SG_CLB_Part->setObjectName(QStringLiteral("RELE_SG_CLB_Part"));
    RELE_SG_CLB_Part->SetItems(PartitionItems());
    Editing.SetEditorExit(RELE_SG_CLB_Part, [this](int row) {
        Reles_SaveParts(row, TGridEditing::CheckedParts(RELE_SG_CLB_Part));
    });

    RELE_SG_CB_Part = Editing.SG_Create_ComboBox(SG_Reles, true, 3);
    RELE_SG_CB_Part->setObjectName(QStringLiteral("RELE_SG_CB_Part"));
    for (int p = 1; p <= kPartCount; ++p)
        RELE_SG_CB_Part->AddCaption(QString::number(p));
    Editing.SetEditorExit(RELE_SG_CB_Part, [this](int row) {
        const int index = RELE_SG_CB_Part->currentIndex();
        // A set that is no single partition (from a file) matches no item: it stays as it is.
        Reles_SaveParts(row, index >= 0 ? PartBit(index + 1) : State.WorkConfig->GetReleParts(row));
    });

    // The two flag boxes sit 10 pixels below the grid, one above the other, 30 pixels apart.
    const int top = SG_Reles->geometry().bottom() + 10;
    CB_Rele_ActiveKTS =
        new QCheckBox(QStringLiteral("Активация реле при нарушении шлейфа КТС"), this);
    CB_Rele_ActiveKTS->setObjectName(QStringLiteral("CB_Rele_ActiveKTS"));
    CB_Rele_ActiveTamper =
        new QCheckBox(QStringLiteral("Активация реле при нарушении тампера"), this);
    CB_Rele_ActiveTamper->setObjectName(QStringLiteral("CB_Rele_ActiveTamper"));
    for (QCheckBox* box : {CB_Rele_ActiveKTS, CB_Rele_ActiveTamper}) {
        QFont bold = box->font();
        bold.setBold(true);
        box->setFont(bold);
        box->setAutoFillBackground(true);
        Host.AttachField(box, TPageHost::fpRele);
    }
    CB_Rele_ActiveKTS->setGeometry(8, top, 450, 24);
    CB_Rele_ActiveTamper->setGeometry(8, top + 30, 450, 24);

    SetHelpHint(SG_Reles, 610);
    SetHelpHint(CB_Rele_ActiveKTS, 621);
    SetHelpHint(CB_Rele_ActiveTamper, 622);
    SetHelpHint(RELE_SG_CB_Type, 611);
    SetHelpHint(RELE_SG_ME_Delay, 612);
    SetHelpHint(RELE_SG_CLB_Part, 613);
    SetHelpHint(RELE_SG_CB_Part, 613);
}

// The only place a relay row is drawn. A mode without a time leaves the time cell empty with no
// editor; a mode without partitions does the same for column 3, while a single-partition mode gets
// the list and any other the check list. The final repaint refreshes the row colour that follows
// the mode.
void TRelePage::WriteReleRow(int row) {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    const std::int32_t mode = cfg.GetReleType(row);
    SG_Reles->SetCell(1, row, Caption(RelayModeCaption(mode)));
    TGridEditing::SG_Edit_Enable(ekComboBox, SG_Reles, row, 1);
    const bool time = RelayModeHasTime(mode);
    SG_Reles->SetCell(2, row, time ? QString::number(cfg.GetReleDelay(row)) : QString());
    TGridEditing::SG_Edit_Enable(time ? ekMaskEdit : ekNone, SG_Reles, row, 2);
    const bool parts = RelayModeHasParts(mode);
    SG_Reles->SetCell(
        3, row, parts ? QString::fromStdString(PartsToText(cfg.GetReleParts(row))) : QString());
    TGridEditing::SG_Edit_Enable(!parts                      ? ekNone
                                 : RelayModeSinglePart(mode) ? ekComboBox
                                                             : ekCheckList,
                                 SG_Reles, row, 3);
    SG_Reles->RepaintRow(row);
}

void TRelePage::Redraw_Rele() {
    for (int row = 1; row <= kRelayCount; ++row)
        WriteReleRow(row);
    CB_Rele_ActiveKTS->setChecked(State.WorkConfig->GetRelePanic());
    CB_Rele_ActiveTamper->setChecked(State.WorkConfig->GetReleTamper());
}

// Commits each relay's own mode again, so whatever CommitRelayMode applies for a mode is applied
// to every row before the two flags are read.
void TRelePage::UnLoad_Rele() {
    for (int row = 1; row <= kRelayCount; ++row)
        Reles_SaveType(row, State.WorkConfig->GetReleType(row));
    UnLoad_ReleControls();
}

void TRelePage::UnLoad_ReleControls() {
    State.WorkConfig->SetRelePanic(CB_Rele_ActiveKTS->isChecked());
    State.WorkConfig->SetReleTamper(CB_Rele_ActiveTamper->isChecked());
}

// The row is rewritten after every commit so its cells and editors show what the configuration now
// holds.
void TRelePage::Reles_SaveType(int row, std::int32_t mode) {
    CommitRelayMode(*State.WorkConfig, row, mode);
    WriteReleRow(row);
}

void TRelePage::Reles_SaveDelay(int row, std::int32_t n) {
    CommitRelayTime(*State.WorkConfig, row, n);
    WriteReleRow(row);
}

void TRelePage::Reles_SaveParts(int row, std::uint32_t parts) {
    (void)CommitRelayParts(*State.WorkConfig, row, parts);
    WriteReleRow(row);
}

} // namespace zanor

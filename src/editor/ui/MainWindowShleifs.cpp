// The loop table: type, delay, name and partition of each loop, and the alarm-repeat list.
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/ModelText.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace zanor {
namespace {

// The alarm-repeat list paints its caption and the band behind it along with itself.
class LabelsFollowFocus : public QObject {
public:
    // The filter is parented to the watched combo box, so it is destroyed with it. The labels are
    // only pointed to, never owned.
    LabelsFollowFocus(QObject* parent, QList<QLabel*> labels)
        : QObject(parent), Labels(std::move(labels)) {}

protected:
    // Focus in paints every label in the highlight colour and focus out restores them. The event
    // still passes on to the base filter, so it is never swallowed and the combo box handles its
    // focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            for (QLabel* label : Labels)
                SetControlColor(label,
                                event->type() == QEvent::FocusIn ? kColorHighlight : kColorRestore);
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QLabel*> Labels;
};

} // namespace

// Row 0 holds the titles and rows 1 to kLoopCount are the loops. Each cell editor registers an
// exit callback in EditorExits that receives the edited row. That callback goes through a
// Shleifs_Save* method, which commits into the working configuration and redraws the row.
void TForm2::Create_Shleifs() {
    // Column 0 is the number column. CreateGrid adds one pixel per column for the grid line, so
    // the four titles belong to columns 1 to 4.
    const int widths[] = {37, 404, 134, 112, 67};
    SG_Shleifs = CreateGrid(Tab_Shleifs, 5, kLoopCount + 1, widths, 22,
                            {QStringLiteral("Тип шлейфа"), QStringLiteral("Задержка (сек.)"),
                             QStringLiteral("Псевдоним"), QStringLiteral("Раздел")});
    SG_Shleifs->setObjectName(QStringLiteral("SG_Shleifs"));
    SG_Shleifs->move(8, 8);
    SG_Shleifs->SetColAlignment(1, Qt::AlignLeft); // the long type names read from the left
    AttachField(SG_Shleifs, fpShleifs);

    SHL_SG_CB_Type = SG_Create_ComboBox(SG_Shleifs, false, 1);
    SHL_SG_CB_Type->setObjectName(QStringLiteral("SHL_SG_CB_Type"));
    for (const R_NAME_Type& entry : LoopTypeCatalogue())
        SHL_SG_CB_Type->AddCaption(Caption(entry.Caption));
    // Combo item i stands for catalogue position i + 1, so item 0 stores LoopTypeCodeAt(1). With
    // nothing selected (index -1), type 0 is stored.
    EditorExits.insert(SHL_SG_CB_Type, [this](int row) {
        const int index = SHL_SG_CB_Type->currentIndex();
        Shleifs_SaveType(row, index >= 0 ? LoopTypeCodeAt(index + 1) : 0);
    });

    SHL_SG_ME_Delay = SG_Create_DigitEdit(SG_Shleifs, 2);
    SHL_SG_ME_Delay->setObjectName(QStringLiteral("SHL_SG_ME_Delay"));
    // At most three digits, so a typed delay lies in 0 to 999. An empty field converts to 0
    // through toInt.
    SHL_SG_ME_Delay->SetLengthLimit(3);
    EditorExits.insert(SHL_SG_ME_Delay, [this](int row) {
        Shleifs_SaveDelay(row, SHL_SG_ME_Delay->text().toInt());
    });

    SHL_SG_ME_Name = SG_Create_TextEdit(SG_Shleifs, 3);
    SHL_SG_ME_Name->setObjectName(QStringLiteral("SHL_SG_ME_Name"));
    // Names are limited to eight characters and are converted to Windows-1251 by ToModel before
    // they are stored.
    SHL_SG_ME_Name->SetLengthLimit(8);
    EditorExits.insert(SHL_SG_ME_Name,
                       [this](int row) { Shleifs_SaveName(row, ToModel(SHL_SG_ME_Name->text())); });

    SHL_SG_CB_Part = SG_Create_ComboBox(SG_Shleifs, false, 4);
    SHL_SG_CB_Part->setObjectName(QStringLiteral("SHL_SG_CB_Part"));
    // Item i shows partition i + 1, which is why the exit callback stores currentIndex() + 1. With
    // no selection this gives 0.
    for (int p = 1; p <= kPartCount; ++p)
        SHL_SG_CB_Part->AddCaption(QString::number(p));
    EditorExits.insert(SHL_SG_CB_Part, [this](int row) {
        Shleifs_SavePart(row, SHL_SG_CB_Part->currentIndex() + 1);
    });

    // The alarm-repeat list below the table, on a band that turns yellow with it.
    const int top = SG_Shleifs->geometry().bottom() + 8;
    L_Shleif_AlarmRepeat1 = new QLabel(Tab_Shleifs);
    L_Shleif_AlarmRepeat1->setObjectName(QStringLiteral("L_Shleif_AlarmRepeat1"));
    L_Shleif_AlarmRepeat1->setAutoFillBackground(true);
    L_Shleif_AlarmRepeat2 =
        new QLabel(QStringLiteral("  Число повторов тревог по каждому шлейфу:"), Tab_Shleifs);
    L_Shleif_AlarmRepeat2->setObjectName(QStringLiteral("L_Shleif_AlarmRepeat2"));
    L_Shleif_AlarmRepeat2->setAutoFillBackground(true);
    QFont bold = L_Shleif_AlarmRepeat2->font();
    bold.setBold(true);
    L_Shleif_AlarmRepeat2->setFont(bold);
    CB_Shleif_AlarmRepeat = new QComboBox(Tab_Shleifs);
    CB_Shleif_AlarmRepeat->setObjectName(QStringLiteral("CB_Shleif_AlarmRepeat"));
    // Item 0 stands for every repeat and items 1 to 9 for the counts. The item index therefore
    // equals the stored value, and UnLoad_ShleifControls writes it unchanged.
    CB_Shleif_AlarmRepeat->addItem(QStringLiteral("Все"));
    for (int n = 1; n <= 9; ++n)
        CB_Shleif_AlarmRepeat->addItem(QString::number(n));
    // Worked case: with a label hint of 300 px, the label spans x = 8 to 316 and the combo box x =
    // 316 to 386. The band starts at x = 4 with width 390, so it reaches x = 394, and it is 2 px
    // above and 28 px tall.
    const int labelWidth = L_Shleif_AlarmRepeat2->sizeHint().width() + 8;
    L_Shleif_AlarmRepeat2->setGeometry(8, top, labelWidth, 24);
    CB_Shleif_AlarmRepeat->setGeometry(8 + labelWidth, top, 70, 24);
    L_Shleif_AlarmRepeat1->setGeometry(4, top - 2, labelWidth + 70 + 12, 28);
    // The band goes beneath the label and combo box, so it shows only as their background.
    L_Shleif_AlarmRepeat1->lower();
    AttachField(CB_Shleif_AlarmRepeat, fpShleifs);
    LinkLabel(L_Shleif_AlarmRepeat2, CB_Shleif_AlarmRepeat);
    CB_Shleif_AlarmRepeat->installEventFilter(new LabelsFollowFocus(
        CB_Shleif_AlarmRepeat, {L_Shleif_AlarmRepeat1, L_Shleif_AlarmRepeat2}));

    SetHint(SG_Shleifs, 510);
    SetHint(L_Shleif_AlarmRepeat1, 520);
    SetHint(L_Shleif_AlarmRepeat2, 520);
    SetHint(CB_Shleif_AlarmRepeat, 520);
    SetHint(SHL_SG_CB_Type, 511);
    SetHint(SHL_SG_ME_Delay, 512);
    SetHint(SHL_SG_ME_Name, 513);
    SetHint(SHL_SG_CB_Part, 514);
}

// Empty delay and partition cells get no editor (ekNone), so they cannot be opened.
void TForm2::WriteShleifRow(int row) {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    const std::int32_t type = cfg.GetShleifType(row);
    SG_Shleifs->SetCell(1, row, Caption(LoopTypeCaption(type)));
    SG_Edit_Enable(ekComboBox, SG_Shleifs, row, 1);
    // A type without a delay shows an empty cell with no editor, whatever delay is stored.
    const bool delay = LoopTypeHasDelay(type);
    SG_Shleifs->SetCell(2, row, delay ? QString::number(cfg.GetShleifDelay(row)) : QString());
    SG_Edit_Enable(delay ? ekMaskEdit : ekNone, SG_Shleifs, row, 2);
    SG_Shleifs->SetCell(3, row, FromModel(cfg.GetShleifName(row)));
    SG_Edit_Enable(ekMaskEdit, SG_Shleifs, row, 3);
    const bool part = LoopTypeShowsPartition(type);
    const int partNo = cfg.GetShleifPart(row);
    // A partition is shown only when the type uses one and the stored number is positive. It stays
    // editable whenever the type uses one, even while it is still 0.
    SG_Shleifs->SetCell(4, row, part && partNo > 0 ? QString::number(partNo) : QString());
    SG_Edit_Enable(part ? ekComboBox : ekNone, SG_Shleifs, row, 4);
    // The row background comes from SHL_GetColorType of the stored type, so a type change needs
    // the whole row repainted, not just the cell.
    SG_Shleifs->RepaintRow(row); // the colour follows the type
}

void TForm2::Redraw_Shleifs() {
    for (int row = 1; row <= kLoopCount; ++row)
        WriteShleifRow(row);
    CB_Shleif_AlarmRepeat->setCurrentIndex(AlarmRepeatItem(State.WorkConfig->GetAlarmRepeat()));
}

// Each stored type is sent back through Shleifs_SaveType, so CommitLoopType applies its rules
// again and every row is redrawn with the result.
void TForm2::UnLoad_Shleifs() {
    for (int row = 1; row <= kLoopCount; ++row)
        Shleifs_SaveType(row, State.WorkConfig->GetShleifType(row));
    UnLoad_ShleifControls();
}

void TForm2::UnLoad_ShleifControls() {
    State.WorkConfig->SetAlarmRepeat(CB_Shleif_AlarmRepeat->currentIndex());
}

// Each save redraws the row after committing, so the row shows what the model kept rather than
// what was typed.
void TForm2::Shleifs_SaveType(int row, std::int32_t type) {
    CommitLoopType(*State.WorkConfig, row, type);
    WriteShleifRow(row);
}

void TForm2::Shleifs_SaveDelay(int row, std::int32_t n) {
    CommitLoopDelay(*State.WorkConfig, row, n);
    WriteShleifRow(row);
}

void TForm2::Shleifs_SaveName(int row, const std::string& name) {
    State.WorkConfig->SetShleifName(row, name);
    WriteShleifRow(row);
}

void TForm2::Shleifs_SavePart(int row, int part) {
    CommitLoopPart(*State.WorkConfig, row, part);
    WriteShleifRow(row);
}

} // namespace zanor

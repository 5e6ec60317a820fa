// The loop table: type, delay, name and partition of each loop, and the alarm-repeat list.
#include "editor/ui/ShleifsPage.h"

#include "editor/TableRules.h"
#include "editor/ui/ModelText.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"
#include "widgets/DialogParts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

namespace zanor {
namespace {

// The alarm-repeat list paints its caption and the band behind it along with itself.
class LabelsFollowFocus : public QObject {
public:
    // The labels are coloured together whenever the watched widget gains or loses focus; the
    // filter's parent is the watched combo box, so it lives as long as that box does.
    LabelsFollowFocus(QObject* parent, QList<QLabel*> labels)
        : QObject(parent), Labels(std::move(labels)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            for (QLabel* label : Labels)
                SetControlColor(label,
                                event->type() == QEvent::FocusIn ? kColorHighlight : kColorRestore);
        // The base class result (no filtering) lets the focus event still reach the combo box.
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QLabel*> Labels;
};

} // namespace

TShleifsPage::TShleifsPage(TPageHost& host, SharedState& state, TGridEditing& editing)
    : TTablePage(host, state, editing) {}

// Types 1 to 6 and 16 are green, 8 to 12 pink, 14 and 15 blue. Types 0, 7 and 13, and any other
// code, get an invalid QColor and so no row colour; for example, type 13 falls to the default
// case.
QColor TShleifsPage::SHL_GetColorType(std::int32_t type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 16:
        return RowGreen();
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return RowPink();
    case 14:
    case 15:
        return RowBlue();
    default:
        return {};
    }
}

QColor TShleifsPage::RowColor(int row) const {
    return SHL_GetColorType(State.WorkConfig->GetShleifType(row));
}

// Row 0 holds the titles and rows 1..kLoopCount one loop each; columns 1 to 4 are type, delay,
// name and partition, each with its own editor whose exit handler stores the value and rewrites
// the row.
void TShleifsPage::Create_Shleifs() {
    const int widths[] = {37, 404, 134, 112, 67};
    SG_Shleifs = CreateGrid(5, kLoopCount + 1, widths, 22,
                            {QStringLiteral("Тип шлейфа"), QStringLiteral("Задержка (сек.)"),
                             QStringLiteral("Псевдоним"), QStringLiteral("Раздел")});
    SG_Shleifs->setObjectName(QStringLiteral("SG_Shleifs"));
    SG_Shleifs->move(8, 8);
    SG_Shleifs->SetColAlignment(1, Qt::AlignLeft); // the long type names read from the left
    Host.AttachField(SG_Shleifs, TPageHost::fpShleifs);

    SHL_SG_CB_Type = Editing.SG_Create_ComboBox(SG_Shleifs, false, 1);
    SHL_SG_CB_Type->setObjectName(QStringLiteral("SHL_SG_CB_Type"));
    for (const R_NAME_Type& entry : LoopTypeCatalogue())
        SHL_SG_CB_Type->AddCaption(Caption(entry.Caption));
    Editing.SetEditorExit(SHL_SG_CB_Type, [this](int row) {
        const int index = SHL_SG_CB_Type->currentIndex();
        // Unlike the relay list, leaving this list with no item chosen stores type 0 rather than
        // keeping the loop's own type.
        Shleifs_SaveType(row, index >= 0 ? LoopTypeCodeAt(index + 1) : 0);
    });

    SHL_SG_ME_Delay = Editing.SG_Create_DigitEdit(SG_Shleifs, 2);
    SHL_SG_ME_Delay->setObjectName(QStringLiteral("SHL_SG_ME_Delay"));
    SHL_SG_ME_Delay->SetLengthLimit(3);
    Editing.SetEditorExit(SHL_SG_ME_Delay, [this](int row) {
        Shleifs_SaveDelay(row, SHL_SG_ME_Delay->text().toInt());
    });

    SHL_SG_ME_Name = Editing.SG_Create_TextEdit(SG_Shleifs, 3);
    SHL_SG_ME_Name->setObjectName(QStringLiteral("SHL_SG_ME_Name"));
    SHL_SG_ME_Name->SetLengthLimit(8);
    // ToModel turns the edited text into the model's string form; WriteShleifRow turns it back
    // with FromModel.
    Editing.SetEditorExit(SHL_SG_ME_Name, [this](int row) {
        Shleifs_SaveName(row, ToModel(SHL_SG_ME_Name->text()));
    });

    SHL_SG_CB_Part = Editing.SG_Create_ComboBox(SG_Shleifs, false, 4);
    SHL_SG_CB_Part->setObjectName(QStringLiteral("SHL_SG_CB_Part"));
    for (int p = 1; p <= kPartCount; ++p)
        SHL_SG_CB_Part->AddCaption(QString::number(p));
    Editing.SetEditorExit(SHL_SG_CB_Part, [this](int row) {
        // Item i is partition i+1; with no item chosen the index is -1, so partition 0 is passed
        // on.
        Shleifs_SavePart(row, SHL_SG_CB_Part->currentIndex() + 1);
    });

    // The alarm-repeat list below the table, on a band that turns yellow with it.
    const int top = SG_Shleifs->geometry().bottom() + 8;
    // This label has no text: it is the band drawn behind the caption and the list, and is lowered
    // beneath them below.
    L_Shleif_AlarmRepeat1 = new QLabel(this);
    L_Shleif_AlarmRepeat1->setObjectName(QStringLiteral("L_Shleif_AlarmRepeat1"));
    L_Shleif_AlarmRepeat1->setAutoFillBackground(true);
    L_Shleif_AlarmRepeat2 =
        new QLabel(QStringLiteral("  Число повторов тревог по каждому шлейфу:"), this);
    L_Shleif_AlarmRepeat2->setObjectName(QStringLiteral("L_Shleif_AlarmRepeat2"));
    L_Shleif_AlarmRepeat2->setAutoFillBackground(true);
    QFont bold = L_Shleif_AlarmRepeat2->font();
    bold.setBold(true);
    L_Shleif_AlarmRepeat2->setFont(bold);
    CB_Shleif_AlarmRepeat = new QComboBox(this);
    CB_Shleif_AlarmRepeat->setObjectName(QStringLiteral("CB_Shleif_AlarmRepeat"));
    // Item 0 is "Все" and items 1 to 9 the counts; UnLoad_ShleifControls stores the item index
    // itself, so 0 stands for all and n for n repeats.
    CB_Shleif_AlarmRepeat->addItem(QStringLiteral("Все"));
    for (int n = 1; n <= 9; ++n)
        CB_Shleif_AlarmRepeat->addItem(QString::number(n));
    // The caption's width follows its text plus 8 pixels, and the list starts right after it.
    const int labelWidth = L_Shleif_AlarmRepeat2->sizeHint().width() + 8;
    L_Shleif_AlarmRepeat2->setGeometry(8, top, labelWidth, 24);
    CB_Shleif_AlarmRepeat->setGeometry(8 + labelWidth, top, 70, 24);
    // The band reaches 4 pixels left and 2 above the caption and spans both widgets plus 12
    // pixels; with a 300-pixel caption it is 382 pixels wide, starting at x 4.
    L_Shleif_AlarmRepeat1->setGeometry(4, top - 2, labelWidth + 70 + 12, 28);
    L_Shleif_AlarmRepeat1->lower();
    Host.AttachField(CB_Shleif_AlarmRepeat, TPageHost::fpShleifs);
    Host.LinkLabel(L_Shleif_AlarmRepeat2, CB_Shleif_AlarmRepeat);
    CB_Shleif_AlarmRepeat->installEventFilter(new LabelsFollowFocus(
        CB_Shleif_AlarmRepeat, {L_Shleif_AlarmRepeat1, L_Shleif_AlarmRepeat2}));

    SetHelpHint(SG_Shleifs, 510);
    SetHelpHint(L_Shleif_AlarmRepeat1, 520);
    SetHelpHint(L_Shleif_AlarmRepeat2, 520);
    SetHelpHint(CB_Shleif_AlarmRepeat, 520);
    SetHelpHint(SHL_SG_CB_Type, 511);
    SetHelpHint(SHL_SG_ME_Delay, 512);
    SetHelpHint(SHL_SG_ME_Name, 513);
    SetHelpHint(SHL_SG_CB_Part, 514);
}

// Only a type with a delay shows and edits its delay. The name is always shown and editable. The
// partition number shows only when the type shows a partition and the stored number is above 0,
// yet its list stays enabled even when the number is 0, leaving an empty cell that can still be
// edited.
void TShleifsPage::WriteShleifRow(int row) {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    const std::int32_t type = cfg.GetShleifType(row);
    SG_Shleifs->SetCell(1, row, Caption(LoopTypeCaption(type)));
    TGridEditing::SG_Edit_Enable(ekComboBox, SG_Shleifs, row, 1);
    const bool delay = LoopTypeHasDelay(type);
    SG_Shleifs->SetCell(2, row, delay ? QString::number(cfg.GetShleifDelay(row)) : QString());
    TGridEditing::SG_Edit_Enable(delay ? ekMaskEdit : ekNone, SG_Shleifs, row, 2);
    SG_Shleifs->SetCell(3, row, FromModel(cfg.GetShleifName(row)));
    TGridEditing::SG_Edit_Enable(ekMaskEdit, SG_Shleifs, row, 3);
    const bool part = LoopTypeShowsPartition(type);
    const int partNo = cfg.GetShleifPart(row);
    SG_Shleifs->SetCell(4, row, part && partNo > 0 ? QString::number(partNo) : QString());
    TGridEditing::SG_Edit_Enable(part ? ekComboBox : ekNone, SG_Shleifs, row, 4);
    SG_Shleifs->RepaintRow(row); // the colour follows the type
}

void TShleifsPage::Redraw_Shleifs() {
    for (int row = 1; row <= kLoopCount; ++row)
        WriteShleifRow(row);
    // AlarmRepeatItem turns the stored repeat value into the item to select.
    CB_Shleif_AlarmRepeat->setCurrentIndex(AlarmRepeatItem(State.WorkConfig->GetAlarmRepeat()));
}

// Commits each loop's own type again, so whatever CommitLoopType applies for a type reaches every
// row before the repeat list is read.
void TShleifsPage::UnLoad_Shleifs() {
    for (int row = 1; row <= kLoopCount; ++row)
        Shleifs_SaveType(row, State.WorkConfig->GetShleifType(row));
    UnLoad_ShleifControls();
}

void TShleifsPage::UnLoad_ShleifControls() {
    State.WorkConfig->SetAlarmRepeat(CB_Shleif_AlarmRepeat->currentIndex());
}

// Each save commits through the table rules and then rewrites the row, so its cells, editors and
// colour match the configuration.
void TShleifsPage::Shleifs_SaveType(int row, std::int32_t type) {
    CommitLoopType(*State.WorkConfig, row, type);
    WriteShleifRow(row);
}

void TShleifsPage::Shleifs_SaveDelay(int row, std::int32_t n) {
    CommitLoopDelay(*State.WorkConfig, row, n);
    WriteShleifRow(row);
}

void TShleifsPage::Shleifs_SaveName(int row, const std::string& name) {
    State.WorkConfig->SetShleifName(row, name);
    WriteShleifRow(row);
}

void TShleifsPage::Shleifs_SavePart(int row, int part) {
    CommitLoopPart(*State.WorkConfig, row, part);
    WriteShleifRow(row);
}

} // namespace zanor

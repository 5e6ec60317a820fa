// The partition table: the exit delay of each partition.
#include "editor/ui/PartsPage.h"

#include "model/SharedState.h"
#include "widgets/DialogParts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QAbstractButton>
#include <QHeaderView>

namespace zanor {

TPartsPage::TPartsPage(TPageHost& host, SharedState& state, TGridEditing& editing)
    : TTablePage(host, state, editing) {}

void TPartsPage::Create_Parts() {
    const int widths[] = {37, 698};
    SG_Parts =
        CreateGrid(2, kPartCount + 1, widths, 22, {QStringLiteral("Задержка на выход (секунды)")});
    SG_Parts->setObjectName(QStringLiteral("SG_Parts"));
    SG_Parts->move(8, 8);
    SG_Parts->SetTag(0);
    for (int col = 0; col < SG_Parts->ColCount(); ++col)
        SG_Parts->SetColAlignment(col, Qt::AlignLeft);
    // This table paints its titles on the window colour too.
    QPalette titles = SG_Parts->horizontalHeader()->palette();
    titles.setColor(QPalette::Button, WindowColor());
    SG_Parts->horizontalHeader()->setPalette(titles);
    if (auto* corner = SG_Parts->findChild<QAbstractButton*>())
        corner->setPalette(titles);

    PARTS_SG_ME_Delay = Editing.SG_Create_DigitEdit(SG_Parts, 1);
    PARTS_SG_ME_Delay->setObjectName(QStringLiteral("PARTS_SG_ME_Delay"));
    PARTS_SG_ME_Delay->SetLengthLimit(3);
    Editing.SetEditorExit(PARTS_SG_ME_Delay, [this](int row) {
        Parts_SaveDelay(row, PARTS_SG_ME_Delay->text().toInt());
    });
    for (int row = 1; row <= kPartCount; ++row)
        TGridEditing::SG_Edit_Enable(ekMaskEdit, SG_Parts, row, 1);

    SetHelpHint(PARTS_SG_ME_Delay, 410);
}

QString TPartsPage::ShownText(const QString& text) const {
    return text; // delays are plain numbers, no catalogue captions
}

void TPartsPage::WritePartRow(int row) {
    SG_Parts->SetCell(1, row, QString::number(State.WorkConfig->GetPartDelay(row)));
}

void TPartsPage::Redraw_Parts() {
    for (int row = 1; row <= kPartCount; ++row)
        WritePartRow(row);
}

void TPartsPage::Parts_SaveDelay(int row, std::int32_t n) {
    // No range test here: the checks before saving report a delay out of range.
    State.WorkConfig->SetPartDelay(row, n);
    WritePartRow(row);
}

} // namespace zanor

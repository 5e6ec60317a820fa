// Accessible names for a screen reader: every field takes the caption of the label linked to it,
// every table cell its column title and row number, the picture buttons their drawn captions.
#include "editor/ui/MainWindow.h"

#include "editor/TableRules.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "widgets/GridEditors.h"
#include "widgets/PageControls.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace zanor {

namespace {

// "Пароль администратора                  :" reads as "Пароль администратора".
QString SpokenCaption(QString text) {
    text = text.simplified();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

void Name(QWidget* widget, const QString& name) {
    if (widget && widget->accessibleName().isEmpty() && !name.isEmpty())
        widget->setAccessibleName(name);
}

} // namespace

void TForm2::SetAccessibleNames() {
    PagesParam->setAccessibleName(QStringLiteral("Страницы параметров"));
    ListFileConfig->setAccessibleName(QStringLiteral("Файлы конфигурации"));
    // Fields: the label that a click on it focuses names the field.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy())
            Name(label->buddy(), SpokenCaption(label->text()));
    // Fields whose caption label is not linked to them.
    const std::pair<QWidget*, QLabel*> captioned[] = {
        {Tab_Common->TB_Mode_Accel, Tab_Common->L_Mode_Accel1},
        {Tab_Common->CB_Mode_PowerOffMode, Tab_Common->L_Mode_PowerOffMode2},
        {Tab_Indic->CB_Indic_Zone, Tab_Indic->L_Indic_Zone1},
        {Tab_Indic->TB_Indic_IntZummer, Tab_Indic->L_Indic_IntZummer_1},
        {Tab_Indic->SG_Indic_Sirena_Parts, Tab_Indic->L_Indic_Sirena_Parts},
        {Tab_Indic->PARTS_CLB, Tab_Indic->L_Indic_Sirena_Parts},
        {Tab_Shleifs->CB_Shleif_AlarmRepeat, Tab_Shleifs->L_Shleif_AlarmRepeat2},
        {Tab_Indic->E_Indic_ExtIndic, Tab_Indic->L_Indic_ExtIndic_1},
        {Tab_Indic->E_Indic_Sirena, Tab_Indic->L_Indic_Sirena_1},
        {Tab_Common->E_Common_KEY, Tab_Common->L_Common_KEY},
        {Tab_Common->E_Common_KEYOld, Tab_Common->L_Common_KEYOld},
        {Tab_Common->E_Common_Password, Tab_Common->L_Common_Password},
    };
    for (const auto& [field, label] : captioned)
        if (field && label)
            Name(field, SpokenCaption(label->text()));
    Name(Tab_Indic->UD_Indic_ExtIndic, Tab_Indic->E_Indic_ExtIndic->accessibleName());
    Name(Tab_Indic->UD_Indic_Sirena, Tab_Indic->E_Indic_Sirena->accessibleName());

    // Tables: the grid by its page, its cells by column title and row number, each in-place
    // editor by its column; a hidden key code is not read out.
    const std::pair<TStringGrid*, QWidget*> grids[] = {{Tab_Parts->SG_Parts, Tab_Parts},
                                                       {Tab_Shleifs->SG_Shleifs, Tab_Shleifs},
                                                       {Tab_Rele->SG_Reles, Tab_Rele},
                                                       {Tab_Keys->SG_Keys, Tab_Keys}};
    for (const auto& [grid, page] : grids) {
        Name(grid, PagesParam->tabText(PagesParam->indexOf(page)));
        for (int col = 1; col < grid->ColCount(); ++col)
            for (QObject* editor : grid->ColumnEditors(col))
                Name(qobject_cast<QWidget*>(editor), grid->Cell(col, 0));
        grid->SetAccessibleCellText([this, grid](int col, int row) -> QString {
            const QString text = grid->Cell(col, row);
            if (grid == Tab_Keys->SG_Keys && col == 3 && !Tab_Keys->ShowKeyCodes)
                return text.isEmpty() || text == QLatin1String(kKeyCodeZero)
                           ? QString()
                           : QStringLiteral("скрыт");
            return grid == Tab_Parts->SG_Parts ? text : TGridComboBox::ItemName(text);
        });
    }
}

} // namespace zanor

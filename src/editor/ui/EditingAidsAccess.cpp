// Accessible names for a screen reader: every field takes the caption of the label linked to it,
// every table cell its column title and row number, the picture buttons their drawn captions.
#include "editor/ui/EditingAids.h"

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

void TEditingAids::SetAccessibleNames() {
    Window.PagesParam->setAccessibleName(QStringLiteral("Страницы параметров"));
    Window.ListFileConfig->setAccessibleName(QStringLiteral("Файлы конфигурации"));
    // Fields: the label that a click on it focuses names the field.
    for (QLabel* label : Window.findChildren<QLabel*>())
        if (label->buddy())
            Name(label->buddy(), SpokenCaption(label->text()));
    // Fields whose caption label is not linked to them.
    const std::pair<QWidget*, QLabel*> captioned[] = {
        {Window.Tab_Common->TB_Mode_Accel, Window.Tab_Common->L_Mode_Accel1},
        {Window.Tab_Common->CB_Mode_PowerOffMode, Window.Tab_Common->L_Mode_PowerOffMode2},
        {Window.Tab_Indic->CB_Indic_Zone, Window.Tab_Indic->L_Indic_Zone1},
        {Window.Tab_Indic->TB_Indic_IntZummer, Window.Tab_Indic->L_Indic_IntZummer_1},
        {Window.Tab_Indic->SG_Indic_Sirena_Parts, Window.Tab_Indic->L_Indic_Sirena_Parts},
        {Window.Tab_Indic->PARTS_CLB, Window.Tab_Indic->L_Indic_Sirena_Parts},
        {Window.Tab_Shleifs->CB_Shleif_AlarmRepeat, Window.Tab_Shleifs->L_Shleif_AlarmRepeat2},
        {Window.Tab_Indic->E_Indic_ExtIndic, Window.Tab_Indic->L_Indic_ExtIndic_1},
        {Window.Tab_Indic->E_Indic_Sirena, Window.Tab_Indic->L_Indic_Sirena_1},
        {Window.Tab_Common->E_Common_KEY, Window.Tab_Common->L_Common_KEY},
        {Window.Tab_Common->E_Common_KEYOld, Window.Tab_Common->L_Common_KEYOld},
        {Window.Tab_Common->E_Common_Password, Window.Tab_Common->L_Common_Password},
    };
    for (const auto& [field, label] : captioned)
        if (field && label)
            Name(field, SpokenCaption(label->text()));
    Name(Window.Tab_Indic->UD_Indic_ExtIndic, Window.Tab_Indic->E_Indic_ExtIndic->accessibleName());
    Name(Window.Tab_Indic->UD_Indic_Sirena, Window.Tab_Indic->E_Indic_Sirena->accessibleName());

    // Tables: the grid by its page, its cells by column title and row number, each in-place
    // editor by its column; a hidden key code is not read out.
    const std::pair<TStringGrid*, QWidget*> grids[] = {
        {Window.Tab_Parts->SG_Parts, Window.Tab_Parts},
        {Window.Tab_Shleifs->SG_Shleifs, Window.Tab_Shleifs},
        {Window.Tab_Rele->SG_Reles, Window.Tab_Rele},
        {Window.Tab_Keys->SG_Keys, Window.Tab_Keys}};
    for (const auto& [grid, page] : grids) {
        Name(grid, Window.PagesParam->tabText(Window.PagesParam->indexOf(page)));
        for (int col = 1; col < grid->ColCount(); ++col)
            for (QObject* editor : grid->ColumnEditors(col))
                Name(qobject_cast<QWidget*>(editor), grid->Cell(col, 0));
        grid->SetAccessibleCellText([this, grid](int col, int row) -> QString {
            const QString text = grid->Cell(col, row);
            if (grid == Window.Tab_Keys->SG_Keys && col == 3 && !Window.Tab_Keys->ShowKeyCodes)
                return text.isEmpty() || text == QLatin1String(kKeyCodeZero)
                           ? QString()
                           : QStringLiteral("скрыт");
            return grid == Window.Tab_Parts->SG_Parts ? text : TGridComboBox::ItemName(text);
        });
    }
}

} // namespace zanor

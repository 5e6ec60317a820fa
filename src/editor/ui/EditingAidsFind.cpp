// Find in the loop and key tables: Ctrl+F opens a field above the table, Enter or F3 moves the
// current cell to the next match, Shift+F3 to the previous, Escape closes the field.
#include "editor/ui/EditingAids.h"

#include "editor/ui/MainWindow.h"

#include "editor/TableFind.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"
#include "widgets/FindBar.h"
#include "widgets/StringGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

namespace zanor {

namespace {

constexpr int kFindBarHeight = 26;
constexpr int kFindBarGap = 4;

const char* const kGridGeometry = "findBarGridGeometry";
const char* const kWideColumn = "findBarWideColumn";

} // namespace

void TEditingAids::CreateFindBars() {
    FindBarKeys = new TFindBar(Window.Tab_Keys);
    FindBarKeys->setObjectName(QStringLiteral("FindBar_Keys"));
    FindBarShleifs = new TFindBar(Window.Tab_Shleifs);
    FindBarShleifs->setObjectName(QStringLiteral("FindBar_Shleifs"));
    for (TFindBar* bar : {FindBarKeys, FindBarShleifs}) {
        QObject::connect(bar, &TFindBar::FindRequested, &Window,
                         [this](int direction) { FindNext(direction); });
        QObject::connect(bar, &TFindBar::CloseRequested, &Window, [this] { HideFindBar(); });
    }
}

TFindBar* TEditingAids::FindBar(QWidget* page) const {
    if (page == Window.Tab_Keys)
        return FindBarKeys;
    if (page == Window.Tab_Shleifs)
        return FindBarShleifs;
    return nullptr;
}

void TEditingAids::ShowFindBar() {
    QWidget* page = Window.PagesParam->currentWidget();
    TFindBar* bar = FindBar(page);
    if (!bar || !Window.PagesParam->isVisible())
        return;
    Window.CloseGridEditor(false);
    TStringGrid* grid =
        page == Window.Tab_Keys ? Window.Tab_Keys->SG_Keys : Window.Tab_Shleifs->SG_Shleifs;
    if (bar->isHidden()) {
        // The table gives the bar its top rows and scrolls instead; the controls below it stay
        // where they are.
        const QRect old = grid->geometry();
        grid->setProperty(kGridGeometry, old);
        bar->setGeometry(old.left(), old.top(), old.width(), kFindBarHeight);
        const int shift = kFindBarHeight + kFindBarGap;
        int width = old.width();
        grid->setProperty(kWideColumn, grid->ColWidth(1));
        if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn) {
            // The scroll bar the table now needs goes beside it, as far as the page allows; the
            // widest column gives up what is left over.
            const int bar = grid->verticalScrollBar()->sizeHint().width();
            width = std::min(width + bar, page->width() - old.left());
            const int shortfall = old.width() + bar - width;
            if (shortfall > 0)
                grid->SetColWidth(1, grid->ColWidth(1) - shortfall);
        }
        grid->setGeometry(old.left(), old.top() + shift, width, old.height() - shift);
        bar->Result()->clear();
    }
    bar->Open();
}

void TEditingAids::HideFindBar() {
    QWidget* page = Window.PagesParam->currentWidget();
    TFindBar* bar = FindBar(page);
    if (!bar || bar->isHidden())
        return;
    TStringGrid* grid =
        page == Window.Tab_Keys ? Window.Tab_Keys->SG_Keys : Window.Tab_Shleifs->SG_Shleifs;
    bar->hide();
    grid->setGeometry(grid->property(kGridGeometry).toRect());
    grid->SetColWidth(1, grid->property(kWideColumn).toInt());
    grid->setFocus(Qt::OtherFocusReason);
}

void TEditingAids::FindNext(int direction) {
    QWidget* page = Window.PagesParam->currentWidget();
    TFindBar* bar = FindBar(page);
    if (!bar || !Window.PagesParam->isVisible())
        return;
    if (bar->isHidden()) {
        ShowFindBar();
        return;
    }
    Window.CloseGridEditor(false);
    const bool keys = page == Window.Tab_Keys;
    TStringGrid* grid = keys ? Window.Tab_Keys->SG_Keys : Window.Tab_Shleifs->SG_Shleifs;
    // A character that Windows-1251 lacks can be in no name or code.
    const Cp1251Conversion query = Utf8ToCp1251(bar->Field()->text().trimmed().toStdString());
    FindHit hit;
    if (query.ok)
        hit = FindTableRow(*State.WorkConfig, keys ? FindTable::Keys : FindTable::Loops, query.text,
                           grid->Row(), direction, keys && Window.Tab_Keys->ShowKeyCodes);
    bar->ShowResult(hit.row);
    if (hit.row == 0)
        return;
    const int col = hit.column > 0 ? hit.column : std::max(grid->Col(), 1);
    grid->SetCurrentGridCell(col, hit.row);
    grid->scrollTo(grid->model()->index(hit.row - 1, col - 1));
}

} // namespace zanor

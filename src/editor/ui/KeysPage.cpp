// The key table: name, mode, code and partitions of each user; showing or hiding the codes;
// the notice of a code that another user already holds; the users menu.
#include "editor/ui/KeysPage.h"

#include "editor/TableRules.h"
#include "editor/ui/ModelText.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"
#include "widgets/DesignFonts.h"
#include "widgets/DialogParts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QColor>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace zanor {
namespace {

// Key codes: the fixed-pitch font two points (three pixels at 96 dpi) larger than the grid's.
QFont CodeFont(const QFont& gridFont) {
    // Also keeps the grid font's boldness.
    QFont font(MonoFamily());
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(gridFont.pixelSize() + 3);
    font.setBold(gridFont.bold());
    return font;
}

// The menu comes from a right click on the table or from the menu key; by the key it opens at
// the current cell rather than wherever the mouse happens to be.
class TUsersMenuWatch : public QObject {
public:
    // Parented to the grid. It filters both the grid and its viewport, because a right click
    // arrives at the viewport.
    TUsersMenuWatch(QMenu* menu, TStringGrid* grid) : QObject(grid), Menu(menu), Grid(grid) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

protected:
    // Every context-menu event of the grid and its viewport is eaten and answered with this menu.
    // All other events pass.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu)
            return false;
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        QPoint at = menu->globalPos();
        if (menu->reason() == QContextMenuEvent::Keyboard)
            at = Grid->mapToGlobal(Grid->GridCellRect(Grid->Col(), Grid->Row()).bottomLeft());
        Menu->popup(at);
        return true;
    }

private:
    QMenu* Menu;
    TStringGrid* Grid;
};

} // namespace

TKeysPage::TKeysPage(TPageHost& host, SharedState& state, TGridEditing& editing)
    : TTablePage(host, state, editing) {}

// Mode 0 is green, mode 1 pink and the patrol mode blue. Any other mode gives an invalid colour,
// which means the window colour.
QColor TKeysPage::KEY_GetColorType(int mode) {
    switch (mode) {
    case 0:
        return RowGreen();
    case 1:
        return RowPink();
    case kUserTypePatrol:
        return RowBlue();
    default:
        return {};
    }
}

// Rows are the data rows of the configuration, starting at 1.
QColor TKeysPage::RowColor(int row) const {
    return KEY_GetColorType(State.WorkConfig->GetKeyType(row));
}

bool TKeysPage::PaintOwnCell(QPainter& painter, int col, int, const QRect& rect,
                             const QString& text, bool focusedCell) const {
    // Only the code column, column 3, has a look of its own.
    if (col != 3)
        return false;
    painter.setFont(CodeFont(SG_Keys->font()));
    const QFontMetrics metrics = painter.fontMetrics();
    // The text's baseline is 2 pixels below the cell's top plus the font's ascent.
    const int baseline = rect.top() + 2 + metrics.ascent();
    // The code is shown in the focused cell, or everywhere while the codes are set to be shown.
    if (focusedCell || ShowKeyCodes) {
        // The code without its trailing zeros, then the zeros in red, placed as the whole
        // code would be when centred.
        qsizetype kept = text.size();
        // For example, "12AB0000" keeps 4 characters: "12AB" is drawn in the current pen and
        // "0000" in red. The start is worked out from the whole code's width.
        while (kept > 0 && text[kept - 1] == QLatin1Char('0'))
            --kept;
        int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
        const QString head = text.left(kept);
        painter.drawText(QPoint(x, baseline), head);
        x += metrics.horizontalAdvance(head);
        painter.setPen(QColor(255, 0, 0));
        painter.drawText(QPoint(x, baseline), text.mid(kept));
    } else if (!text.isEmpty() && text != QLatin1String(kKeyCodeZero)) {
        const QString stars = QString::fromLatin1(kKeyCodeHidden);
        painter.drawText(
            QPoint(rect.left() + (rect.width() - metrics.horizontalAdvance(stars)) / 2, baseline),
            stars);
    }
    // True even when nothing was drawn, so the common look is never applied to this column.
    return true;
}

// Only the mask editors are tuned. Every other editor gets an empty result and opens with the
// cell's text.
QString TKeysPage::SG_Edit_Tune(QWidget* editor, int col, int row) {
    auto* edit = qobject_cast<TGridMaskEdit*>(editor);
    if (!edit)
        return {};
    if (col == 1) {
        // The user's mode takes one place of the ten in front of the name.
        edit->SetLengthLimit(State.WorkConfig->GetKeyType(row) == 0 ? kKeyTextLimit
                                                                    : kKeyTextLimit - 1);
    } else if (col == 3) {
        // The code editor opens without the trailing zeros: "12AB0000" opens as "12AB".
        std::string code = State.WorkConfig->GetKeyCode(row);
        while (!code.empty() && code.back() == '0')
            code.pop_back();
        return FromModel(code);
    }
    return {};
}

void TKeysPage::Create_Keys() {
    // A 37-pixel column of row numbers, then the four data columns. kKeyCount + 1 rows include the
    // title row.
    const int widths[] = {37, 129, 172, 172, 235};
    SG_Keys = CreateGrid(5, kKeyCount + 1, widths, 24,
                         {QStringLiteral("Пользователь"), QStringLiteral("Режим работы"),
                          QStringLiteral("Код управления"), QStringLiteral("Разделы")});
    SG_Keys->setObjectName(QStringLiteral("SG_Keys"));
    SG_Keys->move(8, 8);
    SG_Keys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid is widened by the width of its scroll bar, which is always shown.
    SG_Keys->resize(SG_Keys->width() + SG_Keys->verticalScrollBar()->sizeHint().width(), 372);
    SG_Keys->SetTag(1);
    // Codes start hidden. The check box follows this value in Redraw_Keys.
    ShowKeyCodes = false;
    Host.AttachField(SG_Keys, TPageHost::fpKeys);

    // Column 1 gets a text editor. Closing it stores the name converted with ToModel for the row
    // it was open on.
    KEY_SG_ME_Name = Editing.SG_Create_TextEdit(SG_Keys, 1);
    KEY_SG_ME_Name->setObjectName(QStringLiteral("KEY_SG_ME_Name"));
    KEY_SG_ME_Name->SetLengthLimit(8); // set again by the user's mode when the editor opens
    Editing.SetEditorExit(KEY_SG_ME_Name,
                          [this](int row) { Keys_SaveName(row, ToModel(KEY_SG_ME_Name->text())); });

    KEY_SG_CB_Type = Editing.SG_Create_ComboBox(SG_Keys, false, 2);
    KEY_SG_CB_Type->setObjectName(QStringLiteral("KEY_SG_CB_Type"));
    // Captions are added in catalogue order. The chosen index is stored as the mode, and
    // WriteKeyRow shows the caption of the stored mode.
    for (const R_NAME_Type& entry : UserTypeCatalogue())
        KEY_SG_CB_Type->AddCaption(Caption(entry.Caption));
    Editing.SetEditorExit(KEY_SG_CB_Type, [this](int row) {
        // Index −1 keeps the row's stored mode.
        const int index = KEY_SG_CB_Type->currentIndex();
        Keys_SaveType(row, index >= 0 ? index : State.WorkConfig->GetKeyType(row));
    });

    // Column 3 gets a hex editor, created with the star flag set, limited to kKeyCodeLength
    // characters and drawn in the code font.
    KEY_SG_ME_Code = Editing.SG_Create_HexEdit(SG_Keys, 3, true);
    KEY_SG_ME_Code->setObjectName(QStringLiteral("KEY_SG_ME_Code"));
    KEY_SG_ME_Code->SetLengthLimit(kKeyCodeLength);
    KEY_SG_ME_Code->setFont(CodeFont(SG_Keys->font()));
    // The code is compared with the stored codes, which are in capitals: a code read from a
    // file in small letters is compared and stored in capitals too.
    Editing.SetEditorExit(KEY_SG_ME_Code, [this](int row) {
        Keys_SaveCode(row, Cp1251UpperText(ToModel(KEY_SG_ME_Code->text())));
    });

    // Column 4 gets a check list with one item per partition. On closing, CheckedParts turns the
    // marks into the bit set that is stored.
    KEY_SG_CLB_Part = Editing.SG_Create_CheckListBox(SG_Keys, false, 4);
    KEY_SG_CLB_Part->setObjectName(QStringLiteral("KEY_SG_CLB_Part"));
    QStringList items;
    for (int p = 1; p <= kPartCount; ++p)
        items << QStringLiteral("Раздел ") + QString::number(p);
    KEY_SG_CLB_Part->SetItems(items);
    Editing.SetEditorExit(KEY_SG_CLB_Part, [this](int row) {
        Keys_SaveParts(row, TGridEditing::CheckedParts(KEY_SG_CLB_Part));
    });

    CB_HideKeyCodes = new QCheckBox(QStringLiteral("Показывать коды"), this);
    CB_HideKeyCodes->setObjectName(QStringLiteral("CB_HideKeyCodes"));
    QFont bold = CB_HideKeyCodes->font();
    bold.setBold(true);
    CB_HideKeyCodes->setFont(bold);
    CB_HideKeyCodes->setAutoFillBackground(true);
    // Sits 8 pixels below the grid's bottom edge.
    CB_HideKeyCodes->setGeometry(8, SG_Keys->geometry().bottom() + 8, 250, 24);
    Host.AttachField(CB_HideKeyCodes, TPageHost::fpKeys);
    // Connected to clicked, so setChecked in Redraw_Keys does not call the handler.
    connect(CB_HideKeyCodes, &QCheckBox::clicked, this, &TKeysPage::CB_HideKeyCodesClick);

    // A red notice with white text, placed over a code cell when a code is refused.
    ST_MessText = new QLabel(this);
    ST_MessText->setObjectName(QStringLiteral("ST_MessText"));
    ST_MessText->setAlignment(Qt::AlignCenter);
    ST_MessText->setAutoFillBackground(true);
    QPalette red = ST_MessText->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, QColor(255, 255, 255));
    ST_MessText->setPalette(red);
    ST_MessText->hide();
    // Asking for another edit takes the notice away.
    Editing.SetEditOpening([this] { ST_MessText->hide(); });

    SetHelpHint(SG_Keys, 710);
    SetHelpHint(KEY_SG_ME_Name, 711);
    SetHelpHint(KEY_SG_CB_Type, 712);
    SetHelpHint(KEY_SG_ME_Code, 713);
    SetHelpHint(KEY_SG_CLB_Part, 714);
    CreateUsersMenu();
}

// Rewrites all four cells of the row from the configuration and attaches each column's editor
// kind. Every save calls it, so the cell shows what was actually stored.
void TKeysPage::WriteKeyRow(int row) {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    SG_Keys->SetCell(1, row, FromModel(cfg.GetKeyName(row)));
    SG_Keys->SetCell(2, row, Caption(UserTypeCaption(cfg.GetKeyType(row))));
    SG_Keys->SetCell(3, row, FromModel(cfg.GetKeyCode(row)));
    SG_Keys->SetCell(4, row, QString::fromStdString(PartsToText(cfg.GetKeyParts(row))));
    TGridEditing::SG_Edit_Enable(ekMaskEdit, SG_Keys, row, 1);
    TGridEditing::SG_Edit_Enable(ekComboBox, SG_Keys, row, 2);
    TGridEditing::SG_Edit_Enable(ekMaskEdit, SG_Keys, row, 3);
    TGridEditing::SG_Edit_Enable(ekCheckList, SG_Keys, row, 4);
}

// Covers data rows 1 to kKeyCount.
void TKeysPage::Redraw_Keys() {
    CB_HideKeyCodes->setChecked(ShowKeyCodes);
    for (int row = 1; row <= kKeyCount; ++row)
        WriteKeyRow(row);
}

// Nothing is left to unload: each cell is stored as its editor closes.
void TKeysPage::UnLoad_Keys() {}

void TKeysPage::Keys_SaveName(int row, const std::string& name) {
    State.WorkConfig->SetKeyName(row, name);
    WriteKeyRow(row);
}

void TKeysPage::Keys_SaveType(int row, int mode) {
    // The stored name may be shortened to make room for the mode's mark.
    State.WorkConfig->SetKeyType(row, mode);
    WriteKeyRow(row);
    // The mode decides the row's colour, so the whole row is repainted.
    SG_Keys->RepaintRow(row);
}

void TKeysPage::Keys_SaveCode(int row, const std::string& code) {
    // The cell is rewritten either way, so a refused code gives way to the stored one.
    const KeyCodeCommit result = CommitKeyCode(*State.WorkConfig, row, code);
    WriteKeyRow(row);
    // The notice appears only for a refused code that has a holder other than 0.
    if (!result.stored && result.holder != 0)
        ShowDuplicateNotice(row, result.holder);
}

void TKeysPage::Keys_SaveParts(int row, std::uint32_t parts) {
    State.WorkConfig->SetKeyParts(row, parts);
    WriteKeyRow(row);
}

void TKeysPage::ShowDuplicateNotice(int row, int holder) {
    const QRect cell = SG_Keys->GridCellRect(3, row);
    // The grid's position plus the cell's corner, 1 pixel in, gives page coordinates. The notice
    // is the size of the cell.
    ST_MessText->setGeometry(QRect(SG_Keys->pos() + cell.topLeft() + QPoint(1, 1), cell.size()));
    QFont font = SG_Keys->font();
    // One pixel smaller than the grid's font, so the text fits in the cell.
    font.setPixelSize(font.pixelSize() - 1);
    ST_MessText->setFont(font);
    ST_MessText->setText(QStringLiteral("Повтор (ключ №") + QString::number(holder) +
                         QStringLiteral(")"));
    ST_MessText->show();
    ST_MessText->raise();
    // The host hides the notice later. Asking for another edit also hides it at once.
    Host.HideNoticeLater(2000);
}

void TKeysPage::CreateUsersMenu() {
    KeysMenu = new QMenu(SG_Keys);
    KeysMenu->setObjectName(QStringLiteral("PM_Keys"));
    QAction* exportUsers = KeysMenu->addAction(QStringLiteral("Экспорт пользователей..."));
    exportUsers->setObjectName(QStringLiteral("A_ExportUsers"));
    QAction* importUsers = KeysMenu->addAction(QStringLiteral("Импорт пользователей..."));
    importUsers->setObjectName(QStringLiteral("A_ImportUsers"));
    // Queued: the menu is gone before a file dialog takes its place.
    connect(
        exportUsers, &QAction::triggered, this, [this] { Host.ExportUsers(); },
        Qt::QueuedConnection);
    connect(
        importUsers, &QAction::triggered, this, [this] { Host.ImportUsers(); },
        Qt::QueuedConnection);
    // Owned by the grid. It shows the menu at the pointer, or at the current cell when opened by
    // the menu key.
    new TUsersMenuWatch(KeysMenu, SG_Keys);
}

void TKeysPage::CB_HideKeyCodesClick() {
    // Checked means the codes are shown. Repainting the viewport redraws the code column through
    // PaintOwnCell.
    ShowKeyCodes = CB_HideKeyCodes->isChecked();
    SG_Keys->viewport()->update();
}

} // namespace zanor

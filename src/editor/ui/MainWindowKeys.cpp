// The key table: name, mode, code and partitions of each user; showing or hiding the codes;
// the notice of a code that another user already holds.
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "editor/ui/ModelText.h"
#include "model/Catalogues.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"
#include "widgets/DesignFonts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

namespace zanor {
namespace {} // namespace

// Builds and fills the key table page: a grid with one in-cell editor for each of columns 1 to 4,
// a box that shows or hides the codes, and a red notice label that starts hidden. Each editor is
// registered in EditorExits with a callback that takes the row and hands the edited value to a
// Keys_Save method. Each of those methods writes the value into State.WorkConfig and then rewrites
// the whole row from the configuration through WriteKeyRow. As a result the grid shows what the
// model kept, not what was typed. Redraw_Keys rewrites rows 1 to kKeyCount and copies ShowKeyCodes
// into the box.
void TForm2::Create_Keys() {
    // Five column widths in pixels. The rows written below run from 1 to kKeyCount, so the extra
    // row is row 0, which holds no key.
    const int widths[] = {37, 129, 172, 172, 235};
    SG_Keys = CreateGrid(Tab_Keys, 5, kKeyCount + 1, widths, 24,
                         {QStringLiteral("Пользователь"), QStringLiteral("Режим работы"),
                          QStringLiteral("Код управления"), QStringLiteral("Разделы")});
    SG_Keys->setObjectName(QStringLiteral("SG_Keys"));
    SG_Keys->move(8, 8);
    SG_Keys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar is always shown, and the grid is widened by the bar's hinted width so the
    // columns keep their full widths beside it.
    SG_Keys->resize(SG_Keys->width() + SG_Keys->verticalScrollBar()->sizeHint().width(), 372);
    SG_Keys->SetTag(1);
    // ShowKeyCodes starts false each time the page is created. The box only takes this value on
    // Redraw_Keys.
    ShowKeyCodes = false;
    AttachField(SG_Keys, fpKeys);

    KEY_SG_ME_Name = SG_Create_TextEdit(SG_Keys, 1);
    KEY_SG_ME_Name->setObjectName(QStringLiteral("KEY_SG_ME_Name"));
    KEY_SG_ME_Name->SetLengthLimit(8); // set again by the user's mode when the editor opens
    // The typed text is converted with ToModel before it is stored.
    EditorExits.insert(KEY_SG_ME_Name,
                       [this](int row) { Keys_SaveName(row, ToModel(KEY_SG_ME_Name->text())); });

    KEY_SG_CB_Type = SG_Create_ComboBox(SG_Keys, false, 2);
    KEY_SG_CB_Type->setObjectName(QStringLiteral("KEY_SG_CB_Type"));
    for (const R_NAME_Type& entry : UserTypeCatalogue())
        KEY_SG_CB_Type->AddCaption(Caption(entry.Caption));
    EditorExits.insert(KEY_SG_CB_Type, [this](int row) {
        const int index = KEY_SG_CB_Type->currentIndex();
        // With no item selected the index is -1. In that case the row's current type is stored
        // again, so the mode never becomes -1.
        Keys_SaveType(row, index >= 0 ? index : State.WorkConfig->GetKeyType(row));
    });

    KEY_SG_ME_Code = SG_Create_HexEdit(SG_Keys, 3, true);
    KEY_SG_ME_Code->setObjectName(QStringLiteral("KEY_SG_ME_Code"));
    KEY_SG_ME_Code->SetLengthLimit(kKeyCodeLength);
    QFont codeFont(MonoFamily());
    codeFont.setStyleHint(QFont::TypeWriter);
    // The code font is 3 pixels larger than the grid's font, bold and monospaced.
    codeFont.setPixelSize(SG_Keys->font().pixelSize() + 3);
    codeFont.setBold(true);
    KEY_SG_ME_Code->setFont(codeFont);
    // The code is compared with the stored codes, which are in capitals: a code read from a
    // file in small letters is compared and stored in capitals too.
    EditorExits.insert(KEY_SG_ME_Code, [this](int row) {
        Keys_SaveCode(row, Cp1251UpperText(ToModel(KEY_SG_ME_Code->text())));
    });

    KEY_SG_CLB_Part = SG_Create_CheckListBox(SG_Keys, false, 4);
    KEY_SG_CLB_Part->setObjectName(QStringLiteral("KEY_SG_CLB_Part"));
    QStringList items;
    // The items are "Раздел 1" to "Раздел kPartCount". CheckedParts turns the checked items into
    // the std::uint32_t that Keys_SaveParts stores.
    for (int p = 1; p <= kPartCount; ++p)
        items << QStringLiteral("Раздел ") + QString::number(p);
    KEY_SG_CLB_Part->SetItems(items);
    EditorExits.insert(KEY_SG_CLB_Part,
                       [this](int row) { Keys_SaveParts(row, CheckedParts(KEY_SG_CLB_Part)); });

    // Checked means the codes are shown: the click handler copies isChecked into ShowKeyCodes.
    CB_HideKeyCodes = new QCheckBox(QStringLiteral("Показывать коды"), Tab_Keys);
    CB_HideKeyCodes->setObjectName(QStringLiteral("CB_HideKeyCodes"));
    QFont bold = CB_HideKeyCodes->font();
    bold.setBold(true);
    CB_HideKeyCodes->setFont(bold);
    CB_HideKeyCodes->setAutoFillBackground(true);
    // The box sits 8 pixels below the bottom of the grid.
    CB_HideKeyCodes->setGeometry(8, SG_Keys->geometry().bottom() + 8, 250, 24);
    AttachField(CB_HideKeyCodes, fpKeys);
    connect(CB_HideKeyCodes, &QCheckBox::clicked, this, &TForm2::CB_HideKeyCodesClick);

    ST_MessText = new QLabel(Tab_Keys);
    ST_MessText->setObjectName(QStringLiteral("ST_MessText"));
    ST_MessText->setAlignment(Qt::AlignCenter);
    ST_MessText->setAutoFillBackground(true);
    // The notice is white text on a filled red background.
    QPalette red = ST_MessText->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setColor(QPalette::WindowText, QColor(255, 255, 255));
    ST_MessText->setPalette(red);
    ST_MessText->hide();

    SetHint(SG_Keys, 710);
    SetHint(KEY_SG_ME_Name, 711);
    SetHint(KEY_SG_CB_Type, 712);
    SetHint(KEY_SG_ME_Code, 713);
    SetHint(KEY_SG_CLB_Part, 714);
    CreateUsersMenu();
}

// Rewrites all four cells of a row from the configuration and re-enables each cell's editor kind.
// Every save goes through here, so a value that the model changed or refused appears as stored.
void TForm2::WriteKeyRow(int row) {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    SG_Keys->SetCell(1, row, FromModel(cfg.GetKeyName(row)));
    SG_Keys->SetCell(2, row, Caption(UserTypeCaption(cfg.GetKeyType(row))));
    SG_Keys->SetCell(3, row, FromModel(cfg.GetKeyCode(row)));
    SG_Keys->SetCell(4, row, QString::fromStdString(PartsToText(cfg.GetKeyParts(row))));
    SG_Edit_Enable(ekMaskEdit, SG_Keys, row, 1);
    SG_Edit_Enable(ekComboBox, SG_Keys, row, 2);
    SG_Edit_Enable(ekMaskEdit, SG_Keys, row, 3);
    SG_Edit_Enable(ekCheckList, SG_Keys, row, 4);
}

void TForm2::Redraw_Keys() {
    CB_HideKeyCodes->setChecked(ShowKeyCodes);
    for (int row = 1; row <= kKeyCount; ++row)
        WriteKeyRow(row);
}

// Has nothing to copy, because every key edit is stored when its editor is left.
void TForm2::UnLoad_Keys() {}

void TForm2::Keys_SaveName(int row, const std::string& name) {
    State.WorkConfig->SetKeyName(row, name);
    WriteKeyRow(row);
}

void TForm2::Keys_SaveType(int row, int mode) {
    // The stored name may be shortened to make room for the mode's mark.
    State.WorkConfig->SetKeyType(row, mode);
    WriteKeyRow(row);
    SG_Keys->RepaintRow(row);
}

void TForm2::Keys_SaveCode(int row, const std::string& code) {
    const KeyCodeCommit result = CommitKeyCode(*State.WorkConfig, row, code);
    WriteKeyRow(row);
    // The notice appears only when the code was refused and holder names a row. Example: row 3
    // enters a code that row 5 holds, so stored is false and holder is 5, which calls
    // ShowDuplicateNotice(3, 5). The cell still shows what the configuration holds for row 3. A
    // refusal with holder 0 shows nothing.
    if (!result.stored && result.holder != 0)
        ShowDuplicateNotice(row, result.holder);
}

void TForm2::Keys_SaveParts(int row, std::uint32_t parts) {
    State.WorkConfig->SetKeyParts(row, parts);
    WriteKeyRow(row);
}

void TForm2::CB_HideKeyCodesClick() {
    ShowKeyCodes = CB_HideKeyCodes->isChecked();
    // Only the viewport is repainted. No cell text changes here.
    SG_Keys->viewport()->update();
}

} // namespace zanor

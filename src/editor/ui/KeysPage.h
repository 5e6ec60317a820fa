#pragma once
// The page "Ключи": name, mode, code and partitions of each user; showing or hiding the codes;
// the notice of a code that another user already holds; the users menu of the table.

#include "editor/ui/GridEditing.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QMenu;

namespace zanor {

class TStringGrid;
class TGridMaskEdit;
class TGridComboBox;
class TGridCheckList;

class TKeysPage : public TTablePage {
public:
    TKeysPage(TPageHost& host, SharedState& state, TGridEditing& editing);

    void Create_Keys();
    void Redraw_Keys();
    void UnLoad_Keys();

    void Keys_SaveName(int row, const std::string& name);
    void Keys_SaveType(int row, int mode);
    void Keys_SaveCode(int row, const std::string& code);
    void Keys_SaveParts(int row, std::uint32_t parts);
    void CB_HideKeyCodesClick();
    QString SG_Edit_Tune(QWidget* editor, int col, int row) override;

    // The row colour of a user mode; invalid for "no colour".
    static QColor KEY_GetColorType(int mode);

    bool ShowKeyCodes = false;
    TStringGrid* SG_Keys = nullptr;
    QCheckBox* CB_HideKeyCodes = nullptr;
    QLabel* ST_MessText = nullptr; // the duplicate-code notice
    TGridMaskEdit* KEY_SG_ME_Name = nullptr;
    TGridComboBox* KEY_SG_CB_Type = nullptr;
    TGridMaskEdit* KEY_SG_ME_Code = nullptr;
    TGridCheckList* KEY_SG_CLB_Part = nullptr;
    QMenu* KeysMenu = nullptr; // export and import of the users

protected:
    QColor RowColor(int row) const override;
    bool PaintOwnCell(QPainter& painter, int col, int row, const QRect& rect, const QString& text,
                      bool focusedCell) const override;

private:
    void WriteKeyRow(int row);
    void ShowDuplicateNotice(int row, int holder);
    void CreateUsersMenu();
};

} // namespace zanor

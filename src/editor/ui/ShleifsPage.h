#pragma once
// The page "Шлейфы": type, delay, name and partition of each loop, and the alarm-repeat list.

#include "editor/ui/GridEditing.h"

#include <cstdint>
#include <string>

class QComboBox;

namespace zanor {

class TStringGrid;
class TGridMaskEdit;
class TGridComboBox;

class TShleifsPage : public TTablePage {
public:
    TShleifsPage(TPageHost& host, SharedState& state, TGridEditing& editing);

    void Create_Shleifs();
    void Redraw_Shleifs();
    void UnLoad_Shleifs();
    // The alarm-repeat list alone, without the row rules of the unload.
    void UnLoad_ShleifControls();

    void Shleifs_SaveType(int row, std::int32_t type);
    void Shleifs_SaveDelay(int row, std::int32_t n);
    void Shleifs_SaveName(int row, const std::string& name);
    void Shleifs_SavePart(int row, int part);

    // The row colour of a loop type; invalid for "no colour".
    static QColor SHL_GetColorType(std::int32_t type);

    TStringGrid* SG_Shleifs = nullptr;
    QLabel* L_Shleif_AlarmRepeat1 = nullptr;
    QLabel* L_Shleif_AlarmRepeat2 = nullptr;
    QComboBox* CB_Shleif_AlarmRepeat = nullptr;
    TGridComboBox* SHL_SG_CB_Type = nullptr;
    TGridMaskEdit* SHL_SG_ME_Delay = nullptr;
    TGridMaskEdit* SHL_SG_ME_Name = nullptr;
    TGridComboBox* SHL_SG_CB_Part = nullptr;

protected:
    QColor RowColor(int row) const override;

private:
    void WriteShleifRow(int row);
};

} // namespace zanor

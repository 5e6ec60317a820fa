#pragma once
// The page "Реле": mode, time and partitions of each relay, and the two relay flags.

#include "editor/ui/GridEditing.h"

#include <cstdint>

class QCheckBox;

namespace zanor {

class TStringGrid;
class TGridMaskEdit;
class TGridComboBox;
class TGridCheckList;

class TRelePage : public TTablePage {
public:
    TRelePage(TPageHost& host, SharedState& state, TGridEditing& editing);

    void Create_Rele();
    void Redraw_Rele();
    void UnLoad_Rele();
    // The two relay flags alone, without the row rules of the unload.
    void UnLoad_ReleControls();

    void Reles_SaveType(int row, std::int32_t mode);
    void Reles_SaveDelay(int row, std::int32_t n);
    void Reles_SaveParts(int row, std::uint32_t parts);

    // The row colour of a relay mode; invalid for "no colour".
    static QColor RELE_GetColorType(std::int32_t mode);

    TStringGrid* SG_Reles = nullptr;
    QCheckBox* CB_Rele_ActiveKTS = nullptr;
    QCheckBox* CB_Rele_ActiveTamper = nullptr;
    TGridComboBox* RELE_SG_CB_Type = nullptr;
    TGridMaskEdit* RELE_SG_ME_Delay = nullptr;
    // Two editors on the partition column: a check list, or a list of one for single modes.
    TGridCheckList* RELE_SG_CLB_Part = nullptr;
    TGridComboBox* RELE_SG_CB_Part = nullptr;

protected:
    QColor RowColor(int row) const override;

private:
    void WriteReleRow(int row);
};

} // namespace zanor

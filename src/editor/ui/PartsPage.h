/*
 * Declares the partition page: Create_Parts builds the delay grid, Redraw_Parts fills every row
 * from the work configuration, and Parts_SaveDelay stores one edited delay and redraws its row.
 */
#pragma once
// The page "Разделы": the exit delay of each partition.

#include "editor/ui/GridEditing.h"

#include <cstdint>

namespace zanor {

class TStringGrid;
class TGridMaskEdit;

class TPartsPage : public TTablePage {
public:
    TPartsPage(TPageHost& host, SharedState& state, TGridEditing& editing);

    void Create_Parts();
    void Redraw_Parts();
    void Parts_SaveDelay(int row, std::int32_t n);

    TStringGrid* SG_Parts = nullptr;
    TGridMaskEdit* PARTS_SG_ME_Delay = nullptr;

protected:
    QString ShownText(const QString& text) const override;

private:
    // Puts one partition's stored delay into column 1 of its row.
    void WritePartRow(int row);
};

} // namespace zanor

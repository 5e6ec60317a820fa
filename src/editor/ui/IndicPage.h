#pragma once
// Page "Индикация": the external indicator, the buzzer and the siren, with the siren-partition
// cell whose check list stores the partitions as soon as it closes.

#include "editor/ui/PageHost.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QSlider;
class QTableWidget;

namespace zanor {

struct SharedState;
class TPageEdit;
class TUpDown;

class TIndicPage : public QWidget {
    Q_OBJECT

public:
    // Works on `*state.WorkConfig` as it is when a routine runs.
    TIndicPage(SharedState& state, TPageHost& host);

    void Create_Indic();
    void Redraw_Indic();
    void UnLoad_Indic();

    void TB_Indic_IntZummerChange();
    // The partition of the external indicator is stored at once.
    void E_Indic_ZoneChange();
    // Opens PARTS_CLB over the siren cell with the marks of the cell's text.
    void SG_Indic_Sirena_Parts_Edit();
    // Stores the marked partitions, writes them into the cell and hides the list.
    void PARTS_CLB_Exit();
    // Enter and Escape alike: the focus goes back to the cell, and the list closes, storing.
    void CloseSirenList();
    void PARTS_CLB_DblClick();
    // The siren list is open: its marks are not stored yet.
    bool SirenListOpen() const;

    // Controls (object names equal to these names).
    QGroupBox* GB_Indic_DutyMode = nullptr;
    QGroupBox* GB_Indic_SignalAndInd = nullptr;
    QLabel* L_Indic_ExtIndic_1 = nullptr;
    QLabel* L_Indic_ExtIndic_2 = nullptr;
    TPageEdit* E_Indic_ExtIndic = nullptr;
    TUpDown* UD_Indic_ExtIndic = nullptr;
    QLabel* L_Indic_ExtIndic_3 = nullptr;
    QLabel* L_Indic_Zone1 = nullptr;
    QLabel* L_Indic_Zone3 = nullptr;
    QComboBox* CB_Indic_Zone = nullptr;
    QLabel* L_Indic_IntZummer_1 = nullptr;
    QLabel* L_Indic_IntZummer_2 = nullptr;
    QSlider* TB_Indic_IntZummer = nullptr;
    QLabel* L_Indic_IntZummer_3 = nullptr;
    QLabel* L_Indic_Sirena_1 = nullptr;
    QLabel* L_Indic_Sirena_2 = nullptr;
    TPageEdit* E_Indic_Sirena = nullptr;
    TUpDown* UD_Indic_Sirena = nullptr;
    QLabel* L_Indic_Sirena_3 = nullptr;
    QLabel* L_Indic_Sirena_Parts = nullptr;
    QTableWidget* SG_Indic_Sirena_Parts = nullptr;
    QListWidget* PARTS_CLB = nullptr;

private:
    SharedState& State;
    TPageHost& Host;
    QObject* SirenListEvents = nullptr;
};

} // namespace zanor

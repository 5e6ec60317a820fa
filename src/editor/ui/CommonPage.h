#pragma once
// Page "Общие": the file keys and the administrator password, and below them the two groups of
// device modes that belong to the page "Режимы", whose tab stays hidden.

#include "editor/ui/PageHost.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;

namespace zanor {

struct SharedState;
class TPageEdit;

class TCommonPage : public QWidget {
    Q_OBJECT

public:
    // Works on `*state.WorkConfig` as it is when a routine runs.
    TCommonPage(SharedState& state, TPageHost& host);

    void Create_Common();
    void Redraw_Common();
    void UnLoad_Common();

    // The groups of "Режимы" are built on this page and placed by MoveModeGroups.
    void Create_Mode();
    void Redraw_Mode();
    void UnLoad_Mode();
    // Puts the two mode groups where the modem's groups would be (done once, at creation).
    void MoveModeGroups();

    void TB_Mode_AccelChange();
    void CB_Mode_PowerOffMode_Enter();
    void CB_Mode_PowerOffMode_Exit();

    // Controls (object names equal to these names).
    QLabel* L_Common_KEY = nullptr;
    TPageEdit* E_Common_KEY = nullptr;
    QLabel* L_Common_KEYOld = nullptr;
    TPageEdit* E_Common_KEYOld = nullptr;
    QLabel* L_Common_Password = nullptr;
    TPageEdit* E_Common_Password = nullptr;
    QGroupBox* G_PhonesNumber = nullptr;
    QGroupBox* G_Common_ParamBalance = nullptr;
    QGroupBox* GB_Mode_GuardDevice = nullptr;
    QCheckBox* CB_Mode_UnlockMode = nullptr;
    QCheckBox* CB_Mode_EnterEnable = nullptr;
    QCheckBox* CB_Mode_LockNoIP = nullptr;
    QLabel* L_Mode_LockNoIP = nullptr;
    QGroupBox* GB_Mode_Common = nullptr;
    QCheckBox* CB_Mode_LogEnable = nullptr;
    QLabel* L_Mode_MasterIP1 = nullptr;
    QLabel* L_Mode_Accel1 = nullptr;
    QSlider* TB_Mode_Accel = nullptr;
    QLabel* L_Mode_Accel2 = nullptr;
    QLabel* L_Mode_PowerOffMode1 = nullptr;
    QLabel* L_Mode_PowerOffMode2 = nullptr;
    QComboBox* CB_Mode_PowerOffMode = nullptr;

private:
    SharedState& State;
    TPageHost& Host;
};

} // namespace zanor

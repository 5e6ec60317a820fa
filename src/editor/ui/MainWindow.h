#pragma once
// The configurator's main window: the command buttons along the bottom, the parameter pages,
// the file list that takes their place while a file is chosen, and the status line. Its
// methods are spread over MainWindow*.cpp by concern.

#include "editor/UndoHistory.h"
#include "editor/ui/FileListPage.h"
#include "editor/ui/PageHost.h"
#include "files/DeviceFiles.h"
#include "files/FileNameMask.h"
#include "files/SafeFile.h"
#include "files/ui/Drives.h"
#include "files/ui/StandardDialogs.h"
#include "widgets/StringGrid.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QRect;
class QSlider;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace zanor {

struct SharedState;
class T_Command_DEVICE;
class TBitBtn;
class TFormButtons;
class TFormErrorMessage;
class TFormOkMessage;
class TFormDialogSetKeyConfig;
class TStringGrid;
class TGridMaskEdit;
class TGridComboBox;
class TGridCheckList;
class TGridEditWatch;
class TPageEdit;
class TUpDown;
class TDialogConfig;
class TFormLogicalDisks;
class TFormPanelChanges;
class TFindBar;
struct RuleTarget;
struct RuleViolation;

class TForm2 : public QWidget, public TPageHost, public TFileListHost {
    Q_OBJECT

public:
    // Kinds of the status line.
    enum TStatusKind : int { skDefault = 0, skSavedFile = 1, skDeviceFile = 2 };

    static constexpr int kColumnEditorRole = TStringGrid::kColumnEditorRole;

    static constexpr int kClientWidth = 792;
    static constexpr int kClientHeight = 556;

    // `arguments` is the command line without the program name: [-debug] [FILE].
    TForm2(zanor::SharedState& state, QStringList arguments, QWidget* parent = nullptr);
    ~TForm2() override;

    // The message windows and the key dialog are created after the main window at start-up.
    void SetDialogs(TFormErrorMessage* error, TFormOkMessage* ok, TFormDialogSetKeyConfig* key);

    // First showing: defaults, command line, start-up file, status line, title. Runs once, from
    // the first show event.
    void FormShow();

    void FormatStaticTextStatus(const QString& path, int kind, const QString& date,
                                const QString& version);
    void Redraw_All();
    void UnLoad_All();
    // Makes `page` the active page by stepping over the shown tabs, then focuses `control`.
    void GotoItem(QWidget* page, QWidget* control);
    void B_DefaultClick();
    void B_ConfigClick();
    void T_HideToolTipTimer();

    // The configuration text (Windows-1251, CR LF lines) read last; Memo1 shows it.
    const std::string& ConfigText() const { return ConfigTextBytes; }
    void SetConfigText(std::string cp1251) override;
    // Resets `target`, reads the configuration text into it and completes its file keys with
    // `key`, then redraws every page.
    void LoadFormFromFile(zanor::T_Command_DEVICE& target, std::string_view key);

    // Attachments for the fields of the pages: focus events with per-page memory, a label
    // whose click focuses its field, an up-down spinner whose press focuses its field.
    void AttachField(QWidget* field, TFocusPage page) override;
    void LinkLabel(QLabel* label, QWidget* field) override;
    void LinkUpDown(QWidget* upDown, QWidget* field) override;

    void Event_Enter(QWidget* control);
    void Event_Exit(QWidget* control);
    void Event_EnterCommon(QWidget* control) { EnterPage(fpCommon, control); }
    void Event_EnterMode(QWidget* control) { EnterPage(fpMode, control); }
    void Event_EnterIndic(QWidget* control) { EnterPage(fpIndic, control); }
    void Event_EnterShleifs(QWidget* control) { EnterPage(fpShleifs, control); }
    void Event_EnterRele(QWidget* control) { EnterPage(fpRele, control); }
    void Event_EnterKey(QWidget* control) { EnterPage(fpKeys, control); }
    void Event_EnterSMS(QWidget* control) { EnterPage(fpSMS, control); }
    void Event_EnterSMSK(QWidget* control) { EnterPage(fpSMSK, control); }
    void Event_EnterGSM(QWidget* control) { EnterPage(fpGSM, control); }
    void Event_EnterPK4(QWidget* control) { EnterPage(fpPK4, control); }
    void Event_GPRSEnter(QWidget* control) { EnterPage(fpGPRS, control); }
    void Event_EnterLAN(QWidget*) {}
    void Event_LabelClick(QLabel* label);
    void Event_UpDownMouseDown(QWidget* upDown);
    void Event_ButtonEnter(TBitBtn* button);
    void Event_ButtonExit(TBitBtn* button);
    void DrawButtons(); // every picture button in its focused or normal look

    // The application-wide hint hook: the hint of the tab or grid column under `pos` (in
    // `widget`'s coordinates), with the area in which it stays valid. False: leave the
    // widget's own hint.
    bool My_onShowHint(QWidget* widget, const QPoint& pos, QString& hint, QRect& area) const;
    // Makes My_onShowHint the application's hint hook (done by the first showing).
    void InstallHintHook();

    // Files and device: the drives, the standard dialogs and the file writer the window uses;
    // the system's own unless a caller (a test) installs others, which must outlive the window.
    // Drives are taken by the device disk window when it is first used.
    void SetDrives(Drives* drives) { DrivesIn = drives; }
    void SetStandardDialogs(StandardDialogs* dialogs) { DialogsIn = dialogs; }
    void SetFileWriter(SafeFileWriter* writer) { FileWriterIn = writer; }
    Drives& DriveList();
    StandardDialogs& Dialogs();
    SafeFileWriter& FileWriter();
    TFormLogicalDisks& LogicalDisks();

    // Files and device: opening, saving, writing to the panel, printing.
    void B_OpenClick();
    void B_OpenDirectlyClick();
    void OpenFileDirectly();
    void B_SaveClick();
    void B_SaveToDeviceClick();
    void B_PrintClick();

    // Consistency checks before saving and writing: true to go on.
    bool Check_All();
    bool Check_Mode();
    bool Check_Indic();
    bool Check_Parts();
    bool Check_Shleifs();
    bool Check_Rele();
    bool Check_Keys();
    bool Check_Common();

    // Panel safety: the folder that keeps the panel's previous config.ini files; the user's
    // data folder unless a caller (a test) names another. Empty when the user has no usable
    // data folder.
    void SetPanelBackupFolder(const QString& folder) { PanelBackupFolderIn = folder; }
    QString PanelBackupFolder() const;

    QWidget* LastFocused(TFocusPage page) const { return LastFocusedFields[page]; }
    QWidget* Page(TFocusPage page) const;
    bool ShowKeyCodes = false;

    // Page operations, page by page.
    void Create_Common();
    void Redraw_Common();
    void UnLoad_Common();

    void Create_Mode();
    void Redraw_Mode();
    void UnLoad_Mode();

    void Create_Indic();
    void Redraw_Indic();
    void UnLoad_Indic();

    void Create_Parts();
    void Redraw_Parts();

    void Create_Shleifs();
    void Redraw_Shleifs();
    void UnLoad_Shleifs();

    void Create_Rele();
    void Redraw_Rele();
    void UnLoad_Rele();

    void Create_Keys();
    void Redraw_Keys();
    void UnLoad_Keys();

    // The hidden communication pages: empty frames.
    void Create_SMS();
    void Create_SMSK();
    void Create_GSM();
    void Create_PK4();
    void Create_GPRS();
    void Create_LAN();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override; // panel safety: asks over unsaved edits
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildButtons();
    void BuildPages();
    void BuildFileList();
    TBitBtn* MakeButton(const char* name, int tag, int left, int width);
    QWidget* AddPage(const char* name, const QString& caption, bool shown);

    void EnterPage(TFocusPage page, QWidget* control);
    void PageShown(int index);
    void SetWindowTitleFor(const QString& path);
    void LoadStartupFile(QString path);
    void FallBackToDefaults();
    bool LoadPlainFile(const QString& path);
    // The same for a file named by the bytes the system gave (a name that is no valid UTF-8).
    bool LoadPlainFile(const std::filesystem::path& file);
    void SetFileStatus(const QString& path, int kind);
    // `shownPath` is what the status shows; the date is that of `file`.
    void SetFileStatus(const QString& shownPath, const std::filesystem::path& file, int kind);

    // Files and device.
    bool OpenConfigFile(const QString& path);
    bool ListModeOpenSave() const;
    QString ProposedSaveName() const;
    bool CommitAndCheck();
    bool StoreFile(const QString& path, std::string_view bytes);
    void ShowWriteError(const QString& error, const QString& recommendation);
    void ShowDone(const QString& secondLine);
    // The chosen disk's root folder and what it was when the disk window listed it.
    struct DeviceRoot {
        QString path;
        std::optional<FolderIdentity> identity;
    };
    DeviceRoot ChooseDeviceRoot();
    // The chosen root opened for writing, when it is still the folder that was listed; else
    // the error window and an empty handle.
    FolderHandle OpenDeviceFolder(const DeviceRoot& root);
    void ShowDeviceWriteError(SafeWriteResult result);
    bool WriteDeviceConfig(const FolderHandle& folder, std::string_view bytes);
    void WriteDeviceClock(const FolderHandle& folder);
    bool CheckRules(std::initializer_list<int> rules);
    bool ReportViolation(const RuleViolation& violation);
    void RedrawRulePage(int rule);
    void GotoRuleTarget(const RuleTarget& target);

    // Panel safety: the changes window and backup before the panel's file is replaced, the
    // read-back after it, and the text last opened, saved or written for the close guard.
    enum { kSaveEdits, kDiscardEdits, kCancelClose };
    TFormPanelChanges& PanelChangesWindow();
    QString NewPanelBackupPath(const QString& configPath) const;
    bool ConfirmPanelReplace(const FolderHandle& folder, const QString& configPath,
                             std::string_view bytes, QString& backupPath);
    bool KeepPanelFile(const std::string& old, const QString& configPath, QString& backupPath);
    bool PanelKeptFile(const FolderHandle& folder, std::string_view bytes,
                       const QString& backupPath);
    void MarkConfigSaved(std::string text) { SavedConfigText = std::move(text); }
    static std::string TextAsUnloaded(const T_Command_DEVICE& config);
    bool HasUnsavedEdits();
    int AskSaveBeforeClose();

    // Calls into the shared dialogs and drawing helpers.
    bool AskResetConfirmation();
    void ShowLockNotice();
    void ShowOpenError();
    bool LoadEncryptedFile(const QString& path, std::string& key);
    bool LoadEncryptedFile(const std::filesystem::path& file, std::string& key);
    void ClearFileKeyField();
    void PaintControl(QWidget* control, bool focused);
    void SetHint(QWidget* control, int row);

public:
    // Controls (object names equal to these names).
    TBitBtn* B_Open = nullptr;
    TBitBtn* B_Print = nullptr;
    TBitBtn* B_SaveToDevice = nullptr;
    TBitBtn* B_Save = nullptr;
    TBitBtn* B_Default = nullptr;
    TBitBtn* B_Config = nullptr;
    TBitBtn* B_CancelOpenList = nullptr;
    TBitBtn* B_OpenLIst = nullptr;
    TBitBtn* B_OpenDirectly = nullptr;
    QTabWidget* PagesParam = nullptr;
    QWidget* Tab_Common = nullptr;
    QWidget* Tab_Mode = nullptr;
    QWidget* Tab_Indic = nullptr;
    QWidget* Tab_Parts = nullptr;
    QWidget* Tab_Shleifs = nullptr;
    QWidget* Tab_Rele = nullptr;
    QWidget* Tab_Keys = nullptr;
    QWidget* Tab_SMS = nullptr;
    QWidget* Tab_SMSK = nullptr;
    QWidget* Tab_GSM = nullptr;
    QWidget* Tab_PK4 = nullptr;
    QWidget* Tab_GPRS = nullptr;
    QWidget* Tab_LAN = nullptr;
    QWidget* TabDebug = nullptr;
    QLabel* StaticTextStatus = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TFileListPage* ListFileConfig = nullptr;
    QTimer* T_HideToolTip = nullptr;

    // Working settings (read when the window is created) and the dialog that edits them,
    // created at its first use.
public:
    TParamWork ParamWork;
    TDialogConfig* DialogConfig();

    // The configuration file list (FileListPage.h) takes the pages' place while a file is
    // chosen; the window switches between the two and loads the chosen file.
public:
    void ButtonVisible(bool visible);
    void OpenFileListLayout(); // the list branch of "Открыть"
    void B_CancelOpenListClick() override;

private:
    QString SaveFolder() const override;
    void EnableListOpen(bool enabled) override;
    void OpenListedFile(const std::filesystem::path& file, const QString& shownPath,
                        bool encrypted) override;

private:
    TDialogConfig* DialogConfigWindow = nullptr;
    void ShowSettingsStoreError();

private:
    zanor::SharedState& State;
    QStringList Arguments;
    std::string ConfigTextBytes;
    bool Shown = false;
    std::array<QPointer<QWidget>, kFocusPageCount> LastFocusedFields;
    QHash<const QObject*, TFocusPage> FieldPages;
    QHash<const QObject*, QPointer<QWidget>> UpDownFields;
    TFormErrorMessage* FormErrorMessage = nullptr;
    TFormOkMessage* FormOkMessage = nullptr;
    TFormDialogSetKeyConfig* FormDialogSetKeyConfig = nullptr;
    TFormButtons* Buttons = nullptr;

    // Files and device.
    Drives* DrivesIn = nullptr;
    StandardDialogs* DialogsIn = nullptr;
    SafeFileWriter* FileWriterIn = nullptr;
    std::unique_ptr<SystemDrives> OwnDrives;
    std::unique_ptr<SystemDialogs> OwnDialogs;
    std::unique_ptr<SafeFileWriter> OwnFileWriter;
    TFormLogicalDisks* FormLogicalDisks = nullptr;
    QString SaveDialogFolder; // set once in list mode, kept for the run

    // ---- Tables (partitions, loops, relays, keys) and their in-place editors ----
public:
    TStringGrid* SG_Parts = nullptr;
    TStringGrid* SG_Shleifs = nullptr;
    TStringGrid* SG_Reles = nullptr;
    TStringGrid* SG_Keys = nullptr;
    QLabel* L_Shleif_AlarmRepeat1 = nullptr;
    QLabel* L_Shleif_AlarmRepeat2 = nullptr;
    QComboBox* CB_Shleif_AlarmRepeat = nullptr;
    QCheckBox* CB_Rele_ActiveKTS = nullptr;
    QCheckBox* CB_Rele_ActiveTamper = nullptr;
    QCheckBox* CB_HideKeyCodes = nullptr;
    QLabel* ST_MessText = nullptr; // the duplicate-code notice
    // The editors, one per column (two on the relay partition column).
    TGridMaskEdit* PARTS_SG_ME_Delay = nullptr;
    TGridComboBox* SHL_SG_CB_Type = nullptr;
    TGridMaskEdit* SHL_SG_ME_Delay = nullptr;
    TGridMaskEdit* SHL_SG_ME_Name = nullptr;
    TGridComboBox* SHL_SG_CB_Part = nullptr;
    TGridComboBox* RELE_SG_CB_Type = nullptr;
    TGridMaskEdit* RELE_SG_ME_Delay = nullptr;
    TGridCheckList* RELE_SG_CLB_Part = nullptr;
    TGridComboBox* RELE_SG_CB_Part = nullptr;
    TGridMaskEdit* KEY_SG_ME_Name = nullptr;
    TGridComboBox* KEY_SG_CB_Type = nullptr;
    TGridMaskEdit* KEY_SG_ME_Code = nullptr;
    TGridCheckList* KEY_SG_CLB_Part = nullptr;
    // The hint window right of an open drop-down list, showing the focused item's explanation.
    QLabel* ExplanationHint = nullptr;
    int ComboCloseUpSkips = 0;

    // Commits: the core rule changes the configuration, then the row's cells are rewritten.
    void Parts_SaveDelay(int row, std::int32_t n);
    void Shleifs_SaveType(int row, std::int32_t type);
    void Shleifs_SaveDelay(int row, std::int32_t n);
    void Shleifs_SaveName(int row, const std::string& name);
    void Shleifs_SavePart(int row, int part);
    void Reles_SaveType(int row, std::int32_t mode);
    void Reles_SaveDelay(int row, std::int32_t n);
    void Reles_SaveParts(int row, std::uint32_t parts);
    void Keys_SaveName(int row, const std::string& name);
    void Keys_SaveType(int row, int mode);
    void Keys_SaveCode(int row, const std::string& code);
    void Keys_SaveParts(int row, std::uint32_t parts);
    void CB_HideKeyCodesClick();

    // Row colours by loop type, relay mode and user mode; invalid for "no colour".
    static QColor SHL_GetColorType(std::int32_t type);
    static QColor RELE_GetColorType(std::int32_t mode);
    static QColor KEY_GetColorType(int mode);

    // The editor registry and the editing cycle.
    TGridMaskEdit* SG_Create_DigitEdit(TStringGrid* grid, int col);
    TGridMaskEdit* SG_Create_HexEdit(TStringGrid* grid, int col, bool withStar);
    TGridMaskEdit* SG_Create_TextEdit(TStringGrid* grid, int col);
    TGridComboBox* SG_Create_ComboBox(TStringGrid* grid, bool toList, int col);
    TGridCheckList* SG_Create_CheckListBox(TStringGrid* grid, bool toList, int col);
    // Attaches the column's editor of that kind (0: none) to a data cell.
    void SG_Edit_Enable(int kind, TStringGrid* grid, int row, int col);
    void SG_Open_Edit(TStringGrid* grid);
    QString SG_Edit_Tune(int gridTag, QWidget* editor, int col, int row);
    // Sets the check marks of a check list from a partition text such as "1-3,5".
    static void Set_CheckListBox(const QString& text, const QString& itemSeparator,
                                 QListWidget* list, const QString& rangeSeparator);
    // The editor open over a cell, or none.
    QWidget* OpenGridEditor() const { return OpenEditor; }
    // Ends the open edit, committing its value; `focusGrid`: the grid takes the focus back.
    void CloseGridEditor(bool focusGrid);
    // Ends whatever edit is open (a grid editor, the siren check list), committing it: done
    // before the window closes and before every command that reads the configuration.
    void CommitOpenEdits();
    void SG_CB_CloseUp(TGridComboBox* combo);

private:
    void WritePartRow(int row);
    void WriteShleifRow(int row);
    void WriteReleRow(int row);
    void WriteKeyRow(int row);
    TStringGrid* CreateGrid(QWidget* page, int cols, int rows, const int* widths, int rowHeight,
                            const QStringList& titles);
    void RegisterEditor(QWidget* editor, TStringGrid* grid, int col, bool toList,
                        std::function<void(int row)> exitHandler);
    void PlaceEditor(QWidget* editor, TStringGrid* grid);
    void SG_Open_MaskEdit(TStringGrid* grid, TGridMaskEdit* editor, const QString& initial);
    void SG_Open_ComboBox(TStringGrid* grid, TGridComboBox* editor);
    void SG_Open_CheckListBox(TStringGrid* grid, TGridCheckList* editor);
    void ShowExplanation(TGridComboBox* combo, int index, const QRect& itemRect);
    void ShowDuplicateNotice(int row, int holder);
    void PaintTableCell(TStringGrid* grid, QPainter& painter, int col, int row, const QRect& rect,
                        const QString& text, bool focusedCell) const;
    std::uint32_t CheckedParts(const TGridCheckList* list) const;

    QHash<const QObject*, std::function<void(int row)>> EditorExits;
    QPointer<QWidget> OpenEditor;
    int OpenRow = 0;
    TGridEditWatch* EditWatch = nullptr;
    friend class TGridEditWatch;

    // Parameter pages "Общие", "Режимы" (its tab hidden, its two groups shown on "Общие") and
    // "Индикация" with the siren-partition cell and its check list.
public:
    void TB_Mode_AccelChange();
    void TB_Indic_IntZummerChange();
    void E_Indic_ZoneChange();
    void CB_Mode_PowerOffMode_Enter();
    void CB_Mode_PowerOffMode_Exit();
    // Opens PARTS_CLB over the siren cell with the marks of the cell's text.
    void SG_Indic_Sirena_Parts_Edit();
    // Stores the marked partitions, writes them into the cell and hides the list.
    void PARTS_CLB_Exit();
    // Enter and Escape alike: the focus goes back to the cell, and the list closes, storing.
    void CloseSirenList();
    void PARTS_CLB_DblClick();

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
    // Puts the two groups of the hidden "Режимы" page onto "Общие" (done once, at creation).
    void MoveModeGroups();
    QObject* SirenListEvents = nullptr;

    // ---- Editing aids: undo and redo (MainWindowUndo.cpp), find in the loop and key tables
    // (MainWindowFind.cpp), accessible names (MainWindowAccess.cpp) ----
public:
    // Builds the shortcuts, the find fields and the accessible names (once, at creation).
    void InstallEditingAids();
    // Stops looking at the application's events (before the window's parts go).
    void StopEditingAids();
    // Ctrl+Z and Ctrl+Y / Ctrl+Shift+Z: a text field being edited and an open cell editor keep
    // them for their own text; elsewhere they step through the configuration's history.
    void EditUndo();
    void EditRedo();
    // A new history that starts at the configuration now in the window (after every load).
    void StartUndoHistory();
    // Makes what the window would write the newest step when a commit changed it.
    void RecordUndoStep();
    const UndoHistory& History() const { return UndoSteps; }
    // Ctrl+F on the loop or key page; F3 / Shift+F3 the next / previous match.
    void ShowFindBar();
    void FindNext(int direction);
    void HideFindBar();
    TFindBar* FindBar(QWidget* page) const;

private:
    void UnLoad_PageFields();
    // The configuration as saving would write it: page fields unloaded, table rules applied.
    T_Command_DEVICE ConfigAsWritten();
    // The loop and relay pages' own controls (alarm repeat, the two relay flags), without the
    // row rules of their unloads.
    void UnLoad_ShleifControls();
    void UnLoad_ReleControls();
    void RestoreUndoStep(const UndoStep& step);
    bool TextFieldTakesUndo(bool redo);
    void CreateFindBars();
    void SetAccessibleNames();
    UndoHistory UndoSteps;
    bool RestoringUndo = false;
    bool UndoBaseNotePending = false;
    QObject* UndoWatch = nullptr;
    TFindBar* FindBarKeys = nullptr;
    TFindBar* FindBarShleifs = nullptr;
    friend class TUndoWatch;

    // ---- Users in bulk: the key table's menu exports the users as a spreadsheet list and
    // imports one (MainWindowUsers.cpp) ----
public:
    void ExportUsers();
    // Shows what the chosen list changes, or the rows it cannot take; applies it on the
    // installer's word, as one undo step.
    void ImportUsers();

private:
    void CreateUsersMenu();
    QMenu* KeysMenu = nullptr;
    QString UsersListFolder; // where the last list was written or read
    friend class TUsersMenuWatch;

private:
    // Panel safety.
    TFormPanelChanges* FormPanelChanges = nullptr;
    QString PanelBackupFolderIn;
    std::string SavedConfigText;
};

} // namespace zanor

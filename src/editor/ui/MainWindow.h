#pragma once
// The configurator's main window: the command buttons along the bottom, the parameter pages,
// the file list that takes their place while a file is chosen, and the status line. Its
// methods are spread over MainWindow*.cpp by concern.

#include "editor/ui/CommonPage.h"
#include "editor/ui/EditingAids.h"
#include "editor/ui/FileListPage.h"
#include "editor/ui/IndicPage.h"
#include "editor/ui/PageHost.h"
#include "editor/ui/PanelWrite.h"
#include "files/DeviceFiles.h"
#include "files/FileNameMask.h"
#include "files/SafeFile.h"
#include "files/ui/Drives.h"
#include "files/ui/StandardDialogs.h"
#include "widgets/StringGrid.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QRect;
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
class TGridEditing;
class TPartsPage;
class TShleifsPage;
class TRelePage;
class TKeysPage;
class TDialogConfig;
class TFormLogicalDisks;
struct RuleTarget;
struct RuleViolation;

class TForm2 : public QWidget, public TPageHost, public TFileListHost, public TPanelWriteHost {
    Q_OBJECT

public:
    // Kinds of the status line.
    enum TStatusKind : int { skDefault = 0, skSavedFile = 1, skDeviceFile = 2 };

    static constexpr int kColumnEditorRole = TStringGrid::kColumnEditorRole;

    static constexpr int kClientWidth = 792;
    static constexpr int kClientHeight = 556;

    // When the parts of the window that the first paint does not show are built: in the
    // constructor, or (the program's own start) one part per turn of the event loop right after
    // the first paint, and at once wherever something needs them first.
    enum class Building { AtOnce, AfterFirstPaint };

    // `arguments` is the command line without the program name: [-debug] [FILE].
    TForm2(zanor::SharedState& state, QStringList arguments, QWidget* parent = nullptr,
           Building building = Building::AtOnce);
    ~TForm2() override;

    // Builds every part still waiting; afterwards the window is as one built at once.
    void BuildRemainingParts();
    bool PartsPending() const { return !PendingParts.empty(); }
    // Work the first paint does not need, done with the deferred parts (at once when building
    // at once).
    void AfterFirstPaint(std::function<void()> work) { DeferPart(std::move(work)); }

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
    void HideNoticeLater(int msec) override;

    void Event_Enter(QWidget* control);
    void Event_Exit(QWidget* control) override;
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
    SafeFileWriter& FileWriter() override;
    TFormLogicalDisks& LogicalDisks() override;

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

    // The folder that keeps the panel's previous config.ini files (TPanelWrite::BackupFolder).
    void SetPanelBackupFolder(const QString& folder) { PanelWriter.SetBackupFolder(folder); }
    QString PanelBackupFolder() const { return PanelWriter.BackupFolder(); }

    QWidget* LastFocused(TFocusPage page) const { return LastFocusedFields[page]; }
    QWidget* Page(TFocusPage page) const;

    // The hidden communication pages: empty frames.
    void Create_SMS();
    void Create_SMSK();
    void Create_GSM();
    void Create_PK4();
    void Create_GPRS();
    void Create_LAN();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override; // the first one starts the deferred building
    void closeEvent(QCloseEvent* event) override; // panel safety: asks over unsaved edits
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildButtons();
    void BuildPages();
    void BuildFileList();
    void BuildDebugPage();
    TBitBtn* MakeButton(const char* name, int tag, int left, int width);
    QWidget* AddPage(const char* name, const QString& caption, bool shown);
    // Adds a page built by its own class.
    QWidget* AddPage(QWidget* page, const char* name, const QString& caption, bool shown);
    QStringList TabCaptions; // of the pages added, until BuildPages names the tabs

    void EnterPage(TFocusPage page, QWidget* control) override;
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
    void ShowWriteError(const QString& error, const QString& recommendation) override;
    void ShowDone(const QString& secondLine);
    bool CheckRules(std::initializer_list<int> rules);
    bool ReportViolation(const RuleViolation& violation);
    void RedrawRulePage(int rule);
    void GotoRuleTarget(const RuleTarget& target);

    // The close guard: the text last opened, saved or written, and the question over edits
    // that differ from it.
    enum { kSaveEdits, kDiscardEdits, kCancelClose };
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
    TCommonPage* Tab_Common = nullptr;
    QWidget* Tab_Mode = nullptr;
    TIndicPage* Tab_Indic = nullptr;
    TPartsPage* Tab_Parts = nullptr;
    TShleifsPage* Tab_Shleifs = nullptr;
    TRelePage* Tab_Rele = nullptr;
    TKeysPage* Tab_Keys = nullptr;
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
    // Deferred building (MainWindowBuild.cpp).
    void DeferPart(std::function<void()> build); // runs `build` now when building at once
    // A page built later: `create` builds its controls, `redraw` shows the configuration in
    // them when the window has read one by then.
    void DeferPage(QWidget* page, std::function<void()> create, std::function<void()> redraw);
    bool PageBuilt(const QWidget* page) const { return !UnbuiltPages.contains(page); }
    QSet<const QWidget*> UnbuiltPages;
    void BuildNextPart();
    void BuildFirstPart();
    void QueueBuildStep(int delayMs); // unless one is queued or nothing waits
    void ShowConfigText();            // Memo1 takes the configuration text
    void DropInputGuard();
    QObject* InputGuard = nullptr; // builds the waiting parts at the first input
    Building PartBuilding;
    std::deque<std::function<void()>> PendingParts; // in build order
    bool FirstPaintDone = false;
    bool BuildStepQueued = false;
    bool ConfigTextStale = false; // Memo1 does not yet show ConfigTextBytes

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

    // ---- The in-place editing the four tables share (one edit open at a time) ----
public:
    TGridEditing* GridEditing = nullptr;
    // The editor open over a cell, or none.
    QWidget* OpenGridEditor() const;
    // Ends the open edit, committing its value; `focusGrid`: the grid takes the focus back.
    void CloseGridEditor(bool focusGrid);
    // Ends whatever edit is open (a grid editor, the siren check list), committing it: done
    // before the window closes and before every command that reads the configuration.
    void CommitOpenEdits();

    // ---- Editing aids (EditingAids.h): undo and redo, find in the tables, users in bulk,
    // accessible names ----
public:
    TEditingAids& EditingAids() { return Aids; }
    void InstallEditingAids() { Aids.Install(); }
    void StopEditingAids() { Aids.Stop(); }
    void StartUndoHistory() { Aids.StartUndoHistory(); }
    void RecordUndoStep() { Aids.RecordUndoStep(); }
    void EditUndo() { Aids.EditUndo(); }
    void EditRedo() { Aids.EditRedo(); }
    void ExportUsers() override { Aids.ExportUsers(); }
    void ImportUsers() override { Aids.ImportUsers(); }

private:
    // The users list is stored and reported as the window's own files are (StoreFile, the
    // message windows).
    friend class TEditingAids;
    TEditingAids Aids{*this, State};

private:
    TPanelWrite PanelWriter{*this, this};
    std::string SavedConfigText; // for the close guard
};

} // namespace zanor

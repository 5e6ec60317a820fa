#pragma once
// The main window's editing aids: undo and redo over the configuration's history
// (EditingAids.cpp), find in the loop and key tables (EditingAidsFind.cpp), users in bulk
// through a spreadsheet list (EditingAidsUsers.cpp) and accessible names for a screen reader
// (EditingAidsAccess.cpp).

#include "editor/UndoHistory.h"

#include <QString>

class QObject;
class QWidget;

namespace zanor {

struct SharedState;
class T_Command_DEVICE;
class TFindBar;
class TForm2;

class TEditingAids {
public:
    TEditingAids(TForm2& window, SharedState& state) : Window(window), State(state) {}
    TEditingAids(const TEditingAids&) = delete;
    TEditingAids& operator=(const TEditingAids&) = delete;

    // Builds the shortcuts, the find fields and the accessible names (once, when the window's
    // pages exist).
    void Install();
    // Stops looking at the application's events (before the window's parts go).
    void Stop();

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

    // The key table's menu: the users written to a spreadsheet list; a list read back, shown
    // as what it changes (or the rows it cannot take) and applied on the installer's word, as
    // one undo step.
    void ExportUsers();
    void ImportUsers();

private:
    void UnLoad_PageFields();
    // The configuration as saving would write it: page fields unloaded, table rules applied.
    T_Command_DEVICE ConfigAsWritten();
    void RestoreUndoStep(const UndoStep& step);
    bool TextFieldTakesUndo(bool redo);
    void CreateFindBars();
    void SetAccessibleNames();

    TForm2& Window;
    SharedState& State;
    UndoHistory UndoSteps;
    bool RestoringUndo = false;
    bool UndoBaseNotePending = false;
    QObject* UndoWatch = nullptr;
    TFindBar* FindBarKeys = nullptr;
    TFindBar* FindBarShleifs = nullptr;
    QString UsersListFolder; // where the last list was written or read
};

} // namespace zanor

// Undo and redo. Every commit (a cell's editor closing, a check's default answer, the reset)
// changes the configuration in its own routine, and the page fields hold their edits until the
// unload; rather than have each of them report, the window looks at what it would write (the
// configuration with the fields unloaded, as saving would) when the user acts next (a key or
// mouse press, a field losing the focus) and makes a step of every change it finds there.
#include "editor/ui/EditingAids.h"

#include "editor/ui/MainWindow.h"

#include "editor/TableRules.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "widgets/PictureButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>

#include <any>
#include <memory>

namespace zanor {

namespace {

// Where the configuration on screen came from, restored with the step it belongs to (undoing
// the reset brings back the opened file's status line and title).
struct WindowNote {
    QString Status;
    QColor StatusColor;
    QString Title;
    bool DeviceEnabled = true;
};

bool IsUndoKey(const QKeyEvent* key) {
    const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                          Qt::AltModifier | Qt::MetaModifier);
    return (key->key() == Qt::Key_Z &&
            (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) ||
           (key->key() == Qt::Key_Y && mods == Qt::ControlModifier);
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

class TUndoWatch : public QObject {
public:
    TUndoWatch(TEditingAids& aids, TForm2* window) : QObject(window), Aids(aids), Form(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            // The commit that the previous action made is found before this one is handled;
            // typing in a page field is one step, taken when the field is left. (A key the
            // field does not take travels on to its parents: the focus tells where it began.)
            if (!PageTextField(QApplication::focusWidget()) &&
                !IsModifierKey(static_cast<QKeyEvent*>(event)->key()))
                Aids.RecordUndoStep();
            break;
        case QEvent::MouseButtonPress:
            if (!PageTextField(watched))
                Aids.RecordUndoStep();
            break;
        case QEvent::FocusOut:
            if (Own(watched))
                Aids.RecordUndoStep();
            break;
        case QEvent::ShortcutOverride:
            // A line edit claims these keys even with nothing of its own to undo; the window's
            // shortcut hands them back to it when it has (TextFieldTakesUndo).
            if (qobject_cast<QLineEdit*>(watched) && Own(watched) &&
                IsUndoKey(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool PageTextField(QObject* watched) const {
        return watched && qobject_cast<QLineEdit*>(watched) && watched != Form->OpenGridEditor() &&
               Own(watched);
    }

    bool Own(QObject* watched) const {
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == Form;
    }

    TEditingAids& Aids;
    TForm2* Form;
};

void TEditingAids::Install() {
    UndoWatch = new TUndoWatch(*this, &Window);
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, &Window);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, &Window, slot);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { EditUndo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { EditRedo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { EditRedo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFindBar(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { FindNext(1); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { FindNext(-1); });
    CreateFindBars();
    SetAccessibleNames();
}

void TEditingAids::Stop() {
    delete UndoWatch;
    UndoWatch = nullptr;
}

void TEditingAids::UnLoad_PageFields() {
    Window.Tab_Common->UnLoad_Mode();
    Window.Tab_Indic->UnLoad_Indic();
    Window.Tab_Common->UnLoad_Common();
    Window.Tab_Shleifs->UnLoad_ShleifControls();
    Window.Tab_Rele->UnLoad_ReleControls();
}

void TEditingAids::StartUndoHistory() {
    T_Command_DEVICE written = ConfigAsWritten();
    std::string text = ::zanor::ConfigTextBytes(written);
    UndoSteps.Start(written, std::move(text));
    // The status line and title are set after the load; the first look at the history takes them.
    UndoBaseNotePending = true;
}

T_Command_DEVICE TEditingAids::ConfigAsWritten() {
    // The page fields are unloaded into a copy: the configuration itself receives them only at
    // the unload that saving, writing and printing run.
    std::unique_ptr<T_Command_DEVICE> own = std::move(State.WorkConfig);
    State.WorkConfig = std::make_unique<T_Command_DEVICE>(*own);
    UnLoad_PageFields();
    T_Command_DEVICE written = std::move(*State.WorkConfig);
    State.WorkConfig = std::move(own);
    ApplyTableUnloadRules(written);
    return written;
}

void TEditingAids::RecordUndoStep() {
    // An open cell editor or siren list has not committed yet.
    if (!UndoSteps.Started() || RestoringUndo || Window.OpenGridEditor() || !State.Created() ||
        Window.Tab_Indic->SirenListOpen())
        return;
    const WindowNote note{Window.StaticTextStatus->text(),
                          Window.StaticTextStatus->palette().color(QPalette::WindowText),
                          Window.windowTitle(), Window.B_SaveToDevice->isEnabled()};
    if (UndoBaseNotePending) {
        UndoBaseNotePending = false;
        UndoSteps.SetCurrentNote(note);
    }
    T_Command_DEVICE written = ConfigAsWritten();
    std::string text = ::zanor::ConfigTextBytes(written);
    UndoSteps.Record(written, std::move(text), note);
}

bool TEditingAids::TextFieldTakesUndo(bool redo) {
    auto apply = [redo](QLineEdit* edit) {
        redo ? edit->redo() : edit->undo();
    };
    if (QWidget* open = Window.OpenGridEditor()) {
        // The cell's editor keeps the keys; a list editor has no text to undo.
        if (auto* edit = qobject_cast<QLineEdit*>(open))
            apply(edit);
        return true;
    }
    if (Window.Tab_Indic->SirenListOpen())
        return true; // the siren list stores its marks when it closes, over any restored step
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!edit || edit->isReadOnly() || edit->window() != &Window)
        return false;
    if (!(redo ? edit->isRedoAvailable() : edit->isUndoAvailable()))
        return false; // nothing typed here: the keys go to the window's history
    apply(edit);
    return true;
}

void TEditingAids::EditUndo() {
    if (TextFieldTakesUndo(false))
        return;
    RecordUndoStep();
    if (const UndoStep* step = UndoSteps.Undo())
        RestoreUndoStep(*step);
}

void TEditingAids::EditRedo() {
    if (TextFieldTakesUndo(true))
        return;
    RecordUndoStep();
    if (const UndoStep* step = UndoSteps.Redo())
        RestoreUndoStep(*step);
}

void TEditingAids::RestoreUndoStep(const UndoStep& step) {
    RestoringUndo = true;
    if (Window.Tab_Keys->ST_MessText)
        Window.Tab_Keys->ST_MessText->hide();
    *State.WorkConfig = step.Config;
    Window.Redraw_All();
    if (const auto* note = std::any_cast<WindowNote>(&step.Note)) {
        Window.StaticTextStatus->setText(note->Status);
        QPalette palette = Window.StaticTextStatus->palette();
        palette.setColor(QPalette::WindowText, note->StatusColor);
        Window.StaticTextStatus->setPalette(palette);
        Window.setWindowTitle(note->Title);
        Window.B_SaveToDevice->setEnabled(note->DeviceEnabled);
        // In list mode the command buttons are hidden and come back with the edit layout.
        Window.B_SaveToDevice->setVisible(note->DeviceEnabled && !Window.B_Open->isHidden());
    }
    RestoringUndo = false;
}

} // namespace zanor

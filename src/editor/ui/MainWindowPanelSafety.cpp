// The close guard: the window asks before closing over edits that were neither saved nor
// written to the panel.
#include "editor/ui/MainWindow.h"

#include "editor/TableRules.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace zanor {

std::string TForm2::TextAsUnloaded(const T_Command_DEVICE& config) {
    // The unload brings loops and relays into line with their types; a file opened as it is
    // must not count as edited for that.
    T_Command_DEVICE copy = config;
    ApplyTableUnloadRules(copy);
    return ::zanor::ConfigTextBytes(copy);
}

bool TForm2::HasUnsavedEdits() {
    if (!State.Created())
        return false;
    UnLoad_All(); // the page fields hold edits until they are copied
    return ::zanor::ConfigTextBytes(*State.WorkConfig) != SavedConfigText;
}

int TForm2::AskSaveBeforeClose() {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Конфигурация изменена и не сохранена. Сохранить изменения?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("FormUnsavedEdits"));
    QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("B_SaveEdits"));
    QPushButton* discard =
        box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("B_DiscardEdits"));
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("B_CancelClose"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return kSaveEdits;
    if (box.clickedButton() == discard)
        return kDiscardEdits;
    return kCancelClose;
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Parts still wait only while no input has reached the window: nothing is edited.
    if (PartsPending()) {
        event->accept();
        return;
    }
    CommitOpenEdits(); // before the guard compares
    if (!HasUnsavedEdits()) {
        event->accept();
        return;
    }
    switch (AskSaveBeforeClose()) {
    case kDiscardEdits:
        event->accept();
        return;
    case kSaveEdits:
        B_SaveClick();
        // A save that was refused by the checks or cancelled keeps the window open.
        if (!HasUnsavedEdits()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

} // namespace zanor

// The working-settings dialog of the main window.
#include "editor/ui/MainWindow.h"

#include "files/ui/FormConfig.h"
#include "widgets/FormError.h"

namespace zanor {

// The dialog is created on the first call with the working parameters and the drive list, as a
// child of this window. Every later call returns that same dialog.
TDialogConfig* TForm2::DialogConfig() {
    if (!DialogConfigWindow)
        DialogConfigWindow = new TDialogConfig(ParamWork, DriveList(), this);
    return DialogConfigWindow;
}

void TForm2::B_ConfigClick() {
    CommitOpenEdits();
    TDialogConfig* dialog = DialogConfig();
    // An error is shown only when the user confirmed with OK and the dialog then reports the
    // settings unstored. A cancel says nothing.
    if (dialog->exec() == mrOk && !dialog->Stored())
        ShowSettingsStoreError();
}

void TForm2::ShowSettingsStoreError() {
    FormErrorMessage->SetMessages(
        QStringLiteral("Ошибка записи настроек - настройки не могут быть сохранены"),
        QStringLiteral("Проверьте отсутствие запрета записи в каталог настроек"), false, true);
    FormErrorMessage->exec();
}

} // namespace zanor

// The main window's use of the shared message windows, the key dialog and the look helpers.
#include "editor/ui/MainWindow.h"

#include "crypto/ui/CryptoLoadFromFile.h"
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

namespace zanor {

bool TForm2::AskResetConfirmation() {
    FormOkMessage->SetMessages(
        QStringLiteral("Вы хотите \"сбросить\" настройки в значение \"по-умолчанию\"?"),
        QStringLiteral("(все введённые значения параметров будут потеряны)"), true);
    return FormOkMessage->exec() == mrOk;
}

void TForm2::ShowLockNotice() {
    FormErrorMessage->SetMessages(
        QStringLiteral("Прибор находится во взятом состоянии, редактирование параметров "
                       "невозможно"),
        QStringLiteral("Для изменения параметров работы прибора необходимо снять его с охраны"),
        true, false);
    FormErrorMessage->exec();
}

void TForm2::ShowOpenError() {
    FormErrorMessage->SetMessages(QStringLiteral("Ошибка открытия файла"),
                                  QStringLiteral("Проверьте наличие файла"), false, true);
    FormErrorMessage->exec();
}

bool TForm2::LoadEncryptedFile(const QString& path, std::string& key) {
    return LoadEncryptedFile(std::filesystem::path(path.toStdU16String()), key);
}

bool TForm2::LoadEncryptedFile(const std::filesystem::path& file, std::string& key) {
    std::string text;
    const bool decrypted =
        CryptoLoadFromFile(file, key, text, *FormDialogSetKeyConfig, *FormErrorMessage);
    // The text is replaced also when the attempt fails; the decrypted text ends with a line
    // end, as a plain file's text does.
    if (decrypted)
        text += "\r\n";
    SetConfigText(std::move(text));
    return decrypted;
}

void TForm2::ClearFileKeyField() {
    FormDialogSetKeyConfig->SetKeyText({});
}

void TForm2::PaintControl(QWidget* control, bool focused) {
    SetControlColor(control, focused ? kColorHighlight : kColorRestore);
}

void TForm2::SetHint(QWidget* control, int row) {
    SetHelpHint(control, row);
}

} // namespace zanor

/*
 * Drives the decryption of a configuration file through the key dialog and the error window. The
 * key passed in is tried first. When that key is blank, or the file's checksum shows it is wrong,
 * the dialog runs again until the user confirms a non-blank key or cancels. A foreign signature or
 * a bad body size is reported in the error window and ends the attempt. Both windows come from the
 * caller and are only run modally here.
 */
#include "crypto/ui/CryptoLoadFromFile.h"

#include "crypto/CryptoFile.h"
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "widgets/FormError.h"

#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace zanor {

namespace {

// Uses the same trimming as decryption, so a key made only of blanks counts as no key.
bool IsBlank(const std::string& keyText) {
    return CryptoKeyMaterial(keyText).empty();
}

} // namespace

QString SignatureErrorText() {
    return QStringLiteral("Ошибка контрольной сигнатуры файла конфигурации - файл не относится к "
                          "устройству") +
           QString(41, QLatin1Char(' ')) + QStringLiteral("\"ЗАНОР ВЕЛМОР 18кГц 16\"");
}

QString SizeErrorText() {
    return QStringLiteral("Ошибка размера файла конфигурации - файл не верный ");
}

QString CryptoErrorRecommendation() {
    return QStringLiteral("Проверьте источник файла");
}

bool CryptoLoadFromFile(const QString& fileName, std::string& keyText, std::string& configText,
                        TFormDialogSetKeyConfig& keyDialog, TFormErrorMessage& errorWindow) {
    // Going through UTF-16 hands the name to the path without a narrow-encoding conversion.
    return CryptoLoadFromFile(std::filesystem::path(fileName.toStdU16String()), keyText, configText,
                              keyDialog, errorWindow);
}

bool CryptoLoadFromFile(const std::filesystem::path& file, std::string& keyText,
                        std::string& configText, TFormDialogSetKeyConfig& keyDialog,
                        TFormErrorMessage& errorWindow) {
    configText.clear();
    keyDialog.SetFileKeyLayout();
    // Starts true so the key passed in is tried without showing the dialog.
    bool haveKey = true;
    bool goOn = true;
    while (goOn) {
        if (IsBlank(keyText))
            haveKey = false;
        while (goOn && !haveKey) {
            // The wrong-key marker, shown by SetFileKeyLayout, is hidden only while the field is
            // empty.
            if (keyDialog.EditKEYConfig->text().isEmpty())
                keyDialog.StaticTextErrorKey->hide();
            if (keyDialog.exec() == mrOk) {
                keyText = keyDialog.KeyText();
                haveKey = !IsBlank(keyText); // a blank key just asks again
            } else {
                goOn = false;
                haveKey = false;
            }
        }
        if (!haveKey)
            break;

        std::string bytes;
        if (!ReadCryptoFileBytes(file, bytes))
            bytes.clear(); // an unreadable file fails the signature check
        CryptoLoadResult result = LoadCryptoFile(bytes, keyText);
        switch (result.code) {
        case CryptoResult::Ok:
            configText = std::move(result.text);
            goOn = false;
            break;
        case CryptoResult::Signature:
            errorWindow.SetMessages(SignatureErrorText(), CryptoErrorRecommendation(), false, true);
            errorWindow.exec();
            goOn = false;
            haveKey = false;
            break;
        case CryptoResult::BodySize:
            errorWindow.SetMessages(SizeErrorText(), CryptoErrorRecommendation(), false, true);
            errorWindow.exec();
            goOn = false;
            haveKey = false;
            break;
        // Loops back to the dialog, as a blank key does.
        case CryptoResult::EmptyKey:
            haveKey = false;
            break;
        case CryptoResult::Checksum:
            // The marker stays visible for the next run of the dialog, which the loop reaches
            // because haveKey is now false.
            keyDialog.StaticTextErrorKey->show();
            haveKey = false;
            break;
        }
    }
    // Only the Ok path leaves haveKey true; a cancelled dialog or an error window leaves it false.
    return haveKey;
}

} // namespace zanor

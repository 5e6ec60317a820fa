#pragma once
// Opening an encrypted configuration file in dialogue with the user: the key at hand is tried
// first; the key dialog is shown when there is none or it proved wrong (with the wrong-key
// marker), as often as the user tries; a foreign or damaged file is reported in the error window.

#include <QString>

#include <filesystem>
#include <string>

namespace zanor {

class TFormDialogSetKeyConfig;
class TFormErrorMessage;

// keyText (Windows-1251): on entry the key to try first, on return the key last confirmed in the
// dialog, exactly as typed. configText receives the decrypted text (Windows-1251), empty on any
// failure. True when the file was decrypted; false after an error window or a cancelled dialog.
bool CryptoLoadFromFile(const QString& fileName, std::string& keyText, std::string& configText,
                        TFormDialogSetKeyConfig& keyDialog, TFormErrorMessage& errorWindow);
// The same for a file named by the bytes the system gave (a name that is no valid UTF-8).
bool CryptoLoadFromFile(const std::filesystem::path& file, std::string& keyText,
                        std::string& configText, TFormDialogSetKeyConfig& keyDialog,
                        TFormErrorMessage& errorWindow);

// The texts of the two error windows.
QString SignatureErrorText();
QString SizeErrorText();
QString CryptoErrorRecommendation();

} // namespace zanor

#pragma once
// The window in which the user types the key of an encrypted configuration file. One instance
// lives for the run: its field keeps what was typed, and LastFileKey the key last confirmed.

#include "widgets/ModalResult.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace zanor {

class TBitBtn;
class TFormButtons;

class TFormDialogSetKeyConfig : public QDialog {
    Q_OBJECT
public:
    inline static constexpr int kKeyLength = 32;

    explicit TFormDialogSetKeyConfig(QWidget* parent = nullptr);

    // The layout of the file-key prompt: the wrong-key marker shown, height 179, buttons at 96.
    void SetFileKeyLayout();

    // The field's text in Windows-1251, exactly as typed.
    std::string KeyText() const;
    void SetKeyText(const std::string& cp1251);

    // The key last confirmed with "Применить" (Windows-1251); empty until then.
    const std::string& LastFileKey() const { return LastKey; }

    void BtnOKClick();
    void BtnCancelClick();
    void reject() override; // Escape and the close box

    QLabel* StaticTextRecomendation;
    QLabel* StaticTextErrorKey;
    QLineEdit* EditKEYConfig;
    TBitBtn* BtnOK;
    TBitBtn* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TFormButtons* Buttons;
    std::string LastKey;
    bool FixedFontSet = false;
};

} // namespace zanor

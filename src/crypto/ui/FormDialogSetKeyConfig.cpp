#include "crypto/ui/FormDialogSetKeyConfig.h"

#include "textformat/Cp1251.h"
#include "widgets/DesignFonts.h"
#include "widgets/InputRule.h"
#include "widgets/Unit_SetColor.h"

#include <QLabel>
#include <QLineEdit>

namespace zanor {

namespace {
constexpr int kWidth = 440;
constexpr int kFileKeyHeight = 179;
constexpr int kFileKeyButtonsTop = 96;

// The key is typed afresh or completed; selecting it on entry would invite overwriting it.
class KeyEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        deselect();
    }
};
} // namespace

TFormDialogSetKeyConfig::TFormDialogSetKeyConfig(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Buttons(new TFormButtons(this, OkButtonPictures(), KeyDialogCaptions())) {
    setObjectName(QStringLiteral("FormDialogSetKeyConfig"));
    SetNoTitle(this);
    setModal(true);
    SetHelpHint(this, 1);

    const TTextLook maroon{
        .pixelSize = 16, .bold = true, .italic = true, .color = QColor(128, 0, 0)};
    StaticTextRecomendation =
        CreateStaticText(this, "StaticTextRecomendation",
                         QStringLiteral("Задайте ключ шифрования файла конфигурации"),
                         QRect(8, 6, kWidth - 16, 22), maroon, Qt::AlignCenter);
    StaticTextErrorKey =
        CreateStaticText(this, "StaticTextErrorKey", QStringLiteral("(текущий ключ не верный)"),
                         QRect(8, 28, kWidth - 16, 22), maroon, Qt::AlignCenter);
    StaticTextErrorKey->hide();

    EditKEYConfig = new KeyEdit(this);
    EditKEYConfig->setObjectName(QStringLiteral("EditKEYConfig"));
    EditKEYConfig->setGeometry(36, 54, kWidth - 72, 30);
    EditKEYConfig->setMaxLength(kKeyLength);
    // Typing takes the file-key characters; a paste keeps only those as well, since a key
    // with any other character could never be the panel's.
    AttachInputRule(EditKEYConfig, InputRule::TextSpace);
    AttachFocusColor(EditKEYConfig);

    BtnCancel =
        CreatePictureButton(this, "BtnCancel", QRect(36, kFileKeyButtonsTop, 170, 49), 1, Buttons);
    BtnOK = CreatePictureButton(this, "BtnOK",
                                QRect(kWidth - 36 - 170, kFileKeyButtonsTop, 170, 49), 2, Buttons);
    BtnOK->setDefault(true);
    BtnOK->setToolTip(QStringLiteral("Применить сделанные настройки"));
    BtnCancel->setToolTip(QStringLiteral("Отменить изменения настроек"));
    setTabOrder(EditKEYConfig, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    connect(BtnOK, &QPushButton::clicked, this, &TFormDialogSetKeyConfig::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormDialogSetKeyConfig::BtnCancelClick);

    setFixedSize(kWidth, kFileKeyHeight);
}

void TFormDialogSetKeyConfig::SetFileKeyLayout() {
    StaticTextErrorKey->show();
    setFixedSize(kWidth, kFileKeyHeight);
    BtnOK->move(BtnOK->x(), kFileKeyButtonsTop);
    BtnCancel->move(BtnCancel->x(), kFileKeyButtonsTop);
}

std::string TFormDialogSetKeyConfig::KeyText() const {
    // The field refuses characters without a Windows-1251 code, so the conversion holds.
    return Utf8ToCp1251Lossy(EditKEYConfig->text().toStdString());
}

void TFormDialogSetKeyConfig::SetKeyText(const std::string& cp1251) {
    EditKEYConfig->setText(QString::fromStdString(Cp1251ToUtf8(cp1251)));
}

void TFormDialogSetKeyConfig::BtnOKClick() {
    LastKey = KeyText();
    done(mrOk);
}

void TFormDialogSetKeyConfig::BtnCancelClick() {
    done(mrCancel);
}

void TFormDialogSetKeyConfig::reject() {
    done(mrCancel);
}

void TFormDialogSetKeyConfig::showEvent(QShowEvent* event) {
    // The fixed-pitch face is loaded only for a dialog that is shown: the program creates this
    // one at its start, and most starts never need it.
    if (!FixedFontSet) {
        FixedFontSet = true;
        QFont fixed(MonoFamily());
        fixed.setStyleHint(QFont::Monospace);
        fixed.setPixelSize(17);
        fixed.setBold(true);
        EditKEYConfig->setFont(fixed);
    }
    QDialog::showEvent(event);
    CentreOnOwner(this);
    EditKEYConfig->setFocus(Qt::OtherFocusReason);
    EditKEYConfig->deselect();
    EditKEYConfig->end(false);
    Buttons->DrawAll();
}

void TFormDialogSetKeyConfig::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, BtnCancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

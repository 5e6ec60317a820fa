/*
 * A fixed-size yellow dialog with a red error heading and a green recommendation heading, each
 * over a wrapped message, and a bottom row of three picture buttons. SetMessages shows any mix of
 * Continue and Cancel and always hides Default. SetErrorContinue always shows Cancel, with Default
 * optionally in place of Continue. Each show centres the dialog and focuses the first visible
 * button.
 */
#include "widgets/FormError.h"

#include "widgets/Unit_SetColor.h"

#include <QKeyEvent>
#include <QLabel>

namespace zanor {

TFormErrorMessage::TFormErrorMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Buttons(new TFormButtons(this, ErrorButtonPictures(), ErrorCaptions())) {
    setObjectName(QStringLiteral("FormErrorMessage"));
    SetNoTitle(this);
    setFixedSize(615, 282);
    setModal(true);

    const TTextLook heading{.pixelSize = 21, .bold = true, .underline = true};
    const TTextLook body{.pixelSize = 19, .bold = true, .italic = true};
    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    TTextLook errorLook = heading;
    errorLook.color = QColor(255, 0, 0);
    L_Error = CreateStaticText(this, "L_Error", QStringLiteral("Ошибка:"), QRect(8, 8, 300, 28),
                               errorLook, topLeft);
    ST_Message =
        CreateStaticText(this, "ST_Message", QString(), QRect(8, 40, 601, 73), body, topLeft);
    TTextLook recomLook = heading;
    recomLook.color = QColor(0, 128, 0);
    L_Recom = CreateStaticText(this, "L_Recom", QStringLiteral("Рекомендация:"),
                               QRect(8, 112, 300, 28), recomLook, topLeft);
    TTextLook recomText = body;
    recomText.color = QColor(128, 0, 0);
    ST_Recomendation = CreateStaticText(this, "ST_Recomendation", QString(), QRect(8, 144, 601, 73),
                                        recomText, topLeft);

    B_Continue = CreatePictureButton(this, "B_Continue", QRect(16, 224, 250, 49), 2, Buttons);
    // Continue and Default share the left of the row at different widths; the constructor hides
    // Default, and each setter keeps one of the two hidden.
    B_Default = CreatePictureButton(this, "B_Default", QRect(16, 224, 369, 49), 1, Buttons);
    B_Cancel = CreatePictureButton(this, "B_Cancel", QRect(408, 224, 194, 49), 3, Buttons);
    B_Cancel->setDefault(true);
    connect(B_Continue, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(B_Default, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Cancel gives mrRetry. mrCancel comes only from reject(), because HandleDialogKey takes
    // Escape before QDialog could reject.
    connect(B_Cancel, &QPushButton::clicked, this, [this] { done(mrRetry); });
    B_Default->hide();
}

void TFormErrorMessage::SetTexts(const QString& error, const QString& recommendation) {
    ST_Message->setText(error);
    ST_Recomendation->setText(recommendation);
}

void TFormErrorMessage::SetMessages(const QString& error, const QString& recommendation,
                                    bool showContinue, bool showCancel) {
    SetTexts(error, recommendation);
    B_Continue->setVisible(showContinue);
    B_Cancel->setVisible(showCancel);
    B_Default->setVisible(false);
}

void TFormErrorMessage::SetErrorContinue(const QString& error, const QString& recommendation,
                                         bool showDefault) {
    SetTexts(error, recommendation);
    B_Cancel->setVisible(true);
    B_Continue->setVisible(false);
    B_Default->setVisible(showDefault);
}

void TFormErrorMessage::Event_ButtonEnter(TBitBtn* button) {
    Buttons->Event_ButtonEnter(button);
}

void TFormErrorMessage::Event_ButtonExit(TBitBtn* button) {
    Buttons->Event_ButtonExit(button);
}

void TFormErrorMessage::reject() {
    done(mrCancel);
}

void TFormErrorMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    FormShow();
}

void TFormErrorMessage::FormShow() {
    // The yellow face is applied again on every show, not once in the constructor.
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, QColor(255, 255, 150));
    setPalette(face);
    // The order decides the focus: Cancel whenever it is shown, else Continue, else Default.
    // isVisibleTo asks about the button itself, not whether the dialog is on screen yet.
    for (TBitBtn* button : {B_Cancel, B_Continue, B_Default}) {
        if (button->isVisibleTo(this)) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    Buttons->DrawAll();
}

void TFormErrorMessage::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, B_Cancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

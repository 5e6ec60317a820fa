/*
 * A fixed-size lime dialog with two centred lines of text and a Continue button, optionally with
 * Cancel to its left. SetMessages fills both lines and places Continue according to whether Cancel
 * is offered. Each show centres the dialog and gives Continue the focus.
 */
#include "widgets/FormOk.h"

#include "widgets/Unit_SetColor.h"

#include <QKeyEvent>
#include <QLabel>

namespace zanor {

namespace {
// Cancel sits at x 48 and is 200 wide, so Continue at 328 leaves an 80-pixel gap between them;
// alone, Continue moves to 184.
constexpr int kContinueLeftWithCancel = 328;
constexpr int kContinueLeftAlone = 184;
} // namespace

TFormOkMessage::TFormOkMessage(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      Buttons(new TFormButtons(this, OkButtonPictures(), OkCaptions())) {
    setObjectName(QStringLiteral("FormOkMessage"));
    SetNoTitle(this);
    setFixedSize(617, 282);
    setModal(true);
    setAutoFillBackground(true);
    QPalette lime = palette();
    lime.setColor(QPalette::Window, QColor(0, 255, 0));
    // The lime face is set once here, not on each show.
    setPalette(lime);

    const Qt::Alignment centred = Qt::AlignCenter;
    StaticTextMessage = CreateStaticText(
        this, "StaticTextMessage", QString(), QRect(8, 40, 601, 73),
        TTextLook{.pixelSize = 27, .bold = true, .italic = true, .color = Qt::black}, centred);
    StaticTextRecomendation = CreateStaticText(
        this, "StaticTextRecomendation", QString(), QRect(8, 128, 601, 73),
        TTextLook{.pixelSize = 24, .bold = true, .italic = true, .color = QColor(128, 0, 0)},
        centred);

    BitBtnCancel = CreatePictureButton(this, "BitBtnCancel", QRect(48, 224, 200, 49), 1, Buttons);
    BitBtnContinue = CreatePictureButton(this, "BitBtnContinue",
                                         QRect(kContinueLeftWithCancel, 224, 200, 49), 2, Buttons);
    BitBtnCancel->setDefault(true);
    connect(BitBtnContinue, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Cancel and reject() both end with mrCancel.
    connect(BitBtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFormOkMessage::SetMessages(const QString& message, const QString& secondLine,
                                 bool offerCancel) {
    StaticTextMessage->setText(message);
    StaticTextRecomendation->setText(secondLine);
    BitBtnContinue->move(offerCancel ? kContinueLeftWithCancel : kContinueLeftAlone, 224);
    // With Cancel hidden, Escape does nothing, though the close box still ends with mrCancel.
    BitBtnCancel->setVisible(offerCancel);
}

void TFormOkMessage::Event_ButtonEnter(TBitBtn* button) {
    Buttons->Event_ButtonEnter(button);
}

void TFormOkMessage::Event_ButtonExit(TBitBtn* button) {
    Buttons->Event_ButtonExit(button);
}

void TFormOkMessage::reject() {
    done(mrCancel);
}

void TFormOkMessage::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    FormShow();
}

void TFormOkMessage::FormShow() {
    // Continue gets the focus on every show, whether or not Cancel is offered.
    BitBtnContinue->setFocus(Qt::OtherFocusReason);
    Buttons->DrawAll();
}

void TFormOkMessage::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, BitBtnCancel))
        QDialog::keyPressEvent(event);
}

} // namespace zanor

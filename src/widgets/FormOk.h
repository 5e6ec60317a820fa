#pragma once
// The confirmation window: a message and a second line with "Продолжить" (mrOk) and, when
// offered, "Отказаться" (mrCancel, as the close box). Filled with SetMessages, run by exec().

#include "widgets/ModalResult.h"

#include <QDialog>

class QLabel;

namespace zanor {

class TBitBtn;
class TFormButtons;

class TFormOkMessage : public QDialog {
    Q_OBJECT
public:
    explicit TFormOkMessage(QWidget* parent = nullptr);

    void SetMessages(const QString& message, const QString& secondLine, bool offerCancel);

    void Event_ButtonEnter(TBitBtn* button);
    void Event_ButtonExit(TBitBtn* button);

    void reject() override; // the close box

    QLabel* StaticTextMessage;
    QLabel* StaticTextRecomendation;
    TBitBtn* BitBtnContinue;
    TBitBtn* BitBtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();

    TFormButtons* Buttons;
};

} // namespace zanor

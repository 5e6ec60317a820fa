#pragma once
// The error window: an error text and a recommendation with up to two of three answers.
// A caller fills it with SetMessages or SetErrorContinue, then runs exec() and reads the result
// (mrOk for "Продолжить" and "Установить \"по-умолчанию\"", mrRetry for "Исправить", mrCancel
// for the close box).

#include "widgets/ModalResult.h"

#include <QDialog>

class QLabel;

namespace zanor {

class TBitBtn;
class TFormButtons;

class TFormErrorMessage : public QDialog {
    Q_OBJECT
public:
    explicit TFormErrorMessage(QWidget* parent = nullptr);

    void SetMessages(const QString& error, const QString& recommendation, bool showContinue,
                     bool showCancel);
    void SetErrorContinue(const QString& error, const QString& recommendation, bool showDefault);

    void Event_ButtonEnter(TBitBtn* button);
    void Event_ButtonExit(TBitBtn* button);

    void reject() override; // the close box

    QLabel* L_Error;
    QLabel* ST_Message;
    QLabel* L_Recom;
    QLabel* ST_Recomendation;
    TBitBtn* B_Continue;
    TBitBtn* B_Default;
    TBitBtn* B_Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void SetTexts(const QString& error, const QString& recommendation);

    TFormButtons* Buttons;
};

} // namespace zanor

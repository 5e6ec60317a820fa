#pragma once
// Controls of the parameter pages that Qt has no ready equivalent of.

#include "editor/TestLit.h"

#include <QLineEdit>
#include <QWidget>

namespace zanor {

// A text field of a page. Its length limit binds typing and pasting only: a longer value set by
// the program (read from a file) is shown whole and stays as it is until the user edits it. Its
// input rule filters typed characters and any text the user pastes or drops. Entering it does
// not select its text.
class TPageEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPageEdit(QWidget* parent = nullptr);

    void SetLimit(int limit);
    int Limit() const { return TypingLimit; }
    void SetRule(InputRule rule);
    // Shows a value of the program's, however long and whatever its characters.
    void SetValueText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void UserEdited(const QString& edited);

    int TypingLimit = 32767;
    const TCharSet* Set = nullptr;
    QString Before; // the text before the user's edit
};

// An up-down spinner tied to a number field: its arrows step the number in the field within
// its range.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum);

    int Minimum() const { return Min; }
    int Maximum() const { return Max; }
    // One step up (+1) or down (-1) from the number in the field.
    void Step(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* Associate;
    int Min;
    int Max;
};

} // namespace zanor

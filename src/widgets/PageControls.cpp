#include "widgets/PageControls.h"

#include "widgets/InputRule.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace zanor {

TPageEdit::TPageEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &TPageEdit::UserEdited);
    // Read back, not taken from the signal: a change made while an edit is being reported is
    // followed by a late signal carrying the text from before that change.
    connect(this, &QLineEdit::textChanged, this, [this] { Before = text(); });
}

void TPageEdit::SetLimit(int limit) {
    TypingLimit = std::max(1, limit);
}

void TPageEdit::SetRule(InputRule rule) {
    AttachKeyFilter(this, rule);
    Set = &RuleCharSet(rule);
}

void TPageEdit::SetValueText(const QString& text) {
    setText(text);
}

// The limit is the field's own (QLineEdit's maximum length would cut values the program sets,
// and would cut a paste before its unwanted characters are taken out).
void TPageEdit::UserEdited(const QString& edited) {
    // Pasted and dropped text passes the key filter: keep only the rule's characters.
    QString text = edited;
    if (Set) {
        QString kept;
        for (const char32_t ch : text.toUcs4())
            if (InCharSet(*Set, ch))
                kept.append(QString::fromUcs4(&ch, 1));
        text = kept;
    }
    // What the edit put in is what lies between the parts that stayed the same; cut it so that
    // the text is no longer than the limit, or than a longer text the program had set.
    const qsizetype cap = std::max<qsizetype>(TypingLimit, Before.size());
    qsizetype caret = -1;
    if (text.size() > cap) {
        qsizetype prefix = 0;
        while (prefix < text.size() && prefix < Before.size() && text[prefix] == Before[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < text.size() - prefix && suffix < Before.size() - prefix &&
               text[text.size() - 1 - suffix] == Before[Before.size() - 1 - suffix])
            ++suffix;
        const qsizetype inserted = text.size() - prefix - suffix;
        const qsizetype keep = std::max<qsizetype>(0, inserted - (text.size() - cap));
        text = text.left(prefix + keep) + text.right(suffix);
        caret = prefix + keep;
    }
    if (text == edited)
        return;
    setText(text);
    // A filtered text leaves the caret after its last character; a cut one after the cut.
    setCursorPosition(static_cast<int>(caret >= 0 ? caret : text.size()));
}

void TPageEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    deselect();
}

TUpDown::TUpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum)
    : QWidget(parent), Associate(associate), Min(minimum), Max(maximum) {
    setFocusPolicy(Qt::NoFocus);
}

void TUpDown::Step(int delta) {
    if (!Associate)
        return;
    bool ok = false;
    int value = Associate->text().toInt(&ok);
    if (!ok)
        value = Min;
    else
        value = std::clamp(value + delta, Min, Max);
    Associate->setText(QString::number(value));
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp,
                                               QStyle::PE_IndicatorArrowDown};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(arrows[i], &arrow, &painter, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Step(event->position().y() < height() / 2.0 ? 1 : -1);
    QWidget::mousePressEvent(event);
}

} // namespace zanor

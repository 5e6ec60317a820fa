/*
 * Guards a QLineEdit with two filters. KeyFilter is an event filter owned by the field; it
 * swallows key presses whose text leaves the set and narrows input-method commits to the set. The
 * change filter reruns FilterEditChars on every textChanged. AttachKeyFilter pairs the rule's key
 * filter with a change filter on the full encodable set, and AttachInputRule uses the rule's set
 * for both.
 */
#include "widgets/InputRule.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace zanor {
namespace {

// Every character that has a Windows-1251 code.
const TCharSet& Encodable() {
    static const TCharSet all = TCharSet().set();
    return all;
}

// Works on UCS-4 code points, so a character outside the BMP is kept or dropped whole, never as
// half of a surrogate pair.
QString Filtered(const QString& text, const TCharSet& set) {
    QString out;
    out.reserve(text.size());
    for (const char32_t ch : text.toUcs4())
        if (InCharSet(set, ch))
            out.append(QString::fromUcs4(&ch, 1));
    return out;
}

class KeyFilter : public QObject {
public:
    KeyFilter(QObject* parent, const TCharSet& set) : QObject(parent), Set(set) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            return !KeyPassesSet(*static_cast<QKeyEvent*>(event), Set);
        if (event->type() == QEvent::InputMethod) {
            // Characters composed by an input method arrive without a key press.
            auto* im = static_cast<QInputMethodEvent*>(event);
            if (!im->commitString().isEmpty())
                im->setCommitString(Filtered(im->commitString(), Set), im->replacementStart(),
                                    im->replacementLength());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const TCharSet& Set;
};

void ConnectChangeFilter(QLineEdit* field, const TCharSet& set) {
    // The field is the context object, so the connection ends with the field. The setText inside
    // FilterEditChars fires textChanged again, but that second pass finds nothing to remove and
    // stops at the equality check.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field, &set] { FilterEditChars(field, set); });
}

} // namespace

bool KeyPassesSet(const QKeyEvent& event, const TCharSet& set) {
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl or Meta without Alt counts as a shortcut; a combination that includes Alt falls through
    // to the character test.
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return true;
    const QString text = event.text();
    for (const char32_t ch : text.toUcs4())
        if (!InCharSet(set, ch))
            return false;
    // A key with empty text, such as an arrow or a function key, passes because the loop has
    // nothing to test.
    return true;
}

void FilterEditChars(QLineEdit* field, const TCharSet& set) {
    if (!field)
        return;
    const QString text = field->text();
    const QString kept = Filtered(text, set);
    if (kept == text)
        return;
    field->setText(kept);
    field->setCursorPosition(static_cast<int>(kept.size()));
}

void AttachKeyFilter(QLineEdit* field, InputRule rule) {
    if (!field)
        return;
    // The filter is parented to the field, so it is deleted together with it.
    field->installEventFilter(new KeyFilter(field, RuleCharSet(rule)));
    ConnectChangeFilter(field, Encodable());
}

void AttachChangeFilter(QLineEdit* field, InputRule rule) {
    if (field)
        ConnectChangeFilter(field, RuleCharSet(rule));
}

void AttachInputRule(QLineEdit* field, InputRule rule) {
    if (!field)
        return;
    field->installEventFilter(new KeyFilter(field, RuleCharSet(rule)));
    ConnectChangeFilter(field, RuleCharSet(rule));
}

} // namespace zanor

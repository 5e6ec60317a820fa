/*
 * Helpers that the message dialogs use to build and run themselves: labels and picture buttons
 * made from a text look and a rectangle, placement over the owner, the keys a dialog handles
 * itself, and tool tips from the help table. Each creator gives its widget to the parent, which
 * then owns it. The dialogs call CentreOnOwner from showEvent, and call HandleDialogKey first in
 * keyPressEvent, passing the key on only when it returns false.
 */
#include "widgets/DialogParts.h"

#include "editor/Help.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>

namespace zanor {

void SetNoTitle(QWidget* window) {
    // The platform shows the program's name in place of an empty title; a blank shows nothing.
    if (window)
        window->setWindowTitle(QStringLiteral(" "));
}

void CentreOnOwner(QWidget* dialog) {
    if (!dialog)
        return;
    // The owner is the parent's top-level window, so a dialog parented to an inner widget still
    // centres on the whole window.
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = dialog->screen())
        area = screen->availableGeometry();
    else
        return;
    // A window's position is that of its frame.
    const QRect frame = dialog->frameGeometry();
    // The spare room is halved with integer division: an owner frame at x 100 that is 800 wide and
    // a dialog frame 617 wide give x = 100 + 183/2 = 191. A dialog larger than the area gets a
    // negative offset and overhangs it.
    dialog->move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
}

QLabel* CreateStaticText(QWidget* parent, const char* name, const QString& text,
                         const QRect& geometry, const TTextLook& look, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Callers' texts are shown as written (runs of blanks included), never taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(geometry);
    QFont font(look.family);
    font.setPixelSize(look.pixelSize);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, look.color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    return label;
}

TBitBtn* CreatePictureButton(QWidget* parent, const char* name, const QRect& geometry, int tag,
                             TFormButtons* buttons) {
    auto* button = new TBitBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->SetTag(tag);
    button->SetLayout(GlyphLayout::PictureLeft);
    if (buttons)
        buttons->Attach(button);
    return button;
}

bool HandleDialogKey(QDialog* dialog, QKeyEvent* event, QAbstractButton* cancelButton) {
    // Any modifier other than the keypad one leaves the key to the dialog, so keypad arrows still
    // move the focus but Shift or Alt combinations do not.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (cancelButton && cancelButton->isVisible() && cancelButton->isEnabled())
            cancelButton->click();
        // Escape is taken even when no cancel button is visible, so it never reaches QDialog's own
        // handling, which would reject the dialog.
        event->accept();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (QWidget* from = dialog->focusWidget(); qobject_cast<QAbstractButton*>(from)) {
            const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
            // Arrows act only when a button has the focus. The loop walks the focus chain in the
            // key's direction and skips controls that are outside this dialog, hidden, disabled or
            // without tab focus. It stops on coming back round to the start, so with only one
            // usable button the focus stays put.
            for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain();
                 w && w != from; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
                if (w->window() == dialog && w->isVisible() && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    break;
                }
            }
            event->accept();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool SetHelpHint(QWidget* control, int row) {
    const R_HELP_Type* found = FindHelpRow(row);
    if (!control || !found)
        return false;
    QString text =
        QString::fromUtf8(found->Text.data(), static_cast<qsizetype>(found->Text.size()));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    control->setToolTip(text);
    control->setProperty("HelpContext", row);
    return true;
}

int HelpContext(const QWidget* control) {
    // A control never given a context has no such property, and its empty value reads as 0.
    return control ? control->property("HelpContext").toInt() : 0;
}

} // namespace zanor

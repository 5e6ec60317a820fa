/*
 * Recolours a widget's background as it gains or loses focus, with the colour chosen by the
 * widget's kind. TargetOf sorts a widget into a ColorKind and the palette role to paint;
 * SetControlColor uses that and the mode to set the yellow highlight or a system colour;
 * AttachFocusColor installs a filter that calls it on FocusIn and FocusOut; ControlColor reads the
 * same role back.
 */
#include "widgets/WidgetColours.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>

namespace zanor {
namespace {

// None means the widget is left alone; ReadOnlyAware chooses between the window and button colours
// by the read-only state at the moment of the call.
enum class ColorKind { None, ButtonFace, Window, ReadOnlyAware };

struct ColorTarget {
    ColorKind kind = ColorKind::None;
    QPalette::ColorRole role = QPalette::Window;
    bool fillsBackground = false; // the widget paints no background of its own
};

// The QTableView test must come before the QAbstractItemView one: a table view is an item view and
// would otherwise take the Window kind. A null widget matches nothing and yields None.
ColorTarget TargetOf(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QRadioButton*>(w) ||
        qobject_cast<const QCheckBox*>(w) || qobject_cast<const QSlider*>(w))
        return {ColorKind::ButtonFace, QPalette::Window, true};
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return {ColorKind::ReadOnlyAware, QPalette::Base, false};
    if (qobject_cast<const QTableView*>(w)) // string grids keep their cell colours
        return {};
    if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w))
        return {ColorKind::Window, QPalette::Base, false};
    return {};
}

// Only line edits and spin boxes are looked at; every other widget counts as editable.
bool IsReadOnly(const QWidget* w) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->isReadOnly();
    return false;
}

} // namespace

QColor FocusColor() {
    return QColor(255, 255, 0);
}

QColor WindowColor() {
    return QApplication::palette().color(QPalette::Base);
}

QColor ButtonFaceColor() {
    return QApplication::palette().color(QPalette::Button);
}

void SetControlColor(QWidget* control, int mode) {
    if (!control)
        return;
    const ColorTarget target = TargetOf(control);
    if (target.kind == ColorKind::None)
        return;
    QColor color = FocusColor();
    // Any mode other than kColorHighlight restores. For example, a read-only QLineEdit being
    // restored is ReadOnlyAware and read-only, so its Base role gets the button colour.
    if (mode != kColorHighlight) {
        const bool face = target.kind == ColorKind::ButtonFace ||
                          (target.kind == ColorKind::ReadOnlyAware && IsReadOnly(control));
        color = face ? ButtonFaceColor() : WindowColor();
    }
    QPalette palette = control->palette();
    palette.setColor(target.role, color);
    if (qobject_cast<QComboBox*>(control)) // a closed list is drawn in the button colour
        palette.setColor(QPalette::Button,
                         mode == kColorHighlight ? FocusColor() : ButtonFaceColor());
    control->setPalette(palette);
    // A face-coloured control shows its band only while highlighted; restored, it lets the face
    // it stands on show through, so that it never stands out as a grey band on a lighter page.
    if (target.fillsBackground)
        control->setAutoFillBackground(mode == kColorHighlight);
}

namespace {

class FocusColorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning the base result leaves focus events to reach the widget; the filter only
    // recolours.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            SetControlColor(qobject_cast<QWidget*>(watched),
                            event->type() == QEvent::FocusIn ? kColorHighlight : kColorRestore);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The filter is a child of the control and is deleted with it. Attaching twice installs two
// filters, which set the same colours.
void AttachFocusColor(QWidget* control) {
    if (control)
        control->installEventFilter(new FocusColorFilter(control));
}

// Gives an invalid QColor for a null widget or a kind that is left alone. Reading the palette
// returns whatever was last set, not necessarily a colour from SetControlColor.
QColor ControlColor(const QWidget* control) {
    const ColorTarget target = TargetOf(control);
    if (!control || target.kind == ColorKind::None)
        return {};
    return control->palette().color(target.role);
}

} // namespace zanor

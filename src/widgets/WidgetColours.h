#pragma once
// The focus colour of fields: painted yellow on entry, back in their kind's colour on exit.

#include <QColor>

class QWidget;

namespace zanor {

QColor FocusColor();      // highlight yellow
QColor WindowColor();     // the system colour of an edit's background
QColor ButtonFaceColor(); // the system colour of buttons and dialog faces

enum : int { kColorHighlight = 0, kColorRestore = 1 };

// Paints a field yellow (mode 0) or back in its kind's colour (mode 1). Kinds that take no
// colour (tables, buttons, group boxes, ...) are left alone in either mode.
void SetControlColor(QWidget* control, int mode);
// Gives the control the usual focus events: painted yellow on entry, back in its kind's colour
// on exit.
void AttachFocusColor(QWidget* control);
// The background colour SetControlColor works on for the control's kind; invalid for other kinds.
QColor ControlColor(const QWidget* control);

} // namespace zanor

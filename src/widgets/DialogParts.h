#pragma once
// Building blocks of the program's dialogs: static texts, picture buttons, keys, placement and
// hints from the hint table.

#include "widgets/DesignFonts.h"
#include "widgets/PictureButtons.h"

#include <QColor>
#include <QString>
#include <Qt>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QLabel;
class QRect;
class QWidget;

namespace zanor {

struct TTextLook {
    int pixelSize = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QString family = SansFamily();
};
QLabel* CreateStaticText(QWidget* parent, const char* name, const QString& text,
                         const QRect& geometry, const TTextLook& look, Qt::Alignment alignment);
TBitBtn* CreatePictureButton(QWidget* parent, const char* name, const QRect& geometry, int tag,
                             TFormButtons* buttons);
// Escape presses the dialog's cancel button only while it is shown (and does nothing otherwise);
// the arrow keys move the focus between buttons. Returns whether the key was handled.
bool HandleDialogKey(QDialog* dialog, QKeyEvent* event, QAbstractButton* cancelButton);

// Dialogs given no title show none (not the program's name).
void SetNoTitle(QWidget* window);
// Centres a dialog on its owner's window (on the screen when it has none); called whenever it
// is shown, so it never stays where an earlier showing left it.
void CentreOnOwner(QWidget* dialog);

// Gives the control the hint text and help context of a hint-table row; a number that is not in
// the table leaves the control as it was. Returns whether the row was found.
bool SetHelpHint(QWidget* control, int row);
// The help-context number a control was given (0 for none).
int HelpContext(const QWidget* control);

} // namespace zanor

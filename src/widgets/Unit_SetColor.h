#pragma once
// The common look of every window: the focus colour of fields, the picture buttons whose picture
// and caption are drawn into one glyph that follows the focus, and hints taken from the hint table.

#include "widgets/DesignFonts.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QAbstractButton;
class QDialog;
class QEvent;
class QKeyEvent;
class QLabel;
class QRect;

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

// A window's list of button pictures, all of one size. Each picture's top-left pixel is its key
// colour: pixels of that colour are background and are not drawn.
class TImageList {
public:
    // Renders the SVG files (resource paths) at the given size.
    TImageList(QSize size, const QStringList& svgFiles);
    int Count() const { return static_cast<int>(Pictures.size()); }
    QSize Size() const { return PictureSize; }
    const QImage& Picture(int index) const { return Pictures.at(static_cast<std::size_t>(index)); }

private:
    QSize PictureSize;
    std::vector<QImage> Pictures;
};

// The picture lists of the windows.
const TImageList& MainButtonPictures();   // 10 pictures of 90 x 32
const TImageList& ErrorButtonPictures();  // tick, tick, circling arrows (24 x 22)
const TImageList& OkButtonPictures();     // cross, tick: confirmation, key, folder and disk dialogs
const TImageList& ConfigButtonPictures(); // cross, tick, open folder

// The caption tables of the windows; a button with Tag t takes entry |t| (index |t| - 1).
const QStringList& MainCaptions();
const QStringList& ErrorCaptions();
const QStringList& OkCaptions();
const QStringList& KeyDialogCaptions();
const QStringList& PathTreeCaptions();
const QStringList& DiskCaptions();
const QStringList& ConfigCaptions();
// Entry |tag| of a table; empty when there is none.
QString CaptionFor(const QStringList& captions, int tag);

enum class GlyphLayout {
    PictureAbove, // the main window's command buttons
    PictureLeft,  // the dialogs' buttons
};

// A button whose picture and caption are drawn into one glyph. Tag 0 leaves it to the toolkit;
// a positive Tag also selects picture Tag - 1 of the window's list, a negative one none.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    int Tag() const { return ButtonTag; }
    void SetTag(int tag) { ButtonTag = tag; }
    GlyphLayout Layout() const { return ButtonLayout; }
    void SetLayout(GlyphLayout layout) { ButtonLayout = layout; }

    // The glyph last drawn (transparent frame) and the colour it was filled with.
    const QImage& Glyph() const { return GlyphImage; }
    QColor GlyphFill() const { return GlyphFillColor; }
    void SetGlyph(const QImage& glyph, const QColor& fill);

private:
    int ButtonTag = 0;
    GlyphLayout ButtonLayout = GlyphLayout::PictureLeft;
    QImage GlyphImage;
    QColor GlyphFillColor;
};

void DrawButtonGlyph(TBitBtn* button, const TImageList& pictures, const QColor& fill,
                     const QString& caption);
void ShowButtonFocused(TBitBtn* button, const TImageList& pictures, const QString& caption);
void ShowButtonNormal(TBitBtn* button, const TImageList& pictures, const QString& caption);
// Every picture button of the window with a Tag, from the last created to the first, in its
// focused or normal look.
void DrawFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions);

// A window's picture list and caption table with the focus events of its picture buttons:
// a button redraws itself focused when it takes the focus and normal when it loses it.
class TFormButtons : public QObject {
    Q_OBJECT
public:
    TFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions);

    // Gives the button the focus events.
    void Attach(TBitBtn* button);
    void DrawAll() const { DrawFormButtons(Window, Pictures, Captions); }
    void Event_ButtonEnter(TBitBtn* button) const;
    void Event_ButtonExit(TBitBtn* button) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window;
    const TImageList& Pictures;
    QStringList Captions;
};

// Building blocks of the program's dialogs.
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

#pragma once
// Picture buttons: a picture and a caption drawn into one glyph that follows the focus.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zanor {

// A window's list of button pictures, all of one size. Each picture's top-left pixel is its key
// colour: pixels of that colour are background and are not drawn. A picture is rendered when it
// is first drawn, so a window pays only for the pictures it shows.
class TImageList {
public:
    // Where a picture comes from: a PNG kept beside its SVG file for that size ("open.svg" at
    // 90 x 32: "open-90x32.png", made from the SVG and checked against it by the tests), which
    // is read much faster than the SVG is drawn; else, or when asked, the SVG drawn here.
    enum class Source { KeptOrDrawn, Drawn };
    // The SVG files (resource paths), at the given size.
    TImageList(QSize size, const QStringList& svgFiles, Source source = Source::KeptOrDrawn);
    int Count() const { return static_cast<int>(Files.size()); }
    QSize Size() const { return PictureSize; }
    const QImage& Picture(int index) const { return Rendered(index).Picture; }
    // The picture with its key colour already transparent, as every glyph draws it.
    const QImage& Drawn(int index) const { return Rendered(index).Drawn; }

private:
    struct Images {
        QImage Picture;
        QImage Drawn;
    };
    const Images& Rendered(int index) const;

    QSize PictureSize;
    QStringList Files;
    Source From;
    mutable std::vector<std::optional<Images>> Cache;
};

// The PNG kept for `svgFile` drawn at `size`.
QString KeptPicturePath(const QString& svgFile, QSize size);

// A PNG file read as PNG. A plain read by name first asks every image plugin whether it reads
// the file, which loads them all: before the first paint that is time the window waits for.
QImage ReadPng(const QString& path);

// The picture lists of the windows.
const TImageList& MainButtonPictures();   // 10 pictures of 90 x 32
const TImageList& ErrorButtonPictures();  // tick, tick, circling arrows (24 x 22)
const TImageList& OkButtonPictures();     // cross, tick: confirmation, key, folder and disk dialogs
const TImageList& ConfigButtonPictures(); // cross, tick, open folder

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
// focused or normal look: all of them, or only those shown or those hidden now.
enum class ButtonsToDraw { All, Shown, Hidden };
void DrawFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions,
                     ButtonsToDraw which = ButtonsToDraw::All);

// A window's picture list and caption table with the focus events of its picture buttons:
// a button redraws itself focused when it takes the focus and normal when it loses it.
class TFormButtons : public QObject {
    Q_OBJECT
public:
    TFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions);

    // Gives the button the focus events.
    void Attach(TBitBtn* button);
    void DrawAll(ButtonsToDraw which = ButtonsToDraw::All) const {
        DrawFormButtons(Window, Pictures, Captions, which);
    }
    void Event_ButtonEnter(TBitBtn* button) const;
    void Event_ButtonExit(TBitBtn* button) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Window;
    const TImageList& Pictures;
    QStringList Captions;
};

} // namespace zanor

/*
 * Renders button pictures from SVG resources, or from a kept PNG of the same size, into the caches
 * of TImageList. It then composes each TBitBtn glyph from a picture, a fill colour and the
 * caption, and hands the glyph to the button as its icon. TFormButtons watches the focus, enable
 * and Enter key events of attached buttons and redraws the glyph in the focus or face colour.
 * Pictures are key-coloured: fully transparent pixels become magenta, and whatever the top-left
 * pixel holds is later taken out again as the key.
 */
#include "widgets/PictureButtons.h"

#include "widgets/Captions.h"
#include "widgets/DesignFonts.h"
#include "widgets/WidgetColours.h"

#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The lambda behind the static runs only on the first call, so the resources are registered once,
// however many pictures are rendered.
static void InitButtonResources() {
    // The pictures live in a static library, whose resources the linker would otherwise drop.
    static const bool registered = [] {
        // The macro must be used outside any namespace, which is why this function stands before
        // namespace zanor.
        Q_INIT_RESOURCE(zanor);
        return true;
    }();
    (void)registered;
}

namespace zanor {
namespace {

// Kept by the picture lists in place of the transparent background of the SVG files.
constexpr QRgb kKeyColor = qRgb(255, 0, 255);
// The frame colour of a glyph that has no picture; like any frame, it is made transparent at the
// end of DrawButtonGlyph.
constexpr QRgb kNoPictureFrame = qRgb(255, 0, 0);

// Only fully transparent pixels become the key colour; partly transparent edge pixels keep their
// alpha.
QImage ToKeyColored(const QImage& rendered) {
    QImage out = rendered.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = kKeyColor;
    }
    return out;
}

// The picture with its key-coloured pixels made transparent, ready to draw over the fill.
QImage WithoutKeyColor(const QImage& picture) {
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // The key is whatever the top-left pixel holds. For a picture from ToKeyColored whose corner
    // was transparent, that is kKeyColor.
    const QRgb key = out.pixel(0, 0);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return out;
}

// For example, Paths("small", {"tick"}) gives ":/buttons/small/tick.svg".
QStringList Paths(const char* folder, std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* name : names)
        out << QStringLiteral(":/buttons/%1/%2.svg")
                   .arg(QLatin1String(folder), QLatin1String(name));
    return out;
}

} // namespace

TImageList::TImageList(QSize size, const QStringList& svgFiles, Source source)
    : PictureSize(size), Files(svgFiles), From(source),
      Cache(static_cast<std::size_t>(svgFiles.size())) {}

// "open.svg" at 90 x 32 becomes "open-90x32.png"; a name without ".svg" keeps its whole text
// before the suffix.
QString KeptPicturePath(const QString& svgFile, QSize size) {
    QString path = svgFile;
    if (path.endsWith(QLatin1String(".svg")))
        path.chop(4);
    return path + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height());
}

QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    // With auto-detection off, the reader uses the PNG handler named above instead of querying
    // every plugin.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const TImageList::Images& TImageList::Rendered(int index) const {
    // at() checks the index and throws std::out_of_range for a bad one. The vector is sized once
    // in the constructor and never resized, so the references returned below stay valid.
    std::optional<Images>& slot = Cache.at(static_cast<std::size_t>(index));
    if (!slot) {
        InitButtonResources();
        QImage image;
        if (From == Source::KeptOrDrawn) {
            const QString kept = KeptPicturePath(Files.at(index), PictureSize);
            if (QFile::exists(kept))
                image = ReadPng(kept);
        }
        // A kept PNG counts only if it reads at exactly PictureSize. A missing, unreadable or
        // wrongly sized file leaves the sizes unequal, and so does Source::Drawn, which never
        // reads a file; in each of these cases the SVG is drawn instead.
        if (image.size() != PictureSize) {
            image = QImage(PictureSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QSvgRenderer renderer(Files.at(index));
            // An invalid SVG leaves a wholly transparent image, which ToKeyColored turns entirely
            // into the key colour.
            if (renderer.isValid()) {
                QPainter painter(&image);
                renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)));
            }
        }
        QImage picture = ToKeyColored(image);
        QImage drawn = WithoutKeyColor(picture);
        // Both forms are built once per index and kept, so later calls for that index only return
        // the cached pair.
        slot = Images{std::move(picture), std::move(drawn)};
    }
    return *slot;
}

const TImageList& MainButtonPictures() {
    // Built on first use. The order of the names is the picture order, so a button with Tag n
    // shows name n - 1, for example Tag 1 shows "open".
    static const TImageList list(
        QSize(90, 32), Paths("main", {"open", "print", "device", "save", "link", "default",
                                      "config", "cancel", "openfile", "manual"}));
    return list;
}

const TImageList& ErrorButtonPictures() {
    // "tick" appears twice, so Tags 1 and 2 show the same picture.
    static const TImageList list(QSize(24, 22), Paths("small", {"tick", "tick", "retry"}));
    return list;
}

const TImageList& OkButtonPictures() {
    static const TImageList list(QSize(24, 22), Paths("small", {"cross", "tick"}));
    return list;
}

const TImageList& ConfigButtonPictures() {
    static const TImageList list(QSize(24, 22), Paths("small", {"cross", "tick", "folder"}));
    return list;
}

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {}

void TBitBtn::SetGlyph(const QImage& glyph, const QColor& fill) {
    GlyphImage = glyph;
    GlyphFillColor = fill;
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.size());
}

void DrawButtonGlyph(TBitBtn* button, const TImageList& pictures, const QColor& fill,
                     const QString& caption) {
    if (!button)
        return;
    // The text is cleared so that QPushButton does not draw its own caption over the glyph.
    button->setText(QString());
    // The caption is only drawn into the picture; a screen reader reads it from here.
    button->setAccessibleName(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The canvas is 6 pixels smaller than the button on each axis, with a floor of 1. For example,
    // a 100 x 40 button gives a 94 x 34 canvas.
    const int W = qMax(1, button->width() - 6);
    const int H = qMax(1, button->height() - 6);
    // In the format a pixmap keeps, so that the button's pixmap shares the glyph's pixels
    // instead of holding a converted copy of them.
    QImage canvas(W, H, QImage::Format_ARGB32_Premultiplied);
    const int tag = button->Tag();
    // A Tag above the list's count, or a negative Tag, takes the branch without a picture.
    const bool withPicture = tag > 0 && tag <= pictures.Count();
    // With W = 94 and H = 34 this is (2, 2) to (91, 31), leaving a 2-pixel frame on every side.
    const QRect inner(QPoint(2, 2), QPoint(W - 3, H - 3)); // (2, 2) up to, not including, W-2, H-2

    QPainter painter(&canvas);
    int pictureWidth = 0;
    if (withPicture) {
        const QImage& picture = pictures.Picture(tag - 1);
        const int w = picture.width();
        const int h = picture.height();
        pictureWidth = w;
        // The whole canvas first takes the picture's key colour and the inner rectangle then takes
        // the fill. The frame left in the key colour becomes transparent in the loop below.
        canvas.fill(picture.pixel(0, 0));
        painter.fillRect(inner, fill);
        QPoint at;
        // With no caption the picture is centred. Above a caption it is centred across at y = 6.
        // Beside a caption it sits at x = 4, one pixel below vertical centre.
        if (caption.isEmpty())
            at = QPoint((W - w) / 2, (H - h) / 2);
        else if (button->Layout() == GlyphLayout::PictureAbove)
            at = QPoint((W - w) / 2, 6);
        else
            at = QPoint(4, (H - h) / 2 + 1);
        painter.drawImage(at, pictures.Drawn(tag - 1));
    } else {
        canvas.fill(kNoPictureFrame);
        painter.fillRect(inner, fill);
    }

    if (!caption.isEmpty()) {
        painter.setFont(button->font());
        // The enabled colour even while disabled: the glyph outlives the disabled state.
        painter.setPen(button->palette().color(QPalette::Active, QPalette::ButtonText));
        painter.setBackgroundMode(Qt::TransparentMode);
        // At most 255 characters of the caption are measured and drawn.
        const QString text = caption.left(255);
        const bool above = button->Layout() == GlyphLayout::PictureAbove;
        // Beside a picture, the box the text is wrapped in loses the picture's width.
        const int boxWidth = above ? W : W - pictureWidth;
        const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
        const QRect block =
            QFontMetrics(button->font()).boundingRect(QRect(0, 0, boxWidth, H), flags, text);
        const int tw = block.width();
        const int th = block.height();
        // Above: the text's top is at H - 5 * (th / 4) - 2, so H = 34 and th = 16 give 34 - 20 - 2
        // = 12. Beside: the text starts at H / 2 + pictureWidth - 5, so H = 34 and a 24-pixel
        // picture give 17 + 24 - 5 = 36.
        const QPoint at = above ? QPoint((W - tw) / 2, H - 5 * (th / 4) - 2)
                                : QPoint(H / 2 + pictureWidth - 5, (H - th) / 2);
        painter.drawText(QRect(at, QSize(tw, th)), flags, text);
    }
    painter.end();

    // The frame's colour (read at the bottom-left pixel) is shown as transparent.
    const QRgb transparent = canvas.pixel(0, H - 1);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < W; ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }

    // Window updates are paused while the icon and its size change together, then restored to
    // their earlier state instead of simply being turned on.
    QWidget* parent = button->window();
    const bool updates = parent->updatesEnabled();
    parent->setUpdatesEnabled(false);
    button->SetGlyph(canvas, fill);
    parent->setUpdatesEnabled(updates);
}

void ShowButtonFocused(TBitBtn* button, const TImageList& pictures, const QString& caption) {
    // A Tag 0 button is left to the toolkit and is never redrawn here.
    if (button && button->Tag() != 0)
        DrawButtonGlyph(button, pictures, FocusColor(), caption);
}

void ShowButtonNormal(TBitBtn* button, const TImageList& pictures, const QString& caption) {
    if (button && button->Tag() != 0)
        DrawButtonGlyph(button, pictures, ButtonFaceColor(), caption);
}

void DrawFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions,
                     ButtonsToDraw which) {
    if (!window)
        return;
    const QList<TBitBtn*> buttons = window->findChildren<TBitBtn*>();
    // findChildren searches recursively, so buttons inside nested widgets are drawn too.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        TBitBtn* button = *it;
        if (button->Tag() == 0)
            continue;
        // With ButtonsToDraw::All neither test applies, and every tagged button is drawn.
        if ((which == ButtonsToDraw::Shown && button->isHidden()) ||
            (which == ButtonsToDraw::Hidden && !button->isHidden()))
            continue;
        const QString caption = CaptionFor(captions, button->Tag());
        if (button->hasFocus())
            ShowButtonFocused(button, pictures, caption);
        else
            ShowButtonNormal(button, pictures, caption);
    }
}

// Parented to the window, so the filter is deleted with it. Pictures is held by reference; the
// list functions above return statics that outlive any window.
TFormButtons::TFormButtons(QWidget* window, const TImageList& pictures, const QStringList& captions)
    : QObject(window), Window(window), Pictures(pictures), Captions(captions) {}

void TFormButtons::Attach(TBitBtn* button) {
    if (button)
        button->installEventFilter(this);
}

void TFormButtons::Event_ButtonEnter(TBitBtn* button) const {
    if (button)
        ShowButtonFocused(button, Pictures, CaptionFor(Captions, button->Tag()));
}

void TFormButtons::Event_ButtonExit(TBitBtn* button) const {
    if (button)
        ShowButtonNormal(button, Pictures, CaptionFor(Captions, button->Tag()));
}

bool TFormButtons::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<TBitBtn*>(watched);
    // Events of objects that are not TBitBtn go to the default filter untouched.
    if (!button)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        Event_ButtonEnter(button);
        break;
    case QEvent::FocusOut:
        Event_ButtonExit(button);
        break;
    case QEvent::EnabledChange:
        // The glyph is drawn once, not on every paint: enabling or disabling redraws it.
        if (button->hasFocus())
            Event_ButtonEnter(button);
        else
            Event_ButtonExit(button);
        break;
    case QEvent::KeyPress: {
        // Enter presses the focused button in every window; dialogs do that themselves.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only plain Enter or Return triggers the click; the keypad flag alone is allowed. Any
        // other modifier, a disabled button, or a button inside a QDialog leaves the key to its
        // normal handling.
        if (enter && !(key->modifiers() & ~Qt::KeypadModifier) &&
            !qobject_cast<QDialog*>(button->window()) && button->isEnabled()) {
            button->animateClick();
            // Returning true consumes the key press, so the button does not receive it as well.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zanor

// Focus colours by control kind, picture-button glyphs and hints from the hint table.

#include "support/Widgets.h"
#include "widgets/ApplicationHints.h"
#include "widgets/Unit_SetColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

// Which colour a control should show after kColorRestore: the window colour, the button-face
// colour, or Unchanged for kinds that SetControlColor leaves alone altogether, palette included.
enum class Restore { Window, ButtonFace, Unchanged };

using Factory = std::function<QWidget*()>;

// Whether the glyph shows anything but fill and transparency inside the rectangle.
bool HasPicturePixels(const QImage& glyph, const QRect& area, const QColor& fill) {
    // Both bounds are inclusive because QRect::right() and bottom() are the last pixel: for
    // QRect(7, 6, 90, 32) x runs 7..96 and y runs 6..37; an empty rectangle gives no iterations
    // and so false.
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = glyph.pixelColor(x, y);
            // A pixel counts only if it is fully opaque, differs from the fill and has red unlike
            // green: black or grey caption text (r == g == b) and half-transparent anti-aliased
            // edges are skipped, while e.g. (0, 128, 255) counts.
            if (c.alpha() == 255 && c != fill && c.red() != c.green()) // coloured, not grey text
                return true;
        }
    return false;
}

} // namespace

// Registers the std::function type with Qt's meta-type system so that QTest::addColumn<Factory>
// and QFETCH can carry it through the data table.
Q_DECLARE_METATYPE(Factory)

class TestFocusColours : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each *_data slot first and then its namesake once per row it added.
    void colourByKind_data();
    void colourByKind();
    void focusEventsPaintTheField();
    void mainButtonGlyphFollowsTheFocus();
    void buttonsWithoutPicture_data();
    void buttonsWithoutPicture();
    void drawFormButtonsSkipsTagZero();
    void everyPictureIsDrawnOnItsKeyColour();
    void keptPicturesAreTheirDrawings();
    void groupBoxFramesLookAsFusionDrawsThem();
    void everyButtonShowsItsPicture();
    void helpHints();
};

// Each row supplies a factory, so every row gets a fresh control, and the colour kind it must
// return to after a highlight.
void TestFocusColours::colourByKind_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("restore");
    // A lambda with a body is needed because setReadOnly returns void and the factory must hand
    // back the widget.
    const auto readOnly = [] {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        return e;
    };
    // clang-format off
    QTest::newRow("label")            << Factory([] { return new QLabel("L"); })        << int(Restore::ButtonFace);
    QTest::newRow("text field")       << Factory([] { return new QLineEdit; })          << int(Restore::Window);
    // The same class as the text field above but read-only: it goes back to the face colour, not
    // the window colour.
    QTest::newRow("read-only field")  << Factory(readOnly)                              << int(Restore::ButtonFace);
    QTest::newRow("radio button")     << Factory([] { return new QRadioButton("R"); })  << int(Restore::ButtonFace);
    QTest::newRow("check box")        << Factory([] { return new QCheckBox("C"); })     << int(Restore::ButtonFace);
    QTest::newRow("list view")        << Factory([] { return new QTreeWidget; })        << int(Restore::Window);
    QTest::newRow("list box")         << Factory([] { return new QListWidget; })        << int(Restore::Window);
    QTest::newRow("track bar")        << Factory([] { return new QSlider(Qt::Horizontal); }) << int(Restore::ButtonFace);
    QTest::newRow("combo box")        << Factory([] { return new QComboBox; })          << int(Restore::Window);
    // Grid, group box and push button are the Unchanged kinds: highlighting them neither gives
    // them a control colour nor alters their palette.
    QTest::newRow("string grid")      << Factory([] { return new QTableWidget(2, 2); }) << int(Restore::Unchanged);
    QTest::newRow("group box")        << Factory([] { return new QGroupBox("G"); })     << int(Restore::Unchanged);
    QTest::newRow("button")           << Factory([] { return new QPushButton("B"); })   << int(Restore::Unchanged);
    // clang-format on
}

void TestFocusColours::colourByKind() {
    QFETCH(Factory, make);
    QFETCH(int, restore);
    // The factory's widget has no parent, so the unique_ptr owns it and deletes it at the end of
    // each row.
    std::unique_ptr<QWidget> w(make());
    // Kept so that the Unchanged kinds can be shown to end with a palette identical to the one
    // they started with.
    const QPalette before = w->palette();
    SetControlColor(w.get(), kColorHighlight);
    if (restore == int(Restore::Unchanged)) {
        // An invalid QColor from ControlColor means the control has no colour of its own set.
        QVERIFY(!ControlColor(w.get()).isValid());
        QCOMPARE(w->palette(), before);
        SetControlColor(w.get(), kColorRestore);
        QCOMPARE(w->palette(), before);
        return;
    }
    // The highlight is pure yellow, (255, 255, 0), for every kind that takes it.
    QCOMPARE(ControlColor(w.get()), QColor(255, 255, 0));
    SetControlColor(w.get(), kColorRestore);
    QCOMPARE(ControlColor(w.get()),
             restore == int(Restore::Window) ? WindowColor() : ButtonFaceColor());
    // For face-coloured kinds other than line edits the control must stop filling its background
    // after a restore; the read-only line edit row is left out of this check.
    if (restore == int(Restore::ButtonFace) && !qobject_cast<QLineEdit*>(w.get()))
        QVERIFY(!w->autoFillBackground()); // the face it stands on shows through
}

// AttachFocusColor makes focus changes do the colouring: the field taking focus turns FocusColor,
// the one losing it returns to its window or face colour, and the grid is never touched.
void TestFocusColours::focusEventsPaintTheField() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* grid = new QTableWidget(2, 2);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(readOnly),
                       static_cast<QWidget*>(grid)}) {
        layout->addWidget(w);
        AttachFocusColor(w);
    }
    // Make the window colours distinguishable from the face colour.
    QPalette palette = QApplication::palette();
    // White Base against a grey Button face makes a window restore and a face restore give
    // different, comparable colours; the application palette is reset at the end of the test.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    QApplication::setPalette(palette);
    // The window must be shown and active, otherwise setFocus sends no focus events and nothing is
    // painted.
    QVERIFY(ShowActive(&window));

    edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(ControlColor(edit), FocusColor());
    readOnly->setFocus(Qt::TabFocusReason);
    // Focus moving on to the read-only field restores the editable one to the white Base colour.
    QCOMPARE(ControlColor(edit), QColor(Qt::white));
    QCOMPARE(ControlColor(readOnly), FocusColor());
    const QPalette gridBefore = grid->palette();
    grid->setFocus(Qt::TabFocusReason);
    // The read-only field losing focus gets the (212, 208, 200) Button colour set above, not the
    // white Base.
    QCOMPARE(ControlColor(readOnly), QColor(212, 208, 200)); // face, not window
    // The grid keeps its palette exactly even while it holds the focus.
    QCOMPARE(grid->palette(), gridBefore);

    // What the user sees of a label: a yellow band while highlighted, then the window behind it.
    auto* label = new QLabel(QStringLiteral("Подпись"));
    layout->addWidget(label);
    label->show();
    // Activating the layout fixes the label's geometry now, so the pixel sampled under its
    // top-left corner is where the label really sits.
    layout->activate();
    const QColor behind = window.grab().toImage().pixelColor(label->geometry().topLeft());
    SetControlColor(label, kColorHighlight);
    // The label's own grab at (0, 0) is already the yellow band while it is highlighted.
    QCOMPARE(label->grab().toImage().pixelColor(0, 0), FocusColor());
    SetControlColor(label, kColorRestore);
    // After the restore the window pixel under the label equals the one sampled before the
    // highlight, so no painted background is left behind.
    QCOMPARE(window.grab().toImage().pixelColor(label->geometry().topLeft()), behind);
    // Puts the default palette back so the later slots in this process do not inherit white and
    // grey.
    QApplication::setPalette(QPalette());
}

void TestFocusColours::mainButtonGlyphFollowsTheFocus() {
    QWidget window;
    window.resize(400, 100);
    // TFormButtons ties a picture list and a caption list to the buttons attached to it; the
    // buttons themselves are owned by the window as their parent.
    TFormButtons buttons(&window, MainButtonPictures(), MainCaptions());
    auto* open = new TBitBtn(&window);
    open->setObjectName(QStringLiteral("B_Open"));
    open->setGeometry(4, 4, 110, 67);
    // The tag chooses the picture and caption: tag 1 takes the first main picture, tag 2 the
    // second.
    open->SetTag(1);
    open->SetLayout(GlyphLayout::PictureAbove);
    auto* print = new TBitBtn(&window);
    print->setGeometry(120, 4, 110, 67);
    print->SetTag(2);
    print->SetLayout(GlyphLayout::PictureAbove);
    buttons.Attach(open);
    buttons.Attach(print);
    QVERIFY(ShowActive(&window));
    // The focus is set before DrawAll so that the first drawing already gives the open button the
    // focus fill.
    open->setFocus(Qt::TabFocusReason);
    buttons.DrawAll();

    QCOMPARE(open->GlyphFill(), FocusColor());
    QCOMPARE(print->GlyphFill(), ButtonFaceColor());
    const QImage glyph = open->Glyph();
    // The glyph is 6 pixels smaller each way than the 110 x 67 button geometry.
    QCOMPARE(glyph.size(), QSize(104, 61));
    // Picture 90 x 32 centred at the top (left 7, top 6); the caption below it on yellow.
    QVERIFY(HasPicturePixels(glyph, QRect(7, 6, 90, 32), FocusColor()));
    // (3, 50) lies under the picture in the caption band, which takes the fill colour.
    QCOMPARE(glyph.pixelColor(3, 50), FocusColor());
    // Both opposite corners, (0, 0) and the last pixel (103, 60), stay transparent.
    QCOMPARE(glyph.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(glyph.pixelColor(103, 60).alpha(), 0);
    SaveScreenshot(&window, QStringLiteral("main_buttons_open_focused"));

    // Moving the focus redraws both glyphs without another DrawAll: the open button goes back to
    // the face fill.
    print->setFocus(Qt::TabFocusReason);
    QCOMPARE(open->GlyphFill(), ButtonFaceColor());
    QCOMPARE(print->GlyphFill(), FocusColor());
    QCOMPARE(open->Glyph().pixelColor(3, 50), ButtonFaceColor());
    SaveScreenshot(&window, QStringLiteral("main_buttons_print_focused"));
}

// Tag 11 lies past the ten main pictures and -12 is negative, yet both still have a caption in
// MainCaptions.
void TestFocusColours::buttonsWithoutPicture_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tag beyond the pictures") << 11 << QStringLiteral("Генерация ключа");
    QTest::newRow("negative tag") << -12 << QStringLiteral("Очистка ключа");
}

// The caption stands on the fill colour with no picture; the red frame is not seen.
void TestFocusColours::buttonsWithoutPicture() {
    QFETCH(int, tag);
    QFETCH(QString, caption);
    QWidget window;
    auto* button = new TBitBtn(&window);
    button->setGeometry(0, 0, 120, 40);
    button->SetTag(tag);
    button->SetLayout(GlyphLayout::PictureLeft);
    // Confirms that the caption lookup succeeds for these tags, so only the picture is absent.
    QCOMPARE(CaptionFor(MainCaptions(), tag), caption);
    ShowButtonFocused(button, MainButtonPictures(), CaptionFor(MainCaptions(), tag));
    const QImage glyph = button->Glyph();
    bool red = false;
    bool dark = false;
    // One pass over every pixel: red is any visible pixel that is exactly (255, 0, 0); dark is an
    // opaque pixel with lightness under 80, which the caption text supplies.
    for (int x = 0; x < glyph.width(); ++x)
        for (int y = 0; y < glyph.height(); ++y) {
            const QColor c = glyph.pixelColor(x, y);
            red = red || (c.alpha() > 0 && c == QColor(255, 0, 0));
            dark = dark || (c.alpha() == 255 && c.lightness() < 80);
        }
    QVERIFY(!red);
    QVERIFY(dark); // the caption is drawn
    // Near the corner the glyph shows the fill, not a frame.
    QCOMPARE(glyph.pixelColor(2, 2), FocusColor());
    // Inset 2 pixels on each side, the glyph holds no coloured picture pixels at all, only fill
    // and grey caption.
    QVERIFY(!HasPicturePixels(glyph, glyph.rect().adjusted(2, 2, -2, -2), FocusColor()));
}

// DrawFormButtons goes over the window's buttons: one with tag 0 keeps its text and gets no glyph,
// while a tagged one has its text cleared and is drawn with the face fill because it has no focus.
void TestFocusColours::drawFormButtonsSkipsTagZero() {
    QWidget window;
    auto* plain = new TBitBtn(&window);
    plain->setText(QStringLiteral("Обычная"));
    plain->resize(100, 40);
    auto* tagged = new TBitBtn(&window);
    tagged->resize(100, 40);
    tagged->SetTag(2);
    DrawFormButtons(&window, OkButtonPictures(), OkCaptions());
    QCOMPARE(plain->text(), QStringLiteral("Обычная"));
    QVERIFY(plain->Glyph().isNull());
    QCOMPARE(tagged->text(), QString());
    QCOMPARE(tagged->GlyphFill(), ButtonFaceColor());
}

// Every picture keeps its corner as key colour, and its key-coloured pixels become the fill.
void TestFocusColours::everyPictureIsDrawnOnItsKeyColour() {
    for (const TImageList* list : {&MainButtonPictures(), &ErrorButtonPictures(),
                                   &OkButtonPictures(), &ConfigButtonPictures()}) {
        // Each of the four lists is checked picture by picture; the failure message names the
        // picture by its 1-based number.
        for (int i = 0; i < list->Count(); ++i) {
            const QImage& picture = list->Picture(i);
            QCOMPARE(picture.size(), list->Size());
            // The top-left pixel is taken as the picture's key colour.
            const QRgb key = picture.pixel(0, 0);
            int drawn = 0;
            for (int x = 0; x < picture.width(); ++x)
                for (int y = 0; y < picture.height(); ++y)
                    drawn += picture.pixel(x, y) != key;
            // More than a twentieth of the pixels must differ from the key: for a 90 x 32 picture
            // that is over 2880 / 20 = 144 pixels.
            QVERIFY2(drawn > picture.width() * picture.height() / 20,
                     qPrintable(QStringLiteral("picture %1 of a %2-picture list is empty")
                                    .arg(i + 1)
                                    .arg(list->Count())));
        }
    }
    // Ten main pictures of 90 x 32; the configuration pictures are 24 x 22.
    QCOMPARE(MainButtonPictures().Count(), 10);
    QCOMPARE(MainButtonPictures().Size(), QSize(90, 32));
    QCOMPARE(ConfigButtonPictures().Size(), QSize(24, 22));
}

// The main buttons' pictures are read from PNG files kept beside their SVG files: each must be
// exactly what drawing its SVG gives, so that a changed SVG is never shown in an old picture.
void TestFocusColours::keptPicturesAreTheirDrawings() {
    // In the order of the main window's list.
    const QStringList files = {"open",    "print",  "device", "save",     "link",
                               "default", "config", "cancel", "openfile", "manual"};
    QStringList svgFiles;
    for (const QString& name : files)
        svgFiles << QStringLiteral(":/buttons/main/%1.svg").arg(name);
    // The two lists are built from the same SVG paths; only the second asks for Source::Drawn, and
    // each picture of one is compared with the same index of the other.
    const TImageList kept(QSize(90, 32), svgFiles);
    const TImageList drawn(QSize(90, 32), svgFiles, TImageList::Source::Drawn);
    for (int i = 0; i < svgFiles.size(); ++i) {
        // KeptPicturePath derives the PNG's path from the SVG path and the size; the PNG must
        // exist before its pixels are compared.
        const QString png = KeptPicturePath(svgFiles[i], QSize(90, 32));
        QVERIFY2(QFile::exists(png), qPrintable(png));
        // QImage equality needs the same size and the same pixels.
        if (kept.Picture(i) != drawn.Picture(i)) {
            // What the PNG should hold, for whoever changed the SVG.
            const QString fresh = QDir::temp().filePath(QFileInfo(png).fileName());
            // Rendered on transparency into a premultiplied image, then converted to plain ARGB32
            // before saving as PNG.
            QImage image(QSize(90, 32), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QSvgRenderer renderer(svgFiles[i]);
            QPainter painter(&image);
            renderer.render(&painter, QRectF(0, 0, 90, 32));
            painter.end();
            image.convertToFormat(QImage::Format_ARGB32).save(fresh, "PNG");
            // QFAIL ends the test at the first picture that differs, naming both files.
            QFAIL(qPrintable(png + QStringLiteral(" differs from its SVG; drawn anew: ") + fresh));
        }
    }
    // The windows' own list reads the same pictures.
    for (int i = 0; i < MainButtonPictures().Count(); ++i)
        QCOMPARE(MainButtonPictures().Picture(i), drawn.Picture(i));
}

// The program's style draws Fusion's group-box frame itself (so that no image plugin loads for
// it): every kind of box must come out as Fusion's own, pixel for pixel.
void TestFocusColours::groupBoxFramesLookAsFusionDrawsThem() {
    // Install must leave a QProxyStyle as the application style, otherwise the test fails here.
    TApplicationHints::Install(*qApp);
    const auto* style = qobject_cast<QProxyStyle*>(qApp->style());
    QVERIFY(style);
    // The base style's name is compared case-insensitively; with any other base the comparison to
    // Fusion would mean nothing, so the test is skipped.
    if (style->baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QSKIP("the platform's style is not Fusion");
    // A separate Fusion instance declared before the boxes, so it outlives every box that borrows
    // it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    struct Case {
        const char* title;
        bool checkable;
        int pointSize;
    };
    // Cases cover a titled box, an untitled one, a checkable one without a title, a checkable
    // titled one and a 22-point title; a point size of 0 keeps the default font.
    for (const Case& c : {Case{"Режимы", false, 0}, Case{"", false, 0}, Case{"", true, 0},
                          Case{"Шлейфы", true, 0}, Case{"Крупно", false, 22}}) {
        QGroupBox box(QString::fromUtf8(c.title));
        box.setCheckable(c.checkable);
        if (c.pointSize > 0) {
            QFont font = box.font();
            font.setPointSize(c.pointSize);
            box.setFont(font);
        }
        box.resize(220, 120);
        // Grabs the box under the application's style, then under Fusion; setStyle(nullptr) hands
        // it back to the application style before the box is destroyed.
        const QImage ours = box.grab().toImage();
        box.setStyle(fusion.get());
        const QImage theirs = box.grab().toImage();
        box.setStyle(nullptr);
        QVERIFY2(ours == theirs, c.title);
    }
}

// All pictures in buttons as the windows draw them (and a picture of them to look at).
void TestFocusColours::everyButtonShowsItsPicture() {
    QWidget window;
    // Five columns of 114 (110 plus a 4-pixel gap) plus 8; two rows of 71 for the main buttons and
    // three rows of 53 for the other lists, plus 12.
    window.resize(5 * 114 + 8, 2 * 71 + 3 * 53 + 12);
    // Each button is created as a child of the window, so the window deletes them all.
    const auto add = [&window](int tag, GlyphLayout layout, QRect geometry) {
        auto* button = new TBitBtn(&window);
        button->setGeometry(geometry);
        button->SetTag(tag);
        button->SetLayout(layout);
        return button;
    };
    std::vector<std::pair<TBitBtn*, const TImageList*>> all;
    // Tags fill a 5 x 2 grid: tag 7 gives column 6 % 5 = 1 at x = 4 + 114 = 118 and row 6 / 5 = 1
    // at y = 4 + 71 = 75.
    for (int tag = 1; tag <= 10; ++tag)
        all.emplace_back(add(tag, GlyphLayout::PictureAbove,
                             QRect(4 + (tag - 1) % 5 * 114, 4 + (tag - 1) / 5 * 71, 110, 67)),
                         &MainButtonPictures());
    // The other lists start under the two main rows at y = 4 + 142 = 146, each list one row 53
    // pixels lower than the last.
    int top = 4 + 2 * 71;
    for (const auto* list :
         {&ErrorButtonPictures(), &OkButtonPictures(), &ConfigButtonPictures()}) {
        for (int tag = 1; tag <= list->Count(); ++tag)
            all.emplace_back(
                add(tag, GlyphLayout::PictureLeft, QRect(4 + (tag - 1) * 190, top, 186, 49)), list);
        top += 53;
    }
    QVERIFY(ShowActive(&window));
    for (const auto& [button, list] : all) {
        const QString caption = QStringLiteral("Надпись %1").arg(button->Tag());
        // Odd tags are drawn focused and even ones normal, so both fill colours are checked.
        if (button->Tag() % 2)
            ShowButtonFocused(button, *list, caption);
        else
            ShowButtonNormal(button, *list, caption);
        const QImage& glyph = button->Glyph();
        const QSize size = list->Size();
        // Above the caption the picture is centred across and starts 6 pixels down (for 104 wide
        // and 90 wide that is x = 7); beside it the picture starts 4 pixels in and is centred down
        // with 1 pixel extra.
        const QRect area = button->Layout() == GlyphLayout::PictureAbove
                               ? QRect(QPoint((glyph.width() - size.width()) / 2, 6), size)
                               : QRect(QPoint(4, (glyph.height() - size.height()) / 2 + 1), size);
        QVERIFY2(HasPicturePixels(glyph, area, button->GlyphFill()),
                 qPrintable(QStringLiteral("tag %1").arg(button->Tag())));
    }
    SaveScreenshot(&window, QStringLiteral("all_pictures"));
}

void TestFocusColours::helpHints() {
    QLineEdit key;
    // SetHelpHint looks the number up in the hint table; on a hit it sets the tooltip and help
    // context and returns true.
    QVERIFY(SetHelpHint(&key, 101));
    QCOMPARE(HelpContext(&key), 101);
    // Two line breaks mean three lines of hint.
    QCOMPARE(key.toolTip().count(QLatin1Char('\n')), 2); // three lines
    QVERIFY(key.toolTip().startsWith(QStringLiteral("Задается ключ шифрования")));

    QLineEdit other;
    other.setToolTip(QStringLiteral("свой текст"));
    // A number with no row returns false and leaves the field's own tooltip and a context of 0.
    QVERIFY(!SetHelpHint(&other, 9999));
    QCOMPARE(other.toolTip(), QStringLiteral("свой текст"));
    QCOMPARE(HelpContext(&other), 0);
    // A miss on a field that already took a row changes neither its context nor, by the earlier
    // check, anything else.
    QVERIFY(!SetHelpHint(&key, 5)); // a later miss keeps the earlier row
    QCOMPARE(HelpContext(&key), 101);
}

QTEST_MAIN(TestFocusColours)
#include "tst_focuscolours.moc"

// Building the main window: frame, command buttons, pages, file list.
#include "editor/ui/MainWindow.h"
#include "editor/ui/GridEditing.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "widgets/DesignFonts.h"

#include "files/ui/SettingsStore.h"
#include "model/SharedState.h"
#include "widgets/Unit_SetColor.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace zanor {
namespace {

// Every command button has this height; the page area and the file list are laid out from it.
constexpr int kButtonHeight = 67;
// The buttons' top edge, leaving a 6-pixel margin at the bottom: 556 - 67 - 6 = 483.
constexpr int kButtonTop = TForm2::kClientHeight - kButtonHeight - 6;
constexpr int kPagesTop = 4;
// The pages run from y = 4 down to 6 pixels above the buttons: 483 - 6 - 4 = 473 pixels high.
constexpr int kPagesHeight = kButtonTop - 6 - kPagesTop;

// BuildButtons measures the captions with this same font and the status line uses it, so the
// measured widths match what is drawn.
QFont ButtonFont() {
    QFont font(SansFamily());
    font.setPixelSize(15);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

// Keeps the pages whose tabs are hidden out of reach: the tab bar's arrow, Home and End keys,
// its wheel and the page control's Ctrl+Tab and Ctrl+PageUp/PageDown step over hidden tabs
// (the toolkit steps over disabled ones only), and any other way onto a hidden page is undone.
class ShownTabsOnly : public QObject {
public:
    // Parented to the tab widget, so it is deleted with it. It filters the widget (Ctrl+Tab,
    // Ctrl+PageUp/PageDown) and its bar (arrows, Home, End, wheel), and starts out remembering the
    // current tab.
    explicit ShownTabsOnly(QTabWidget* pages) : QObject(pages), Pages(pages) {
        Pages->installEventFilter(this);
        Pages->tabBar()->installEventFilter(this);
        Shown = Pages->currentIndex();
        // A shown tab, or -1 for none, becomes the remembered one. A hidden one is undone by going
        // back to the remembered tab if it still exists and is shown. That setCurrentIndex emits
        // again with a shown index, which ends the round.
        connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
            if (index < 0 || Pages->isTabVisible(index))
                Shown = index;
            else if (Shown >= 0 && Shown < Pages->count() && Pages->isTabVisible(Shown))
                Pages->setCurrentIndex(Shown);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The wheel steps along its dominant axis; a positive delta (up or left) goes one tab
        // back. Every wheel event on the bar is consumed, even one with zero delta, so the
        // toolkit's own wheel stepping never runs.
        if (event->type() == QEvent::Wheel && watched == Pages->tabBar()) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            const int d = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
            if (d != 0)
                Step(d > 0 ? -1 : 1, false);
            return true;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        // Ctrl steps wrap around and are caught on both the tab widget and its bar.
        if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown))
            return Step(1, true);
        if (ctrl && (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp ||
                     (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier))))
            return Step(-1, true);
        // The plain navigation keys count only on the bar. Every other key, and any Ctrl key not
        // matched above, goes on to its receiver.
        if (watched != Pages->tabBar() || ctrl)
            return false;
        switch (key->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            return Step(1, false);
        case Qt::Key_Left:
        case Qt::Key_Up:
            return Step(-1, false);
        case Qt::Key_Home:
            // Starting one before the first tab (or one past the last, for End) lands on the first
            // (or last) shown and enabled tab.
            return StepFrom(-1, 1, false);
        case Qt::Key_End:
            return StepFrom(Pages->count(), -1, false);
        default:
            return false;
        }
    }

private:
    bool Step(int direction, bool wrap) { return StepFrom(Pages->currentIndex(), direction, wrap); }

    // Makes the next shown and enabled tab after `from` in `direction` current; true: handled.
    bool StepFrom(int from, int direction, bool wrap) {
        const int count = Pages->count();
        int index = from;
        for (int steps = 0; steps < count; ++steps) {
            index += direction;
            if (index < 0 || index >= count) {
                // Without wrapping, running off either end leaves the current tab as it is but
                // still consumes the key.
                if (!wrap)
                    return true;
                // Maps -1 to count - 1 and count to 0.
                index = (index + count) % count;
            }
            if (Pages->isTabVisible(index) && Pages->isTabEnabled(index)) {
                Pages->setCurrentIndex(index);
                return true;
            }
        }
        // The event is consumed even when no tab qualified, so the toolkit never steps onto a
        // hidden tab on its own.
        return true;
    }

    QTabWidget* Pages;
    // -1 means no tab has been remembered yet.
    int Shown = -1;
};

} // namespace

// A fixed-size window: its flags give title, system menu, minimize and close buttons only.
TForm2::TForm2(zanor::SharedState& state, QStringList arguments, QWidget* parent, Building building)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      PartBuilding(building), State(state), Arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("Form2"));
    // Fixed to the client size that every layout constant in this file is derived from.
    setFixedSize(kClientWidth, kClientHeight);
    // The face colour as the window colour (not as the background role, which would make every
    // child paint its text in the button-text colour).
    QPalette face = palette();
    face.setColor(QPalette::Window, ButtonFaceColor());
    setPalette(face);
    setAutoFillBackground(true);
    // Centred on the primary screen's available area; without a screen the placement is left to
    // the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        move(desk.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    // Deferred parts are built here or after the first paint, as PartBuilding says.
    FormCreate();
}

TForm2::~TForm2() {
    // Runs in the destructor body, while the pages and tables the aids reach into still exist.
    StopEditingAids();
}

// Until this is called, the three dialog pointers stay null.
void TForm2::SetDialogs(TFormErrorMessage* error, TFormOkMessage* ok,
                        TFormDialogSetKeyConfig* key) {
    FormErrorMessage = error;
    FormOkMessage = ok;
    FormDialogSetKeyConfig = key;
}

void TForm2::FormCreate() {
    // Read before anything is built, from the program's folder.
    ParamWork = ReadParamWork(State.ProgramDir);
    BuildButtons();
    BuildPages();

    // Hides the duplicate-code notice of the keys page. 1800 ms is the default; HideNoticeLater
    // restarts it with its own delay.
    T_HideToolTip = new QTimer(this);
    T_HideToolTip->setObjectName(QStringLiteral("T_HideToolTip"));
    T_HideToolTip->setInterval(1800);
    connect(T_HideToolTip, &QTimer::timeout, this, &TForm2::T_HideToolTipTimer);

    // The hints can be set only now that BuildButtons has created the buttons.
    SetHint(B_Open, 10);
    SetHint(B_Save, 13);
    SetHint(B_SaveToDevice, 12);
    SetHint(B_Print, 11);
    SetHint(B_Default, 14);
    SetHint(B_Config, 15);
    B_CancelOpenList->setToolTip(QStringLiteral("отменить выбор файла"));
    B_OpenLIst->setToolTip(QStringLiteral("Открыть выбранный файл"));
    B_OpenDirectly->setToolTip(
        QStringLiteral("Открыть файл конфигурации с использованием стандартного диалога выбора"));

    // What the first paint shows: the common page with the two groups of "Режимы".
    Tab_Common->Create_Common();
    Tab_Common->Create_Mode();
    Create_SMS();
    Create_SMSK();
    Create_GSM();
    Create_PK4();
    Create_GPRS();
    Create_LAN();
    Tab_Common->MoveModeGroups();

    // The rest, in this order whenever it is built; the editing aids reach into all of it.
    DeferPage(
        Tab_Indic, [this] { Tab_Indic->Create_Indic(); }, [this] { Tab_Indic->Redraw_Indic(); });
    DeferPage(
        Tab_Parts, [this] { Tab_Parts->Create_Parts(); }, [this] { Tab_Parts->Redraw_Parts(); });
    DeferPage(
        Tab_Shleifs, [this] { Tab_Shleifs->Create_Shleifs(); },
        [this] { Tab_Shleifs->Redraw_Shleifs(); });
    DeferPage(
        Tab_Rele, [this] { Tab_Rele->Create_Rele(); }, [this] { Tab_Rele->Redraw_Rele(); });
    DeferPage(
        Tab_Keys, [this] { Tab_Keys->Create_Keys(); }, [this] { Tab_Keys->Redraw_Keys(); });
    // The text page has no redraw; Memo1 takes the configuration text separately.
    DeferPage(TabDebug, [this] { BuildDebugPage(); }, {});
    // The hint goes with the list because ListFileConfig exists only once BuildFileList has run.
    DeferPart([this] {
        BuildFileList();
        SetHint(ListFileConfig, 16);
    });
    // Queued last, since the aids reach into every page built before.
    DeferPart([this] { InstallEditingAids(); });
}

// Every button shares the top and height of the command row. Buttons must already exist, since
// each button is attached to it.
TBitBtn* TForm2::MakeButton(const char* name, int tag, int left, int width) {
    auto* button = new TBitBtn(this);
    button->setObjectName(QString::fromLatin1(name));
    button->SetTag(tag);
    button->SetLayout(GlyphLayout::PictureAbove);
    button->setGeometry(left, kButtonTop, width, kButtonHeight);
    button->setFont(ButtonFont());
    Buttons->Attach(button);
    return button;
}

void TForm2::BuildButtons() {
    // Created before any MakeButton call, which attaches to it.
    Buttons = new TFormButtons(this, MainButtonPictures(), MainCaptions());
    // Edit mode: six buttons across the bottom edge, each as wide as its caption needs (the
    // glyph's caption must stay on one line below the picture) and the rest shared out.
    constexpr int gap = 6;
    const QFontMetrics metrics(ButtonFont());
    const int tags[] = {1, 2, 3, 4, 6, 7};
    int widths[6];
    // Seven gaps: one before each of the six buttons and one after the last.
    int used = 7 * gap;
    for (int i = 0; i < 6; ++i) {
        // Caption width plus padding, but never narrower than the picture plus padding, so the
        // caption stays on one line.
        widths[i] = std::max(metrics.horizontalAdvance(CaptionFor(MainCaptions(), tags[i])) + 24,
                             MainButtonPictures().Size().width() + 18);
        used += widths[i];
    }
    // The leftover width is shared out so the row fills the window exactly. With spare = 20: 20 /
    // 6 = 3 each, and the remainder 2 gives the first two buttons one more (4, 4, 3, 3, 3, 3).
    const int spare = std::max(0, kClientWidth - used);
    for (int i = 0; i < 6; ++i)
        widths[i] += spare / 6 + (i < spare % 6 ? 1 : 0);
    int left = gap;
    int index = 0;
    // Takes tags and widths in array order, so the calls below must follow tags[]: B_Open gets 1,
    // and so on up to B_Config with 7.
    auto next = [&](const char* name) {
        TBitBtn* button = MakeButton(name, tags[index], left, widths[index]);
        left += widths[index++] + gap;
        return button;
    };
    B_Open = next("B_Open");
    B_Print = next("B_Print");
    B_SaveToDevice = next("B_SaveToDevice");
    B_Save = next("B_Save");
    B_Default = next("B_Default");
    B_Config = next("B_Config");

    // List mode: open and open-by-hand on the left, the position in the middle, cancel right.
    B_OpenLIst = MakeButton("B_OpenLIst", 9, gap, 160);
    B_OpenDirectly = MakeButton("B_OpenDirectly", 10, gap + 160 + gap, 230);
    B_CancelOpenList = MakeButton("B_CancelOpenList", 8, kClientWidth - gap - 160, 160);
    // These appear only while the file list is shown.
    for (TBitBtn* b : {B_OpenLIst, B_OpenDirectly, B_CancelOpenList})
        b->hide();

    // The list-mode cancel and open buttons are connected in BuildFileList, once the list exists.
    connect(B_Default, &TBitBtn::clicked, this, &TForm2::B_DefaultClick);
    connect(B_Config, &TBitBtn::clicked, this, &TForm2::B_ConfigClick);
    // Files and device.
    connect(B_Open, &TBitBtn::clicked, this, &TForm2::B_OpenClick);
    connect(B_OpenDirectly, &TBitBtn::clicked, this, &TForm2::B_OpenDirectlyClick);
    connect(B_Save, &TBitBtn::clicked, this, &TForm2::B_SaveClick);
    connect(B_SaveToDevice, &TBitBtn::clicked, this, &TForm2::B_SaveToDeviceClick);
    connect(B_Print, &TBitBtn::clicked, this, &TForm2::B_PrintClick);
}

void TForm2::BuildFileList() {
    // The list covers the pages; its position label fills the command row between the list
    // mode's open buttons and its cancel button.
    constexpr int gap = 6;
    // 172 + 230 - 1 = 401 is the right edge of B_OpenDirectly, so the label starts at 408. Its
    // width is 626 - 6 - 408 = 212.
    const int labelLeft = B_OpenDirectly->geometry().right() + 1 + gap;
    ListFileConfig = new TFileListPage(*this, State, this);
    // The list takes exactly the rectangle of PagesParam.
    ListFileConfig->Create_FileList(
        QRect(4, kPagesTop, kClientWidth - 8, kPagesHeight),
        QRect(labelLeft, kButtonTop, B_CancelOpenList->x() - gap - labelLeft, kButtonHeight));
    connect(B_CancelOpenList, &TBitBtn::clicked, this, &TForm2::B_CancelOpenListClick);
    // The open button opens the selected file just as a double-click on the list does.
    connect(B_OpenLIst, &TBitBtn::clicked, ListFileConfig, &TFileListPage::ListFileConfigDblClick);
}

QWidget* TForm2::AddPage(const char* name, const QString& caption, bool shown) {
    return AddPage(new QWidget, name, caption, shown);
}

QWidget* TForm2::AddPage(QWidget* page, const char* name, const QString& caption, bool shown) {
    page->setObjectName(QString::fromLatin1(name));
    page->setAutoFillBackground(true); // the face colour, as behind the labels of the fields
    // Named once all are in (NameTabs): the bar lays its tabs out again at every insertion.
    const int index = PagesParam->addTab(page, QString());
    TabCaptions.append(caption);
    // Hidden tabs stay in the widget, but ShownTabsOnly keeps them out of reach.
    PagesParam->setTabVisible(index, shown);
    return page;
}

void TForm2::BuildPages() {
    PagesParam = new QTabWidget(this);
    PagesParam->setObjectName(QStringLiteral("PagesParam"));
    PagesParam->setGeometry(4, kPagesTop, kClientWidth - 8, kPagesHeight);

    // The order of insertion fixes the tab indices that ShownTabsOnly steps over.
    Tab_Common = new TCommonPage(State, *this);
    AddPage(Tab_Common, "Tab_Common", QStringLiteral("Общие"), true);
    Tab_Mode = AddPage("Tab_Mode", QStringLiteral("Режимы"), false);
    Tab_Indic = new TIndicPage(State, *this);
    AddPage(Tab_Indic, "Tab_Indic", QStringLiteral("Индикация"), true);
    // Created before the four table pages, which take it by reference.
    GridEditing = new TGridEditing(this);
    Tab_Parts = new TPartsPage(*this, State, *GridEditing);
    AddPage(Tab_Parts, "Tab_Parts", QStringLiteral("Разделы"), true);
    Tab_Shleifs = new TShleifsPage(*this, State, *GridEditing);
    AddPage(Tab_Shleifs, "Tab_Shleifs", QStringLiteral("Шлейфы"), true);
    Tab_Rele = new TRelePage(*this, State, *GridEditing);
    AddPage(Tab_Rele, "Tab_Rele", QStringLiteral("Реле"), true);
    Tab_Keys = new TKeysPage(*this, State, *GridEditing);
    AddPage(Tab_Keys, "Tab_Keys", QStringLiteral("Ключи"), true);
    Tab_SMS = AddPage("Tab_SMS", QStringLiteral("SMS"), false);
    Tab_SMSK = AddPage("Tab_SMSK", QStringLiteral("SMS-К"), false);
    Tab_GSM = AddPage("Tab_GSM", QStringLiteral("GSM-дозвон"), false);
    Tab_PK4 = AddPage("Tab_PK4", QStringLiteral("IP/UDP"), false);
    Tab_GPRS = AddPage("Tab_GPRS", QStringLiteral("GPRS"), false);
    Tab_LAN = AddPage("Tab_LAN", QStringLiteral("Ethernet"), false);
    TabDebug = AddPage("TabDebug", QStringLiteral("Текст"), false);

    SetHint(Tab_Common, 100);
    SetHint(Tab_Mode, 200);
    SetHint(Tab_Indic, 300);
    SetHint(Tab_Parts, 400);
    SetHint(Tab_Shleifs, 500);
    SetHint(Tab_Rele, 600);
    SetHint(Tab_Keys, 700);

    // The status line sits at the top of the common page, so it is seen there only.
    StaticTextStatus = new QLabel(Tab_Common);
    StaticTextStatus->setObjectName(QStringLiteral("StaticTextStatus"));
    StaticTextStatus->setFont(ButtonFont());
    // The version text comes from the file: shown as written, never taken for markup.
    StaticTextStatus->setTextFormat(Qt::PlainText);
    // Spans the page width less a margin, at the page's top.
    StaticTextStatus->setGeometry(8, 6, PagesParam->width() - 24, 22);

    // All tabs are named in one pass after insertion; the list is then cleared, as it serves only
    // this pass.
    for (int index = 0; index < TabCaptions.size(); ++index)
        PagesParam->setTabText(index, TabCaptions.at(index));
    TabCaptions.clear();

    connect(PagesParam, &QTabWidget::currentChanged, this, &TForm2::PageShown);
    // Owned by PagesParam; no pointer to it is kept.
    new ShownTabsOnly(PagesParam);
    // Hidden until the first showing ends.
    PagesParam->hide(); // shown at the end of the first showing
}

// Built only on demand. The configuration text is shown monospaced and unwrapped, with both scroll
// bars always present.
void TForm2::BuildDebugPage() {
    auto* debugLayout = new QVBoxLayout(TabDebug);
    auto* header = new QLabel(QStringLiteral("Текстовый файл конфигурации:"), TabDebug);
    header->setObjectName(QStringLiteral("L_Debug"));
    debugLayout->addWidget(header);
    Memo1 = new QPlainTextEdit(TabDebug);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont mono(MonoFamily());
    mono.setPixelSize(13);
    mono.setStyleHint(QFont::TypeWriter);
    Memo1->setFont(mono);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    debugLayout->addWidget(Memo1);
}

// Any page value not listed here gives null.
QWidget* TForm2::Page(TFocusPage page) const {
    switch (page) {
    case fpCommon:
        return Tab_Common;
    case fpMode:
        return Tab_Mode;
    case fpIndic:
        return Tab_Indic;
    case fpShleifs:
        return Tab_Shleifs;
    case fpRele:
        return Tab_Rele;
    case fpKeys:
        return Tab_Keys;
    case fpSMS:
        return Tab_SMS;
    case fpSMSK:
        return Tab_SMSK;
    case fpGSM:
        return Tab_GSM;
    case fpPK4:
        return Tab_PK4;
    case fpGPRS:
        return Tab_GPRS;
    default:
        return nullptr;
    }
}

// Used as a one-shot timer. The keys page or its notice may not be built yet when the timer fires,
// hence the checks.
void TForm2::T_HideToolTipTimer() {
    T_HideToolTip->stop();
    if (Tab_Keys && Tab_Keys->ST_MessText)
        Tab_Keys->ST_MessText->hide();
}

void TForm2::HideNoticeLater(int msec) {
    // Restarting cancels any earlier countdown, so a new notice stays its full time.
    T_HideToolTip->start(msec);
}

// Answered by the shared grid editing, which allows one open edit across the four tables.
QWidget* TForm2::OpenGridEditor() const {
    return GridEditing->OpenGridEditor();
}

void TForm2::CloseGridEditor(bool focusGrid) {
    GridEditing->CloseGridEditor(focusGrid);
}

// The waiting parts are built first, so the grid editor and the siren list exist before their
// edits are committed.
void TForm2::CommitOpenEdits() {
    BuildRemainingParts(); // every command reads the whole window
    CloseGridEditor(true);
    Tab_Indic->CloseSirenList();
}

} // namespace zanor

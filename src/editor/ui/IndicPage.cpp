// Page "Индикация": the external indicator, the buzzer and the siren, with the siren-partition
// cell whose check list stores the partitions as soon as it closes.
#include "editor/ui/IndicPage.h"
#include "editor/ui/GridEditing.h"
#include "editor/ui/ModelText.h"

#include "widgets/PageControls.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include "model/DeviceConfig.h"
#include "model/SharedState.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

namespace zanor {
namespace {

// The height of every control row in the group. The rows step down by 32 pixels, so each row is
// followed by an 8-pixel gap.
constexpr int kRowHeight = 24;
// Characters a number field accepts. Three digits cover 999, the upper bound of both spinners.
constexpr int kNumberLimit = 3;

// For example, level 3 gives " (3)", the text shown right of the buzzer slider.
QString LevelText(int level) {
    return QStringLiteral(" (") + QString::number(level) + QStringLiteral(")");
}

// The number in a field; an empty field (or one that holds no number) counts as 0.
int FieldNumber(const QLineEdit* field) {
    // QString::toInt fails on a text that is not wholly a number, so "12a" also yields 0. No range
    // check is made here: the value goes to the configuration as it is.
    return field->text().toInt();
}

// The siren cell: yellow while the grid has the focus, the partition text centred near the top.
class SirenCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws only the background and the text, with none of the base class's selection or focus
    // frame. The grid has one cell and keeps it current, so the cell turns yellow whenever the
    // grid holds the focus.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The parent is the grid the delegate was created for. For any other parent the cast gives
        // null, and the cell is always painted in the window colour.
        const auto* grid = qobject_cast<const QAbstractItemView*>(parent());
        const bool focused = grid && grid->hasFocus() && grid->currentIndex() == index;
        painter->fillRect(option.rect, focused ? FocusColor() : WindowColor());
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
        painter->setFont(option.font);
        // The rectangle is moved two pixels down, so the text sits just below the cell's top edge.
        painter->drawText(option.rect.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                          index.data().toString());
    }
};

// Keys and mouse of the siren cell and its check list. While the list is open it also watches
// the whole application: a mouse press anywhere else in the window closes the list as Escape
// does, and neither that press nor its release reaches the control under the pointer.
class SirenListHandler : public QObject {
public:
    // Parented to the page, so the handler is deleted with it. It is installed on the cell, the
    // cell's viewport and the list.
    explicit SirenListHandler(TIndicPage* page) : QObject(page), Page(page) {}

    // The Watching flag keeps the application-wide filter from being installed twice. That can
    // happen when the list is opened again while a swallowed release is still pending.
    void Opened() {
        if (!Watching) {
            qApp->installEventFilter(this);
            Watching = true;
        }
    }
    // Only here, or at the swallowed release, does the application-wide watch end.
    void Closed() {
        // A press that closed the list still owes its release; keep watching for it.
        if (Watching && !SwallowRelease) {
            qApp->removeEventFilter(this);
            Watching = false;
        }
    }

protected:
    // While Watching is set, this sees every event in the application, besides those of the three
    // objects it is installed on. Returning true stops the event there.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QListWidget* list = Page->PARTS_CLB;
        QTableWidget* grid = Page->SG_Indic_Sirena_Parts;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // While the list is shown, a press either closes the list or is a double click inside
            // it. The branch below, which opens the list from the cell, is reached only while the
            // list is hidden.
            if (list->isVisible()) {
                auto* widget = qobject_cast<QWidget*>(watched);
                // Presses are ignored when they fall in another top-level window, such as a
                // dialog, on the list itself, or on its children (viewport, scroll bar). Those
                // presses go on as usual.
                if (widget && widget->window() == list->window() && widget != list &&
                    !list->isAncestorOf(widget)) {
                    // Set before closing, so that Closed keeps the application filter until the
                    // matching release arrives.
                    SwallowRelease = true;
                    Page->CloseSirenList();
                    return true;
                }
                // The double click is eaten so the view does not handle it itself. The toggle runs
                // one event-loop turn later.
                if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
                    // Let the view make the item under the pointer current first.
                    QTimer::singleShot(0, Page, [page = Page] { page->PARTS_CLB_DblClick(); });
                    return true;
                }
                break;
            }
            // The cell has no edit triggers, so a left press on its viewport is what opens the
            // list. Double clicks take this branch too. The cell takes the focus before the list
            // takes it away.
            if (watched == grid->viewport() &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                grid->setFocus(Qt::MouseFocusReason);
                Page->SG_Indic_Sirena_Parts_Edit();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Mouse events reach the window object before the widget. The cast makes the swallowed
            // release be the one delivered to a widget.
            if (SwallowRelease && qobject_cast<QWidget*>(watched)) {
                SwallowRelease = false;
                // SwallowRelease is now false, so this removes the application filter.
                Closed();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter and Escape behave alike: both store the marks. There is no way to leave the
            // list that discards them.
            if (watched == list && (enter || key->key() == Qt::Key_Escape)) {
                Page->CloseSirenList();
                return true;
            }
            // Enter on the cell opens the list.
            if (watched == grid) {
                if (enter) {
                    Page->SG_Indic_Sirena_Parts_Edit();
                    return true;
                }
                // Typed characters do nothing in the cell; moving the focus still works.
                if (!key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                    key->key() != Qt::Key_Backtab)
                    return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (watched == grid) {
                // Repaints the cell, so its yellow focus colour follows the focus.
                grid->viewport()->update();
            } else if (watched == list && event->type() == QEvent::FocusOut && list->isVisible()) {
                // Another window taking over leaves the list open; any other loss of the
                // focus closes it, storing the marks.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::MouseFocusReason) {
                    // A press elsewhere moves the focus before anyone sees the press; let the
                    // press close the list (and stop there) first.
                    QTimer::singleShot(0, Page, [page = Page] {
                        // Checked again one turn later. The press may already have closed the
                        // list, or the focus may have come back to it.
                        if (page->PARTS_CLB->isVisible() && !page->PARTS_CLB->hasFocus())
                            page->PARTS_CLB_Exit();
                    });
                } else if (reason != Qt::ActiveWindowFocusReason &&
                           reason != Qt::PopupFocusReason) {
                    // Popup focus changes are skipped as well, so opening a menu or a drop-down
                    // over the list does not close it.
                    Page->PARTS_CLB_Exit();
                }
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The page that owns this handler; its list and cell are read on each event.
    TIndicPage* Page;
    // Whether the application-wide filter is installed.
    bool Watching = false;
    // A press closed the list, and its release has not been seen yet.
    bool SwallowRelease = false;
};

} // namespace

// Only keeps the references. The controls exist after Create_Indic, which every other routine here
// needs to have run first.
TIndicPage::TIndicPage(SharedState& state, TPageHost& host) : State(state), Host(host) {}

void TIndicPage::Create_Indic() {
    QWidget* page = this;
    // The duty-message group belongs to a variant with a modem; the indication group takes its
    // place at the top.
    GB_Indic_DutyMode = new QGroupBox(page);
    GB_Indic_DutyMode->setObjectName(QStringLiteral("GB_Indic_DutyMode"));
    GB_Indic_DutyMode->setGeometry(8, 8, 764, 60);
    // Hidden but kept. Its position is where the indication group is moved to.
    GB_Indic_DutyMode->hide();
    GB_Indic_SignalAndInd = new QGroupBox(QStringLiteral("Индикация и сигнализация "), page);
    GB_Indic_SignalAndInd->setObjectName(QStringLiteral("GB_Indic_SignalAndInd"));
    GB_Indic_SignalAndInd->setGeometry(8, 8, 764, 200);
    GB_Indic_SignalAndInd->move(GB_Indic_DutyMode->pos());
    QWidget* group = GB_Indic_SignalAndInd;

    const int captionLeft = 12;
    const int colonLeft = 330;
    const int fieldLeft = 342;
    // The caption width is 330 − 12 − 2 = 316 pixels, which ends the caption 2 pixels before the
    // colon.
    const int captionWidth = colonLeft - captionLeft - 2;
    auto colon = [&](const char* name, int top) {
        return MakeLabel(group, name, QStringLiteral(":"), QRect(colonLeft, top, 10, kRowHeight));
    };
    // A field 44 pixels wide that takes up to three digits only.
    auto numberField = [&](const char* name, int top) {
        auto* edit = new TPageEdit(group);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(fieldLeft, top, 44, kRowHeight);
        edit->SetLimit(kNumberLimit);
        edit->SetRule(InputRule::Digital);
        return edit;
    };
    // The spinner beside a number field and the unit label after it.
    const auto upDown = [&](const char* name, TPageEdit* field, int min, int max, int top) {
        auto* spinner = new TUpDown(group, field, min, max);
        spinner->setObjectName(QLatin1String(name));
        spinner->setGeometry(fieldLeft + 44, top, 17, kRowHeight);
        return spinner;
    };
    // The unit label starts at 342 + 64 = 406, which leaves 3 pixels after the spinner's right
    // edge at 403.
    const auto seconds = [&](const char* name, int top) {
        return MakeLabel(group, name, QStringLiteral(" секунд"),
                         QRect(fieldLeft + 64, top, 80, kRowHeight));
    };

    // The rows lie at y = 24, 56, 88, 120 and 152.
    int top = 24;
    L_Indic_ExtIndic_1 = MakeLabel(group, "L_Indic_ExtIndic_1",
                                   QStringLiteral("Время работы выносного индикатора  (1..999 )"),
                                   QRect(captionLeft, top, captionWidth, kRowHeight));
    L_Indic_ExtIndic_2 = colon("L_Indic_ExtIndic_2", top);
    E_Indic_ExtIndic = numberField("E_Indic_ExtIndic", top);
    UD_Indic_ExtIndic = upDown("UD_Indic_ExtIndic", E_Indic_ExtIndic, 1, 999, top);
    L_Indic_ExtIndic_3 = seconds("L_Indic_ExtIndic_3", top);

    top += 32;
    L_Indic_Zone1 = MakeLabel(group, "L_Indic_Zone1",
                              QStringLiteral("Привязка выносного индикатора к разделам"),
                              QRect(captionLeft, top, captionWidth, kRowHeight));
    L_Indic_Zone3 = colon("L_Indic_Zone3", top);
    CB_Indic_Zone = new QComboBox(group);
    CB_Indic_Zone->setObjectName(QStringLiteral("CB_Indic_Zone"));
    CB_Indic_Zone->setGeometry(fieldLeft, top, 140, kRowHeight);
    CB_Indic_Zone->setMaxVisibleItems(17);

    top += 32;
    L_Indic_IntZummer_1 = MakeLabel(group, "L_Indic_IntZummer_1",
                                    QStringLiteral("Уровень громкости встроенного зуммера (0..4)"),
                                    QRect(captionLeft, top, captionWidth, kRowHeight));
    L_Indic_IntZummer_2 = colon("L_Indic_IntZummer_2", top);
    // Five positions, 0 to 4. A single step and a page step both move one level, with one tick per
    // level.
    TB_Indic_IntZummer = new QSlider(Qt::Horizontal, group);
    TB_Indic_IntZummer->setObjectName(QStringLiteral("TB_Indic_IntZummer"));
    TB_Indic_IntZummer->setRange(0, 4);
    TB_Indic_IntZummer->setSingleStep(1);
    TB_Indic_IntZummer->setPageStep(1);
    TB_Indic_IntZummer->setTickPosition(QSlider::TicksBelow);
    TB_Indic_IntZummer->setTickInterval(1);
    // Three pixels higher and 30 pixels tall, so the slider with its ticks fits the 24-pixel row.
    TB_Indic_IntZummer->setGeometry(fieldLeft, top - 3, 140, 30);
    // Starts at level 1 until Redraw_Indic shows the stored level.
    L_Indic_IntZummer_3 = MakeLabel(group, "L_Indic_IntZummer_3", LevelText(1),
                                    QRect(fieldLeft + 144, top, 40, kRowHeight));

    // The external-buzzer row is hidden; the siren time follows without a gap.
    top += 32;
    L_Indic_Sirena_1 = MakeLabel(group, "L_Indic_Sirena_1",
                                 QStringLiteral("Время работы сирены (1..999,  0 - выключена)"),
                                 QRect(captionLeft, top, captionWidth, kRowHeight));
    L_Indic_Sirena_2 = colon("L_Indic_Sirena_2", top);
    E_Indic_Sirena = numberField("E_Indic_Sirena", top);
    UD_Indic_Sirena = upDown("UD_Indic_Sirena", E_Indic_Sirena, 0, 999, top);
    L_Indic_Sirena_3 = seconds("L_Indic_Sirena_3", top);

    top += 32;
    // This caption carries its own colon and reaches to 330 − 12 + 8 = 326 pixels.
    L_Indic_Sirena_Parts = MakeLabel(
        group, "L_Indic_Sirena_Parts", QStringLiteral("Привязка сирены к разделам          :"),
        QRect(captionLeft, top, colonLeft - captionLeft + 8, kRowHeight));
    // A one-cell table: a 400-pixel column in a 401-pixel widget, with no headers, frame or scroll
    // bars.
    SG_Indic_Sirena_Parts = new QTableWidget(1, 1, group);
    SG_Indic_Sirena_Parts->setObjectName(QStringLiteral("SG_Indic_Sirena_Parts"));
    SG_Indic_Sirena_Parts->setGeometry(fieldLeft, top, 401, 23);
    SG_Indic_Sirena_Parts->horizontalHeader()->hide();
    SG_Indic_Sirena_Parts->verticalHeader()->hide();
    SG_Indic_Sirena_Parts->setColumnWidth(0, 400);
    SG_Indic_Sirena_Parts->setRowHeight(0, 22);
    SG_Indic_Sirena_Parts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG_Indic_Sirena_Parts->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG_Indic_Sirena_Parts->setFrameShape(QFrame::NoFrame);
    // The cell never opens an editor of its own. Only the event handler opens the list.
    SG_Indic_Sirena_Parts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG_Indic_Sirena_Parts->setSelectionMode(QAbstractItemView::NoSelection);
    SG_Indic_Sirena_Parts->setItemDelegate(new SirenCellDelegate(SG_Indic_Sirena_Parts));
    SG_Indic_Sirena_Parts->setItem(0, 0, new QTableWidgetItem);
    // The delegate treats the cell as focused only while it is the current index, so it is made
    // current here.
    SG_Indic_Sirena_Parts->setCurrentCell(0, 0);

    // The check list lies on the page itself, above the group, so that it may reach below it.
    PARTS_CLB = new QListWidget(page);
    PARTS_CLB->setObjectName(QStringLiteral("PARTS_CLB"));
    PARTS_CLB->hide();
    PARTS_CLB->setFont(SG_Indic_Sirena_Parts->font());
    QPalette yellow = PARTS_CLB->palette();
    yellow.setColor(QPalette::Base, FocusColor());
    PARTS_CLB->setPalette(yellow);
    // Items run top to bottom and wrap into columns. Each grid slot is (400 − 4) / 3 = 132 pixels
    // wide and 22 high, so three columns fit the cell's width.
    PARTS_CLB->setFlow(QListView::TopToBottom);
    PARTS_CLB->setWrapping(true);
    PARTS_CLB->setResizeMode(QListView::Adjust);
    PARTS_CLB->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    PARTS_CLB->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PARTS_CLB->setGridSize(QSize((400 - 4) / 3, 22));
    // Item i stands for partition i + 1. PARTS_CLB_Exit relies on that order when it builds the
    // bit set.
    for (int part = 1; part <= kPartCount; ++part) {
        auto* item = new QListWidgetItem(QStringLiteral("Раздел ") + QString::number(part));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        PARTS_CLB->addItem(item);
    }
    PARTS_CLB->setCurrentRow(0);
    // The cell names its list for the hint hook, as the table columns name their editors.
    SG_Indic_Sirena_Parts->model()->setHeaderData(0, Qt::Horizontal,
                                                  QVariant::fromValue<QObject*>(PARTS_CLB),
                                                  TStringGrid::kColumnEditorRole);

    // Index 0 means no partition and index n means partition n. The combo's index is therefore the
    // stored value itself, and it is read and written without any mapping.
    CB_Indic_Zone->addItem(QStringLiteral("нет раздела"));
    for (int part = 1; part <= kPartCount; ++part)
        CB_Indic_Zone->addItem(QStringLiteral("раздел ") + QString::number(part));

    SetHelpHint(GB_Indic_SignalAndInd, 320);
    // Each hint number is given to every control in its row.
    const struct {
        int hint;
        std::initializer_list<QWidget*> controls;
    } hints[] = {
        {321,
         {L_Indic_ExtIndic_1, L_Indic_ExtIndic_2, L_Indic_ExtIndic_3, E_Indic_ExtIndic,
          UD_Indic_ExtIndic}},
        {322, {L_Indic_Zone1, L_Indic_Zone3, CB_Indic_Zone}},
        {333, {L_Indic_IntZummer_1, L_Indic_IntZummer_2, L_Indic_IntZummer_3, TB_Indic_IntZummer}},
        {335, {L_Indic_Sirena_Parts, SG_Indic_Sirena_Parts, PARTS_CLB}},
        {336,
         {L_Indic_Sirena_1, L_Indic_Sirena_2, L_Indic_Sirena_3, E_Indic_Sirena, UD_Indic_Sirena}},
    };
    for (const auto& row : hints)
        for (QWidget* control : row.controls)
            SetHelpHint(control, row.hint);

    // Registers with the host the five controls that carry this page's values.
    for (QWidget* field :
         {static_cast<QWidget*>(E_Indic_ExtIndic), static_cast<QWidget*>(CB_Indic_Zone),
          static_cast<QWidget*>(TB_Indic_IntZummer), static_cast<QWidget*>(E_Indic_Sirena),
          static_cast<QWidget*>(SG_Indic_Sirena_Parts)})
        Host.AttachField(field, TPageHost::fpIndic);
    Host.LinkLabel(L_Indic_ExtIndic_1, E_Indic_ExtIndic);
    Host.LinkLabel(L_Indic_Zone1, CB_Indic_Zone);
    Host.LinkLabel(L_Indic_IntZummer_1, TB_Indic_IntZummer);
    Host.LinkLabel(L_Indic_Sirena_1, E_Indic_Sirena);
    Host.LinkLabel(L_Indic_Sirena_Parts, SG_Indic_Sirena_Parts);
    Host.LinkUpDown(UD_Indic_ExtIndic, E_Indic_ExtIndic);
    Host.LinkUpDown(UD_Indic_Sirena, E_Indic_Sirena);

    // Moving the slider only updates the level label. The level itself is stored by UnLoad_Indic.
    connect(TB_Indic_IntZummer, &QSlider::valueChanged, this,
            &TIndicPage::TB_Indic_IntZummerChange);
    connect(CB_Indic_Zone, &QComboBox::currentIndexChanged, this, &TIndicPage::E_Indic_ZoneChange);

    // The handler's own application-wide filter is added only while the list is open, through
    // Opened.
    auto* events = new SirenListHandler(this);
    SirenListEvents = events;
    for (QObject* watched : {static_cast<QObject*>(SG_Indic_Sirena_Parts),
                             static_cast<QObject*>(SG_Indic_Sirena_Parts->viewport()),
                             static_cast<QObject*>(PARTS_CLB)})
        watched->installEventFilter(events);
}

void TIndicPage::Redraw_Indic() {
    // Reads whatever configuration the shared state points to at the time of the call.
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    E_Indic_ExtIndic->SetValueText(QString::number(cfg.GetExtIndicTime()));
    {
        // Showing the stored partition is no change of it.
        const QSignalBlocker quiet(CB_Indic_Zone);
        CB_Indic_Zone->setCurrentIndex(cfg.GetExtIndicPart());
    }
    // The level label is set here directly, whether or not the slider's value changes.
    TB_Indic_IntZummer->setValue(cfg.GetBuzzerLevel());
    L_Indic_IntZummer_3->setText(LevelText(cfg.GetBuzzerLevel()));
    E_Indic_Sirena->SetValueText(QString::number(cfg.GetSirenTime()));
    // The cell text written here is what SG_Indic_Sirena_Parts_Edit later reads the marks back
    // from.
    SG_Indic_Sirena_Parts->item(0, 0)->setText(
        QString::fromStdString(PartsToText(cfg.GetSirenParts())));
}

// The siren partitions are left out here: PARTS_CLB_Exit stores them as the list closes. The
// indicator partition is stored on every change, and again here.
void TIndicPage::UnLoad_Indic() {
    T_Command_DEVICE& cfg = *State.WorkConfig;
    // An empty field is stored as 0.
    cfg.SetExtIndicTime(FieldNumber(E_Indic_ExtIndic));
    // The index is −1 when nothing is selected. In that case the stored partition stays as it was.
    if (CB_Indic_Zone->currentIndex() >= 0)
        cfg.SetExtIndicPart(CB_Indic_Zone->currentIndex());
    cfg.SetBuzzerLevel(TB_Indic_IntZummer->value());
    cfg.SetSirenTime(FieldNumber(E_Indic_Sirena));
}

void TIndicPage::TB_Indic_IntZummerChange() {
    L_Indic_IntZummer_3->setText(LevelText(TB_Indic_IntZummer->value()));
}

// Stores the partition at once, but only when the index is 0 or greater.
void TIndicPage::E_Indic_ZoneChange() {
    if (CB_Indic_Zone->currentIndex() >= 0)
        State.WorkConfig->SetExtIndicPart(CB_Indic_Zone->currentIndex());
}

// Opens the list at most once: a second call while the list is shown does nothing, and before
// Create_Indic has run PARTS_CLB is null and the call returns. The list takes the focus last,
// after it is shown, because a hidden widget cannot take the focus.
void TIndicPage::SG_Indic_Sirena_Parts_Edit() {
    if (!PARTS_CLB || PARTS_CLB->isVisible())
        return;
    QTableWidget* grid = SG_Indic_Sirena_Parts;
    // The cell goes below its siblings and the list goes above everything, so the list covers the
    // cell.
    grid->lower();
    // The cell's top-left corner in page coordinates, less 2 pixels each way, so the list's frame
    // overlaps the cell's edge.
    const QPoint corner = grid->mapTo(this, QPoint(0, 0)) - QPoint(2, 2);
    // At most 8 rows are shown. The cell is 23 pixels high, so each row takes 25 pixels: eight or
    // more items give 8 × 25 = 200 pixels.
    const int rows = PARTS_CLB->count() > 7 ? 8 : PARTS_CLB->count();
    PARTS_CLB->setGeometry(QRect(corner, QSize(grid->width(), rows * (grid->height() + 2))));
    // Marks are set from the cell's text, with "," between items and "-" inside a range.
    TGridEditing::Set_CheckListBox(grid->item(0, 0)->text(), QStringLiteral(","), PARTS_CLB,
                                   QStringLiteral("-"));
    PARTS_CLB->show();
    PARTS_CLB->raise();
    // Opened is called before the focus moves, so the watch is already in place when the cell's
    // focus-out arrives.
    static_cast<SirenListHandler*>(SirenListEvents)->Opened();
    PARTS_CLB->setFocus(Qt::OtherFocusReason);
}

// Does nothing while the list is hidden. A second close therefore stores nothing.
void TIndicPage::PARTS_CLB_Exit() {
    if (!PARTS_CLB->isVisible())
        return;
    // With no item checked, 0 is stored.
    TPartsSet parts = 0;
    for (int i = 0; i < PARTS_CLB->count(); ++i)
        if (PARTS_CLB->item(i)->checkState() == Qt::Checked)
            parts |= PartBit(i + 1);
    State.WorkConfig->SetSirenParts(parts);
    // The cell is rewritten from the configuration, so it shows what was actually stored.
    SG_Indic_Sirena_Parts->item(0, 0)->setText(
        QString::fromStdString(PartsToText(State.WorkConfig->GetSirenParts())));
    PARTS_CLB->hide();
    // Closed keeps the application filter if the release of a closing press is still pending.
    static_cast<SirenListHandler*>(SirenListEvents)->Closed();
}

// Giving the focus to the cell sends the list a focus-out with OtherFocusReason. The handler
// answers that by calling PARTS_CLB_Exit straight away, which normally hides the list before the
// check below.
void TIndicPage::CloseSirenList() {
    if (!PARTS_CLB || !PARTS_CLB->isVisible())
        return;
    // Leaving the list stores its marks.
    SG_Indic_Sirena_Parts->setFocus(Qt::OtherFocusReason);
    if (PARTS_CLB->isVisible()) // the cell could not take the focus
        PARTS_CLB_Exit();
}

// True from the list's opening until PARTS_CLB_Exit hides it.
bool TIndicPage::SirenListOpen() const {
    return PARTS_CLB && PARTS_CLB->isVisible();
}

// Flips the mark of the current item. It is called one event-loop turn after a double click on the
// list.
void TIndicPage::PARTS_CLB_DblClick() {
    if (QListWidgetItem* item = PARTS_CLB->currentItem())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace zanor

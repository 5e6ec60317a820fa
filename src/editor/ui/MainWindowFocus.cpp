// Shared focus events of the pages' fields, label and spinner clicks, per-page focus memory,
// the jump to a field and the hint resolution for tabs and grid columns.
#include "editor/ui/MainWindow.h"

#include "widgets/Unit_SetColor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

namespace zanor {

// Tracks keyboard focus, label clicks and spinner clicks for the registered widgets of the form's
// pages, and answers tooltip requests for the page tabs and table columns. Widgets take part only
// after AttachField, LinkLabel or LinkUpDown has stored them in FieldPages or UpDownFields (labels
// through their buddy) and installed the form's event filter. The filter turns these events into
// repainting, focus moves and per-page memory. LastFocusedFields holds the last focused field of
// each page, and PageShown gives that field focus again when its tab comes up. GotoItem steps the
// tab widget across visible tabs to a page.
void TForm2::AttachField(QWidget* field, TFocusPage page) {
    FieldPages.insert(field, page);
    field->installEventFilter(this);
}

void TForm2::LinkLabel(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    label->installEventFilter(this);
}

void TForm2::LinkUpDown(QWidget* upDown, QWidget* field) {
    UpDownFields.insert(upDown, field);
    upDown->installEventFilter(this);
}

// The filter never consumes an event: it always passes the event on to QWidget::eventFilter, so
// the widget still gets its own focus and mouse handling after this side work.
bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        const auto found = FieldPages.constFind(watched);
        if (found == FieldPages.constEnd())
            break;
        auto* field = static_cast<QWidget*>(watched);
        // Focus-out only repaints. Focus-in on a field attached with fpNone repaints it without
        // recording it for any page.
        if (!in)
            Event_Exit(field);
        else if (found.value() == fpNone)
            Event_Enter(field);
        else
            EnterPage(found.value(), field);
        break;
    }
    case QEvent::MouseButtonPress:
        // A label takes part only while it has a buddy. A press on any other watched widget is
        // checked against the spinner map.
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->buddy())
            Event_LabelClick(label);
        else if (UpDownFields.contains(watched))
            Event_UpDownMouseDown(static_cast<QWidget*>(watched));
        break;
    // Destroy drops the widget from both maps, so later lookups never match a key whose object is
    // already gone.
    case QEvent::Destroy:
        FieldPages.remove(watched);
        UpDownFields.remove(watched);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm2::Event_Enter(QWidget* control) {
    PaintControl(control, true);
}

void TForm2::Event_Exit(QWidget* control) {
    PaintControl(control, false);
}

void TForm2::EnterPage(TFocusPage page, QWidget* control) {
    // The range check keeps fpNone and other out-of-range pages from writing outside
    // LastFocusedFields. The control is painted in either case.
    if (page >= 0 && page < kFocusPageCount)
        LastFocusedFields[page] = control;
    Event_Enter(control);
}

void TForm2::Event_LabelClick(QLabel* label) {
    QWidget* field = label->buddy();
    if (field && field->isEnabled() && field->isVisible())
        field->setFocus(Qt::MouseFocusReason);
}

void TForm2::Event_UpDownMouseDown(QWidget* upDown) {
    // A spinner missing from UpDownFields gives nullptr from value(), so nothing gets focus.
    if (QWidget* field = UpDownFields.value(upDown))
        field->setFocus(Qt::MouseFocusReason);
}

void TForm2::Event_ButtonEnter(TBitBtn* button) {
    Buttons->Event_ButtonEnter(button);
}

void TForm2::Event_ButtonExit(TBitBtn* button) {
    Buttons->Event_ButtonExit(button);
}

void TForm2::DrawButtons() {
    Buttons->DrawAll();
}

void TForm2::PageShown(int index) {
    QWidget* shown = PagesParam->widget(index);
    // Pages are built lazily. The first time an unbuilt page is shown, the rest of the parts are
    // built before focus is restored.
    if (!PageBuilt(shown))
        BuildRemainingParts();
    if (shown == TabDebug)
        ShowConfigText();
    // Only the first focus page whose widget is the shown tab is handled. A remembered field that
    // can no longer take focus is forgotten, so later shows don't try it again. If no page
    // matches, focus is left alone.
    for (int p = 0; p < kFocusPageCount; ++p) {
        if (Page(TFocusPage(p)) != shown)
            continue;
        QWidget* field = LastFocusedFields[p];
        if (field && field->focusPolicy() != Qt::NoFocus && field->isEnabled() &&
            field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
        else
            LastFocusedFields[p] = nullptr;
        return;
    }
}

void TForm2::GotoItem(QWidget* page, QWidget* control) {
    const int count = PagesParam->count();
    // Bounded: a page whose tab is hidden is never reached, and must not hang the window.
    for (int steps = 0; PagesParam->currentWidget() != page && steps < count; ++steps) {
        int next = PagesParam->currentIndex();
        do
            next = (next + 1) % count;
        while (!PagesParam->isTabVisible(next) && next != PagesParam->currentIndex());
        PagesParam->setCurrentIndex(next);
    }
    // The control gets focus even if the page was never reached. A null control only switches
    // pages.
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// Returns true only after it has filled in hint and area. Every false return leaves both as they
// were passed in.
bool TForm2::My_onShowHint(QWidget* widget, const QPoint& pos, QString& hint, QRect& area) const {
    // Only the tab bar of PagesParam counts. The hint is the tooltip of the page widget under the
    // cursor, and the area is that tab's rectangle.
    if (auto* bar = qobject_cast<QTabBar*>(widget); bar && bar == PagesParam->tabBar()) {
        const int index = bar->tabAt(pos);
        if (index < 0)
            return false;
        hint = PagesParam->widget(index)->toolTip();
        area = bar->tabRect(index);
        return true;
    }
    // Item views receive hint requests on their viewport.
    auto* grid = widget ? qobject_cast<QTableView*>(widget->parentWidget()) : nullptr;
    if (grid && grid->viewport() == widget) {
        const int column = grid->columnAt(pos.x());
        if (column < 0 || !grid->model())
            return false;
        // The editor of a column comes from its header data under kColumnEditorRole. A QObjectList
        // gives its first entry, a single QObject* is used directly, and any other type gives no
        // hint.
        const QVariant data = grid->model()->headerData(column, Qt::Horizontal, kColumnEditorRole);
        QObject* editor = nullptr;
        if (data.metaType() == QMetaType::fromType<QObjectList>()) {
            const QObjectList editors = data.value<QObjectList>();
            editor = editors.isEmpty() ? nullptr : editors.front();
        } else if (data.metaType() == QMetaType::fromType<QObject*>()) {
            editor = data.value<QObject*>();
        }
        auto* control = qobject_cast<QWidget*>(editor);
        if (!control)
            return false;
        hint = control->toolTip();
        // The area covers the whole column for the full viewport height. It starts at the column's
        // viewport position, so it follows horizontal scrolling.
        area = QRect(grid->columnViewportPosition(column), 0, grid->columnWidth(column),
                     widget->height());
        return true;
    }
    return false;
}

} // namespace zanor

#include "widgets/GridEditors.h"

#include "widgets/InputRule.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zanor {
namespace {

QString KeptChars(const QString& text, const TCharSet& set) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text)
        if (InCharSet(set, ch.unicode()))
            kept.append(ch);
    return kept;
}

void PaintYellow(QWidget* editor) {
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, FocusColor());
    palette.setColor(QPalette::Window, FocusColor());
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
}

// Items of the drop-down list: the name only, at a fixed height; the focused item in the
// highlight colour with white text, the others yellow.
class ListItemDelegate : public QStyledItemDelegate {
public:
    explicit ListItemDelegate(TGridComboBox* combo) : QStyledItemDelegate(combo), Combo(combo) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool focused = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const QPalette& palette = Combo->palette();
        painter->fillRect(option.rect, focused ? palette.color(QPalette::Highlight) : FocusColor());
        painter->setPen(focused ? QColor(Qt::white) : palette.color(QPalette::WindowText));
        painter->setFont(Combo->font());
        painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), Combo->ItemHeight()};
    }

private:
    TGridComboBox* Combo;
};

// The item list drops down below the cell (some styles lay it over the list instead).
class DropDownListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* DropDownStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new DropDownListStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QColor LightYellowColor() {
    return {255, 255, 150};
}

bool IsEndEditKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// ---------------------------------------------------------------------------------------------

TGridMaskEdit::TGridMaskEdit(TStringGrid* grid, QWidget* parent, InputRule rule, bool upperCase)
    : QLineEdit(parent), OwnerGrid(grid), CharRule(rule), UpperCase(upperCase) {
    setFrame(false);
    PaintYellow(this);
    // Typed characters outside the set never reach the field; what comes in any other way
    // (pasting, dropping, input methods) is cleaned in Changed.
    AttachKeyFilter(this, rule);
    connect(this, &QLineEdit::textChanged, this, &TGridMaskEdit::Changed);
    hide();
}

void TGridMaskEdit::SetTextFromProgram(const QString& text) {
    ProgramText = true;
    setText(text);
    ProgramText = false;
    Known = text;
}

void TGridMaskEdit::Changed() {
    const QString now = text();
    if (ProgramText || Adjusting) {
        Known = now;
        return;
    }
    // Only what the user brought in is filtered and limited: the part between what stayed
    // in front and what stayed behind. Text the program put there is left as it was.
    qsizetype front = 0;
    while (front < Known.size() && front < now.size() && Known[front] == now[front])
        ++front;
    qsizetype back = 0;
    while (back < Known.size() - front && back < now.size() - front &&
           Known[Known.size() - 1 - back] == now[now.size() - 1 - back])
        ++back;
    const QString inserted = now.mid(front, now.size() - front - back);
    QString kept = KeptChars(inserted, RuleCharSet(CharRule));
    if (UpperCase)
        kept = kept.toUpper();
    if (Limit > 0) {
        const qsizetype room = std::max<qsizetype>(0, Limit - (now.size() - inserted.size()));
        if (kept.size() > room)
            kept.truncate(room);
    }
    if (kept != inserted) {
        Adjusting = true;
        setText(now.left(front) + kept + now.right(back));
        setCursorPosition(static_cast<int>(front + kept.size()));
        Adjusting = false;
    }
    Known = text();
}

void TGridMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEndEditKey(event->key())) {
        event->accept();
        emit EndEditKey();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

TGridComboBox::TGridComboBox(TStringGrid* grid, QWidget* parent)
    : QComboBox(parent), OwnerGrid(grid) {
    setStyle(DropDownStyle());
    setMaxVisibleItems(20);
    PaintYellow(this);
    connect(this, &QComboBox::highlighted, this, [this](int index) {
        if (!Dropped || index < 0)
            return;
        const QRect local = view()->visualRect(model()->index(index, modelColumn()));
        emit ItemFocused(index,
                         QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size()));
    });
    hide();
}

QString TGridComboBox::ItemName(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

QString TGridComboBox::ItemExplanation(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.mid(bar + 1);
}

void TGridComboBox::AddCaption(const QString& caption) {
    // The name is the item's text: the list is as wide as the names, not the explanations.
    addItem(ItemName(caption), caption);
}

QString TGridComboBox::ItemCaption(int index) const {
    return itemData(index).toString();
}

void TGridComboBox::SetItemHeight(int height) {
    ItemPixels = height;
}

void TGridComboBox::showPopup() {
    // The item list and its window are made on first use (making them for every editor would
    // slow the start); the window tells when the list opens and closes.
    if (!Watching) {
        setItemDelegate(new ListItemDelegate(this));
        view()->window()->installEventFilter(this);
        Watching = true;
    }
    QComboBox::showPopup();
    // Opened by a press still held (a double click on the cell): the release of that press
    // must neither choose an item nor close the list, as the toolkit's own press-opening does.
    SwallowHeldRelease(Dropped && QGuiApplication::mouseButtons() != Qt::NoButton);
    // The item the list opens on is focused too: its explanation shows at once.
    if (currentIndex() >= 0)
        emit highlighted(currentIndex());
}

void TGridComboBox::hidePopup() {
    QComboBox::hidePopup();
}

void TGridComboBox::SwallowHeldRelease(bool on) {
    if (on == HeldRelease)
        return;
    HeldRelease = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TGridComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (HeldRelease) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (!watched->isWidgetType())
                break;
            SwallowHeldRelease(false);
            return true;
        case QEvent::MouseButtonPress:
            SwallowHeldRelease(false); // the held press ended unseen; this one counts
            break;
        default:
            break;
        }
    }
    if (Watching && watched == view()->window()) {
        if (event->type() == QEvent::Show) {
            Dropped = true;
        } else if (event->type() == QEvent::Hide && Dropped) {
            Dropped = false;
            SwallowHeldRelease(false);
            // An item clicked in the list is taken after the list hides: tell afterwards.
            QMetaObject::invokeMethod(this, &TGridComboBox::CloseUp, Qt::QueuedConnection);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TGridComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.fillRect(field, LightYellowColor());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(field.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, currentText());
}

// ---------------------------------------------------------------------------------------------

TGridCheckList::TGridCheckList(TStringGrid* grid, QWidget* parent)
    : QListWidget(parent), OwnerGrid(grid) {
    PaintYellow(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hide();
}

void TGridCheckList::SetItems(const QStringList& texts) {
    clear();
    for (const QString& text : texts) {
        auto* entry = new QListWidgetItem(text, this);
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
}

bool TGridCheckList::Checked(int index) const {
    const QListWidgetItem* entry = item(index);
    return entry && entry->checkState() == Qt::Checked;
}

void TGridCheckList::SetChecked(int index, bool on) {
    if (QListWidgetItem* entry = item(index))
        entry->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int TGridCheckList::ItemHeight() const {
    return count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
}

void TGridCheckList::SetTwoColumns() {
    if (Columns2)
        return;
    Columns2 = true;
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setGridSize(QSize(std::max(1, viewport()->width() / 2), ItemHeight()));
}

void TGridCheckList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    if (Columns2)
        setGridSize(QSize(std::max(1, viewport()->width() / 2), ItemHeight()));
}

void TGridCheckList::keyPressEvent(QKeyEvent* event) {
    if (IsEndEditKey(event->key())) {
        event->accept();
        emit EndEditKey();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TGridCheckList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (QListWidgetItem* entry = currentItem())
        entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    event->accept();
}

} // namespace zanor

// The in-place editors of the tables and the table pages' grid and cell painter.
#include "editor/ui/GridEditing.h"

#include "model/SharedState.h"
#include "widgets/DesignFonts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace zanor {

// While an editor is open, a mouse press anywhere outside it ends the edit and goes no further;
// the editor losing the focus to another control ends it too.
class TGridEditWatch : public QObject {
public:
    // Parented to the editing object, so it is destroyed with it; `Form` is that owner, whose open
    // editor and closing it reads and calls.
    explicit TGridEditWatch(TGridEditing* editing) : QObject(editing), Form(editing) {}

    // The filter on each editor is what sees its focus-out; presses elsewhere are seen only while
    // the application-wide filter of `Listen` is on.
    void Watch(QWidget* editor) { editor->installEventFilter(this); }
    // The application-wide filter stays while an edit is open or while a click that ended one is
    // still being swallowed, and goes once neither holds.
    void SetArmed(bool armed) {
        Armed = armed;
        Listen(Armed || Swallowing);
    }

protected:
    // Returning true stops the event; every case not handled below lets it through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut:
            // Only the open editor losing the focus counts; focus-outs of the other watched
            // editors are ignored.
            if (Armed && watched == Form->OpenEditor) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason == Qt::MouseFocusReason) {
                    // A press elsewhere moves the focus before it is delivered: the edit ends
                    // here and the press, due next, is swallowed like any press outside.
                    ExpectPress();
                    Form->CloseGridEditor(true);
                } else if (reason != Qt::PopupFocusReason &&
                           reason != Qt::ActiveWindowFocusReason) {
                    // A list dropping down or another window coming up leaves the edit open.
                    Form->CloseGridEditor(false);
                }
            }
            // A focus-out is never stopped here, whatever it caused.
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // While swallowing, every press to any widget is eaten, the one expected after a mouse
            // focus change included.
            if (Swallowing && watched->isWidgetType()) {
                SawPress = true;
                return true;
            }
            // Presses inside the editor, or inside the item list of a drop-down editor, reach it
            // as usual.
            if (!Armed || !Form->OpenEditor || !watched->isWidgetType() ||
                Inside(static_cast<QWidget*>(watched), Form->OpenEditor))
                return false;
            // The rest of this click (moves, the release) goes nowhere either.
            Swallowing = true;
            SawPress = true;
            Form->CloseGridEditor(true);
            return true;
        case QEvent::MouseMove:
            // Moves are eaten only while a swallowed click is still going on.
            return Swallowing && watched->isWidgetType();
        case QEvent::Wheel:
            // The grid must not scroll away from under an open editor.
            return Armed && Form->OpenEditor && watched->isWidgetType() &&
                   !Inside(static_cast<QWidget*>(watched), Form->OpenEditor);
        case QEvent::MouseButtonRelease:
            if (!Swallowing || !watched->isWidgetType())
                return false;
            // `buttons()` on a release holds the buttons still down after it: with left and right
            // pressed, releasing left leaves right down and swallowing goes on until that one is
            // released too.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                Swallowing = false;
                Listen(Armed);
            }
            return true;
        default:
            return false;
        }
    }

private:
    // Called once the focus has already gone to a mouse press that has not been delivered yet.
    void ExpectPress() {
        Swallowing = true;
        SawPress = false;
        Listen(true);
        // Should no press follow after all, nothing is swallowed later.
        QTimer::singleShot(0, this, [this] {
            if (Swallowing && !SawPress) {
                Swallowing = false;
                Listen(Armed);
            }
        });
    }

    // Keeps the filter installed at most once: a repeated call with the same state does nothing.
    void Listen(bool on) {
        if (on == Listening)
            return;
        Listening = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    // True for the editor itself, its children, and for a combo box editor its popup window and
    // that window's children.
    static bool Inside(QWidget* target, QWidget* editor) {
        if (editor->isAncestorOf(target) || target == editor)
            return true;
        // The item list of a drop-down editor is a window of its own.
        if (auto* combo = qobject_cast<TGridComboBox*>(editor)) {
            QWidget* popup = combo->view()->window();
            return target == popup || popup->isAncestorOf(target);
        }
        return false;
    }

    // Not owned; it is this object's parent.
    TGridEditing* Form;
    bool Armed = false;      // an editor is open
    bool Swallowing = false; // a click that ended an edit is still going on
    // Tells the zero-delay check whether the press expected after a mouse focus change came.
    bool SawPress = false;
    // Mirrors whether this object is installed on the application.
    bool Listening = false;
};

namespace {

// The grid cells' font: the sans family, 17 pixels, bold.
QFont GridFont() {
    QFont font(SansFamily());
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

// Editors take the grid's own font, bold, so the text being edited looks like the cell it covers.
QFont EditorFont(const TStringGrid* grid) {
    QFont font = grid->font();
    font.setBold(true);
    return font;
}

// Where a hint of `size` goes beside an open item list, level with its focused `item`: right of
// the list when it fits into `screen`, else left of it, else as far right as the screen lets it
// lie, over the list then but below or above the focused item rather than on it.
QRect BesideList(const QRect& list, const QSize& size, const QRect& item, const QRect& screen) {
    // First try: right of the list, top level with the item. With the list at x 1700..1900, a
    // width of 300 and the screen ending at 1919, 1901..2200 overflows, so the hint moves left to
    // 1400..1699.
    QRect hint(QPoint(list.right() + 1, item.top()), size);
    if (hint.right() > screen.right()) {
        hint.moveRight(list.left() - 1);
        if (hint.left() < screen.left()) {
            // Neither side fits: pushed against the screen's right edge but never past its left,
            // then put just below the item, or just above it if below overflows.
            hint.moveLeft(std::max(screen.left(), screen.right() + 1 - size.width()));
            hint.moveTop(item.bottom() + 1);
            if (hint.bottom() > screen.bottom())
                hint.moveBottom(item.top() - 1);
        }
    }
    // Whatever the case, the hint is finally kept inside the screen's top and bottom.
    if (hint.bottom() > screen.bottom())
        hint.moveBottom(screen.bottom());
    if (hint.top() < screen.top())
        hint.moveTop(screen.top());
    return hint;
}

} // namespace

// `Window` becomes the parent of the explanation hint.
TGridEditing::TGridEditing(QWidget* window) : QObject(window), Window(window) {}

// The watch is made on the first registration. With `toList` the editor joins the column's list,
// from which `SG_Edit_Enable` picks by kind; otherwise it is the column's single editor.
void TGridEditing::RegisterEditor(QWidget* editor, TStringGrid* grid, int col, bool toList) {
    if (!EditWatch)
        EditWatch = new TGridEditWatch(this);
    if (toList)
        grid->AddColumnEditor(col, editor);
    else
        grid->SetColumnEditor(col, editor);
    EditWatch->Watch(editor);
}

// The handler runs with the edited row when that editor's edit ends, before the editor is hidden.
void TGridEditing::SetEditorExit(QWidget* editor, std::function<void(int row)> exitHandler) {
    EditorExits.insert(editor, std::move(exitHandler));
}

// Each mask edit's end-edit key closes the edit and returns the focus to the grid.
TGridMaskEdit* TGridEditing::SG_Create_DigitEdit(TStringGrid* grid, int col) {
    auto* edit = new TGridMaskEdit(grid, grid->parentWidget(), InputRule::Digital, false);
    edit->setFont(EditorFont(grid));
    RegisterEditor(edit, grid, col, false);
    connect(edit, &TGridMaskEdit::EndEditKey, this, [this] { CloseGridEditor(true); });
    return edit;
}

TGridMaskEdit* TGridEditing::SG_Create_HexEdit(TStringGrid* grid, int col, bool withStar) {
    auto* edit = new TGridMaskEdit(grid, grid->parentWidget(),
                                   withStar ? InputRule::HexAndStar : InputRule::Hex, true);
    edit->setFont(EditorFont(grid));
    RegisterEditor(edit, grid, col, false);
    connect(edit, &TGridMaskEdit::EndEditKey, this, [this] { CloseGridEditor(true); });
    return edit;
}

TGridMaskEdit* TGridEditing::SG_Create_TextEdit(TStringGrid* grid, int col) {
    auto* edit = new TGridMaskEdit(grid, grid->parentWidget(), InputRule::Text, false);
    edit->setFont(EditorFont(grid));
    RegisterEditor(edit, grid, col, false);
    connect(edit, &TGridMaskEdit::EndEditKey, this, [this] { CloseGridEditor(true); });
    return edit;
}

// A close-up goes to `SG_CB_CloseUp` and each focused item shows its explanation beside the list.
TGridComboBox* TGridEditing::SG_Create_ComboBox(TStringGrid* grid, bool toList, int col) {
    auto* combo = new TGridComboBox(grid, grid->parentWidget());
    combo->setFont(EditorFont(grid));
    RegisterEditor(combo, grid, col, toList);
    connect(combo, &TGridComboBox::CloseUp, this, [this, combo] { SG_CB_CloseUp(combo); });
    connect(combo, &TGridComboBox::ItemFocused, this,
            [this, combo](int index, const QRect& rect) { ShowExplanation(combo, index, rect); });
    return combo;
}

TGridCheckList* TGridEditing::SG_Create_CheckListBox(TStringGrid* grid, bool toList, int col) {
    auto* list = new TGridCheckList(grid, grid->parentWidget());
    list->setFont(EditorFont(grid));
    RegisterEditor(list, grid, col, toList);
    connect(list, &TGridCheckList::EndEditKey, this, [this] { CloseGridEditor(true); });
    return list;
}

// Clears the cell's editor first, so `ekNone`, a column without editors, or a list with no editor
// of the asked kind leaves the cell with none; a column without a list gives its editor whatever
// the kind.
void TGridEditing::SG_Edit_Enable(int kind, TStringGrid* grid, int row, int col) {
    grid->SetCellObject(col, row, nullptr);
    const QObjectList editors = grid->ColumnEditors(col);
    if (kind == ekNone || editors.isEmpty())
        return;
    if (!grid->ColumnHasList(col)) {
        grid->SetCellObject(col, row, editors.front());
        return;
    }
    for (QObject* editor : editors) {
        const bool fits = (kind == ekMaskEdit && qobject_cast<TGridMaskEdit*>(editor)) ||
                          (kind == ekComboBox && qobject_cast<TGridComboBox*>(editor)) ||
                          (kind == ekCheckList && qobject_cast<TGridCheckList*>(editor));
        if (fits) {
            grid->SetCellObject(col, row, editor);
            return;
        }
    }
}

// `EditOpening` runs on every request, even one that opens nothing.
void TGridEditing::SG_Open_Edit(TTablePage* page, TStringGrid* grid) {
    if (EditOpening)
        EditOpening();
    const int row = grid->Row();
    const int col = grid->Col();
    // Row 0 and column 0 hold titles and numbers and are never edited.
    if (row < 1 || col < 1)
        return;
    auto* editor = qobject_cast<QWidget*>(grid->CellObject(col, row));
    if (!editor)
        return;
    // An edit still open is ended without taking the focus back, its exit handler running for its
    // own row.
    if (OpenEditor)
        CloseGridEditor(false);
    // The model's row and column are one less than the grid's.
    grid->scrollTo(grid->model()->index(row - 1, col - 1));
    // The page fills or tunes the editor for this cell; a non-empty result is the text a mask edit
    // starts with instead of the cell's.
    const QString initial = page->SG_Edit_Tune(editor, col, row);
    OpenEditor = editor;
    OpenRow = row;
    if (auto* edit = qobject_cast<TGridMaskEdit*>(editor))
        SG_Open_MaskEdit(grid, edit, initial);
    else if (auto* combo = qobject_cast<TGridComboBox*>(editor))
        SG_Open_ComboBox(grid, combo);
    else if (auto* list = qobject_cast<TGridCheckList*>(editor))
        SG_Open_CheckListBox(grid, list);
    // Armed only once the editor holds the focus, so the focus moves of the opening itself end
    // nothing.
    EditWatch->SetArmed(true);
}

// The cell's rectangle is in the grid's coordinates; adding the grid's position places the editor
// in the page, one pixel larger to cover the grid lines, and raised above the grid.
void TGridEditing::PlaceEditor(QWidget* editor, TStringGrid* grid) {
    const QRect cell = grid->GridCellRect(grid->Col(), grid->Row());
    editor->setGeometry(QRect(grid->pos() + cell.topLeft(), cell.size() + QSize(1, 1)));
    editor->raise();
}

void TGridEditing::SG_Open_MaskEdit(TStringGrid* grid, TGridMaskEdit* editor,
                                    const QString& initial) {
    PlaceEditor(editor, grid);
    editor->SetTextFromProgram(initial.isEmpty() ? grid->Cell(grid->Col(), grid->Row()) : initial);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // All selected, so typing replaces the text.
    editor->selectAll();
}

void TGridEditing::SG_Open_ComboBox(TStringGrid* grid, TGridComboBox* editor) {
    PlaceEditor(editor, grid);
    // Items are as high as the grid's rows.
    editor->SetItemHeight(grid->RowHeight());
    const QString text = grid->Cell(grid->Col(), grid->Row());
    // No caption matching the cell leaves -1, so no item is current.
    int selected = -1;
    for (int i = 0; i < editor->count(); ++i)
        if (editor->ItemCaption(i) == text) {
            selected = i;
            break;
        }
    editor->setCurrentIndex(selected);
    // One close-up is skipped until the list has dropped down for this opening: a list that
    // closes before it was ever seen drops down again, and the close-up after that ends the edit.
    ComboCloseUpSkips = 1;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->showPopup();
    // Dropped down at once: no skip remains, and the first close-up ends the edit.
    if (editor->PopupShown())
        --ComboCloseUpSkips;
}

// A skipped close-up drops the list down again instead of ending the edit.
void TGridEditing::SG_CB_CloseUp(TGridComboBox* combo) {
    if (ComboCloseUpSkips > 0) {
        --ComboCloseUpSkips;
        combo->showPopup();
        return;
    }
    if (ExplanationHint)
        ExplanationHint->hide();
    // A close-up of a combo box that is no longer the open editor ends nothing.
    if (OpenEditor == combo)
        CloseGridEditor(true);
}

// An item without explanation returns at once and changes nothing.
void TGridEditing::ShowExplanation(TGridComboBox* combo, int index, const QRect& itemRect) {
    const QString explanation = TGridComboBox::ItemExplanation(combo->ItemCaption(index))
                                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (explanation.isEmpty())
        return;
    if (!ExplanationHint) {
        // Made once, as a tool-tip window owned by the main window, and reused for every item.
        ExplanationHint = new QLabel(Window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        ExplanationHint->setObjectName(QStringLiteral("ExplanationHint"));
        ExplanationHint->setForegroundRole(QPalette::ToolTipText);
        ExplanationHint->setBackgroundRole(QPalette::ToolTipBase);
        ExplanationHint->setAutoFillBackground(true);
        ExplanationHint->setFrameShape(QFrame::Box);
        ExplanationHint->setWordWrap(true);
        ExplanationHint->setTextFormat(Qt::PlainText);
        ExplanationHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        ExplanationHint->setIndent(0);
        ExplanationHint->setContentsMargins(3, 1, 3, 1);
    }
    // Fitted to the text within four list widths (and the screen's width), beside the open
    // list, level with the focused item.
    const QWidget* popup = combo->view()->window();
    const QScreen* screen = popup->screen();
    // Without a screen the popup's own geometry bounds the hint.
    const QRect area = screen ? screen->availableGeometry() : QRect(popup->geometry());
    const int frame = 2 * ExplanationHint->frameWidth();
    // With a 150-pixel combo box, a 1920-pixel area and a 2-pixel frame: min(600, 1912) gives a
    // 600-pixel wrap width, never below 1.
    const int wrapWidth = std::max(1, std::min(4 * combo->width(), area.width() - 6 - frame));
    // The 10000-pixel height only leaves room for the wrapped text to be measured.
    const QRect fitted = ExplanationHint->fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 10000),
                                                                     Qt::TextWordWrap, explanation);
    ExplanationHint->setText(explanation);
    ExplanationHint->setGeometry(
        BesideList(popup->geometry(),
                   QSize(fitted.width() + 6 + frame, fitted.height() + 2 + frame), itemRect, area));
    ExplanationHint->show();
    ExplanationHint->raise();
}

// Height is every item plus 4 pixels, capped at half the page height left beside the cell; capping
// switches to two columns. 20 items of 20 pixels give 404; a 600-pixel page and a 25-pixel cell
// cap it at 287.
void TGridEditing::SG_Open_CheckListBox(TStringGrid* grid, TGridCheckList* editor) {
    PlaceEditor(editor, grid);
    QWidget* page = editor->parentWidget();
    const QRect cell = editor->geometry();
    int height = editor->count() * editor->ItemHeight() + 4;
    const int half = (page->height() - cell.height()) / 2;
    if (height > half) {
        height = half;
        editor->SetTwoColumns();
    }
    QRect area(cell.topLeft(), QSize(cell.width(), height));
    // Opened downward from the cell; one that would pass the page bottom is moved up so it ends
    // one pixel below the cell's bottom.
    if (area.bottom() > page->height() - 1)
        area.moveBottom(cell.bottom() + 1);
    editor->setGeometry(area);
    // Cell text such as "1,3-5" checks the matching items.
    Set_CheckListBox(grid->Cell(grid->Col(), grid->Row()), QStringLiteral(","), editor,
                     QStringLiteral("-"));
    editor->setCurrentRow(0);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

// Numbers count items from 1. "2,4-6" with five items checks 2, 4 and 5; numbers out of range,
// text reading as 0 and ranges whose first exceeds their last check nothing.
void TGridEditing::Set_CheckListBox(const QString& text, const QString& itemSeparator,
                                    QListWidget* list, const QString& rangeSeparator) {
    const int count = list->count();
    for (int i = 0; i < count; ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    auto check = [&](int n) {
        if (n >= 1 && n <= count)
            list->item(n - 1)->setCheckState(Qt::Checked);
    };
    // The added separator ends the last part like the others.
    QString rest = text + itemSeparator;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(itemSeparator);
        const QString part = rest.left(end);
        // An empty part ends the parse: "1,,3" checks only item 1.
        if (part.isEmpty())
            break;
        const qsizetype range = part.indexOf(rangeSeparator);
        if (range >= 0) {
            const int first = part.left(range).trimmed().toInt();
            const int last = part.mid(range + rangeSeparator.size()).trimmed().toInt();
            for (int n = std::max(first, 1); n <= std::min(last, count); ++n)
                check(n);
        } else {
            check(part.trimmed().toInt());
        }
        rest.remove(0, end + itemSeparator.size());
    }
}

// Item i contributes `PartBit(i + 1)`, so the result follows the same 1-based numbering as the
// cell text.
std::uint32_t TGridEditing::CheckedParts(const TGridCheckList* list) {
    std::uint32_t parts = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->Checked(i))
            parts |= PartBit(i + 1);
    return parts;
}

// Ends the edit without writing the cell; the page's exit handler, if any, takes the editor's
// value.
void TGridEditing::CloseGridEditor(bool focusGrid) {
    QWidget* editor = OpenEditor;
    if (!editor)
        return;
    // Cleared first: the focus moves below must not end the same edit a second time.
    OpenEditor = nullptr;
    EditWatch->SetArmed(false);
    if (ExplanationHint)
        ExplanationHint->hide();
    TStringGrid* grid = nullptr;
    if (auto* edit = qobject_cast<TGridMaskEdit*>(editor))
        grid = edit->Grid();
    else if (auto* combo = qobject_cast<TGridComboBox*>(editor))
        grid = combo->Grid();
    else if (auto* list = qobject_cast<TGridCheckList*>(editor))
        grid = list->Grid();
    // The grid takes the focus before the exit handler runs and before the editor hides.
    if (focusGrid && grid)
        grid->setFocus(Qt::OtherFocusReason);
    // `OpenRow` is the row recorded when this edit opened, not the grid's current row.
    if (const auto exit = EditorExits.value(editor))
        exit(OpenRow);
    editor->hide();
    // A popup still shown after the editor hides is closed as well.
    if (auto* combo = qobject_cast<TGridComboBox*>(editor); combo && combo->PopupShown())
        combo->hidePopup();
}

// Row background colours a page may return from `RowColor`.
QColor RowGreen() {
    return {113, 255, 113};
}

QColor RowPink() {
    return {255, 170, 170};
}

QColor RowBlue() {
    return {170, 170, 255};
}

TTablePage::TTablePage(TPageHost& host, SharedState& state, TGridEditing& editing)
    : Host(host), State(state), Editing(editing) {}

// By default the editor is used as it is and a mask edit starts with the cell's text.
QString TTablePage::SG_Edit_Tune(QWidget*, int, int) {
    return {};
}

// An invalid colour keeps the window colour as background.
QColor TTablePage::RowColor(int) const {
    return {};
}

// False leaves the text to the default drawing.
bool TTablePage::PaintOwnCell(QPainter&, int, int, const QRect&, const QString&, bool) const {
    return false;
}

// Cells show the item name of their stored text.
QString TTablePage::ShownText(const QString& text) const {
    return TGridComboBox::ItemName(text);
}

// `widths` must hold `cols` entries; `titles` names columns 1 onward, a missing title leaving the
// header empty.
TStringGrid* TTablePage::CreateGrid(int cols, int rows, const int* widths, int rowHeight,
                                    const QStringList& titles) {
    auto* grid = new TStringGrid(this, cols, rows);
    grid->setFont(GridFont());
    // Sizes are those of the cells; each grid line takes one pixel more.
    grid->SetRowHeight(rowHeight + 1);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        grid->SetColWidth(c, widths[c] + 1);
        total += widths[c] + 1;
    }
    grid->SetCell(0, 0, QStringLiteral("№"));
    for (int c = 1; c < cols; ++c)
        grid->SetCell(c, 0, titles.value(c - 1));
    for (int r = 1; r < rows; ++r)
        grid->SetCell(0, r, QString::number(r));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid->frameWidth();
    // Tall enough for every row, so with the horizontal bar off the grid needs no scrolling: 10
    // rows of 24 pixels give 250 plus the frame.
    const int height = rows * (rowHeight + 1) + frame;
    grid->resize(total + frame, height);
    grid->SetCellPainter([this, grid](QPainter& painter, int col, int row, const QRect& rect,
                                      const QString& text, bool focusedCell) {
        PaintTableCell(grid, painter, col, row, rect, text, focusedCell);
    });
    connect(grid, &TStringGrid::OpenRequested, this,
            [this, grid] { Editing.SG_Open_Edit(this, grid); });
    // Only an edit whose editor belongs to this page is ended.
    connect(grid, &TStringGrid::GridCellSelected, this, [this] {
        // Selecting another cell ends an edit in this grid.
        QWidget* open = Editing.OpenGridEditor();
        if (open && open->parentWidget() == this)
            Editing.CloseGridEditor(true);
    });
    return grid;
}

void TTablePage::PaintTableCell(TStringGrid* grid, QPainter& painter, int col, int row,
                                const QRect& rect, const QString& text, bool focusedCell) const {
    // The focused cell's yellow wins over a row colour; row colours apply only while
    // `State.WorkConfig` is set.
    QColor background = WindowColor();
    if (focusedCell) {
        background = LightYellowColor();
    } else if (State.WorkConfig) {
        if (const QColor rowColor = RowColor(row); rowColor.isValid())
            background = rowColor;
    }
    painter.fillRect(rect, background);
    painter.setPen(palette().color(QPalette::WindowText));
    // A page painting the cell itself gets the background and pen already set.
    if (PaintOwnCell(painter, col, row, rect, text, focusedCell))
        return;

    painter.setFont(grid->font());
    const QFontMetrics metrics = painter.fontMetrics();
    const QString shown = ShownText(text);
    const bool leftAligned = grid->ColAlignment(col) & Qt::AlignLeft;
    // Left-aligned text starts half a digit's width in; otherwise it is centred, so 40-pixel text
    // in a 100-pixel cell starts 30 pixels in.
    const int x = leftAligned ? rect.left() + metrics.horizontalAdvance(QLatin1Char('8')) / 2
                              : rect.left() + (rect.width() - metrics.horizontalAdvance(shown)) / 2;
    // The baseline lies the font's ascent plus 2 pixels below the cell top.
    painter.drawText(QPoint(x, rect.top() + 2 + metrics.ascent()), shown);
}

} // namespace zanor

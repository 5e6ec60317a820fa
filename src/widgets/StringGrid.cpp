/*
 * A QTableView whose cells are addressed in grid coordinates: column 0 holds the row numbers and
 * row 0 the titles, so data cell (col, row) is model index (row - 1, col - 1). Every text lives in
 * a single vector in TStringGridModel. The cell delegate and the number header both hand each cell
 * to PaintCell, which uses the Painter callback when one is set. Column editors, their list flags
 * and per-cell objects are kept by the grid beside the model. The corner button is painted by the
 * grid's own event filter.
 */
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace zanor {
namespace {

// The owner's painter paints every data cell whole, so the default painting is skipped:
// painting each cell twice would double the cost of a repaint for nothing seen.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), Grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Model indices are shifted back by one into grid coordinates before the owner paints.
        Grid->PaintCell(*painter, index.column() + 1, index.row() + 1, option.rect);
    }

private:
    TStringGrid* Grid;
};

// The number column takes the row colours too.
class NumberHeader : public QHeaderView {
public:
    explicit NumberHeader(TStringGrid* grid) : QHeaderView(Qt::Vertical, grid), Grid(grid) {}

    // The grid gives the header a fixed width (its first column's), and the table takes the
    // fixed width over any hint: the hint need not measure up to 200 row numbers each time.
    QSize sizeHint() const override {
        // Equal minimum and maximum widths mean a fixed width was set, as SetColWidth does for
        // column 0.
        if (minimumWidth() == maximumWidth())
            return {width(), defaultSectionSize()};
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The cell is one pixel smaller on the right and bottom, where the two lines below draw
        // the grid lines in the Mid colour.
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        // Header section logicalIndex is grid row logicalIndex + 1 of column 0.
        Grid->PaintCell(*painter, 0, logicalIndex + 1, cell);
        // save and restore keep the pen change from reaching the next section.
        painter->save();
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }

private:
    TStringGrid* Grid;
};

} // namespace

// The texts of every cell, titles and numbers included, in one block: far cheaper to build and
// fill than an item object per cell.
class TStringGridModel : public QAbstractTableModel {
public:
    // Texts holds cols * rows strings in row-major order, with (col, row) at row * Cols + col;
    // with 5 columns, (2, 3) sits at 17. Every column starts centred across.
    TStringGridModel(QObject* parent, int cols, int rows)
        : QAbstractTableModel(parent), Cols(cols), Rows(rows),
          Texts(static_cast<std::size_t>(cols * rows)), EditorData(static_cast<std::size_t>(cols)),
          Alignments(static_cast<std::size_t>(cols), Qt::AlignHCenter) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The model has one row and one column fewer than the grid, because row 0 and column 0
        // appear as headers.
        return parent.isValid() ? 0 : Rows - 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : Cols - 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The accessible role is answered before the display-role test, which would otherwise turn
        // it away.
        if (role == Qt::AccessibleTextRole && index.isValid())
            return AccessibleText(index.column() + 1, index.row() + 1);
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return Text(index.column() + 1, index.row() + 1);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Editor data for section s lives at grid column s + 1; sections past the last column give
        // a null value.
        if (orientation == Qt::Horizontal && role == TStringGrid::kColumnEditorRole)
            return section + 1 < Cols ? EditorData[static_cast<std::size_t>(section + 1)]
                                      : QVariant();
        // Titles take their column's horizontal alignment, centred vertically; row numbers and
        // sections out of range are centred both ways.
        if (role == Qt::TextAlignmentRole)
            return orientation == Qt::Horizontal && section + 1 < Cols
                       ? int(Alignment(section + 1) | Qt::AlignVCenter)
                       : int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? Text(section + 1, 0) : Text(0, section + 1);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override {
        // Only the editor role of a horizontal section in range is stored; anything else returns
        // false and changes nothing.
        if (orientation != Qt::Horizontal || role != TStringGrid::kColumnEditorRole ||
            section + 1 >= Cols)
            return false;
        EditorData[static_cast<std::size_t>(section + 1)] = value;
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // No ItemIsEditable flag, in line with the view's NoEditTriggers.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    Qt::Alignment Alignment(int col) const { return Alignments[static_cast<std::size_t>(col)]; }
    void SetAlignment(int col, Qt::Alignment alignment) {
        Alignments[static_cast<std::size_t>(col)] = alignment;
        // Column 0 has no horizontal section, so no signal is sent; the grid updates the corner
        // itself.
        if (col > 0)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    }
    // "Title, number: value" of a data cell.
    QString AccessibleText(int col, int row) const {
        // When CellSpoken is set, it supplies the spoken value. An empty value leaves only "title,
        // number" without the colon.
        const QString value = CellSpoken ? CellSpoken(col, row) : Text(col, row);
        return Text(col, 0) + QStringLiteral(", ") + Text(0, row) +
               (value.isEmpty() ? QString() : QStringLiteral(": ") + value);
    }
    TStringGrid::AccessibleCellText CellSpoken;

    // No bounds check here; the grid's methods check before calling.
    const QString& Text(int col, int row) const {
        return Texts[static_cast<std::size_t>(row * Cols + col)];
    }
    void SetText(int col, int row, const QString& text) {
        QString& stored = Texts[static_cast<std::size_t>(row * Cols + col)];
        // Setting the text it already holds emits nothing.
        if (stored == text)
            return;
        stored = text;
        // The title row is reported as horizontal header data, the number column as vertical
        // header data, and data cells through dataChanged. The corner (0, 0) matches none of
        // these, so SetCell updates the corner button itself.
        if (row == 0 && col > 0) {
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        } else if (col == 0 && row > 0) {
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        } else if (row > 0) {
            const QModelIndex cell = index(row - 1, col - 1);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
    }

private:
    int Cols;
    int Rows;
    std::vector<QString> Texts;
    std::vector<QVariant> EditorData;
    std::vector<Qt::Alignment> Alignments; // per column
};

TStringGrid::TStringGrid(QWidget* parent, int colCount, int rowCount)
    : QTableView(parent), Cols(colCount), Rows(rowCount),
      Editors(static_cast<std::size_t>(colCount)),
      EditorLists(static_cast<std::size_t>(colCount), false),
      Objects(static_cast<std::size_t>(colCount * rowCount), nullptr) {
    // Cells are never edited in place; Enter, Space and double-click raise OpenRequested instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // With tab navigation off, Tab moves the focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new CellDelegate(this));
    // Set before the loop, so that the loop below configures the NumberHeader rather than the
    // default header.
    setVerticalHeader(new NumberHeader(this));
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // A minimum section size of 1 lets SetColWidth and SetRowHeight make sections as narrow as
        // one pixel.
        header->setMinimumSectionSize(1);
    }
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The corner cell shows its text like a title.
    Corner = findChild<QAbstractButton*>();
    if (Corner)
        Corner->installEventFilter(this);
    // setModel creates the selection model, so the connection below can only be made after it.
    Texts = new TStringGridModel(this, colCount, rowCount);
    setModel(Texts);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Reports grid coordinates; a cleared current index emits nothing.
                if (current.isValid())
                    emit GridCellSelected(current.column() + 1, current.row() + 1);
            });
}

QString TStringGrid::Cell(int col, int row) const {
    // Any position outside the grid gives an empty string.
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return {};
    return Texts->Text(col, row);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return;
    Texts->SetText(col, row, text);
    // The corner is painted by eventFilter, not through model signals, so it needs its own update.
    if (row == 0 && col == 0 && Corner)
        Corner->update();
}

void TStringGrid::RepaintRow(int row) {
    if (row < 1 || row >= Rows)
        return;
    // Only the band of that row in the viewport is repainted, plus the whole number header.
    const int top = rowViewportPosition(row - 1);
    viewport()->update(QRect(0, top, viewport()->width(), rowHeight(row - 1)));
    verticalHeader()->viewport()->update();
}

void TStringGrid::SetColAlignment(int col, Qt::Alignment alignment) {
    if (col < 0 || col >= Cols)
        return;
    // Only the horizontal bits are kept; vertical centring is added wherever the alignment is
    // used.
    Texts->SetAlignment(col, alignment & Qt::AlignHorizontal_Mask);
    if (col == 0 && Corner)
        Corner->update();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

Qt::Alignment TStringGrid::ColAlignment(int col) const {
    return col >= 0 && col < Cols ? Texts->Alignment(col) : Qt::Alignment(Qt::AlignHCenter);
}

void TStringGrid::SetColWidth(int col, int width) {
    // Column 0 is the vertical header, and other columns are view columns col - 1; negative
    // columns and columns past the last are ignored.
    if (col == 0)
        verticalHeader()->setFixedWidth(width);
    else if (col > 0 && col < Cols)
        setColumnWidth(col - 1, width);
}

int TStringGrid::ColWidth(int col) const {
    if (col == 0)
        return verticalHeader()->width();
    return columnWidth(col - 1);
}

void TStringGrid::SetRowHeight(int height) {
    RowPixels = height;
    verticalHeader()->setDefaultSectionSize(height);
    // The title row takes the same height as every data row.
    horizontalHeader()->setFixedHeight(height);
}

int TStringGrid::Col() const {
    // 0 means no current cell, since data cells start at 1.
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

int TStringGrid::Row() const {
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

void TStringGrid::SetCurrentGridCell(int col, int row) {
    // Only a data cell can become current; titles, numbers and positions outside the grid are
    // ignored.
    if (col >= 1 && col < Cols && row >= 1 && row < Rows)
        setCurrentIndex(model()->index(row - 1, col - 1));
}

QRect TStringGrid::GridCellRect(int col, int row) const {
    const QRect r = visualRect(model()->index(row - 1, col - 1));
    // visualRect is in viewport coordinates; shifting it by the viewport's position gives
    // coordinates in the grid widget.
    return r.translated(viewport()->geometry().topLeft());
}

QPoint TStringGrid::GridCellAt(const QPoint& viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    // A position on no cell gives (-1, -1).
    if (!index.isValid())
        return {-1, -1};
    return {index.column() + 1, index.row() + 1};
}

void TStringGrid::SetColumnEditor(int col, QObject* editor) {
    // Replaces the column's list with this one editor and clears the list flag; the model stores
    // the object itself.
    Editors[col] = {editor};
    EditorLists[col] = false;
    model()->setHeaderData(col - 1, Qt::Horizontal, QVariant::fromValue(editor),
                           TStringGrid::kColumnEditorRole);
}

void TStringGrid::AddColumnEditor(int col, QObject* editor) {
    // Appends to the list and sets the flag; the model then stores the whole list rather than a
    // single object.
    Editors[col].append(editor);
    EditorLists[col] = true;
    model()->setHeaderData(col - 1, Qt::Horizontal, QVariant::fromValue(Editors[col]),
                           TStringGrid::kColumnEditorRole);
}

QObjectList TStringGrid::ColumnEditors(int col) const {
    return col >= 0 && col < Cols ? Editors[col] : QObjectList{};
}

bool TStringGrid::ColumnHasList(int col) const {
    return col >= 0 && col < Cols && EditorLists[col];
}

QObject* TStringGrid::CellObject(int col, int row) const {
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return nullptr;
    return Objects[static_cast<std::size_t>(row * Cols + col)];
}

void TStringGrid::SetCellObject(int col, int row, QObject* object) {
    if (col >= 0 && row >= 0 && col < Cols && row < Rows)
        Objects[static_cast<std::size_t>(row * Cols + col)] = object;
}

void TStringGrid::PaintCell(QPainter& painter, int col, int row, const QRect& rect) const {
    // Only a data cell is shown focused, and only while the grid has the focus and the cell is
    // current.
    const bool focusedCell = col > 0 && hasFocus() && Col() == col && Row() == row;
    const QString text = Cell(col, row);
    // save and restore keep any painter change made by the callback from reaching the next cell.
    painter.save();
    if (Painter) {
        Painter(painter, col, row, rect, text, focusedCell);
    } else {
        // Without a callback, the number column is filled in the Button colour and other cells in
        // the Base colour, with the text 2 pixels in from the top-left.
        painter.fillRect(rect, palette().color(col == 0 ? QPalette::Button : QPalette::Base));
        painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    }
    painter.restore();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter, Return and Space are consumed and become OpenRequested; every other key keeps the
        // view's normal navigation.
        event->accept();
        emit OpenRequested();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double-click on a cell opens it; one on empty space gets the default handling.
    if (indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        emit OpenRequested();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update(); // the current cell turns light yellow
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // The focus look of the current cell must disappear as well.
    viewport()->update();
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
    // The corner's paint event is fully drawn here, and returning true stops the button's own
    // painting.
    if (watched == Corner && event->type() == QEvent::Paint) {
        QStylePainter painter(Corner);
        painter.setFont(font()); // the titles' font, which the corner button does not take
        QStyleOptionHeader option;
        option.initFrom(Corner);
        // The metrics are set to match the font, so the header style measures the title with the
        // font it is drawn in.
        option.fontMetrics = QFontMetrics(font());
        option.rect = Corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = Texts->Text(0, 0);
        option.textAlignment = Texts->Alignment(0) | Qt::AlignVCenter;
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TStringGrid::SetAccessibleCellText(AccessibleCellText text) {
    // An empty function makes accessible text fall back to the cell's own text.
    Texts->CellSpoken = std::move(text);
}

} // namespace zanor

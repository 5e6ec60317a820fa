#pragma once
// A string grid: a table of texts addressed as (column, row), whose first row holds the column
// titles and whose first column the item numbers, both fixed while the rest scrolls. Every data
// cell may carry an object (its in-place editor); each column keeps the editors made for it.
// Cells are painted by a painter that the owner installs.

#include <QObjectList>
#include <QTableView>

#include <functional>
#include <vector>

namespace zanor {

class TStringGridModel;

class TStringGrid : public QTableView {
    Q_OBJECT

public:
    // Header data of a column under this role names the column's in-place editor (a QObject*,
    // or a QObjectList whose first entry counts); the hint hook shows its hint.
    static constexpr int kColumnEditorRole = Qt::UserRole + 100;

    // Paints one cell of rows 1 and below (column 0 included) in place of the grid's own
    // painting. `rect` is the cell without its grid lines; `focusedCell` tells that this is the
    // current cell of the focused grid.
    using CellPainter = std::function<void(QPainter& painter, int col, int row, const QRect& rect,
                                           const QString& text, bool focusedCell)>;

    TStringGrid(QWidget* parent, int colCount, int rowCount);

    int ColCount() const { return Cols; }
    int RowCount() const { return Rows; }
    // Row 0: titles; column 0: numbers; (0,0) the corner.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Paints a row again (its colour follows a value that is not in its cells).
    void RepaintRow(int row);

    // How a column's texts, its title included, lie across the cell: centred unless set to
    // Qt::AlignLeft. The owner's painter reads it for the data cells.
    void SetColAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment ColAlignment(int col) const;

    void SetColWidth(int col, int width);
    int ColWidth(int col) const;
    void SetRowHeight(int height);
    int RowHeight() const { return RowPixels; }

    // The current cell, in grid coordinates (rows and columns from 1 for data cells).
    int Col() const;
    int Row() const;
    void SetCurrentGridCell(int col, int row);
    // The cell's rectangle in the grid's own coordinates (it may lie outside the visible area).
    QRect GridCellRect(int col, int row) const;
    // The data cell under a point of the viewport: (col, row), or (-1, -1).
    QPoint GridCellAt(const QPoint& viewportPos) const;

    int Tag() const { return GridTag; }
    void SetTag(int tag) { GridTag = tag; }

    // The editors registered on a column: one, or a list of several kinds.
    void SetColumnEditor(int col, QObject* editor);
    void AddColumnEditor(int col, QObject* editor); // the column gets a list
    QObjectList ColumnEditors(int col) const;
    bool ColumnHasList(int col) const;
    // The object attached to a data cell (its editor), or none.
    QObject* CellObject(int col, int row) const;
    void SetCellObject(int col, int row, QObject* object);

    void SetCellPainter(CellPainter painter) { Painter = std::move(painter); }
    // What a screen reader hears of a data cell after its column title and row number; the
    // cell's text when none is set.
    using AccessibleCellText = std::function<QString(int col, int row)>;
    void SetAccessibleCellText(AccessibleCellText text);
    void PaintCell(QPainter& painter, int col, int row, const QRect& rect) const;

signals:
    // The current cell moved to (col, row) in grid coordinates.
    void GridCellSelected(int col, int row);
    // Enter or space, or a double click on a data cell: the user asks to edit the current cell.
    void OpenRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Cols;
    int Rows;
    int RowPixels = 22;
    int GridTag = 0;
    std::vector<QObjectList> Editors; // per column
    std::vector<bool> EditorLists;    // per column: a list rather than one editor
    std::vector<QObject*> Objects;    // per cell, row-major
    CellPainter Painter;
    QWidget* Corner = nullptr;
    TStringGridModel* Texts = nullptr;
};

} // namespace zanor

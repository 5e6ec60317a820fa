#pragma once
// What the four tables share: the in-place editing of their cells (one edit open at a time
// across the window, whichever table it is in) and a table page's grid with its cell painter.

#include "editor/ui/PageHost.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QColor;
class QLabel;
class QListWidget;
class QPainter;
class QRect;

namespace zanor {

struct SharedState;
class TStringGrid;
class TGridMaskEdit;
class TGridComboBox;
class TGridCheckList;
class TGridEditWatch;
class TTablePage;

// The editor registry per column and per cell, opening over the current cell, placing, and
// every way of closing, each of which commits exactly once.
class TGridEditing : public QObject {
public:
    // `window` carries the explanation hint beside an open drop-down list.
    explicit TGridEditing(QWidget* window);

    TGridMaskEdit* SG_Create_DigitEdit(TStringGrid* grid, int col);
    TGridMaskEdit* SG_Create_HexEdit(TStringGrid* grid, int col, bool withStar);
    TGridMaskEdit* SG_Create_TextEdit(TStringGrid* grid, int col);
    TGridComboBox* SG_Create_ComboBox(TStringGrid* grid, bool toList, int col);
    TGridCheckList* SG_Create_CheckListBox(TStringGrid* grid, bool toList, int col);
    // What closing `editor` commits, given the row it was open on.
    void SetEditorExit(QWidget* editor, std::function<void(int row)> exitHandler);
    // Attaches the column's editor of that kind (0: none) to a data cell.
    static void SG_Edit_Enable(int kind, TStringGrid* grid, int row, int col);
    // Opens the current cell's editor of `page`'s grid, closing any other edit first.
    void SG_Open_Edit(TTablePage* page, TStringGrid* grid);
    // Sets the check marks of a check list from a partition text such as "1-3,5".
    static void Set_CheckListBox(const QString& text, const QString& itemSeparator,
                                 QListWidget* list, const QString& rangeSeparator);
    static std::uint32_t CheckedParts(const TGridCheckList* list);

    // The editor open over a cell, or none.
    QWidget* OpenGridEditor() const { return OpenEditor; }
    // Ends the open edit, committing its value; `focusGrid`: the grid takes the focus back.
    void CloseGridEditor(bool focusGrid);
    void SG_CB_CloseUp(TGridComboBox* combo);
    // Called as an edit is asked for, before anything else (the key table's notice goes).
    void SetEditOpening(std::function<void()> opening) { EditOpening = std::move(opening); }

    // The hint window right of an open drop-down list, showing the focused item's explanation.
    QLabel* ExplanationHint = nullptr;
    int ComboCloseUpSkips = 0;

private:
    void RegisterEditor(QWidget* editor, TStringGrid* grid, int col, bool toList);
    void PlaceEditor(QWidget* editor, TStringGrid* grid);
    void SG_Open_MaskEdit(TStringGrid* grid, TGridMaskEdit* editor, const QString& initial);
    void SG_Open_ComboBox(TStringGrid* grid, TGridComboBox* editor);
    void SG_Open_CheckListBox(TStringGrid* grid, TGridCheckList* editor);
    void ShowExplanation(TGridComboBox* combo, int index, const QRect& itemRect);

    QWidget* Window;
    QHash<const QObject*, std::function<void(int row)>> EditorExits;
    QPointer<QWidget> OpenEditor;
    int OpenRow = 0;
    TGridEditWatch* EditWatch = nullptr;
    std::function<void()> EditOpening;
    friend class TGridEditWatch;
};

// The row colours the tables share: green, pink and blue.
QColor RowGreen();
QColor RowPink();
QColor RowBlue();

// A page that is one table (and the few controls below it). It owns its grid; the editing of
// the cells is shared with the other tables.
class TTablePage : public QWidget {
public:
    // Fills in what the common editing cannot know: the text an editor opens with, when it is
    // not the cell's own (empty: the cell's text), and limits that follow the row.
    virtual QString SG_Edit_Tune(QWidget* editor, int col, int row);

protected:
    TTablePage(TPageHost& host, SharedState& state, TGridEditing& editing);

    // A grid on this page with `rows` rows (the titles' included) of `rowHeight` pixels and
    // `cols` columns of `widths`, numbered rows and `titles` over the data columns.
    TStringGrid* CreateGrid(int cols, int rows, const int* widths, int rowHeight,
                            const QStringList& titles);
    // The row's colour; invalid for the window colour.
    virtual QColor RowColor(int row) const;
    // Paints a cell that has a look of its own; false: the common look.
    virtual bool PaintOwnCell(QPainter& painter, int col, int row, const QRect& rect,
                              const QString& text, bool focusedCell) const;
    // What a cell shows of its text.
    virtual QString ShownText(const QString& text) const;

    TPageHost& Host;
    SharedState& State;
    TGridEditing& Editing;

private:
    void PaintTableCell(TStringGrid* grid, QPainter& painter, int col, int row, const QRect& rect,
                        const QString& text, bool focusedCell) const;
};

} // namespace zanor

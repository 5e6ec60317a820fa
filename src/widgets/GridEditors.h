#pragma once
// The in-place editors of the string grids: a masked edit with a character set, a drop-down
// list whose items carry a name and an explanation ("name|explanation"), and a check list of
// partitions. Each is laid over one cell while it is open and knows the grid it serves.

#include "editor/TestLit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace zanor {

class TStringGrid;

// The editor kinds a cell can be given.
enum TGridEditorKind : int { ekNone = 0, ekMaskEdit, ekComboBox, ekCheckList };

// Light yellow: the face of an open list and the selected cell of a focused grid.
QColor LightYellowColor();

// Enter and Escape end the edit of every editor kind that takes keys itself.
bool IsEndEditKey(int key);

class TGridMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    // `upperCase`: letters turn into capitals as they come in (the hexadecimal editors).
    TGridMaskEdit(TStringGrid* grid, QWidget* parent, InputRule rule, bool upperCase);

    TStringGrid* Grid() const { return OwnerGrid; }
    InputRule Rule() const { return CharRule; }
    // The most characters the user may bring in; 0 for no limit. Unlike QLineEdit's own limit
    // it binds typing, pasting and dropping only: a longer text set by the program stays whole.
    int LengthLimit() const { return Limit; }
    void SetLengthLimit(int limit) { Limit = limit; }
    // The program's text, whole and unfiltered, as it stands in the cell.
    void SetTextFromProgram(const QString& text);

signals:
    void EndEditKey(); // Enter or Escape

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Changed();

    TStringGrid* OwnerGrid;
    InputRule CharRule;
    bool UpperCase;
    int Limit = 0;
    bool ProgramText = false;
    bool Adjusting = false;
    QString Known; // the text after the last change
};

class TGridComboBox : public QComboBox {
    Q_OBJECT
public:
    TGridComboBox(TStringGrid* grid, QWidget* parent);

    TStringGrid* Grid() const { return OwnerGrid; }
    // Row height of the item list (and of the closed face).
    void SetItemHeight(int height);
    int ItemHeight() const { return ItemPixels; }
    bool PopupShown() const { return Dropped; }

    // Adds an item whose whole text is `caption` ("name|explanation", or a text that is both);
    // the list shows the name.
    void AddCaption(const QString& caption);
    QString ItemCaption(int index) const;

    // The parts of an item text: before and after the first "|"; a text without "|" is both.
    static QString ItemName(const QString& text);
    static QString ItemExplanation(const QString& text);

    void showPopup() override;
    void hidePopup() override;

signals:
    void CloseUp();                                       // the item list has closed, however
    void ItemFocused(int index, const QRect& globalRect); // the focused item of the open list

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TStringGrid* OwnerGrid;
    void SwallowHeldRelease(bool on);

    int ItemPixels = 22;
    bool Dropped = false;
    bool Watching = false;
    bool HeldRelease = false; // the list opened while a button was held: its release is due
};

class TGridCheckList : public QListWidget {
    Q_OBJECT
public:
    TGridCheckList(TStringGrid* grid, QWidget* parent);

    TStringGrid* Grid() const { return OwnerGrid; }
    void SetItems(const QStringList& texts);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    int ItemHeight() const;
    // Lays the items out in two columns from now on.
    void SetTwoColumns();
    bool TwoColumns() const { return Columns2; }

signals:
    void EndEditKey(); // Enter or Escape

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TStringGrid* OwnerGrid;
    bool Columns2 = false;
};

} // namespace zanor

#pragma once
// A find field over a table: a caption, the field and a line that tells what was found. Enter
// asks for the next match, Escape closes it; the window does the finding.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace zanor {

class TFindBar : public QWidget {
    Q_OBJECT

public:
    explicit TFindBar(QWidget* parent);

    QLineEdit* Field() const { return FindField; }
    QLabel* Result() const { return ResultLabel; }
    // Shows the bar with the field focused and its text selected.
    void Open();
    // "№ 12" for a found item, "не найдено" when nothing matches.
    void ShowResult(int item);

signals:
    void FindRequested(int direction); // Enter: +1
    void CloseRequested();             // Escape

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Caption = nullptr;
    QLineEdit* FindField = nullptr;
    QLabel* ResultLabel = nullptr;
};

} // namespace zanor

#pragma once
// Application-wide hints: shown 1000 ms after the mouse comes to rest, kept until the mouse
// leaves the control (or the part of it the hint is about), and resolved through a hook that
// the main window installs for its tabs and grid columns.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QApplication;
class QWidget;

namespace zanor {

class TApplicationHints : public QObject {
    Q_OBJECT

public:
    // (widget, position in it, hint out, area out) -> whether the hook decided the hint.
    using Hook = std::function<bool(QWidget*, const QPoint&, QString&, QRect&)>;

    static constexpr int kShowDelayMs = 1000;

    // Sets the timing for the whole application; once is enough, more calls change nothing.
    static TApplicationHints* Install(QApplication& app);
    static TApplicationHints* Instance();

    void SetHook(Hook hook) { HintHook = std::move(hook); }
    // The working setting that hides hints.
    void SetShowHints(bool show) { ShowHints = show; }
    bool HintsShown() const { return ShowHints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TApplicationHints(QObject* parent) : QObject(parent) {}

    Hook HintHook;
    bool ShowHints = true;
};

} // namespace zanor

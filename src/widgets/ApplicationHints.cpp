#include "widgets/ApplicationHints.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace zanor {
namespace {

// A day: in effect, until the mouse leaves.
constexpr int kHintForeverMs = 24 * 60 * 60 * 1000;

class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return TApplicationHints::kShowDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPointer<TApplicationHints> TheHints;

} // namespace

TApplicationHints* TApplicationHints::Install(QApplication& app) {
    if (TheHints)
        return TheHints;
    QApplication::setStyle(new HintTimingStyle);
    TheHints = new TApplicationHints(&app);
    app.installEventFilter(TheHints);
    return TheHints;
}

TApplicationHints* TApplicationHints::Instance() {
    return TheHints;
}

bool TApplicationHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    if (!ShowHints) {
        QToolTip::hideText();
        return true;
    }
    auto* widget = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QRect area;
    if (!(HintHook && HintHook(widget, help->pos(), text, area))) {
        text = widget->toolTip();
        area = widget->rect();
    }
    // Without a text of its own the request goes on to the parent, as Qt does by default.
    if (text.isEmpty())
        return false;
    QToolTip::showText(help->globalPos(), text, widget, area, kHintForeverMs);
    return true;
}

} // namespace zanor

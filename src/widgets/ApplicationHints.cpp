#include "widgets/ApplicationHints.h"

#include "widgets/PictureButtons.h"

#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>

namespace zanor {
namespace {

// A day: in effect, until the mouse leaves.
constexpr int kHintForeverMs = 24 * 60 * 60 * 1000;

// Fusion's group-box frame is a PNG that Fusion reads by name, which loads every image plugin
// before the window's first paint (see ReadPng). The same picture, drawn the way Fusion draws it.
const QPixmap& FusionGroupBoxFrame() {
    static const QPixmap frame = QPixmap::fromImage(
        ReadPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
    return frame;
}

// The program's style: the platform's own, with the hint timing of this program, and Fusion's
// group-box frame drawn without loading the image plugins.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle()
        : Fusion(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return TApplicationHints::kShowDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameGroupBox || !Fusion || FusionGroupBoxFrame().isNull()) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // A box with neither title nor check box keeps only the small top margin.
        constexpr int kTopMargin = 3;
        const auto* box = qobject_cast<const QGroupBox*>(widget);
        const int top = box && !box->isCheckable() && box->title().isEmpty()
                            ? kTopMargin
                            : std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                       option->fontMetrics.height()) +
                                  kTopMargin;
        qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                          FusionGroupBoxFrame());
    }

private:
    bool Fusion;
};

QPointer<TApplicationHints> TheHints;

} // namespace

TApplicationHints* TApplicationHints::Install(QApplication& app) {
    if (TheHints)
        return TheHints;
    QApplication::setStyle(new ProgramStyle);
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

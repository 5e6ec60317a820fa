// Deferred building: the program's own start builds only what its first paint shows, so the
// window appears sooner; the rest follows right after, a part per turn of the event loop, so
// the window keeps answering while it is built. Whatever needs a part earlier builds it first.
#include "editor/ui/MainWindow.h"

#include <QSet>

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace zanor {
namespace {

// While parts wait, the first key, click or wheel turn that reaches the window builds them
// before it is delivered: nothing the installer does meets a part half there, and nothing can
// be edited before the window is whole.
class TInputBuildsParts : public QObject {
public:
    explicit TInputBuildsParts(TForm2* form) : QObject(form), Form(form) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::ContextMenu:
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == Form)
                Form->BuildRemainingParts();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TForm2* Form;
};

// The pause between the first paint and the first deferred part: the first frame reaches the
// screen before the window gets busy again.
constexpr int kFirstPartDelayMs = 20;

} // namespace

void TForm2::DeferPart(std::function<void()> build) {
    if (PartBuilding == Building::AtOnce) {
        build();
        return;
    }
    PendingParts.push_back(std::move(build));
    if (!InputGuard)
        InputGuard = new TInputBuildsParts(this);
    if (FirstPaintDone)
        QueueBuildStep(0);
}

void TForm2::QueueBuildStep(int delayMs) {
    if (BuildStepQueued || PendingParts.empty())
        return;
    BuildStepQueued = true;
    QTimer::singleShot(delayMs, this, &TForm2::BuildNextPart);
}

void TForm2::BuildFirstPart() {
    auto build = std::move(PendingParts.front());
    PendingParts.pop_front();
    build();
}

void TForm2::DeferPage(QWidget* page, std::function<void()> create, std::function<void()> redraw) {
    UnbuiltPages.insert(page);
    DeferPart([this, page, create = std::move(create), redraw = std::move(redraw)] {
        create();
        UnbuiltPages.remove(page);
        // Redraw_All passed over it while it waited.
        if (Shown && redraw)
            redraw();
        // Children made on a page already on the screen stay hidden until shown.
        if (page->isVisible())
            for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow() && child->isHidden() &&
                    !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    child->show();
    });
}

void TForm2::BuildNextPart() {
    BuildStepQueued = false;
    if (!PendingParts.empty())
        BuildFirstPart();
    if (PendingParts.empty())
        DropInputGuard();
    else
        QueueBuildStep(0);
}

void TForm2::DropInputGuard() {
    // Later, after the event that may be running it.
    if (InputGuard)
        InputGuard->deleteLater();
    InputGuard = nullptr;
}

void TForm2::BuildRemainingParts() {
    // A part may defer another (a text set while a page is built): drain until none is left.
    while (!PendingParts.empty())
        BuildFirstPart();
    DropInputGuard();
}

void TForm2::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (FirstPaintDone)
        return;
    FirstPaintDone = true;
    QueueBuildStep(kFirstPartDelayMs);
}

} // namespace zanor

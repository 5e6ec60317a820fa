// Deferred building: the program's own start builds only what its first paint shows, so the
// window appears sooner; the rest follows right after, a part per turn of the event loop, so
// the window keeps answering while it is built. Whatever needs a part earlier builds it first.
#include "editor/ui/MainWindow.h"

#include <QTimer>

namespace zanor {
namespace {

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
    if (FirstPaintDone && !BuildStepQueued) {
        BuildStepQueued = true;
        QTimer::singleShot(0, this, &TForm2::BuildNextPart);
    }
}

void TForm2::BuildNextPart() {
    BuildStepQueued = false;
    if (PendingParts.empty())
        return;
    auto build = std::move(PendingParts.front());
    PendingParts.erase(PendingParts.begin());
    build();
    if (!PendingParts.empty() && !BuildStepQueued) {
        BuildStepQueued = true;
        QTimer::singleShot(0, this, &TForm2::BuildNextPart);
    }
}

void TForm2::BuildRemainingParts() {
    // A part may defer another (a text set while a page is built): drain until none is left.
    while (!PendingParts.empty()) {
        auto build = std::move(PendingParts.front());
        PendingParts.erase(PendingParts.begin());
        build();
    }
}

void TForm2::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (FirstPaintDone)
        return;
    FirstPaintDone = true;
    if (!PendingParts.empty() && !BuildStepQueued) {
        BuildStepQueued = true;
        QTimer::singleShot(kFirstPartDelayMs, this, &TForm2::BuildNextPart);
    }
}

} // namespace zanor

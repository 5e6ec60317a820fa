/*
 * Answers the program's modal windows by polling QApplication::activeModalWidget() every 10 ms. A
 * poll that finds a visible modal window with no answer running takes the oldest queued Action and
 * records the window's object name. It then runs the action from a zero-delay single shot. With
 * the queue empty, a window that stays the active modal longer than UnexpectedCloseMs is counted
 * and closed. Answers must be queued before the code that opens the windows, since a poll takes
 * one on first sight of a window.
 */
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QTest>
#include <QWidget>

namespace zanor::testsupport {

ModalAnswerer::ModalAnswerer(int unexpectedCloseMs) : UnexpectedCloseMs(unexpectedCloseMs) {
    Timer.setInterval(10);
    // Polling runs from construction until destruction; each timeout calls Poll.
    connect(&Timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    Timer.start();
}

ModalAnswerer::~ModalAnswerer() {
    Timer.stop();
}

ModalAnswerer& ModalAnswerer::Do(Action action) {
    // Answers are used in the order they were queued; returning *this lets calls be chained.
    Queue.push_back(std::move(action));
    return *this;
}

ModalAnswerer& ModalAnswerer::Press(const QString& buttonName) {
    return Do([buttonName](QWidget* modal) {
        auto* button = modal->findChild<QAbstractButton*>(buttonName);
        // A missing or hidden button only logs a warning and closes the window, so the code
        // waiting in exec() returns instead of hanging.
        if (!button || !button->isVisible()) {
            qWarning("ModalAnswerer: no visible button %s in %s", qPrintable(buttonName),
                     qPrintable(modal->objectName()));
            modal->close();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

ModalAnswerer& ModalAnswerer::Key(int key, Qt::KeyboardModifiers modifiers) {
    return Do([key, modifiers](QWidget* modal) {
        // Keys go to the window's focus widget, or to the window itself when nothing in it has the
        // focus.
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    });
}

ModalAnswerer& ModalAnswerer::CloseBox() {
    return Do([](QWidget* modal) {
        QCloseEvent event;
        // A close event sent directly runs the window's closeEvent handler, as the window
        // manager's close box would.
        QApplication::sendEvent(modal, &event);
    });
}

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window whose answer is still running is skipped, so a second answer is not spent on it
    // meanwhile.
    if (!modal || !modal->isVisible() || Acting.contains(modal))
        return;
    if (Queue.empty()) {
        // The first empty-queue poll that sees a new window starts its clock. With the default
        // 2000 ms, the window is closed on the first poll more than 2 s later.
        if (Unanswered != modal) {
            Unanswered = modal;
            UnansweredSince = QDateTime::currentMSecsSinceEpoch();
        } else if (QDateTime::currentMSecsSinceEpoch() - UnansweredSince > UnexpectedCloseMs) {
            ++UnexpectedCount;
            qWarning("ModalAnswerer: closing unexpected modal window %s",
                     qPrintable(modal->objectName()));
            // Cleared so the next unanswered window starts a fresh clock.
            Unanswered = nullptr;
            modal->close();
        }
        return;
    }
    Action action = std::move(Queue.front());
    Queue.pop_front();
    SeenNames << modal->objectName();
    ++AnsweredCount;
    // The answer runs from its own timer event, so that this timer, whose activation Qt does not
    // repeat while it is running, stays free to answer a window that the answer opens.
    Acting.push_back(modal);
    QTimer::singleShot(
        0, this, [this, modal, window = QPointer<QWidget>(modal), action = std::move(action)] {
            if (window)
                action(window);
            // Only after the action returns is the window open to another answer.
            Acting.removeOne(modal);
        });
}

} // namespace zanor::testsupport

#pragma once
// Answers the program's modal windows from a timer, so that code under test can call exec()
// and the real windows are exercised. Queue the answers before the code that shows the windows:
//
//   ModalAnswerer answers;
//   answers.Press("B_Cancel");                       // the first modal window: click B_Cancel
//   answers.Do([](QWidget* w) { ... });              // the next one: any interaction
//   window.B_DefaultClick();
//   QCOMPARE(answers.Answered(), 2);
//
// Each answer is given to the active modal widget once; an answer that does not close the
// window leaves it for the next answer. A modal window that appears with no answer left is
// closed after a while and counted in Unexpected(), so a test never hangs on it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace zanor::testsupport {

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* modal)>;

    explicit ModalAnswerer(int unexpectedCloseMs = 2000);
    ~ModalAnswerer() override;

    ModalAnswerer& Do(Action action);
    // Clicks the button with this object name (fails the test when it is missing or hidden).
    ModalAnswerer& Press(const QString& buttonName);
    // Sends one key to the widget that has the focus in the modal window.
    ModalAnswerer& Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Closes the window with its close box (a close event, as the window manager sends it).
    ModalAnswerer& CloseBox();

    int Answered() const { return AnsweredCount; }
    int Pending() const { return static_cast<int>(Queue.size()); }
    int Unexpected() const { return UnexpectedCount; }
    // Object names of the windows answered, in order.
    const QStringList& Seen() const { return SeenNames; }

private:
    void Poll();

    QTimer Timer;
    std::deque<Action> Queue;
    QStringList SeenNames;
    int AnsweredCount = 0;
    int UnexpectedCount = 0;
    int UnexpectedCloseMs;
    QPointer<QWidget> Unanswered;
    QList<QWidget*> Acting; // windows whose answer is running
    qint64 UnansweredSince = 0;
};

} // namespace zanor::testsupport

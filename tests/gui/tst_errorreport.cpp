// An exception that escapes an event handler is reported in the error window and the program
// goes on running.

#include "support/ModalAnswer.h"
#include "support/Widgets.h"
#include "widgets/FormError.h"
#include "widgets/GuardedApplication.h"
#include "widgets/Unit_SetColor.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace zanor;
using namespace zanor::testsupport;

namespace {

class FailingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Counts every press, including the one that throws, so the counter and the clicked signal can
    // differ.
    int Presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The pre-increment makes only the first press throw; the second and later presses reach
        // QPushButton, which then emits clicked on release.
        if (++Presses == 1)
            throw std::runtime_error("не удалось прочитать файл");
        QPushButton::mousePressEvent(event);
    }
};

// The error window's answer: records its texts and buttons, presses "Продолжить".
ModalAnswerer::Action Read(QString& message, QStringList& buttons) {
    // Captures message and buttons by reference, so both must outlive the answerer; the tests
    // declare them before the ModalAnswerer.
    return [&message, &buttons](QWidget* modal) {
        auto* error = qobject_cast<TFormErrorMessage*>(modal);
        // Any modal other than the error window is closed unread, leaving message and buttons
        // untouched.
        if (!error) {
            modal->close();
            return;
        }
        message = error->ST_Message->text();
        // Only visible buttons are recorded, by object name, so the test can check which choices
        // the error window offers.
        for (auto* b : error->findChildren<QPushButton*>())
            if (b->isVisible())
                buttons << b->objectName();
        QTest::mouseClick(error->B_Continue, Qt::LeftButton);
    };
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void exceptionInAnEventHandlerIsReported();
    void exceptionInATimerSlotIsReported();
};

void TestErrorReport::exceptionInAnEventHandlerIsReported() {
    // The cast succeeds only because main builds a GuardedApplication; QVERIFY stops the test
    // otherwise.
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    QVERIFY(app);
    QWidget window;
    auto* button = new FailingButton(QStringLiteral("Открыть"), &window);
    int clicks = 0;
    connect(button, &QPushButton::clicked, &window, [&clicks] { ++clicks; });
    QVERIFY(ShowActive(&window));

    QString message;
    QStringList buttons;
    ModalAnswerer answers;
    answers.Do(Read(message, buttons));
    QTest::mouseClick(button, Qt::LeftButton);
    // The first click throws inside mousePressEvent; QTRY_COMPARE keeps the event loop running
    // until the error window is shown and answered.
    QTRY_COMPARE(answers.Answered(), 1);
    QVERIFY(message.contains(QStringLiteral("не удалось прочитать файл")));
    QCOMPARE(buttons, QStringList{"B_Continue"});

    // The program runs on: the next click works.
    QTest::mouseClick(button, Qt::LeftButton);
    // Two clicks give one clicked signal, because the first press threw before the base handler
    // ran.
    QCOMPARE(clicks, 1);
    QCOMPARE(answers.Unexpected(), 0);
}

void TestErrorReport::exceptionInATimerSlotIsReported() {
    auto* app = qobject_cast<GuardedApplication*>(qApp);
    TFormErrorMessage shared;
    app->SetErrorWindow(&shared);
    const int before = app->ReportsShown();
    QString message;
    QStringList buttons;
    ModalAnswerer answers;
    answers.Do(Read(message, buttons));
    bool after = false;
    // The zero-delay slot throws; the 50 ms slot then proves the event loop kept dispatching after
    // the report.
    QTimer::singleShot(0, this, [] { throw std::logic_error("нет такого раздела"); });
    QTimer::singleShot(50, this, [&after] { after = true; });
    QTRY_VERIFY(after);
    QCOMPARE(app->ReportsShown(), before + 1);
    // Seen lists the modals the answerer met: here exactly one error window.
    QCOMPARE(answers.Seen(), QStringList{"FormErrorMessage"});
    QVERIFY(message.contains(QStringLiteral("нет такого раздела")));
    app->SetErrorWindow(nullptr);
}

int main(int argc, char** argv) {
    // Must exist before qExec, so every qApp cast in the tests finds a GuardedApplication.
    GuardedApplication app(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_errorreport.moc"

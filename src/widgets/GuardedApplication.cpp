/*
 * Catches any exception that escapes an event handler in notify and shows it through
 * ReportFailure, after which the event counts as unhandled and the event loop goes on.
 * ReportFailure uses the window given to SetErrorWindow while it still exists, otherwise a
 * temporary window parented to the active window. The Reporting flag keeps a failure during a
 * report from opening a second report.
 */
#include "widgets/GuardedApplication.h"

#include "widgets/FormError.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace zanor {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportFailure(QStringLiteral("неизвестная ошибка"));
    }
    // Reached only after a caught exception, so the event is reported as not handled.
    return false;
}

void GuardedApplication::ReportFailure(const QString& what) {
    const QString error = QStringLiteral("Внутренняя ошибка программы: %1").arg(what);
    // A failure while the report itself is up (a repaint behind it, say) goes to stderr only,
    // so that one fault cannot pile up windows.
    if (Reporting) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return;
    }
    Reporting = true;
    ++Reports;
    std::unique_ptr<TFormErrorMessage> own;
    // QPointer turns null once the given window is deleted, so a destroyed window falls back to a
    // temporary one.
    TFormErrorMessage* window = ErrorWindow.data();
    if (!window) {
        own = std::make_unique<TFormErrorMessage>(activeWindow());
        window = own.get();
    }
    window->SetMessages(error,
                        QStringLiteral("Действие не выполнено. Проверьте результат и повторите "
                                       "действие; при повторении ошибки сохраните конфигурацию "
                                       "в файл и перезапустите программу"),
                        true, false);
    // exec runs a nested event loop whose events pass through notify again, which is why Reporting
    // is cleared only after it returns.
    window->exec();
    Reporting = false;
}

} // namespace zanor

#pragma once
// The application object of the configurator: an exception that escapes an event handler is
// reported in the error window with what failed, and the program goes on running.

#include <QApplication>
#include <QPointer>

namespace zanor {

class TFormErrorMessage;

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The window the reports use; without one, a window is made for each report.
    void SetErrorWindow(TFormErrorMessage* window) { ErrorWindow = window; }
    // Shows the report of a failure (what failed, in the program's words or the exception's).
    void ReportFailure(const QString& what);
    int ReportsShown() const { return Reports; }

private:
    QPointer<TFormErrorMessage> ErrorWindow;
    bool Reporting = false;
    int Reports = 0;
};

} // namespace zanor

// zanor-configurator [-debug] [FILE]
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "files/ui/StandardDialogs.h"
#include "model/SharedState.h"
#include "widgets/ApplicationHints.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/GuardedApplication.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The running program's full path; argv[0] where the system does not tell.
std::string ProgramPath(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty())
        return self.string();
    return argv0 ? std::string(argv0) : std::string();
}

// With ZANOR_QUIT_AFTER_FIRST_PAINT set, the program ends once its main window has been painted:
// the start-up benchmark measures start-up to first paint this way.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    zanor::SharedState state;
    state.ProgramDir = zanor::ProgramDirFromPath(ProgramPath(argc > 0 ? argv[0] : nullptr),
                                                 QDir::separator().toLatin1());

    zanor::GuardedApplication app(argc, argv);
    // Without them the open, save and print dialogs would speak English; the program still
    // works when they are missing.
    (void)zanor::InstallQtTranslations(app);
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();

    // The hint timing comes with a style of its own: set before any window exists, so that no
    // widget is polished twice.
    zanor::TApplicationHints::Install(app);

    // The windows: the main window first; the others hidden until a caller shows them.
    zanor::TForm2 form(state, arguments, nullptr, zanor::TForm2::Building::AfterFirstPaint);
    // The title bar's icon is the window manager's to draw: reading its picture can wait until
    // the window has been painted.
    form.AfterFirstPaint(
        [&app] { app.setWindowIcon(QIcon(QStringLiteral(":/zanor-configurator.svg"))); });
    zanor::TFormErrorMessage formErrorMessage(&form);
    zanor::TFormOkMessage formOkMessage(&form);
    zanor::TFormDialogSetKeyConfig formDialogSetKeyConfig(&form);
    form.SetDialogs(&formErrorMessage, &formOkMessage, &formDialogSetKeyConfig);
    app.SetErrorWindow(&formErrorMessage);

    state.CreateObjects();
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    QuitAfterFirstPaint quitter;
    if (qEnvironmentVariableIsSet("ZANOR_QUIT_AFTER_FIRST_PAINT"))
        form.installEventFilter(&quitter);

    QTimer::singleShot(0, &form, &QWidget::show);
    return app.exec();
}

#pragma once
// The main window as the tests of its file actions drive it.

#include "editor/ui/MainWindow.h"

#include <functional>
#include <memory>

namespace zanor {
class SharedState;
class TFormDialogSetKeyConfig;
class TFormErrorMessage;
class TFormOkMessage;
} // namespace zanor

namespace zanor::testsupport {

// The message windows and key dialog the window was given.
struct TestDialogs {
    TFormErrorMessage* error = nullptr;
    TFormOkMessage* ok = nullptr;
    TFormDialogSetKeyConfig* key = nullptr;
};

// The window made with no start-up file and given the real message windows and key dialog
// (into `dialogs` when asked); `fit` then hands it what a test puts in place of the machine
// (drives, standard dialogs) before the shared objects are created; shown and active at last.
std::unique_ptr<TForm2> MakeTestWindow(SharedState& state,
                                       const std::function<void(TForm2&)>& fit = {},
                                       TestDialogs* dialogs = nullptr);

} // namespace zanor::testsupport

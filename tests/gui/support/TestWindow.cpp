/*
 * Builds the main window for GUI tests in the order its setup needs. It gets a start-up path that
 * does not exist, then the real message windows and key dialog, then the test's `fit` callback.
 * SharedState::CreateObjects runs next, and the window is shown active last.
 */
#include "support/TestWindow.h"

#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "model/SharedState.h"
#include "support/Widgets.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"

#include <QStringList>

namespace zanor::testsupport {

std::unique_ptr<TForm2> MakeTestWindow(SharedState& state, const std::function<void(TForm2&)>& fit,
                                       TestDialogs* dialogs) {
    auto form =
        std::make_unique<TForm2>(state, QStringList{QStringLiteral("/nonexistent/none.ini")});
    // Parented to the form, so Qt deletes them with it.
    TestDialogs made{new TFormErrorMessage(form.get()), new TFormOkMessage(form.get()),
                     new TFormDialogSetKeyConfig(form.get())};
    form->SetDialogs(made.error, made.ok, made.key);
    if (dialogs)
        *dialogs = made;
    if (fit)
        fit(*form);
    // Runs after `fit`, so the objects are created with the drives and standard dialogs the test
    // put in place.
    state.CreateObjects();
    ShowActive(form.get());
    return form;
}

} // namespace zanor::testsupport

// Writing the configuration to the panel's disk (PanelWrite.cpp does the writing); the window
// checks the configuration first and reports the write that succeeded.
#include "editor/ui/MainWindow.h"

#include "files/ui/FormLogicalDisks.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"

namespace zanor {

TFormLogicalDisks& TForm2::LogicalDisks() {
    if (!FormLogicalDisks)
        FormLogicalDisks = new TFormLogicalDisks(DriveList(), this);
    return *FormLogicalDisks;
}

void TForm2::B_SaveToDeviceClick() {
    if (!CommitAndCheck())
        return;
    const std::string bytes = ::zanor::ConfigTextBytes(*State.WorkConfig);
    if (!PanelWriter.Write(bytes))
        return;
    MarkConfigSaved(bytes);
    ShowDone(QStringLiteral("Файлы успешно записаны в устройство"));
}

} // namespace zanor

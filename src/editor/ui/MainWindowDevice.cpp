// Writing the configuration to the panel's disk: the device disk window chooses the disk, then
// config.ini and after it clock.txt are written to its root.
#include "editor/ui/MainWindow.h"

#include "files/DeviceFiles.h"
#include "files/ui/FormLogicalDisks.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"

#include <QFile>

namespace zanor {

namespace {

QString DevicePath(const QString& root, std::string_view name) {
    return QFile::decodeName(
        DeviceFilePath(QFile::encodeName(root).toStdString(), name).c_str());
}

} // namespace

TFormLogicalDisks& TForm2::LogicalDisks() {
    if (!FormLogicalDisks)
        FormLogicalDisks = new TFormLogicalDisks(DriveList(), this);
    return *FormLogicalDisks;
}

void TForm2::B_SaveToDeviceClick() {
    if (!CommitAndCheck())
        return;
    const QString root = ChooseDeviceRoot();
    if (root.isEmpty())
        return;
    const std::string bytes = ::zanor::ConfigTextBytes(*State.WorkConfig);
    const QString configPath = DevicePath(root, kDeviceConfigFileName);
    QString backupPath;
    if (!ConfirmPanelReplace(configPath, bytes, backupPath))
        return;
    if (!WriteDeviceConfig(root, bytes) || !PanelKeptFile(configPath, bytes, backupPath))
        return;
    WriteDeviceClock(root);
    MarkConfigSaved(bytes);
    ShowDone(QStringLiteral("Файлы успешно записаны в устройство"));
}

QString TForm2::ChooseDeviceRoot() {
    TFormLogicalDisks& window = LogicalDisks();
    if (window.exec() != QDialog::Accepted)
        return {};
    return window.SelectedRootPath();
}

bool TForm2::WriteDeviceConfig(const QString& root, std::string_view bytes) {
    return StoreFile(DevicePath(root, kDeviceConfigFileName), bytes);
}

void TForm2::WriteDeviceClock(const QString& root) {
    // The panel takes the time from the file's last change; one that cannot be written is
    // skipped without a word, the configuration being in place already.
    (void)FileWriter().Write(
        QFile::encodeName(DevicePath(root, kClockFileName)).toStdString(), kClockFileText);
}

} // namespace zanor

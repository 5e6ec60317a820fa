// Writing the configuration to the panel's disk: the device disk window chooses the disk, then
// config.ini and after it clock.txt are written to its root.
#include "editor/ui/MainWindow.h"

#include "files/DeviceFiles.h"
#include "files/ui/FormLogicalDisks.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace zanor {

namespace {

QString DevicePath(const QString& root, std::string_view name) {
    return QFile::decodeName(DeviceFilePath(QFile::encodeName(root).toStdString(), name).c_str());
}

const std::string kConfigName(kDeviceConfigFileName);

} // namespace

TFormLogicalDisks& TForm2::LogicalDisks() {
    if (!FormLogicalDisks)
        FormLogicalDisks = new TFormLogicalDisks(DriveList(), this);
    return *FormLogicalDisks;
}

// Nothing is shown, kept or written for a write that cannot happen: the disk is checked first,
// then the installer sees what changes, then the old file is kept, then the new one written
// and read back.
void TForm2::B_SaveToDeviceClick() {
    if (!CommitAndCheck())
        return;
    const DeviceRoot root = ChooseDeviceRoot();
    if (root.path.isEmpty())
        return;
    const std::string bytes = ::zanor::ConfigTextBytes(*State.WorkConfig);
    const QString configPath = DevicePath(root.path, kDeviceConfigFileName);
    QString backupPath;
    {
        const FolderHandle folder = OpenDeviceFolder(root);
        if (!folder)
            return;
        struct stat existing {};
        const bool replacing =
            ::fstatat(folder.get(), kConfigName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        const SafeWriteResult writable = FileWriter().CheckFolderWritable(
            folder.get(), bytes.size() + kClockFileText.size(), replacing);
        if (writable != SafeWriteResult::Ok) {
            ShowDeviceWriteError(writable);
            return;
        }
        if (!ConfirmPanelReplace(folder, configPath, bytes, backupPath))
            return;
    }
    // The installer may have taken a while over the changes: the disk is checked again right
    // before it is written, and written only through the folder that passed.
    const FolderHandle folder = OpenDeviceFolder(root);
    if (!folder || !WriteDeviceConfig(folder, bytes) || !PanelKeptFile(folder, bytes, backupPath))
        return;
    WriteDeviceClock(folder);
    MarkConfigSaved(bytes);
    ShowDone(QStringLiteral("Файлы успешно записаны в устройство"));
}

TForm2::DeviceRoot TForm2::ChooseDeviceRoot() {
    TFormLogicalDisks& window = LogicalDisks();
    if (window.exec() != QDialog::Accepted)
        return {};
    return {window.SelectedRootPath(), window.SelectedRootIdentity()};
}

FolderHandle TForm2::OpenDeviceFolder(const DeviceRoot& root) {
    // A mount point whose disk was unplugged, or a folder made anew, is an empty folder on
    // this computer: writing there would report success for a panel that got nothing.
    FolderHandle folder;
    if (root.identity)
        folder = OpenIdentifiedFolder(QFile::encodeName(root.path).toStdString(), *root.identity);
    if (!folder)
        ShowDeviceWriteError(SafeWriteResult::CannotCreate);
    return folder;
}

void TForm2::ShowDeviceWriteError(SafeWriteResult result) {
    if (result == SafeWriteResult::CannotReplace)
        ShowWriteError(QStringLiteral("Ошибка записи в файл - файл не может быть записан"),
                       QStringLiteral("Проверьте отсутствие запрета записи"));
    else
        ShowWriteError(
            QStringLiteral("Ошибка записи в файл - файл не может быть создан"),
            QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места"));
}

bool TForm2::WriteDeviceConfig(const FolderHandle& folder, std::string_view bytes) {
    const SafeWriteResult result = FileWriter().WriteAt(folder.get(), kConfigName, bytes);
    if (result != SafeWriteResult::Ok)
        ShowDeviceWriteError(result);
    return result == SafeWriteResult::Ok;
}

void TForm2::WriteDeviceClock(const FolderHandle& folder) {
    // The panel takes the time from the file's last change; one that cannot be written is
    // skipped without a word, the configuration being in place already.
    (void)FileWriter().WriteAt(folder.get(), std::string(kClockFileName), kClockFileText);
}

} // namespace zanor

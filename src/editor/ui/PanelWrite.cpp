// Writing to the panel's disk: the device disk window chooses the disk, the installer sees what
// changes and the panel's old config.ini is copied to the backups folder, then config.ini and
// after it clock.txt are written to the disk's root and config.ini is read back.
#include "editor/ui/PanelWrite.h"

#include "files/FileList.h"
#include "files/PanelChanges.h"
#include "files/ui/FormLogicalDisks.h"
#include "files/ui/FormPanelChanges.h"
#include "textformat/ConfigLoad.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace zanor {

namespace {

QString DevicePath(const QString& root, std::string_view name) {
    return QFile::decodeName(DeviceFilePath(QFile::encodeName(root).toStdString(), name).c_str());
}

const std::string kConfigName(kDeviceConfigFileName);

// Why the panel's file could not be read, in the installer's words; the system's own text
// only goes to the log.
QString UnreadableReason(const FileReadResult& read) {
    if (read.status == FileReadStatus::CannotOpen && read.error != 0)
        qInfo("config.ini on the panel's disk: %s", std::strerror(read.error));
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::CannotOpen:
        switch (read.error) {
        case EISDIR:
            return QStringLiteral("это папка, а не файл");
        case ELOOP:
            return QStringLiteral("это ссылка на другой файл");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав на чтение");
        default:
            return QStringLiteral("ошибка чтения диска");
        }
    case FileReadStatus::NotRegularFile:
        return QStringLiteral("это не обычный файл");
    case FileReadStatus::TooLarge:
        return QStringLiteral("файл слишком большой");
    case FileReadStatus::OutOfMemory:
        return QStringLiteral("не хватает памяти");
    }
    return {};
}

// The panel's alias and identifier, from the encrypted file it keeps beside its config.ini.
void PanelNames(const QString& configPath, std::string& alias, std::string& identifier) {
    const QDir root = QFileInfo(configPath).dir();
    for (const QString& name : root.entryList({QStringLiteral("*.cry")}, QDir::Files, QDir::Name)) {
        const FileListAlias found =
            ReadCryptoFileAlias(QFile::encodeName(root.filePath(name)).toStdString());
        if (found.alias.empty() && found.identifier == FormatIdentifier({}))
            continue; // not this device's file
        alias = found.alias;
        identifier = found.identifier;
        return;
    }
}

} // namespace

bool TPanelWrite::Write(std::string_view bytes) {
    // The disk is checked first, then the installer sees what changes, then the old file is
    // kept, then the new one written and read back.
    const DeviceRoot root = ChooseDeviceRoot();
    if (root.path.isEmpty())
        return false;
    const QString configPath = DevicePath(root.path, kDeviceConfigFileName);
    QString backupPath;
    {
        const FolderHandle folder = OpenDeviceFolder(root);
        if (!folder)
            return false;
        struct stat existing {};
        const bool replacing =
            ::fstatat(folder.get(), kConfigName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        const SafeWriteResult writable = Host.FileWriter().CheckFolderWritable(
            folder.get(), bytes.size() + kClockFileText.size(), replacing);
        if (writable != SafeWriteResult::Ok) {
            ShowDeviceWriteError(writable);
            return false;
        }
        if (!ConfirmPanelReplace(folder, configPath, bytes, backupPath))
            return false;
    }
    // The installer may have taken a while over the changes: the disk is checked again right
    // before it is written, and written only through the folder that passed.
    const FolderHandle folder = OpenDeviceFolder(root);
    if (!folder || !WriteDeviceConfig(folder, bytes) || !PanelKeptFile(folder, bytes, backupPath))
        return false;
    WriteDeviceClock(folder);
    return true;
}

TPanelWrite::DeviceRoot TPanelWrite::ChooseDeviceRoot() {
    TFormLogicalDisks& window = Host.LogicalDisks();
    if (window.exec() != QDialog::Accepted)
        return {};
    return {window.SelectedRootPath(), window.SelectedRootIdentity()};
}

FolderHandle TPanelWrite::OpenDeviceFolder(const DeviceRoot& root) {
    // A mount point whose disk was unplugged, or a folder made anew, is an empty folder on
    // this computer: writing there would report success for a panel that got nothing.
    FolderHandle folder;
    if (root.identity)
        folder = OpenIdentifiedFolder(QFile::encodeName(root.path).toStdString(), *root.identity);
    if (!folder)
        ShowDeviceWriteError(SafeWriteResult::CannotCreate);
    return folder;
}

void TPanelWrite::ShowDeviceWriteError(SafeWriteResult result) {
    if (result == SafeWriteResult::CannotReplace)
        Host.ShowWriteError(QStringLiteral("Ошибка записи в файл - файл не может быть записан"),
                            QStringLiteral("Проверьте отсутствие запрета записи"));
    else
        Host.ShowWriteError(
            QStringLiteral("Ошибка записи в файл - файл не может быть создан"),
            QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места"));
}

bool TPanelWrite::WriteDeviceConfig(const FolderHandle& folder, std::string_view bytes) {
    const SafeWriteResult result = Host.FileWriter().WriteAt(folder.get(), kConfigName, bytes);
    if (result != SafeWriteResult::Ok)
        ShowDeviceWriteError(result);
    return result == SafeWriteResult::Ok;
}

void TPanelWrite::WriteDeviceClock(const FolderHandle& folder) {
    // The panel takes the time from the file's last change; one that cannot be written is
    // skipped without a word, the configuration being in place already.
    (void)Host.FileWriter().WriteAt(folder.get(), std::string(kClockFileName), kClockFileText);
}

QString TPanelWrite::BackupFolder() const {
    if (!BackupFolderIn.isEmpty())
        return BackupFolderIn;
    const std::string base = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (base.empty())
        return {};
    // The program's own data folder, named as Qt names it.
    QString folder = QFile::decodeName(base.c_str());
    for (const QString& part :
         {QCoreApplication::organizationName(), QCoreApplication::applicationName()})
        if (!part.isEmpty())
            folder += QLatin1Char('/') + part;
    return folder + QStringLiteral("/panel-backups");
}

QString TPanelWrite::NewPanelBackupPath(const QString& configPath) const {
    std::string alias;
    std::string identifier;
    PanelNames(configPath, alias, identifier);
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")).toStdString();
    const QDir folder(BackupFolder());
    QString path =
        folder.filePath(QString::fromStdString(PanelBackupFileName(stamp, alias, identifier)));
    // Backups are never replaced: a second write within the same second gets its own name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QString::fromStdString(
            PanelBackupFileName(stamp + "-" + std::to_string(n), alias, identifier)));
    return path;
}

TFormPanelChanges& TPanelWrite::PanelChangesWindow() {
    if (!FormPanelChanges)
        FormPanelChanges = new TFormPanelChanges(Window);
    return *FormPanelChanges;
}

bool TPanelWrite::ConfirmPanelReplace(const FolderHandle& folder, const QString& configPath,
                                      std::string_view bytes, QString& backupPath) {
    backupPath.clear();
    const std::string name(kDeviceConfigFileName);
    struct stat there {};
    if (::fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true; // nothing there to lose
    // Read as a file is opened: a FIFO, a device or a link is named, never read or followed.
    std::string old;
    const FileReadResult read = ReadConfigFileAt(folder.get(), name, old);
    if (read.Ok() && BackupFolder().isEmpty()) {
        Host.ShowWriteError(
            QStringLiteral("Ошибка записи в устройство - прежний файл прибора негде сохранить"),
            QStringLiteral("Задайте папку пользователя полным путём (переменная HOME или "
                           "XDG_DATA_HOME) и повторите запись"));
        return false;
    }
    const QString plannedBackup = read.Ok() ? NewPanelBackupPath(configPath) : QString();

    bool ask = !read.Ok();
    std::vector<PanelChangeRow> rows;
    if (read.Ok()) {
        rows = PanelFileChangeRows(old, bytes);
        ask = !rows.empty();
    }
    if (ask) {
        TFormPanelChanges& window = PanelChangesWindow();
        if (read.Ok()) {
            window.SetChanges(rows);
            window.SetBackupPath(plannedBackup);
        } else {
            window.SetUnreadable(UnreadableReason(read));
            window.SetBackupPath(QStringLiteral("(не будет: файл не читается)"));
        }
        if (window.exec() != QDialog::Accepted)
            return false;
    }
    if (!read.Ok())
        return true; // what cannot be read cannot be kept; the installer chose to go on
    return KeepPanelFile(old, configPath, plannedBackup, backupPath);
}

bool TPanelWrite::KeepPanelFile(const std::string& old, const QString& configPath,
                                const QString& plannedBackup, QString& backupPath) {
    // The copies may hold file keys: readable by their owner alone.
    const QString folderPath = BackupFolder();
    const std::string folderName = QFile::encodeName(folderPath).toStdString();
    bool kept = false;
    if (MakeFolders(folderName, 0700)) {
        const FolderHandle folder(::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder) {
            (void)::fchmod(folder.get(), 0700);
            // The copy takes the name the installer was shown, however long ago that was; only
            // a name taken meanwhile is passed over, copies being never replaced.
            for (int attempt = 0; attempt < 100 && !kept; ++attempt) {
                const QString path = attempt == 0 ? plannedBackup : NewPanelBackupPath(configPath);
                bool taken = false;
                const std::string name =
                    QFile::encodeName(QFileInfo(path).fileName()).toStdString();
                // On this computer's disk, not the panel's: not through the panel's writer.
                kept = SafeFileWriter().CreateAt(folder.get(), name, old, 0600, taken) ==
                       SafeWriteResult::Ok;
                if (kept)
                    backupPath = path;
                else if (!taken)
                    break;
            }
        }
    }
    if (!kept) {
        Host.ShowWriteError(
            QStringLiteral("Ошибка записи в файл - копия файла прибора не может быть создана"),
            QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места в ") +
                QDir::toNativeSeparators(folderPath));
    }
    return kept;
}

bool TPanelWrite::PanelKeptFile(const FolderHandle& folder, std::string_view bytes,
                                const QString& backupPath) {
    std::string back;
    if (Host.FileWriter().ReadBackAt(folder.get(), std::string(kDeviceConfigFileName), back).Ok() &&
        back == bytes)
        return true;
    Host.ShowWriteError(
        QStringLiteral("Ошибка записи в устройство - диск прибора не сохранил файл конфигурации"),
        backupPath.isEmpty() ? QStringLiteral("Проверьте диск прибора и повторите запись")
                             : QStringLiteral("Прежний файл прибора сохранён: ") +
                                   QDir::toNativeSeparators(backupPath));
    return false;
}

} // namespace zanor

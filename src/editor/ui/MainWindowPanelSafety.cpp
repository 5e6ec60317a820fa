// The installer's safety net: before a configuration replaces the one on the panel's disk, what
// changes is shown and the old file is copied to the backups folder; after writing, the file is
// read back; and the window asks before closing over edits that were neither saved nor written.
#include "editor/ui/MainWindow.h"

#include "editor/TableRules.h"
#include "files/DeviceFiles.h"
#include "files/FileList.h"
#include "files/PanelChanges.h"
#include "files/SafeFile.h"
#include "files/ui/FormPanelChanges.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "widgets/FormError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

namespace zanor {

namespace {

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

QString TForm2::PanelBackupFolder() const {
    if (!PanelBackupFolderIn.isEmpty())
        return PanelBackupFolderIn;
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

QString TForm2::NewPanelBackupPath(const QString& configPath) const {
    std::string alias;
    std::string identifier;
    PanelNames(configPath, alias, identifier);
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")).toStdString();
    const QDir folder(PanelBackupFolder());
    QString path =
        folder.filePath(QString::fromStdString(PanelBackupFileName(stamp, alias, identifier)));
    // Backups are never replaced: a second write within the same second gets its own name.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder.filePath(QString::fromStdString(
            PanelBackupFileName(stamp + "-" + std::to_string(n), alias, identifier)));
    return path;
}

TFormPanelChanges& TForm2::PanelChangesWindow() {
    if (!FormPanelChanges)
        FormPanelChanges = new TFormPanelChanges(this);
    return *FormPanelChanges;
}

bool TForm2::ConfirmPanelReplace(const FolderHandle& folder, const QString& configPath,
                                 std::string_view bytes, QString& backupPath) {
    backupPath.clear();
    const std::string name(kDeviceConfigFileName);
    struct stat there {};
    if (::fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true; // nothing there to lose
    // Read as a file is opened: a FIFO, a device or a link is named, never read or followed.
    std::string old;
    const FileReadResult read = ReadConfigFileAt(folder.get(), name, old);
    if (read.Ok() && PanelBackupFolder().isEmpty()) {
        ShowWriteError(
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

bool TForm2::KeepPanelFile(const std::string& old, const QString& configPath,
                           const QString& plannedBackup, QString& backupPath) {
    // The copies may hold file keys: readable by their owner alone.
    const QString folderPath = PanelBackupFolder();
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
        FormErrorMessage->SetMessages(
            QStringLiteral("Ошибка записи в файл - копия файла прибора не может быть создана"),
            QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места в ") +
                QDir::toNativeSeparators(folderPath),
            false, true);
        FormErrorMessage->exec();
    }
    return kept;
}

bool TForm2::PanelKeptFile(const FolderHandle& folder, std::string_view bytes,
                           const QString& backupPath) {
    std::string back;
    if (FileWriter().ReadBackAt(folder.get(), std::string(kDeviceConfigFileName), back).Ok() &&
        back == bytes)
        return true;
    FormErrorMessage->SetMessages(
        QStringLiteral("Ошибка записи в устройство - диск прибора не сохранил файл конфигурации"),
        backupPath.isEmpty() ? QStringLiteral("Проверьте диск прибора и повторите запись")
                             : QStringLiteral("Прежний файл прибора сохранён: ") +
                                   QDir::toNativeSeparators(backupPath),
        false, true);
    FormErrorMessage->exec();
    return false;
}

std::string TForm2::TextAsUnloaded(const T_Command_DEVICE& config) {
    // The unload brings loops and relays into line with their types; a file opened as it is
    // must not count as edited for that.
    T_Command_DEVICE copy = config;
    ApplyTableUnloadRules(copy);
    return ::zanor::ConfigTextBytes(copy);
}

bool TForm2::HasUnsavedEdits() {
    if (!State.Created())
        return false;
    UnLoad_All(); // the page fields hold edits until they are copied
    return ::zanor::ConfigTextBytes(*State.WorkConfig) != SavedConfigText;
}

int TForm2::AskSaveBeforeClose() {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Конфигурация изменена и не сохранена. Сохранить изменения?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("FormUnsavedEdits"));
    QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("B_SaveEdits"));
    QPushButton* discard =
        box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("B_DiscardEdits"));
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("B_CancelClose"));
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return kSaveEdits;
    if (box.clickedButton() == discard)
        return kDiscardEdits;
    return kCancelClose;
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Parts still wait only while no input has reached the window: nothing is edited.
    if (PartsPending()) {
        event->accept();
        return;
    }
    CommitOpenEdits(); // before the guard compares
    if (!HasUnsavedEdits()) {
        event->accept();
        return;
    }
    switch (AskSaveBeforeClose()) {
    case kDiscardEdits:
        event->accept();
        return;
    case kSaveEdits:
        B_SaveClick();
        // A save that was refused by the checks or cancelled keeps the window open.
        if (!HasUnsavedEdits()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    event->ignore();
}

} // namespace zanor

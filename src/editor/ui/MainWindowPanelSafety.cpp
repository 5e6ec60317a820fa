// The installer's safety net: before a configuration replaces the one on the panel's disk, what
// changes is shown and the old file is copied to the backups folder; after writing, the file is
// read back; and the window asks before closing over edits that were neither saved nor written.
#include "editor/ui/MainWindow.h"

#include "editor/TableRules.h"
#include "editor/ui/FormError.h"
#include "files/FileList.h"
#include "files/PanelChanges.h"
#include "files/ui/FormPanelChanges.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace zanor {

namespace {

std::optional<std::string> ReadWholeFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes.toStdString();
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
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/panel-backups");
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

bool TForm2::ConfirmPanelReplace(const QString& configPath, std::string_view bytes,
                                 QString& backupPath) {
    backupPath.clear();
    if (!QFileInfo::exists(configPath))
        return true; // nothing there to lose
    QString error;
    const std::optional<std::string> old = ReadWholeFile(configPath, error);
    const QString plannedBackup = NewPanelBackupPath(configPath);

    bool ask = !old;
    std::vector<PanelChangeRow> rows;
    if (old) {
        rows = PanelFileChangeRows(*old, bytes);
        ask = !rows.empty();
    }
    if (ask) {
        TFormPanelChanges& window = PanelChangesWindow();
        if (old) {
            window.SetChanges(rows);
            window.SetBackupPath(plannedBackup);
        } else {
            window.SetUnreadable(error);
            window.SetBackupPath(QStringLiteral("(не будет: файл не читается)"));
        }
        if (window.exec() != QDialog::Accepted)
            return false;
    }
    if (!old)
        return true; // what cannot be read cannot be kept; the installer chose to go on

    QDir().mkpath(PanelBackupFolder());
    QSaveFile backup(plannedBackup);
    if (!backup.open(QIODevice::WriteOnly) ||
        backup.write(old->data(), static_cast<qint64>(old->size())) !=
            static_cast<qint64>(old->size()) ||
        !backup.commit()) {
        FormErrorMessage->SetMessages(
            QStringLiteral("Ошибка записи в файл - копия файла прибора не может быть создана"),
            QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места в ") +
                QDir::toNativeSeparators(PanelBackupFolder()),
            false, true);
        FormErrorMessage->exec();
        return false;
    }
    backupPath = plannedBackup;
    return true;
}

bool TForm2::PanelKeptFile(const QString& configPath, std::string_view bytes,
                           const QString& backupPath) {
    QString error;
    const std::optional<std::string> back = ReadWholeFile(configPath, error);
    if (back && *back == bytes)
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

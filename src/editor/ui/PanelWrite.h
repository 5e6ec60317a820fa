#pragma once
// Writing the configuration to the panel's disk, with the installer's safety net: the disk is
// chosen and checked, what changes is shown, the panel's old file is kept in the backups
// folder, config.ini is written and read back, and clock.txt follows it.

#include "files/DeviceFiles.h"
#include "files/SafeFile.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace zanor {

class TFormLogicalDisks;
class TFormPanelChanges;

// What a panel write needs of the window around it.
class TPanelWriteHost {
public:
    // The device disk window, over the window's drives.
    virtual TFormLogicalDisks& LogicalDisks() = 0;
    // The writer for the panel's disk (a test may install one that misbehaves).
    virtual SafeFileWriter& FileWriter() = 0;
    virtual void ShowWriteError(const QString& error, const QString& recommendation) = 0;

protected:
    ~TPanelWriteHost() = default;
};

class TPanelWrite {
public:
    // `window` parents the changes window.
    TPanelWrite(TPanelWriteHost& host, QWidget* window) : Host(host), Window(window) {}

    // Writes `bytes` as the panel's config.ini, then its clock.txt; true when the panel holds
    // the configuration. Every refusal and error has been told to the installer on the way.
    // Nothing is shown, kept or written for a write that cannot happen.
    bool Write(std::string_view bytes);

    // The folder that keeps the panel's previous config.ini files: the user's data folder
    // unless a caller (a test) names another. Empty when the user has no usable data folder.
    void SetBackupFolder(const QString& folder) { BackupFolderIn = folder; }
    QString BackupFolder() const;

private:
    // The chosen disk's root folder and what it was when the disk window listed it.
    struct DeviceRoot {
        QString path;
        std::optional<FolderIdentity> identity;
    };
    DeviceRoot ChooseDeviceRoot();
    // The chosen root opened for writing, when it is still the folder that was listed; else
    // the error window and an empty handle.
    FolderHandle OpenDeviceFolder(const DeviceRoot& root);
    void ShowDeviceWriteError(SafeWriteResult result);
    bool WriteDeviceConfig(const FolderHandle& folder, std::string_view bytes);
    void WriteDeviceClock(const FolderHandle& folder);

    // The changes window and backup before the panel's file is replaced, the read-back after.
    TFormPanelChanges& PanelChangesWindow();
    QString NewPanelBackupPath(const QString& configPath) const;
    bool ConfirmPanelReplace(const FolderHandle& folder, const QString& configPath,
                             std::string_view bytes, QString& backupPath);
    bool KeepPanelFile(const std::string& old, const QString& configPath,
                       const QString& plannedBackup, QString& backupPath);
    bool PanelKeptFile(const FolderHandle& folder, std::string_view bytes,
                       const QString& backupPath);

    TPanelWriteHost& Host;
    QWidget* Window;
    TFormPanelChanges* FormPanelChanges = nullptr; // owned by Window, made at its first use
    QString BackupFolderIn;
};

} // namespace zanor

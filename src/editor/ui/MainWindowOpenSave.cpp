// Opening and saving configuration files, and the platform services they use.
#include "editor/ui/MainWindow.h"

#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "files/SafeFile.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/Unit_SetColor.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

namespace zanor {

namespace {

// Opens and saves configuration files. Opening goes either through the list of saved files or
// straight through a file dialog. ButtonVisible(false) puts the list and its buttons in place of
// the pages and starts the list's timer, and a successful listed open or a cancel swaps back.
// Every successful open loads State.WorkConfig, calls LoadFormFromFile with the key (empty for
// plain files), sets the file status and sets the title. Saving commits and checks the page
// fields, turns the configuration into bytes before the dialog and writes them through the file
// writer. The drives, dialogs and writer come from injected objects when set, otherwise from
// system ones created once.
FileFilter Filter(const char* description, QStringList patterns) {
    return {QString::fromUtf8(description), std::move(patterns)};
}

// The fourth entry combines the other three. FilterIndex counts from 1 in the requests below, so
// the value 4 picks it.
QList<FileFilter> OpenFilters() {
    return {
        Filter("Конфигурация прибора (*.ini)", {QStringLiteral("*.ini")}),
        Filter("Конфигурация GSM-прибора (*.gsm)", {QStringLiteral("*.gsm")}),
        Filter("Шифрованная конфигурация (*.cry)", {QStringLiteral("*.cry")}),
        Filter("Все поддерживаемые форматы (*.ini, *.gsm, *.cry)",
               {QStringLiteral("*.ini"), QStringLiteral("*.gsm"), QStringLiteral("*.cry")}),
    };
}

// There is no encrypted entry, so this dialog never offers to save an encrypted file.
QList<FileFilter> SaveFilters() {
    return {
        Filter("Конфигурация прибора (*.ini)", {QStringLiteral("*.ini")}),
        Filter("Конфигурация GSM-прибора (*.gsm)", {QStringLiteral("*.gsm")}),
        Filter("Все поддерживаемые форматы (*.ini, *.gsm)",
               {QStringLiteral("*.ini"), QStringLiteral("*.gsm")}),
    };
}

} // namespace

Drives& TForm2::DriveList() {
    // An injected object wins whenever it is set, even after the own one exists. The own one is
    // created on first need and kept for later calls. The two methods below follow the same rule.
    if (DrivesIn)
        return *DrivesIn;
    if (!OwnDrives)
        OwnDrives = std::make_unique<SystemDrives>();
    return *OwnDrives;
}

StandardDialogs& TForm2::Dialogs() {
    if (DialogsIn)
        return *DialogsIn;
    if (!OwnDialogs)
        OwnDialogs = std::make_unique<SystemDialogs>();
    return *OwnDialogs;
}

SafeFileWriter& TForm2::FileWriter() {
    if (FileWriterIn)
        return *FileWriterIn;
    if (!OwnFileWriter)
        OwnFileWriter = std::make_unique<SafeFileWriter>();
    return *OwnFileWriter;
}

void TForm2::B_OpenClick() {
    CommitOpenEdits(); // an open dialog cancelled, or the list left, keeps it
    // The parameter read by ListModeOpenSave chooses between the saved-files list and the plain
    // open dialog.
    if (ListModeOpenSave())
        OpenFileListLayout();
    else
        OpenFileDirectly();
}

void TForm2::B_OpenDirectlyClick() {
    // The fill's last text first, or it would land over the file chosen here.
    ListFileConfig->LoadPendingListText();
    ListFileConfig->hide();
    ButtonVisible(true);
    OpenFileDirectly();
}

// The list mode: the list and its buttons in place of the pages and the edit-mode buttons.
void TForm2::ButtonVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(B_Open), static_cast<QWidget*>(B_Print),
                       static_cast<QWidget*>(B_Save), static_cast<QWidget*>(B_Default),
                       static_cast<QWidget*>(B_Config), static_cast<QWidget*>(PagesParam)})
        w->setVisible(visible);
    // A panel that is armed keeps its device button hidden.
    B_SaveToDevice->setVisible(visible && B_SaveToDevice->isEnabled());
    for (QWidget* w : {static_cast<QWidget*>(B_CancelOpenList), static_cast<QWidget*>(B_OpenLIst),
                       static_cast<QWidget*>(B_OpenDirectly),
                       static_cast<QWidget*>(ListFileConfig->LabelPozList)})
        w->setVisible(!visible);
    // The list's check timer runs only while the list is shown.
    if (visible)
        ListFileConfig->TimerTestListConfig->stop();
    else
        ListFileConfig->TimerTestListConfig->start();
}

QString TForm2::SaveFolder() const {
    return QString::fromStdString(WithTrailingSeparator(ParamWork.ListPathSave));
}

void TForm2::OpenFileListLayout() {
    ListFileConfig->OpenFileList();
    ButtonVisible(false);
    ListFileConfig->show();
    ListFileConfig->setFocus(Qt::OtherFocusReason);
    // The first item, if there is one, becomes current and selected before
    // ListFileConfigSelectItem runs. An empty list leaves no selection.
    if (QTreeWidgetItem* first = ListFileConfig->topLevelItem(0)) {
        ListFileConfig->setCurrentItem(first);
        first->setSelected(true);
    }
    ListFileConfig->ListFileConfigSelectItem();
    // Redraws the buttons after their visibility has changed.
    DrawButtons();

    // A missing folder is an empty list; one that is not a folder, or can't be read, is told.
    const FolderListStatus status = ListFileConfig->ListStatus();
    if (status == FolderListStatus::NotAFolder || status == FolderListStatus::Unreadable) {
        // The message names the folder as SaveFolder gives it, with a trailing separator.
        FormErrorMessage->SetMessages(
            (status == FolderListStatus::NotAFolder
                 ? QStringLiteral("Каталог сохранения файлов не является каталогом: ")
                 : QStringLiteral("Каталог сохранения файлов не может быть прочитан: ")) +
                SaveFolder(),
            QStringLiteral("Укажите каталог сохранения файлов в настройках"), false, true);
        FormErrorMessage->exec();
    }
}

void TForm2::EnableListOpen(bool enabled) {
    B_OpenLIst->setEnabled(enabled);
}

void TForm2::OpenListedFile(const std::filesystem::path& file, const QString& path,
                            bool encrypted) {
    if (encrypted) {
        // The list is painted as unfocused while the file is decrypted, and afterwards as focused
        // only if it still holds focus.
        PaintControl(ListFileConfig, false);
        // The key is passed by reference to LoadEncryptedFile. The key it leaves behind is the one
        // that LoadFormFromFile gets.
        std::string key = FormDialogSetKeyConfig->LastFileKey();
        const bool decrypted = LoadEncryptedFile(file, key);
        PaintControl(ListFileConfig, focusWidget() == ListFileConfig);
        // A failed decryption returns with the list still shown.
        if (!decrypted)
            return;
        LoadFormFromFile(*State.WorkConfig, key);
        SetFileStatus(path, file, skDeviceFile);
    } else {
        // A file that went away since it was listed: told, and the list stays.
        if (!LoadPlainFile(file)) {
            ShowOpenError();
            return;
        }
        LoadFormFromFile(*State.WorkConfig, {});
        SetFileStatus(path, file, skSavedFile);
    }
    // Only a successful load closes the list and brings back the edit-mode buttons and pages.
    SetWindowTitleFor(path);
    ListFileConfig->hide();
    ButtonVisible(true);
}

void TForm2::B_CancelOpenListClick() {
    ListFileConfig->LoadPendingListText();
    ListFileConfig->hide();
    ButtonVisible(true);
}

void TForm2::OpenFileDirectly() {
    FileDialogRequest request;
    request.Filters = OpenFilters();
    request.FilterIndex = 4;
    request.DefaultSuffix = QStringLiteral("ini");
    const QString path = Dialogs().OpenFileName(this, request);
    // A cancelled dialog gives an empty path and changes nothing.
    if (path.isEmpty())
        return;
    if (!OpenConfigFile(path))
        return;
    // The pages are redrawn and shown only after a successful load.
    Redraw_All();
    PagesParam->show();
}

bool TForm2::OpenConfigFile(const QString& path) {
    // A FIFO would block the window and a device or a huge file never end: refused before
    // anything opens them.
    if (!CheckConfigFile(QFile::encodeName(path).toStdString()).Ok()) {
        ShowOpenError();
        return false;
    }
    // After the checks pass, the file name alone decides between the encrypted and plain loads.
    if (IsEncryptedFileName(QFile::encodeName(path).toStdString())) {
        std::string key = FormDialogSetKeyConfig->KeyText();
        // A failed decryption returns false without ShowOpenError here.
        if (!LoadEncryptedFile(path, key))
            return false;
        LoadFormFromFile(*State.WorkConfig, key);
    } else if (!LoadPlainFile(path)) {
        ShowOpenError();
        return false;
    } else {
        LoadFormFromFile(*State.WorkConfig, {});
    }
    SetFileStatus(path, skSavedFile);
    SetWindowTitleFor(path);
    return true;
}

bool TForm2::CommitAndCheck() {
    // UnLoad_All copies the page fields into the configuration first, so Check_All sees the latest
    // edits.
    UnLoad_All();
    return Check_All();
}

void TForm2::B_SaveClick() {
    if (!CommitAndCheck())
        return;
    // The bytes are made once, before the dialog, so the file holds exactly the configuration that
    // passed the checks.
    const std::string bytes = ::zanor::ConfigTextBytes(*State.WorkConfig);

    if (ListModeOpenSave() && SaveDialogFolder.isEmpty())
        SaveDialogFolder = SaveFolder(); // kept for the rest of the run
    FileDialogRequest request;
    request.Directory = SaveDialogFolder;
    request.FileName = ProposedSaveName();
    request.Filters = SaveFilters();
    // With FilterIndex counting from 1, this preselects the *.ini entry.
    request.FilterIndex = 1;
    request.DefaultSuffix = QStringLiteral("ini");
    request.ConfirmOverwrite = true;
    const QString path = Dialogs().SaveFileName(this, request);
    if (path.isEmpty())
        return;
    if (!StoreFile(path, bytes))
        return;
    // Only a successful write marks these bytes as saved. A cancel or a failed write leaves the
    // previous mark.
    MarkConfigSaved(bytes);
    ShowDone(QStringLiteral("Конфигурация сохранена"));
}

bool TForm2::StoreFile(const QString& path, std::string_view bytes) {
    // The path is passed in the file system's encoding from QFile::encodeName.
    switch (FileWriter().Write(QFile::encodeName(path).toStdString(), bytes)) {
    case SafeWriteResult::Ok:
        return true;
    case SafeWriteResult::CannotReplace:
        ShowWriteError(QStringLiteral("Ошибка записи в файл - файл не может быть записан"),
                       QStringLiteral("Проверьте отсутствие запрета записи"));
        return false;
    case SafeWriteResult::CannotCreate:
        // CannotCreate leaves the switch for the shared message below, which also catches any
        // value the switch doesn't list.
        break;
    }
    ShowWriteError(
        QStringLiteral("Ошибка записи в файл - файл не может быть создан"),
        QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места"));
    return false;
}

void TForm2::ShowWriteError(const QString& error, const QString& recommendation) {
    FormErrorMessage->SetMessages(error, recommendation, false, true);
    FormErrorMessage->exec();
}

void TForm2::ShowDone(const QString& secondLine) {
    FormOkMessage->SetMessages(QStringLiteral("Операция выполнена"), secondLine, false);
    FormOkMessage->exec();
}

bool TForm2::ListModeOpenSave() const {
    return ParamWork.ListModeOpenSave;
}

// A configuration text carries neither alias nor identifier, so the mask's name has them empty.
QString TForm2::ProposedSaveName() const {
    // Without mask mode the proposed name is always config.ini.
    if (!ParamWork.MaskMode)
        return QStringLiteral("config.ini");
    return QString::fromStdString(BuildMaskFileName(ParamWork, {}, {}));
}

} // namespace zanor

/*
 * Implements StandardDialogs with Qt's own dialogs. The open and save choices share one
 * QFileDialog set up from a FileDialogRequest. The folder and print choices use Qt's ready-made
 * calls, and InstallQtTranslations loads Qt's Russian texts.
 */
#include "files/ui/StandardDialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

namespace zanor {

namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.Caption, request.Directory);
    dialog.setAcceptMode(mode);
    // Open accepts only a file that exists; save accepts any name, new or not.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The dialog takes the patterns from the last parentheses and, with the details hidden,
    // shows only what comes before them: the description as it is written.
    QStringList filters;
    // Each type row is the description followed by the space-joined patterns in parentheses: "Text
    // files" with *.txt and *.log gives "Text files (*.txt *.log)". A FilterIndex outside 1..count
    // leaves Qt's own choice of row.
    for (const FileFilter& filter : request.Filters)
        filters << filter.Description + QStringLiteral(" (") + filter.Patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 1 && request.FilterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.FilterIndex - 1));
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (!request.ConfirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one that returns no file, gives the empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool InstallQtTranslations(QCoreApplication& app) {
    // The program speaks Russian whatever the system's language is.
    auto* translator = new QTranslator(&app);
    // The app owns the translator; one that fails to load is deleted here so that nothing stays
    // behind.
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString SystemDialogs::OpenFileName(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString SystemDialogs::SaveFileName(QWidget* parent, const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

QString SystemDialogs::ExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& directory) {
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

bool SystemDialogs::Print(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace zanor

#pragma once
// The system's standard open, save, folder and print dialogs behind one interface, so that the
// windows can be driven in tests by a double that gives scripted answers.

#include <QList>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QPrinter;
class QWidget;

namespace zanor {

// One row of a file dialog's type list: what the user reads, and the patterns it stands for
// (the description may name them differently, for example separated by commas).
struct FileFilter {
    QString Description;
    QStringList Patterns;

    bool operator==(const FileFilter&) const = default;
};

struct FileDialogRequest {
    QString Caption;
    QString Directory;          // empty: the system's choice
    QString FileName;           // proposed name (save dialog)
    QList<FileFilter> Filters;
    int FilterIndex = 1;        // 1-based row selected when the dialog opens
    QString DefaultSuffix;      // added to a typed name without extension
    bool ConfirmOverwrite = true; // save dialog: ask before replacing an existing file
};

class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;

    // The chosen file's full path; empty when cancelled.
    virtual QString OpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // The chosen folder; empty when cancelled.
    virtual QString ExistingDirectory(QWidget* parent, const QString& caption,
                                      const QString& directory) = 0;
    // Lets the user set up `printer`; false when cancelled.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
};

// Qt's own texts (standard buttons, the file and print dialogs and their questions) in Russian,
// from the translations of the Qt in use; false when they are not installed.
bool InstallQtTranslations(QCoreApplication& app);

// The real dialogs.
class SystemDialogs : public StandardDialogs {
public:
    QString OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString ExistingDirectory(QWidget* parent, const QString& caption,
                              const QString& directory) override;
    bool Print(QWidget* parent, QPrinter& printer) override;
};

} // namespace zanor

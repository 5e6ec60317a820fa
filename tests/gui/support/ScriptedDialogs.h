#pragma once
// Doubles for the platform behind the windows: standard dialogs that give scripted answers and
// record what they were asked, and a fixed list of drives.
//
//   ScriptedDialogs dialogs;
//   dialogs.AnswerOpen(path);             // the next open dialog chooses `path`
//   dialogs.AnswerSave({});               // the next save dialog is cancelled
//   window.SetStandardDialogs(&dialogs);
//
// A dialog asked for with no answer queued is cancelled and counted in Unexpected().

#include "files/ui/Drives.h"
#include "files/ui/StandardDialogs.h"

#include <QList>

#include <deque>
#include <functional>

namespace zanor::testsupport {

class ScriptedDialogs : public StandardDialogs {
public:
    using PrintAnswer = std::function<bool(QPrinter&)>;

    ScriptedDialogs& AnswerOpen(const QString& path);
    ScriptedDialogs& AnswerSave(const QString& path);
    ScriptedDialogs& AnswerDirectory(const QString& path);
    // The answer sets the printer up (for example to a PDF file) and tells OK or cancel.
    ScriptedDialogs& AnswerPrint(PrintAnswer answer);

    QString OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString ExistingDirectory(QWidget* parent, const QString& caption,
                              const QString& directory) override;
    bool Print(QWidget* parent, QPrinter& printer) override;

    QList<FileDialogRequest> OpenRequests;
    QList<FileDialogRequest> SaveRequests;
    int PrintRequests = 0;
    int Unexpected() const { return UnexpectedCount; }
    int Pending() const;

private:
    std::deque<QString> Opens, Saves, Directories;
    std::deque<PrintAnswer> Prints;
    int UnexpectedCount = 0;
};

class FakeDrives : public Drives {
public:
    QList<DriveInfo> Items;
    QString Home;

    QList<DriveInfo> List() const override { return Items; }
    QString HomePath() const override { return Home; }
};

} // namespace zanor::testsupport

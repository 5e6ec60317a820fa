/*
 * Each Answer* call queues one reply of its kind. Each dialog call records its request where a
 * list exists, then takes the oldest reply of its kind. When none is left, it counts an unexpected
 * call and answers as a cancelled dialog: an empty path, or false from Print.
 */
#include "support/ScriptedDialogs.h"

namespace zanor::testsupport {

namespace {

// Moves the front element out. On an empty queue it leaves `answer` as it was and returns false.
template <class T> bool Take(std::deque<T>& queue, T& answer) {
    if (queue.empty())
        return false;
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

} // namespace

ScriptedDialogs& ScriptedDialogs::AnswerOpen(const QString& path) {
    Opens.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerSave(const QString& path) {
    Saves.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerDirectory(const QString& path) {
    Directories.push_back(path);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::AnswerPrint(PrintAnswer answer) {
    Prints.push_back(std::move(answer));
    return *this;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const FileDialogRequest& request) {
    OpenRequests.append(request);
    QString path;
    if (!Take(Opens, path))
        ++UnexpectedCount;
    return path;
}

QString ScriptedDialogs::SaveFileName(QWidget*, const FileDialogRequest& request) {
    SaveRequests.append(request);
    QString path;
    if (!Take(Saves, path))
        ++UnexpectedCount;
    return path;
}

// The caption and the start directory are not recorded.
QString ScriptedDialogs::ExistingDirectory(QWidget*, const QString&, const QString&) {
    QString path;
    if (!Take(Directories, path))
        ++UnexpectedCount;
    return path;
}

bool ScriptedDialogs::Print(QWidget*, QPrinter& printer) {
    ++PrintRequests;
    PrintAnswer answer;
    if (!Take(Prints, answer)) {
        ++UnexpectedCount;
        return false;
    }
    // An empty PrintAnswer counts as a cancel; otherwise the answer's own result decides.
    return answer && answer(printer);
}

int ScriptedDialogs::Pending() const {
    // The sum of all four queues; nonzero after a test means queued replies were never asked for.
    return static_cast<int>(Opens.size() + Saves.size() + Directories.size() + Prints.size());
}

} // namespace zanor::testsupport

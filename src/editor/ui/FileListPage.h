#pragma once
// The configuration file list that takes the pages' place while a file is chosen: the files of
// the save folder by alias and identifier, shown at once with placeholders and completed two
// rows per timer tick while the user already sees it.

#include "files/FileList.h"

#include <QString>
#include <QTreeWidget>

#include <filesystem>
#include <string>
#include <vector>

class QIcon;
class QLabel;
class QRect;
class QTimer;

namespace zanor {

struct SharedState;

// The file list's images: 0 text file, 1 encrypted file, 2 not sorted by this column,
// 3 sorted ascending, 4 sorted descending.
const QIcon& FileListImage(int index);

// What the list asks of the window it stands in; the window switches between the list and the
// pages and loads the chosen file.
class TFileListHost {
public:
    // The folder listed: the settings' save folder, with its trailing separator.
    virtual QString SaveFolder() const = 0;
    // A text file read for the list becomes the window's configuration text.
    virtual void SetConfigText(std::string cp1251) = 0;
    // The open command is offered only while a row is selected.
    virtual void EnableListOpen(bool enabled) = 0;
    // Loads the chosen file (`shownPath` is its name as the user sees it) and leaves the list;
    // a file that can't be opened is told, and the list stays.
    virtual void OpenListedFile(const std::filesystem::path& file, const QString& shownPath,
                                bool encrypted) = 0;
    // Leaves the list without opening a file.
    virtual void B_CancelOpenListClick() = 0;

protected:
    ~TFileListHost() = default;
};

class TFileListPage : public QTreeWidget {
    Q_OBJECT

public:
    TFileListPage(TFileListHost& host, SharedState& state, QWidget* parent);

    // Builds the list over `listArea` and its position label over `labelArea`, both in the
    // parent window's coordinates: the label sits in the window's command row.
    void Create_FileList(const QRect& listArea, const QRect& labelArea);

    void OpenFileList();
    void TimerTestListConfigTimer();
    void ListFileConfigColumnClick(int column);
    void ListFileConfigSelectItem();
    void ListFileConfigDblClick();
    // The last text file read by the fill reaches the window: done before anything else uses
    // the window's text (an open, a tick, leaving, a refill).
    void LoadPendingListText();
    // How the last filling found the folder.
    FolderListStatus ListStatus() const { return LastListStatus; }
    int SortDirection() const { return ListSortDirection; }

    QTimer* TimerTestListConfig = nullptr;
    QLabel* LabelPozList = nullptr;

private:
    void FindFileList(std::vector<FileListRow>& rows, bool encrypted);
    // Reads the row's alias and identifier; false when the file can't be read.
    // A row read while the list is filled leaves its text to be loaded after the fill.
    bool TestListRow(QTreeWidgetItem* row, bool deferLoad = false);
    std::filesystem::path ListedFile(const QTreeWidgetItem* row) const;
    void SetListPosition();
    void ReportUnreadableListFile();

    TFileListHost& Host;
    SharedState& State;
    int ListSortDirection = 1; // one direction for every column, never reset
    FolderListStatus LastListStatus = FolderListStatus::Ok;
    std::filesystem::path ListFolder; // the folder listed, as bytes; rows open names in it
    QString UnreadableListFile;
    bool ListFailureReported = false;
    std::string PendingListText; // the last text file read by the fill, not yet in the window
    bool ListTextPending = false;
};

} // namespace zanor

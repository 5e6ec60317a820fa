#pragma once
// What writing a configuration to the panel changes there, told the way an installer reads it,
// and the name under which the panel's previous file is kept.

#include "textformat/ConfigDiff.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zanor {

// One changed value as the window's pages show it, every text UTF-8.
struct PanelChangeRow {
    std::string page;      // the page's tab caption
    std::string item;      // loop, partition, relay or user number; empty for single values
    std::string parameter; // the control's caption or the table's column title
    std::string oldText;   // catalogue names, "да"/"нет" for check boxes, list items as listed
    std::string newText;
};

// The values in which the file on the panel differs from the text about to replace it, both
// read as the panel reads them (so blanks, comments, line order and letter case of key codes do
// not count), and blanks that the reader adds after the points of the version text ignored.
std::vector<ConfigDifference> PanelFileChanges(std::string_view oldFileBytes,
                                               std::string_view newFileBytes);

// The differences between `before` and `after` (as DiffConfigs gives them) told as the pages
// show them: in page order, within a page by item and then in the order of the page's columns.
// A user line becomes its name and its mode; the loops' partition lines become the partition
// of each loop whose partition changed.
std::vector<PanelChangeRow> DescribeChanges(const T_Command_DEVICE& before,
                                            const T_Command_DEVICE& after,
                                            const std::vector<ConfigDifference>& changes);

// PanelFileChanges told by DescribeChanges.
std::vector<PanelChangeRow> PanelFileChangeRows(std::string_view oldFileBytes,
                                                std::string_view newFileBytes);

struct PanelChangeGroup {
    std::string page;
    std::vector<PanelChangeRow> rows;
};

// The rows under their pages, the pages in tab order (a page not among them last); the rows of
// a page keep their order.
std::vector<PanelChangeGroup> GroupPanelChanges(const std::vector<PanelChangeRow>& rows);

// The name of the copy of the panel's previous config.ini: date and time, then the panel's
// alias and identifier where known, e.g. "config_2026-12-12_19-40-05_Office_0123-4567-89AB.ini".
// `alias` is Windows-1251; characters that a file name cannot carry become "_".
std::string PanelBackupFileName(std::string_view dateTime, std::string_view alias,
                                std::string_view identifier);

// The user's data folder by the XDG rules: XDG_DATA_HOME when it is an absolute path, else
// HOME/.local/share when HOME is one; empty when neither is usable. Relative values are
// ignored: they would put the backups wherever the program happened to be started.
std::string UserDataFolder(const char* xdgDataHome, const char* home);

} // namespace zanor

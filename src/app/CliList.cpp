#include "app/CliLoad.h"
#include "app/ZanorCfg.h"
#include "files/FileList.h"
#include "textformat/Cp1251.h"

#include <string>
#include <string_view>

namespace zanorcfg {

// One line per file: KIND ("text" or "encrypted") <TAB> alias (UTF-8) <TAB> identifier <TAB>
// file name; text files first, then encrypted files, each in byte order of name.
int RunList(const Options& opt) {
    if (opt.args.size() != 1 || opt.key || opt.pdf) {
        Complain("list takes one FOLDER and no options: zanorcfg list FOLDER");
        return kExitUsage;
    }
    const std::string& folder = opt.args[0];
    // Held open: each file is then read relative to the folder.
    zanor::platform::OpenFolder open(zanor::platform::PathFromUtf8(folder));
    zanor::ConfigFolderListing listing = zanor::ListConfigFolder(open);
    switch (listing.status) {
    case zanor::FolderListStatus::Ok:
    case zanor::FolderListStatus::Missing: // like the window's list: simply no files
        break;
    case zanor::FolderListStatus::NotAFolder:
        Complain("\"" + folder + "\" is not a folder; give the folder that holds the files");
        return kExitCannotOpen;
    case zanor::FolderListStatus::Unreadable:
        Complain("cannot read the folder \"" + folder + "\"; check that it may be read");
        return kExitCannotOpen;
    }

    // Written a piece at a time: a listing of tens of thousands of files needs no buffer its size.
    constexpr std::size_t kPiece = std::size_t(64) << 10;
    std::string out;
    out.reserve(kPiece + 1024);
    for (zanor::FileListRow& row : listing.rows) {
        if (out.size() >= kPiece) {
            if (const int written = WriteToStdout(out); written != kExitOk)
                return written;
            out.clear();
        }
        zanor::TestFileListRow(open, row);
        // Appended field by field: tens of thousands of rows make no temporary lines.
        out += row.kind == zanor::ConfigFileKind::Encrypted ? "encrypted\t" : "text\t";
        zanor::AppendPrintableUtf8(out, zanor::Cp1251ToUtf8(row.alias));
        out += '\t';
        out += row.identifier;
        out += '\t';
        zanor::AppendPrintableUtf8(out, row.name);
        out += '\n';
    }
    return WriteToStdout(out);
}

} // namespace zanorcfg

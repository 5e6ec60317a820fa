// Opening and saving configuration files, and the platform services they use.
#include "editor/ui/MainWindow.h"

namespace zanor {

Drives& TForm2::DriveList() {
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

} // namespace zanor

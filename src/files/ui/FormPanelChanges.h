#pragma once
// The window shown before a configuration replaces the one on the panel's disk: every value that
// will change (page, item, parameter, old, new) under its page, the count of each page at the
// top, where the old file will be kept, and the choice between "Записать" (Accepted) and
// "Отказаться" (Rejected, also Enter, Escape and the close box).

#include "files/PanelChanges.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zanor {

class TFormPanelChanges : public QDialog {
    Q_OBJECT
public:
    explicit TFormPanelChanges(QWidget* parent = nullptr);

    // The changes to list, grouped by page in tab order; clears what an earlier use showed.
    void SetChanges(const std::vector<PanelChangeRow>& rows);
    // The panel's file could not be read: say so instead of listing changes.
    void SetUnreadable(const QString& reason);
    // Where the panel's present file will be copied before it is replaced.
    void SetBackupPath(const QString& path);

    QLabel* L_Heading;
    QLabel* L_Counts; // how many changes each page has
    QTreeWidget* LV_Changes;
    QLabel* L_Backup;
    QPushButton* B_Write;
    QPushButton* B_Refuse;
};

} // namespace zanor

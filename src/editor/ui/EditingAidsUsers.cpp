// Users in bulk: the key table's menu writes the 250 users to a spreadsheet list, and reads a
// list back. An import changes nothing until the installer has seen every change it makes (or
// every row it cannot take), and then it is one step of the undo history.
#include "editor/ui/EditingAids.h"

#include "editor/ui/MainWindow.h"

#include "editor/UsersCsv.h"
#include "editor/ui/KeysPage.h"
#include "files/PanelChanges.h"
#include "files/ui/FormPanelChanges.h"
#include "model/SharedState.h"
#include "textformat/ConfigDiff.h"
#include "textformat/ConfigLoad.h"
#include "widgets/FormOk.h"
#include "widgets/StringGrid.h"

#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace zanor {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QList<FileFilter> UsersListFilters() {
    return {{QStringLiteral("Список пользователей (*.csv)"), {QStringLiteral("*.csv")}},
            {QStringLiteral("Все файлы (*)"), {QStringLiteral("*")}}};
}

// The rows of a list that cannot be taken, each with its column and the rules' own text.
void ShowUsersProblems(QWidget* parent, const QString& path,
                       const std::vector<UsersCsvProblem>& problems) {
    QDialog window(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("FormUsersProblems"));
    window.setWindowTitle(QStringLiteral("Импорт пользователей"));
    window.resize(760, 420);

    auto* heading = new QLabel(&window);
    heading->setObjectName(QStringLiteral("L_Heading"));
    heading->setWordWrap(true);
    heading->setTextFormat(Qt::PlainText); // the file's name is not markup
    heading->setText(QStringLiteral("В списке «%1» есть ошибки (%2). Пользователи не изменены: "
                                    "исправьте список и повторите импорт.")
                         .arg(QFileInfo(path).fileName())
                         .arg(problems.size()));
    QFont bold = heading->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    heading->setFont(bold);

    auto* list = new QTreeWidget(&window);
    list->setObjectName(QStringLiteral("LV_Problems"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(
        {QStringLiteral("Строка"), QStringLiteral("Столбец"), QStringLiteral("Ошибка")});
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const UsersCsvProblem& p : problems)
        new QTreeWidgetItem(list, {QString::number(p.row), Utf8(p.column), Utf8(p.text)});
    if (QTreeWidgetItem* first = list->topLevelItem(0))
        list->setCurrentItem(first);

    auto* close = new QPushButton(QStringLiteral("Закрыть"), &window);
    close->setObjectName(QStringLiteral("B_Close"));
    close->setMinimumSize(160, 40);
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(heading);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    list->setFocus(Qt::OtherFocusReason);
    window.exec();
}

} // namespace

void TEditingAids::ExportUsers() {
    Window.CommitOpenEdits();
    FileDialogRequest request;
    request.Caption = QStringLiteral("Экспорт пользователей");
    request.Directory = UsersListFolder;
    request.FileName = QStringLiteral("users.csv");
    request.Filters = UsersListFilters();
    request.DefaultSuffix = QStringLiteral("csv");
    request.ConfirmOverwrite = true;
    const QString path = Window.Dialogs().SaveFileName(&Window, request);
    if (path.isEmpty())
        return;
    UsersListFolder = QFileInfo(path).absolutePath();
    if (Window.StoreFile(path, UsersToCsv(ConfigAsWritten())))
        Window.ShowDone(QStringLiteral("Пользователи записаны в список"));
}

void TEditingAids::ImportUsers() {
    Window.CommitOpenEdits();
    RecordUndoStep(); // the edit just committed stays a step of its own
    FileDialogRequest request;
    request.Caption = QStringLiteral("Импорт пользователей");
    request.Directory = UsersListFolder;
    request.Filters = UsersListFilters();
    request.DefaultSuffix = QStringLiteral("csv");
    const QString path = Window.Dialogs().OpenFileName(&Window, request);
    if (path.isEmpty())
        return;
    UsersListFolder = QFileInfo(path).absolutePath();
    std::string bytes;
    if (!ReadConfigFile(std::filesystem::path(path.toStdU16String()), bytes).Ok()) {
        Window.ShowOpenError();
        return;
    }
    // The list applies to what the window shows, page fields not yet unloaded included.
    const T_Command_DEVICE before = ConfigAsWritten();
    UsersCsvImport result = ImportUsersCsv(before, bytes);
    if (!result.Ok()) {
        ShowUsersProblems(&Window, path, result.problems);
        return;
    }
    std::vector<PanelChangeRow> rows =
        DescribeChanges(before, result.config, DiffConfigs(before, result.config));
    if (rows.empty()) {
        Window.FormOkMessage->SetMessages(QStringLiteral("Список пользователей прочитан"),
                                          QStringLiteral("Он не меняет ни одного пользователя"),
                                          false);
        Window.FormOkMessage->exec();
        return;
    }
    if (!Window.Tab_Keys->ShowKeyCodes) {
        // Codes hidden on the page stay hidden here; that one changes is still told.
        const std::string codeTitle = Window.Tab_Keys->SG_Keys->Cell(3, 0).toStdString();
        for (PanelChangeRow& r : rows)
            if (r.parameter == codeTitle) {
                r.oldText = r.oldText.empty() ? std::string() : "(скрыт)";
                r.newText = r.newText.empty() ? std::string() : "(скрыт)";
            }
    }

    TFormPanelChanges preview(&Window);
    preview.setObjectName(QStringLiteral("FormUsersImport"));
    preview.setWindowTitle(QStringLiteral("Импорт пользователей"));
    preview.SetChanges(rows);
    preview.L_Heading->setText(
        QStringLiteral("Применить список «%1»? Изменится:").arg(QFileInfo(path).fileName()));
    preview.L_Backup->hide();
    preview.B_Write->setText(QStringLiteral("Применить"));
    if (preview.exec() != QDialog::Accepted)
        return;

    if (Window.Tab_Keys->ST_MessText)
        Window.Tab_Keys->ST_MessText
            ->hide(); // a duplicate-code notice belongs to the list that is gone
    *State.WorkConfig = std::move(result.config);
    Window.Redraw_All();
    RecordUndoStep();
}

} // namespace zanor

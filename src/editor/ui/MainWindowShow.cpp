// First showing, loading the start-up file, the status line and the reset to defaults.
#include "editor/ui/MainWindow.h"

#include "editor/ui/KeysPage.h"
#include "editor/ui/PartsPage.h"
#include "editor/ui/RelePage.h"
#include "editor/ui/ShleifsPage.h"
#include "widgets/ApplicationHints.h"
#include "widgets/PictureButtons.h"
#include "widgets/Unit_SetColor.h"

#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "textformat/ConfigLoad.h"
#include "textformat/Cp1251.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>
#include <system_error>

namespace zanor {

namespace {

const QString kTitlePrefix =
    QStringLiteral("Конфигуратор ЗАНОР \"Велмор 18кГц 16\" v.4.0.4.6   =>   ");

// The panel marks itself armed with this file beside the configuration. Windows compares
// names without regard to case, and so does this.
bool LockFileBeside(const QString& path) {
    QDir dir = QFileInfo(path).absoluteDir();
    dir.setNameFilters({QStringLiteral("lock.txt")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    return !dir.entryList().isEmpty();
}

// The panel's disk is FAT, where names are often upper case: `name` in any letter case in the
// working folder, the name as written first; empty when there is none.
QString StartupFileInWorkingFolder(const QString& name) {
    const QString dot = QStringLiteral(".") + QDir::separator();
    if (QFileInfo::exists(dot + name))
        return dot + name;
    const QDir here(QStringLiteral("."));
    // Unsorted: QDir sorts names by the locale, and the first by byte order is wanted.
    QStringList names = here.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    for (const QString& candidate : names)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return dot + candidate;
    return {};
}

std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString ShortDate(const std::filesystem::path& file) {
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(file, error);
    if (error)
        return QLocale::system().toString(QDate(), QLocale::ShortFormat);
    const auto since = std::chrono::file_clock::to_sys(changed).time_since_epoch();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    return QLocale::system().toString(at.date(), QLocale::ShortFormat);
}

} // namespace

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TForm2::FormShow() {
    State.WorkConfig->SetDefault();
    FormatStaticTextStatus(QString(), skDefault, QString(), QString());

    QString path;
    if (!Arguments.isEmpty()) {
        if (Arguments.front().compare(QStringLiteral("-debug"), Qt::CaseInsensitive) == 0) {
            PagesParam->setTabVisible(PagesParam->indexOf(TabDebug), true);
            if (Arguments.size() > 1)
                path = Arguments.at(1);
        } else {
            path = Arguments.front();
        }
    }
    if (path.isEmpty()) {
        path = StartupFileInWorkingFolder(QStringLiteral("config.ini"));
        if (path.isEmpty())
            path = StartupFileInWorkingFolder(QStringLiteral("config.cry"));
    }
    // The window is completed below whatever the file does; a file that exhausts memory
    // leaves the defaults.
    try {
        LoadStartupFile(path);
    } catch (const std::bad_alloc&) {
        ShowOpenError();
        FallBackToDefaults();
    }

    PagesParam->show();
    InstallHintHook();
    // The list mode's buttons are hidden until a file is chosen from the list.
    Buttons->DrawAll(ButtonsToDraw::Shown);
    DeferPart([this] { Buttons->DrawAll(ButtonsToDraw::Hidden); });
}

void TForm2::InstallHintHook() {
    if (TApplicationHints* hints = TApplicationHints::Instance()) {
        hints->SetShowHints(!ParamWork.HideHint);
        hints->SetHook([form = QPointer<TForm2>(this)](QWidget* widget, const QPoint& pos,
                                                       QString& hint, QRect& area) {
            return form && form->My_onShowHint(widget, pos, hint, area);
        });
    }
}

void TForm2::LoadStartupFile(QString path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir() || !OpenConfigFile(path))
        FallBackToDefaults();
}

void TForm2::FallBackToDefaults() {
    SetConfigText({});
    LoadFormFromFile(*State.WorkConfig, {});
    FormatStaticTextStatus(QString(), skDefault, QString(), QString());
    SetWindowTitleFor(QString());
}

bool TForm2::LoadPlainFile(const QString& path) {
    return LoadPlainFile(NativePath(path));
}

bool TForm2::LoadPlainFile(const std::filesystem::path& file) {
    std::string bytes;
    if (!ReadConfigFile(file.string(), bytes).Ok())
        return false;
    SetConfigText(PlainFileToConfigText(bytes));
    return true;
}

void TForm2::SetFileStatus(const QString& path, int kind) {
    SetFileStatus(path, NativePath(path), kind);
}

void TForm2::SetFileStatus(const QString& path, const std::filesystem::path& file, int kind) {
    FormatStaticTextStatus(path, kind, ShortDate(file),
                           QString::fromStdString(Cp1251ToUtf8(State.WorkConfig->GetVersion())));
}

void TForm2::SetWindowTitleFor(const QString& path) {
    setWindowTitle(kTitlePrefix + QDir::toNativeSeparators(path));
}

void TForm2::SetConfigText(std::string cp1251) {
    ConfigTextBytes = std::move(cp1251);
    if (ConfigTextStale)
        return; // a fill is already waiting, and it takes the newest text
    ConfigTextStale = true;
    if (Memo1 && Memo1->isVisible())
        ShowConfigText();
    else
        DeferPart([this] { ShowConfigText(); });
}

void TForm2::ShowConfigText() {
    if (!ConfigTextStale)
        return;
    ConfigTextStale = false;
    Memo1->setPlainText(QString::fromStdString(Cp1251ToUtf8(ConfigTextBytes)));
}

void TForm2::LoadFormFromFile(T_Command_DEVICE& target, std::string_view key) {
    ::zanor::LoadFormFromFile(target, *State.LexPipe, *State.CurLexema, ConfigTextBytes, key);
    Redraw_All();
    // What the file holds as the pages would write it: after the pages, which may wait.
    if (&target == State.WorkConfig.get())
        DeferPart([this] {
            MarkConfigSaved(TextAsUnloaded(*State.WorkConfig));
            StartUndoHistory();
        });
}

void TForm2::FormatStaticTextStatus(const QString& path, int kind, const QString& date,
                                    const QString& version) {
    QString text;
    switch (kind) {
    case skSavedFile:
        text = QStringLiteral("Конфигурация сохраненная (") + version + QStringLiteral(") от ") +
               date + QStringLiteral(" года ");
        break;
    case skDeviceFile:
        text = QStringLiteral("Конфигурация прибора (") + version + QStringLiteral(") от ") + date +
               QStringLiteral(" года ");
        break;
    default:
        text = QStringLiteral("Конфигурация \"по-умолчанию\"");
        break;
    }
    QPalette palette = StaticTextStatus->palette();
    if (!path.isEmpty() && LockFileBeside(path)) {
        ShowLockNotice();
        B_SaveToDevice->hide();
        B_SaveToDevice->setEnabled(false);
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        text += QStringLiteral("(только чтение)");
    } else {
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        // In list mode the command buttons are hidden and come back with the edit layout.
        if (!B_Open->isHidden())
            B_SaveToDevice->show();
        B_SaveToDevice->setEnabled(true);
    }
    StaticTextStatus->setPalette(palette);
    StaticTextStatus->setText(text);
}

void TForm2::Redraw_All() {
    // A page still to be built shows the configuration when it is.
    Tab_Common->Redraw_Common();
    Tab_Common->Redraw_Mode();
    if (PageBuilt(Tab_Indic))
        Tab_Indic->Redraw_Indic();
    if (PageBuilt(Tab_Parts))
        Tab_Parts->Redraw_Parts();
    if (PageBuilt(Tab_Shleifs))
        Tab_Shleifs->Redraw_Shleifs();
    if (PageBuilt(Tab_Rele))
        Tab_Rele->Redraw_Rele();
    if (PageBuilt(Tab_Keys))
        Tab_Keys->Redraw_Keys();
}

void TForm2::UnLoad_All() {
    CommitOpenEdits(); // a value still being typed belongs to the pages too
    Tab_Common->UnLoad_Mode();
    Tab_Indic->UnLoad_Indic();
    Tab_Shleifs->UnLoad_Shleifs();
    Tab_Rele->UnLoad_Rele();
    Tab_Keys->UnLoad_Keys();
    Tab_Common->UnLoad_Common();
}

void TForm2::B_DefaultClick() {
    CommitOpenEdits(); // a refused reset keeps it
    if (!AskResetConfirmation())
        return;
    PagesParam->hide();
    State.WorkConfig->SetDefault();
    ClearFileKeyField();
    Redraw_All();
    FormatStaticTextStatus(QString(), skDefault, QString(), QString());
    SetWindowTitleFor(QString());
    PagesParam->show();
}

} // namespace zanor

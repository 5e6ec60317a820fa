// The file list on a folder of 10,000 configuration files (half text, half encrypted): filling
// it until it is shown, beside filling a plain QTreeWidget with the same 10,000 names; and one
// tick of the completion timer, testing two rows of one kind.

#include "BenchSupport.h"
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/MainWindow.h"
#include "model/DeviceConfig.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kFilesOfEachKind = 5000;

// The encrypted file's head as the panel writes it: signature, alias, identifier, then a body
// that the list never reads.
std::string EncryptedHead() {
    std::string bytes = zanor::Utf8ToCp1251Lossy("ЗАНОР Велмор 18кГц 16") + "\r\n";
    bytes += "Object 1  0123456789AB";
    bytes += std::string(4096, '\x5A');
    return bytes;
}

// One folder for the whole run: every name a hard link to one full file of its kind.
struct Fixture {
    QTemporaryDir dir;
    QStringList names;

    Fixture() {
        namespace fs = std::filesystem;
        const fs::path root(dir.path().toStdString());
        auto write = [](const fs::path& path, const std::string& bytes) {
            QFile file(QString::fromStdString(path.string()));
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                std::abort();
        };
        zanor::T_Command_DEVICE config;
        write(root / "text.model", zanor::ConfigTextBytes(config));
        write(root / "crypt.model", EncryptedHead());
        for (int i = 0; i < kFilesOfEachKind; ++i) {
            const std::string n = std::to_string(100000 + i);
            fs::create_hard_link(root / "text.model", root / ("QZT7_" + n + ".ini"));
            fs::create_hard_link(root / "crypt.model", root / ("panel_" + n + ".cry"));
            names << QString::fromStdString("QZT7_" + n + ".ini")
                  << QString::fromStdString("panel_" + n + ".cry");
        }
    }
};

// Both live until main() ends them, before the application object goes.
std::unique_ptr<Fixture> TheFolder;

Fixture& Folder() {
    if (!TheFolder)
        TheFolder = std::make_unique<Fixture>();
    return *TheFolder;
}

// The main window, built once, in list mode on the fixture folder.
struct Window {
    zanor::SharedState state;
    std::unique_ptr<zanor::TForm2> form;

    Window() {
        state.CreateObjects();
        form = std::make_unique<zanor::TForm2>(state, QStringList{});
        form->SetDialogs(new zanor::TFormErrorMessage(form.get()),
                         new zanor::TFormOkMessage(form.get()),
                         new zanor::TFormDialogSetKeyConfig(form.get()));
        form->ParamWork.ListModeOpenSave = true;
        form->ParamWork.ListPathSave = Folder().dir.path().toStdString() + "/";
        form->show();
        QApplication::processEvents();
    }
};

std::unique_ptr<Window> TheWindow;

Window& Main() {
    if (!TheWindow)
        TheWindow = std::make_unique<Window>();
    return *TheWindow;
}

// Wall times of single fills (seconds), for the ratio printed at the end.
std::vector<double> FileListFills;
std::vector<double> PlainTreeFills;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_OpenFileList_10000(benchmark::State& state) {
    zanor::TForm2& form = *Main().form;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        form.OpenFileListLayout();
        form.ListFileConfig->repaint(); // until the list is shown
        FileListFills.push_back(Seconds(start));
        state.PauseTiming();
        form.B_CancelOpenListClick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFileList_10000)->Unit(benchmark::kMillisecond);

void BM_PlainTreeWidget_10000(benchmark::State& state) {
    const QStringList& names = Folder().names;
    QTreeWidget tree;
    tree.setHeaderLabels({QString(), QStringLiteral("Псевдоним"), QStringLiteral("Идентификатор"),
                          QStringLiteral("Файл")});
    tree.resize(784, 470);
    tree.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QList<QTreeWidgetItem*> items;
        items.reserve(names.size());
        for (const QString& name : names)
            items.append(new QTreeWidgetItem({QString(), QString(), QString(), name}));
        tree.addTopLevelItems(items);
        tree.repaint();
        PlainTreeFills.push_back(Seconds(start));
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainTreeWidget_10000)->Unit(benchmark::kMillisecond);

// One tick that tests two rows of the kind that comes first in the list.
void TimerTick(benchmark::State& state, bool encryptedFirst) {
    zanor::TForm2& form = *Main().form;
    zanor::TFileListPage& list = *form.ListFileConfig;
    auto refill = [&] {
        form.OpenFileListLayout();
        list.TimerTestListConfig->stop();
        if (encryptedFirst && list.SortDirection() > 0)
            list.ListFileConfigColumnClick(0); // descending kinds: encrypted rows first
        else if (!encryptedFirst && list.SortDirection() < 0)
            list.ListFileConfigColumnClick(0);
    };
    refill();
    int ticks = 0;
    for (auto _ : state) {
        list.TimerTestListConfigTimer();
        if (++ticks == (kFilesOfEachKind - 9) / 2) {
            state.PauseTiming();
            refill();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    form.B_CancelOpenListClick();
}

void BM_TimerTick_TwoTextRows(benchmark::State& state) {
    TimerTick(state, false);
}
BENCHMARK(BM_TimerTick_TwoTextRows)->Unit(benchmark::kMicrosecond);

void BM_TimerTick_TwoEncryptedRows(benchmark::State& state) {
    TimerTick(state, true);
}
BENCHMARK(BM_TimerTick_TwoEncryptedRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads its working settings; keep the user's own out of it.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    if (!zanor::bench::RunBenchmarks(argc, argv))
        return 1;
    if (!FileListFills.empty() && !PlainTreeFills.empty())
        std::printf("file list fill / plain QTreeWidget fill, 10,000 files (medians of %zu and %zu "
                    "fills): %.2f (target <= 2.5)\n",
                    FileListFills.size(), PlainTreeFills.size(),
                    zanor::bench::Median(FileListFills) / zanor::bench::Median(PlainTreeFills));
    TheWindow.reset();
    TheFolder.reset();
    return 0;
}

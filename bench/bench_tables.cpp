// Filling the window from a configuration with all 250 keys named and coded (Redraw_All) and
// painting the key page once, beside filling a plain QTableWidget of 251 x 5 with the same
// texts and painting it once. Both run in the same program, in alternating order. Run it as
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_tables
// or without a display (the offscreen platform is then used).
#include "BenchSupport.h"
#include "model/DeviceConfig.h"
#include "model/SharedState.h"
#include "textformat/Analyz.h"
#include "textformat/Cp1251.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#ifdef ZANOR_BENCH_WITH_GUI
#include "crypto/ui/FormDialogSetKeyConfig.h"
#include "editor/ui/KeysPage.h"
#include "editor/ui/MainWindow.h"
#include "widgets/FormError.h"
#include "widgets/FormOk.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#endif

namespace {

// Runs both, the one first that ran second the time before, so neither always meets a warm or
// a cold cache.
template <typename A, typename B> void InTurn(bool& aFirst, A a, B b) {
    if (aFirst) {
        a();
        b();
    } else {
        b();
        a();
    }
    aFirst = !aFirst;
}

// `variant` changes every text, so that each fill really changes the cells.
zanor::T_Command_DEVICE KeysConfig(int variant) {
    zanor::T_Command_DEVICE config;
    for (int key = 1; key <= zanor::kKeyCount; ++key) {
        config.SetKeyType(key, (key + variant) % 3);
        config.SetKeyName(
            key, zanor::Utf8ToCp1251Lossy((variant ? "Польз" : "Юзер") + std::to_string(key)));
        char code[16];
        std::snprintf(code, sizeof code, "%012llX",
                      0xA1B2C30000ull * (variant + 1) + static_cast<unsigned>(key));
        config.SetKeyCode(key, code);
        config.SetKeyParts(key, zanor::PartBit(1 + key % 16) | zanor::PartBit(2));
    }
    return config;
}

std::vector<double> WindowSeconds;
std::vector<double> PlainSeconds;

using zanor::bench::Median;

#ifdef ZANOR_BENCH_WITH_GUI

template <class F> double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The window as the program shows it, on the key page, with the 250 keys read.
struct KeyPageWindow {
    zanor::SharedState shared;
    zanor::TForm2 form{shared, {}};
    zanor::TFormErrorMessage error{&form};
    zanor::TFormOkMessage ok{&form};
    zanor::TFormDialogSetKeyConfig key{&form};

    KeyPageWindow() {
        form.SetDialogs(&error, &ok, &key);
        shared.CreateObjects();
        form.SetConfigText(zanor::ConfigTextBytes(KeysConfig(0)));
        form.show();
        form.PagesParam->show();
        form.PagesParam->setCurrentWidget(form.Tab_Keys);
        form.LoadFormFromFile(*shared.WorkConfig, {});
    }
};

void BM_RedrawAllBesidePlainTable(benchmark::State& state) {
    KeyPageWindow shown;
    zanor::SharedState& shared = shown.shared;
    zanor::TForm2& form = shown.form;
    QApplication::processEvents();
    const zanor::T_Command_DEVICE configs[2] = {KeysConfig(1), KeysConfig(0)};
    QWidget* page = form.Tab_Keys;
    QPixmap pagePixmap(page->size());

    // The peer: the same texts in a plain table of the same size.
    QTableWidget plain(zanor::kKeyCount + 1, 5);
    plain.resize(form.Tab_Keys->SG_Keys->size());
    plain.setFont(form.Tab_Keys->SG_Keys->font());
    const int widths[] = {37, 129, 172, 172, 235};
    for (int c = 0; c < 5; ++c)
        plain.setColumnWidth(c, widths[c] + 1);
    plain.verticalHeader()->setDefaultSectionSize(25);
    std::vector<QString> texts[2];
    for (int v = 0; v < 2; ++v) {
        *shared.WorkConfig = configs[v];
        form.Redraw_All();
        for (int r = 0; r <= zanor::kKeyCount; ++r)
            for (int c = 0; c < 5; ++c)
                texts[v].push_back(form.Tab_Keys->SG_Keys->Cell(c, r));
    }
    for (int r = 0; r <= zanor::kKeyCount; ++r)
        for (int c = 0; c < 5; ++c)
            plain.setItem(r, c, new QTableWidgetItem);
    plain.show();
    QPixmap plainPixmap(plain.size());
    int variant = 0;

    bool windowFirst = true;
    for (auto _ : state) {
        variant = 1 - variant;
        *shared.WorkConfig = configs[variant];
        const std::vector<QString>& cells = texts[variant];
        auto window = [&] {
            WindowSeconds.push_back(Seconds([&] {
                form.Redraw_All();
                page->render(&pagePixmap);
            }));
        };
        auto peer = [&] {
            PlainSeconds.push_back(Seconds([&] {
                for (int r = 0, i = 0; r <= zanor::kKeyCount; ++r)
                    for (int c = 0; c < 5; ++c)
                        plain.item(r, c)->setText(cells[static_cast<std::size_t>(i++)]);
                plain.render(&plainPixmap);
            }));
        };
        InTurn(windowFirst, window, peer);
    }
    state.counters["window_ms"] = Median(WindowSeconds) * 1000;
    state.counters["plain_ms"] = Median(PlainSeconds) * 1000;
    state.counters["ratio"] = Median(WindowSeconds) / Median(PlainSeconds);
}

BENCHMARK(BM_RedrawAllBesidePlainTable)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- An undo step on the key page (the history's look at the configuration, the restore and
// the redraw it brings) beside one Redraw_All, in alternating order ----
std::vector<double> UndoSeconds;
std::vector<double> RedrawSeconds;

void BM_UndoStepBesideRedrawAll(benchmark::State& state) {
    KeyPageWindow shown;
    zanor::SharedState& shared = shown.shared;
    zanor::TForm2& form = shown.form;
    form.Tab_Keys->SG_Keys->setFocus();
    QApplication::processEvents();
    int n = 0;
    bool undoFirst = true;
    for (auto _ : state) {
        // A committed name, as the name editor leaves it, found by the next key press.
        form.Tab_Keys->Keys_SaveName(1 + n % zanor::kKeyCount, "U" + std::to_string(n));
        ++n;
        form.RecordUndoStep();
        auto undo = [&] {
            UndoSeconds.push_back(Seconds([&] { form.EditUndo(); }));
        };
        // The redraw it is compared with has one changed name to write too, as the undo has.
        auto redraw = [&] {
            shared.WorkConfig->SetKeyName(1 + n % zanor::kKeyCount, "R" + std::to_string(n));
            RedrawSeconds.push_back(Seconds([&] { form.Redraw_All(); }));
        };
        InTurn(undoFirst, undo, redraw);
    }
    state.counters["undo_ms"] = Median(UndoSeconds) * 1000;
    state.counters["redraw_ms"] = Median(RedrawSeconds) * 1000;
    state.counters["ratio"] = Median(UndoSeconds) / Median(RedrawSeconds);
}

BENCHMARK(BM_UndoStepBesideRedrawAll)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef ZANOR_BENCH_WITH_GUI
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
#endif
    if (!zanor::bench::RunBenchmarks(argc, argv))
        return 1;
    if (!WindowSeconds.empty() && !PlainSeconds.empty())
        std::printf("Redraw_All and key page paint / plain table fill and paint (medians of %zu "
                    "runs each): %.2f (target <= 2)\n",
                    WindowSeconds.size(), Median(WindowSeconds) / Median(PlainSeconds));
#ifdef ZANOR_BENCH_WITH_GUI
    if (!UndoSeconds.empty() && !RedrawSeconds.empty())
        std::printf("Undo step on the key page / Redraw_All (medians of %zu runs each): %.2f "
                    "(target < 2)\n",
                    UndoSeconds.size(), Median(UndoSeconds) / Median(RedrawSeconds));
#endif
    return 0;
}

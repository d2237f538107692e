// Frames of the 3-D terrain view at mesh steps 16 and 8 in its real OpenGL
// window, beside frames that only clear the window: what the mesh costs on
// top of the window's own round trip. Needs an X display: without one the
// program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchMain.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "vector/TerrainHeightMap.h"
#include "vector/TerrainPlan.h"
#include "vector/ui/TView3DFormDlg.h"
#include "vector/ui/View3DSurface.h"

namespace {

// Frames stores under this key and main looks up with it, so both must build it here: step 16
// gives "16 mesh" or "16 clear".
std::string Key(int step, bool clearOnly) { return std::to_string(step) + (clearOnly ? " clear" : " mesh"); }

// Frames per second.
std::map<std::string, double>& Rates()
{
    // The map is created on first use and lives until the program ends, so the report in main can
    // still read what Frames stored.
    static std::map<std::string, double> rates;
    return rates;
}

// Hills and basins over the whole map, so that the mesh fills the window as
// a real terrain does.
void WriteHills(const QString& folder)
{
    TerrainHeightMap map(static_cast<std::size_t>(TerrainSide) * TerrainSide);
    // The two waves add at most 120 to either side of 127.5, so heights stay between 7.5 and 247.5
    // and the cast to a byte cannot overflow. Rows follow one another in the array, TerrainSide
    // values each.
    for (int r = 0; r < TerrainSide; ++r)
        for (int c = 0; c < TerrainSide; ++c)
            map[static_cast<std::size_t>(r) * TerrainSide + c] = static_cast<std::uint8_t>(
                127.5 + 60 * std::sin(r / 90.0) * std::cos(c / 70.0) + 60 * std::sin((r + c) / 150.0));
    WriteTerrainRaw(map, folder + QStringLiteral("/Terrain.raw"));
}

void Frames(benchmark::State& state, int step, bool clearOnly)
{
    QTemporaryDir folder;
    SetAppDir(folder.path());
    WriteHills(folder.path());
    // The folder, the terrain file and the mesh step are all set before the form is built, so it
    // cannot start with values left from another run.
    TerrainMeshStep = step;
    TView3DFormDlg view(nullptr);
    int frames = 0;
    // This copy is taken before Render is replaced. Calling view.Surface->Render from inside the
    // new function would call itself without end.
    const std::function<void()> render = view.Surface->Render;
    view.Surface->Render = [&] {
        if (clearOnly)
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        else
            render();
        ++frames;
    };
    view.show();
    // Three frames pass before the clock starts, which keeps opening the window and its first
    // paints out of the rate. Nothing here asks for a repaint: the loop counts on the surface
    // drawing by itself.
    while (frames < 3)
        QCoreApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The target is set afresh each turn because one processEvents call may draw several
        // frames. If frames goes from 3 to 5 while waiting for 4, the next turn waits for 6.
        const int next = frames + 1;
        while (frames < next)
            QCoreApplication::processEvents();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // The library may call Frames several times with growing iteration counts. Each call
    // overwrites the rate, so the last one stays.
    if (seconds > 0)
        Rates()[Key(step, clearOnly)] = static_cast<double>(state.iterations()) / seconds;
    view.close();
    // Both settings are global and would otherwise carry over into the next benchmark.
    SetAppDir(QString());
    TerrainMeshStep = 16;
}

BENCHMARK_CAPTURE(Frames, mesh_16, 16, false)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(Frames, clear_16, 16, true)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(Frames, mesh_8, 8, false)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK_CAPTURE(Frames, clear_8, 8, true)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The second variable marks the copy started under xvfb-run. If that copy still finds no
    // display, it goes on instead of starting itself again without end.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("VELMORA_BENCH_XVFB")) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty()) {
            std::printf("no X display and no xvfb-run (Debian package xvfb): nothing measured\n");
            return 0;
        }
        qputenv("VELMORA_BENCH_XVFB", "1");
        std::vector<std::string> args = {xvfb.toStdString(), "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp"};
        for (int i = 0; i < argc; ++i)
            args.emplace_back(argv[i]);
        // These pointers refer to the strings inside args, so args must not change from here on.
        // execv needs the closing null pointer.
        std::vector<char*> raw;
        for (std::string& a : args)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        // On success execv replaces this process and does not return, so the lines after it run
        // only when it failed.
        execv(raw[0], raw.data());
        std::perror("xvfb-run");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [](const bench::RateReporter&) {
        for (int step : {16, 8}) {
            // Looking up a missing key inserts 0, so a benchmark left out by a filter ends in the
            // "no figures" line and not in a division by zero.
            const double mesh = Rates()[Key(step, false)];
            const double clear = Rates()[Key(step, true)];
            if (mesh <= 0 || clear <= 0)
                std::printf("3-D view %d x %d: no figures (a benchmark did not run)\n", step, step);
            else
                std::printf("3-D view %d x %d: %.0f frames/s, clear only %.0f frames/s (mesh/clear = %.2f)\n",
                            step, step, mesh, clear, mesh / clear);
        }
    });
}

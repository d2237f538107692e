#pragma once
// The main of a benchmark program whose code draws or measures text: the GUI
// application on the offscreen platform, then every benchmark of the program.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

inline int RunOffscreenBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

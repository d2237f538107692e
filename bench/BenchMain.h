#pragma once
// What every benchmark program shares: where the outside data lies, and the
// main body that runs the benchmarks and then sets each figure beside its
// peer's.
#include "PeerRatio.h"
#include "platform/MemoryPolicy.h"

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <clocale>

namespace bench {

// The data folder: VELMORA_TEST_DATA, else shared/data beside the checkout
// (a worktree one level deeper finds it one level further up); empty when
// neither exists.
inline QString DataRoot()
{
    const QByteArray env = qgetenv("VELMORA_TEST_DATA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    for (const char* up : {"/../shared/data", "/../../shared/data"}) {
        const QString dir = QStringLiteral(VELMORA_SOURCE_DIR) + QLatin1String(up);
        if (QDir(dir).exists())
            return QDir(dir).absolutePath();
    }
    return {};
}

// Runs the benchmarks the command line selects, then closing(reporter)
// prints the ratios.
template <class Closing>
int RunBenchmarks(int argc, char** argv, Closing&& closing)
{
    // the program's own allocator policy, so that cold figures are its own
    KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A Qt application takes the user's locale for the C library too, and the
    // closing lines are read by scripts as well as people: a point, whatever
    // the locale the benchmarks ran under.
    std::setlocale(LC_NUMERIC, "C");
    closing(static_cast<const RateReporter&>(reporter));
    benchmark::Shutdown();
    return 0;
}

// The same inside an offscreen application, for benchmarks that draw or
// measure texts.
template <class Closing>
int RunOffscreenBenchmarks(int argc, char** argv, Closing&& closing)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv, closing);
}

} // namespace bench

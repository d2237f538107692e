// A target file of arbitrary bytes: a load gives a finite position inside
// the chart's limits or fails, a symbol section name of at most 3
// characters, and a file saved from what was read loads back to the same
// position. Seeds (corpus/target_file): target files as the program writes
// them, one with every key, one autonomous with an activation time, one with
// a symbol section and stamps that do not read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QDir>

#include "FuzzFiles.h"
#include <QFile>
#include <QString>
#include <unistd.h>

#include "platform/Profile.h"
#include "traffic/Target.h"

namespace {

QString PathOf(const char* stem)
{
    return fuzzfiles::Folder() + QStringLiteral("/%1.trg").arg(QLatin1String(stem));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = PathOf("in");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ForgetProfileFile(input);
    Target target;
    if (!target.LoadFromFile(input))
        return 0;
    double lat = 0, lon = 0;
    if (!target.GetPositionDegrees(lat, lon) || !std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 ||
        std::fabs(lon) > 180)
        std::abort();
    if (target.GetSymbolSection().size() > 3)
        std::abort();
    const QString output = PathOf("out");
    if (target.SaveToFile(output)) {
        ForgetProfileFile(output);
        Target back;
        double lat2 = 0, lon2 = 0;
        if (!back.LoadFromFile(output) || !back.GetPositionDegrees(lat2, lon2) || std::fabs(lat2 - lat) > 1e-6 ||
            std::fabs(lon2 - lon) > 1e-6)
            std::abort();
    }
    return 0;
}

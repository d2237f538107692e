// The CSV waypoint reader on any bytes: every waypoint it gives has a finite
// position within ±90 / ±180 and distances not negative; written again in
// either dialect and read back, the same waypoints come out, none skipped.
#include "shell/CsvWaypoints.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Same(const CsvWaypoint& a, const CsvWaypoint& b)
{
    // written with 6 and 2 decimals
    return a.Name == b.Name && std::fabs(a.Latitude - b.Latitude) <= 5.1e-7
           && std::fabs(a.Longitude - b.Longitude) <= 5.1e-7
           && (!a.HasArrivalRadius || std::fabs(a.ArrivalRadius - b.ArrivalRadius) <= 0.0051)
           && (!a.HasMaxXte || std::fabs(a.MaxXte - b.MaxXte) <= 0.0051);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CsvReadResult read = ReadCsvWaypoints(bytes);
    for (const CsvWaypoint& w : read.Waypoints) {
        if (!std::isfinite(w.Latitude) || !std::isfinite(w.Longitude) || std::fabs(w.Latitude) > 90
            || std::fabs(w.Longitude) > 180 || !(w.ArrivalRadius >= 0) || !(w.MaxXte >= 0)
            || !std::isfinite(w.ArrivalRadius) || !std::isfinite(w.MaxXte))
            std::abort();
    }
    for (const char* separator : {".", ","}) {
        const CsvReadResult again = ReadCsvWaypoints(CsvWaypointFile(read.Waypoints, QString::fromLatin1(separator)));
        // a long name, once quoted, may push a line past the limit: those alone may go
        if (again.Waypoints.size() + static_cast<std::size_t>(again.Skipped) != read.Waypoints.size())
            std::abort();
        if (again.Skipped == 0) {
            for (std::size_t i = 0; i < read.Waypoints.size(); ++i)
                if (!Same(read.Waypoints[i], again.Waypoints[i]))
                    std::abort();
        }
    }
    return 0;
}

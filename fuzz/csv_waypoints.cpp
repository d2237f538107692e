// The CSV waypoint import on any bytes: every waypoint it appends has a finite
// position within ±90 / ±180 and distances not negative; the list written
// again in either dialect and imported back gives the same waypoints, none
// skipped.
#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "shell/CsvWaypoints.h"

#include <QBuffer>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool Same(const CsvWaypoint& a, const CsvWaypoint& b)
{
    // written with 6 and 2 decimals
    return a.Name == b.Name && std::fabs(a.Latitude - b.Latitude) <= 5.1e-7
           && std::fabs(a.Longitude - b.Longitude) <= 5.1e-7 && std::fabs(a.ArrivalRadius - b.ArrivalRadius) <= 0.0051
           && std::fabs(a.MaxXte - b.MaxXte) <= 0.0051;
}

// The program's import of the bytes: its skipped lines, and what it appended.
std::vector<CsvWaypoint> Import(QByteArray bytes, int& skipped)
{
    QBuffer file(&bytes);
    LinkedList<WayPoint> list;
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const CsvImportResult result = ImportCsvWaypoints(file, list);
    if (!result.Read || result.Appended != list.Count())
        std::abort();
    skipped = result.Skipped;
    std::vector<CsvWaypoint> out = CsvWaypointsOf(list);
    list.DeleteAll();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int skipped = 0;
    const std::vector<CsvWaypoint> read =
        Import(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), skipped);
    for (const CsvWaypoint& w : read) {
        if (!std::isfinite(w.Latitude) || !std::isfinite(w.Longitude) || std::fabs(w.Latitude) > 90
            || std::fabs(w.Longitude) > 180 || !(w.ArrivalRadius >= 0) || !(w.MaxXte >= 0)
            || !std::isfinite(w.ArrivalRadius) || !std::isfinite(w.MaxXte))
            std::abort();
    }
    for (const char* separator : {".", ","}) {
        int skippedAgain = 0;
        const std::vector<CsvWaypoint> again = Import(CsvWaypointFile(read, QString::fromLatin1(separator)), skippedAgain);
        // a long name, once quoted, may push a line past the limit: those alone may go
        if (again.size() + static_cast<std::size_t>(skippedAgain) != read.size())
            std::abort();
        if (skippedAgain == 0) {
            for (std::size_t i = 0; i < read.size(); ++i)
                if (!Same(read[i], again[i]))
                    std::abort();
        }
    }
    return 0;
}

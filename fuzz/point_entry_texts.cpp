// The typed texts of the point and UTM entries and of the route grids'
// durations, of arbitrary bytes: the UTM, degrees-minutes-seconds, decimal
// and duration readers never read out of bounds, what they accept is a finite
// position in range and a finite duration of at least 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QStringList>

#include "objects/Pointedit.h"
#include "objects/RouteTimes.h"
#include "objects/Utmposcfg.h"
#include "platform/TypedEntry.h"
#include "shell/Globals.h"

namespace {

void CheckPosition(double lat, double lon)
{
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90.0 || std::fabs(lon) > 360.0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Settings.CoordinateFormat = data[0] % 2;
    Settings.CoordinatesDecPlaces = data[0] / 2 % 10;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QStringList f = text.split(u'\n');
    while (f.size() < 8)
        f << QString();

    for (int ellipsoid : {UtmInternational, UtmWgs84}) {
        const UtmReading r = ReadUtmPosition(f[0], f[1], f[2], ellipsoid);
        if (r.ok)
            CheckPosition(r.latitude, r.longitude);
        else if (r.why.isEmpty())
            std::abort();
    }
    double v = 0.0;
    if (ReadUtmMetres(f[1], v) && (!std::isfinite(v) || v < 0.0))
        std::abort();
    if (ReadTypedEntry(f[3], v, f[4]) && !std::isfinite(v))
        std::abort();
    for (bool latitude : {true, false})
        if (ReadEditorCompact(f[3], latitude, v) && (!std::isfinite(v) || std::fabs(v) > (latitude ? 89.9 : 180.0)))
            std::abort();

    for (const QString& typed : {f[3], text}) {
        double hours = -1.0;
        if (TypedDurationHours(typed, hours) && (!std::isfinite(hours) || hours < 0.0))
            std::abort();
    }

    PointEditModel model;
    model.PointLatitude = -22.9;
    model.PointLongitude = -43.2;
    model.WriteAll();
    if (model.ReadDms(f[3], f[4], f[5], f[6], f[7], f[0]))
        CheckPosition(model.PointLatitude, model.PointLongitude);
    if (model.ReadDecimal(f[3], f[4]) && (!std::isfinite(model.PointLatitude) || !std::isfinite(model.PointLongitude)))
        std::abort();
    if (model.ReadUtm(f[0], f[1], f[2]))
        CheckPosition(model.PointLatitude, model.PointLongitude);
    if (model.ReadMasks(f[3], f[4]))
        CheckPosition(model.PointLatitude, model.PointLongitude);
    return 0;
}

// The OZI .MAP calibration parser on arbitrary bytes: lines of any length and
// ending, fields missing, blank or junk; never out of bounds, and a calibration
// it accepts is one the converter can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "charts/Kapgen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    KapGen::OziCalibration calibration;
    if (KapGen::ParseOziMap(text, calibration) != KapGen::Ok)
        return 0;
    if (calibration.Points.size() < 2 || calibration.Points.size() > size_t(KapGen::MaxPoints))
        std::abort();
    for (const KapGen::RefPoint& p : calibration.Points)
        if (!(std::fabs(p.Latitude) <= 90) || !(std::fabs(p.Longitude) <= 180) || p.X < 0 || p.Y < 0)
            std::abort();
    if (!(std::fabs(calibration.MinLatitude) < 90) || !(std::fabs(calibration.MaxLongitude) < 180))
        std::abort();
    return 0;
}

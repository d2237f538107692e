// Compact position texts of arbitrary bytes: parsing never reads out of
// bounds, never yields a value that is not a number or out of range, and what
// was read formats and reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "geo/Geopoint.h"
#include "shell/Globals.h"

namespace {

template <class Value>
void Check(const QString& text, double limit, int decimals)
{
    Value value(12.0);
    const bool parsed = value.Parse(text);
    const double v = value.Degrees();
    if (std::isnan(v) || std::fabs(v) > limit)
        std::abort();
    if (!parsed)
        return;
    QString compact;
    if (!value.FormatCompact(compact, decimals))
        std::abort();
    Value again;
    if (!again.Parse(compact))
        std::abort();
    QString second;
    again.FormatCompact(second, decimals);
    if (second != compact)
        std::abort();
    // every display form, short or not
    (void)value.Format(decimals);
    (void)value.Format(decimals, true);
    (void)value.FormatDMS(decimals);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte chooses the coordinate format (0, 1 or another value), the
    // second the decimals (beyond 0..9 on purpose).
    Settings.CoordinateFormat = data[0] % 3 == 2 ? 7 : data[0] % 3;
    const int decimals = static_cast<int>(static_cast<int8_t>(data[1]));
    const char* text = reinterpret_cast<const char*>(data + 2);
    const qsizetype length = static_cast<qsizetype>(size - 2);
    for (const QString& s : {QString::fromUtf8(text, length), QString::fromLatin1(text, length)}) {
        Check<Latitude>(s, 89.9, decimals);
        Check<Longitude>(s, 180.0, decimals);
    }
    return 0;
}

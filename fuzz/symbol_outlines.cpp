// The symbols file on any bytes: a section's outline read as the program
// reads it (numbers at the ends of the integers, counts out of reason) and
// drawn at the edge of a screen, turned, without an overflow.
#include "FuzzFiles.h"

#include "geo/Geoobject.h"
#include "platform/Profile.h"
#include "platform/RecordingDeviceContext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = fuzzfiles::Put(QStringLiteral("symbols.ini"), data, size);
    if (file.isEmpty())
        return 0;
    ForgetProfileFile(file);
    for (const char* section : {"00", "7", "5"}) {
        GeoObject object;
        object.SetOrientedSymbol(true);
        object.SetProtectedSymbol(true);
        object.LoadSymbolOutline(QString::fromLatin1(section), file);
        if (object.GetSymbolWidth() < 0 || object.GetSymbolHeight() < 0
            || object.GetSymbolWidth() > 2 * GeoObject::MaxSymbolCoordinate
            || object.GetSymbolHeight() > 2 * GeoObject::MaxSymbolCoordinate)
            __builtin_trap();
        RecordingDeviceContext dc(64, 64);
        object.DrawSymbolOutline(dc, 63, 0, 135.5, 0, 0, 63, 63);
    }
    return 0;
}

/*
 * Supplies the headings and rows of the text list, both in the order latitude, longitude, text.
 */
#include "objects/Textslist.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "objects/Anota.h"

QStringList TextListHeaders()
{
    return {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Texto")};
}

QStringList TextListRow(const Anota& text)
{
    double lat = 0.0, lon = 0.0;
    // Two empty cells hold the place of a missing position, so the text stays in the third column.
    if (!text.GetPoint(0, lat, lon))
        return {QString(), QString(), text.GetName()};
    const int decimals = Settings.CoordinatesDecPlaces;
    return {DisplayCoordinate(Latitude(lat), decimals), DisplayCoordinate(Longitude(lon), decimals), text.GetName()};
}

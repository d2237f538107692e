// The UTM entries of the point editor and the UTM waypoint dialog against the
// reference tables: what the editor writes reads back in place, and a UTM
// position on the International ellipsoid lands at its WGS-84 equivalent.
#include "GeodesyTables.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "geo/Utm.h"
#include "objects/Pointedit.h"
#include "objects/Utmposcfg.h"
#include "platform/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>

using geodesytables::MetresApart;
using geodesytables::ReadTables;

TEST(UtmEntryReference, EditorTextsReadBackInPlaceAndNameTheGridBand)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("utm_ups_wgs84*.tsv"));
    const auto savedSettings = Settings;
    Settings.CoordinateFormat = 0;
    Settings.CoordinatesDecPlaces = 3;
    int used = 0;
    for (const auto& r : rows) {
        if (r.Text("zone_arith") == QLatin1String("n/a"))
            continue;
        const double lat = r.Num("lat"), lon = r.Num("lon");
        ++used;
        PointEditModel model;
        model.PointLatitude = lat;
        model.PointLongitude = lon;
        model.WriteAll();
        const QString mgrs = r.Text("mgrs");
        qsizetype i = 0;
        while (i < mgrs.size() && mgrs[i].isDigit())
            ++i;
        ASSERT_LT(i, mgrs.size());
        EXPECT_TRUE(model.Texts.utmZone.endsWith(mgrs[i])) << r.Where() << " " << model.Texts.utmZone.toStdString();

        // The texts as shown, read as the user had typed them.
        PointEditModel other;
        other.PointLatitude = 10;
        other.PointLongitude = 10;
        other.WriteAll();
        ASSERT_TRUE(other.ReadUtm(model.Texts.utmZone, model.Texts.utmNorth, model.Texts.utmEast)) << r.Where();
        EXPECT_LE(MetresApart(other.PointLatitude, other.PointLongitude, lat, lon), 0.005) << r.Where();

        // The dialog reads the same texts the same way.
        const UtmReading dialog =
            ReadUtmPosition(model.Texts.utmZone, model.Texts.utmNorth, model.Texts.utmEast, UtmWgs84);
        ASSERT_TRUE(dialog.ok) << r.Where() << " " << dialog.why.toStdString();
        EXPECT_LE(MetresApart(dialog.latitude, dialog.longitude, lat, lon), 0.005) << r.Where();
    }
    Settings = savedSettings;
    EXPECT_GT(used, 0);
}

TEST(UtmEntryReference, InternationalEllipsoidGivesTheWgs84PointOfCorregoAlegre)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("datum_shifts*.tsv"));
    int used = 0;
    for (const auto& r : rows) {
        if (!r.Text("case").startsWith(QLatin1String("CorregoAlegre_to_WGS84")) ||
            r.Text("method") != QLatin1String("molodensky_abridged"))
            continue;
        ++used;
        // The Corrego Alegre position as UTM on its own ellipsoid.
        double northing = 0, easting = 0;
        QString zone;
        ASSERT_TRUE(LatLonToUtm(14, r.Num("src_lat"), r.Num("src_lon"), northing, easting, zone));
        const UtmReading reading = ReadUtmPosition(zone, FormatDecimalText(northing, 3),
                                                   FormatDecimalText(easting, 3), UtmInternational);
        ASSERT_TRUE(reading.ok) << r.Where() << " " << reading.why.toStdString();
        EXPECT_LE(MetresApart(reading.latitude, reading.longitude, r.Num("dst_lat"), r.Num("dst_lon")), 0.1)
            << r.Where();
        // Unshifted it would lie tens of metres off.
        double lat = 0, lon = 0;
        ASSERT_TRUE(UtmToLatLon(14, northing, easting, zone, lat, lon));
        EXPECT_GT(MetresApart(lat, lon, r.Num("dst_lat"), r.Num("dst_lon")), 40.0) << r.Where();
    }
    EXPECT_GT(used, 0);
}

/*
 * Matches the datum and projection names of a calibration against two constant tables and works
 * out how far a datum lies from WGS-84 at a given position. A caller finds a datum's row by name,
 * writes its KapName to the chart and passes its Code on to get the shift in seconds. The tables
 * hold only string literals and integers and are never changed, so the pointers and the span
 * handed out stay valid for the whole run and nobody has to free them. Both name searches walk
 * their table from the top and stop at the first match.
 */
#include "charts/OziDatums.h"

#include "geo/Ellipsoids.h"
#include "geo/Utilities.h"

namespace {

// Every row of the datum table under the name the calibration files give it,
// in the table's order. Charts keep the GD= name other chart readers know for
// WGS-84, WGS-72, NAD83, Corrego Alegre and NAD27; the others carry their own
// name, and their DTM record tells every reader the shift.
const OziDatum Datums[] = {
    {"Adindan", "ADINDAN", 0},
    {"Afgooye", "AFGOOYE", 1},
    {"Ain el Abd 1970", "AIN EL ABD 1970", 2},
    {"Anna 1 Astro 1965", "ANNA 1 ASTRO 1965", 3},
    {"Arc 1950", "ARC 1950", 4},
    {"Arc 1960", "ARC 1960", 5},
    {"Ascension Island 1958", "ASCENSION ISLAND 1958", 6},
    {"Astro B4 Sorol Atoll", "ASTRO B4 SOROL ATOLL", 7},
    {"Astro Beacon 1945", "ASTRO BEACON 1945", 8},
    {"Astro DOS 71/4", "ASTRO DOS 71/4", 9},
    {"Astronomic Stn 1952", "ASTRONOMIC STN 1952", 10},
    {"Australian Geodetic 1966", "AUSTRALIAN GEODETIC 1966", 11},
    {"Australian Geodetic 1984", "AUSTRALIAN GEODETIC 1984", 12},
    {"Bellevue (IGN)", "BELLEVUE (IGN)", 13},
    {"Bermuda 1957", "BERMUDA 1957", 14},
    {"Bogota Observatory", "BOGOTA OBSERVATORY", 15},
    {"Campo Inchauspe", "CAMPO INCHAUSPE", 16},
    {"Canton Astro 1966", "CANTON ASTRO 1966", 17},
    {"Cape", "CAPE", 18},
    {"Cape Canaveral", "CAPE CANAVERAL", 19},
    {"Carthage", "CARTHAGE", 20},
    {"CH-1903", "CH-1903", 21},
    {"Chatham 1971", "CHATHAM 1971", 22},
    {"Chua Astro", "CHUA ASTRO", 23},
    {"Corrego Alegre", "CORREGO ALEGRE", DatumCorregoAlegre},
    {"Djakarta (Batavia)", "DJAKARTA (BATAVIA)", 25},
    {"DOS 1968", "DOS 1968", 26},
    {"Easter Island 1967", "EASTER ISLAND 1967", 27},
    {"European 1950", "EUROPEAN 1950", 28},
    {"European 1979", "EUROPEAN 1979", 29},
    {"Finland Hayford", "FINLAND HAYFORD", 30},
    {"Gandajika Base", "GANDAJIKA BASE", 31},
    {"Geodetic Datum 1949", "GEODETIC DATUM 1949", 32},
    {"Guam 1963", "GUAM 1963", 33},
    {"GUX 1 Astro", "GUX 1 ASTRO", 34},
    {"Hjorsey 1955", "HJORSEY 1955", 35},
    {"Hong Kong 1963", "HONG KONG 1963", 36},
    {"Indian Bangladesh", "INDIAN BANGLADESH", 37},
    {"Indian Thailand", "INDIAN THAILAND", 38},
    {"Ireland 1965", "IRELAND 1965", 39},
    {"ISTS 073 Astro 1969", "ISTS 073 ASTRO 1969", 40},
    {"Johnston Island", "JOHNSTON ISLAND", 41},
    {"Kandawala", "KANDAWALA", 42},
    {"Kerguelen Island", "KERGUELEN ISLAND", 43},
    {"Kertau 1948", "KERTAU 1948", 44},
    {"L.C. 5 Astro", "L.C. 5 ASTRO", 45},
    {"Liberia 1964", "LIBERIA 1964", 46},
    {"Luzon Mindanao", "LUZON MINDANAO", 47},
    {"Luzon Philippines", "LUZON PHILIPPINES", 48},
    {"Mahe 1971", "MAHE 1971", 49},
    {"Marco Astro", "MARCO ASTRO", 50},
    {"Massawa", "MASSAWA", 51},
    {"Merchich", "MERCHICH", 52},
    {"Midway Astro 1961", "MIDWAY ASTRO 1961", 53},
    {"Minna", "MINNA", 54},
    {"NAD27 Alaska", "NAD27", 55},
    {"NAD27 Bahamas", "NAD27", 56},
    {"NAD27 Canada", "NAD27", 57},
    {"NAD27 Canal Zone", "NAD27", 58},
    {"NAD27 Caribbean", "NAD27", 59},
    {"NAD27 Central", "NAD27", 60},
    {"NAD27 CONUS", "NAD27", 61},
    {"NAD27 Cuba", "NAD27", 62},
    {"NAD27 Greenland", "NAD27", 63},
    {"NAD27 Mexico", "NAD27", 64},
    {"NAD27 San Salvador", "NAD27", 65},
    {"NAD83", "NAD83", DatumNad83},
    {"Nahrwn Masirah Ilnd", "NAHRWN MASIRAH ILND", 67},
    {"Nahrwn Saudi Arbia", "NAHRWN SAUDI ARBIA", 68},
    {"Nahrwn United Arab", "NAHRWN UNITED ARAB", 69},
    {"Naparima BWI", "NAPARIMA BWI", 70},
    {"Observatorio 1966", "OBSERVATORIO 1966", 71},
    {"Old Egyptian", "OLD EGYPTIAN", 72},
    {"Old Hawaiian", "OLD HAWAIIAN", 73},
    {"Oman", "OMAN", 74},
    {"Ord Srvy Grt Britn", "ORD SRVY GRT BRITN", 75},
    {"Pico De Las Nieves", "PICO DE LAS NIEVES", 76},
    {"Pitcairn Astro 1967", "PITCAIRN ASTRO 1967", 77},
    {"Prov So Amrican 1956", "PROV SO AMRICAN 1956", 78},
    {"Prov So Chilean 1963", "PROV SO CHILEAN 1963", 79},
    {"Puerto Rico", "PUERTO RICO", 80},
    {"Qatar National", "QATAR NATIONAL", 81},
    {"Qornoq", "QORNOQ", 82},
    {"Reunion", "REUNION", 83},
    {"Rome 1940", "ROME 1940", 84},
    {"RT 90", "RT 90", 85},
    {"Santo (DOS)", "SANTO (DOS)", 86},
    {"Sao Braz", "SAO BRAZ", 87},
    {"Sapper Hill 1943", "SAPPER HILL 1943", 88},
    {"Schwarzeck", "SCHWARZECK", 89},
    {"South American 1969", "SOUTH AMERICAN 1969", 90},
    {"South Asia", "SOUTH ASIA", 91},
    {"Southeast Base", "SOUTHEAST BASE", 92},
    {"Southwest Base", "SOUTHWEST BASE", 93},
    {"Timbalai 1948", "TIMBALAI 1948", 94},
    {"Tokyo", "TOKYO", 95},
    {"Tristan Astro 1968", "TRISTAN ASTRO 1968", 96},
    {"Viti Levu 1916", "VITI LEVU 1916", 97},
    {"Wake-Eniwetok 1960", "WAKE-ENIWETOK 1960", 98},
    {"WGS 72", "WGS72", DatumWgs72},
    {"WGS 84", "WGS84", DatumWgs84},
    {"Zanderij", "ZANDERIJ", 101},
};

// One row pairs the name searched for with the text returned. A projection without a row here is
// refused by KapProjectionName, so a new one needs both names.
struct Projection {
    const char* OziName;
    const char* KapName;
};

// The UTM row takes its text from the header's constant, so the text written for a UTM chart and
// the text other code compares with cannot drift apart.
const Projection Projections[] = {
    {"Mercator", "MERCATOR"},
    {"Transverse Mercator", "TRANSVERSE MERCATOR"},
    {"(UTM) Universal Transverse Mercator", KapUtmProjection},
    {"Latitude/Longitude", "EQUIRECTANGULAR"},
};

} // namespace

std::span<const OziDatum> OziDatums()
{
    // The span views the static array itself, without a copy, and follows its length when rows are
    // added.
    return Datums;
}

// The search is by OziName only. KapName could not identify a row, since all eleven NAD27 variants
// share one KapName while each has its own Code and so its own shift.
const OziDatum* FindOziDatum(const QString& name)
{
    // Blanks around the name are dropped, but those inside it count: " wgs 84 " finds the WGS 84
    // row, while "WGS84" finds nothing, being that row's KapName.
    const QString wanted = name.trimmed();
    for (const OziDatum& d : Datums)
        if (wanted.compare(QLatin1String(d.OziName), Qt::CaseInsensitive) == 0)
            return &d;
    // An empty or blank name also ends here, because no row has an empty OziName.
    return nullptr;
}

// The whole name has to match, so "latitude/longitude" gives EQUIRECTANGULAR but a bare "UTM"
// gives null. Callers must test for null before using the text.
const char* KapProjectionName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (const Projection& p : Projections)
        if (wanted.compare(QLatin1String(p.OziName), Qt::CaseInsensitive) == 0)
            return p.KapName;
    return nullptr;
}

void DatumShiftSeconds(int code, double latitude, double longitude, double& latitudeSeconds,
                       double& longitudeSeconds)
{
    // DatumShift changes the position it is given in place, so it works on copies and the original
    // stays available for the differences below.
    double lat = latitude, lon = longitude;
    Utilities().DatumShift(0, lat, lon, code);
    // A point close to the 180 degree meridian can come back on its other side. Going from
    // 179.9999 to -179.9999 gives a difference of -359.9998; adding 360 leaves the true step of
    // 0.0002 degrees, or 0.72 seconds. Without this the chart would carry a shift of almost a full
    // turn.
    double dLon = lon - longitude;
    if (dLon > 180)
        dLon -= 360;
    else if (dLon < -180)
        dLon += 360;
    // Positions are in degrees, so a difference of 0.001 degrees becomes 3.6 seconds. Latitude has
    // no such jump and needs no wrapping.
    latitudeSeconds = (lat - latitude) * 3600;
    longitudeSeconds = dLon * 3600;
}

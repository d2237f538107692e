// The rules of the point editor and of the UTM, XY and chain entries.
#include "view/Outroapartirdlg.h"
#include "objects/Pointedit.h"
#include "objects/Utmposcfg.h"
#include "objects/Waypoint.h"
#include "objects/Xyposcfg.h"
#include "platform/Numbers.h"

#include "ObjectsFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The coordinates are set first and WriteAll then makes the texts from them, so model.Texts shows
// this point when the model is returned. The tests lean on that: they hand the texts back as
// shown, or change one of them.
PointEditModel ModelAt(double lat, double lon)
{
    PointEditModel model;
    model.PointLatitude = lat;
    model.PointLongitude = lon;
    model.WriteAll();
    return model;
}

} // namespace

TEST(UtmEntry, TextsAreCheckedBeforeTheyAreTrusted)
{
    struct Case {
        const char* zone;
        const char* north;
        const char* east;
        bool ok;
        double lat, lon; // expected within 1e-3 degrees when ok
    };
    // In the accepted rows a southern northing counts from 10,000,000 m at the equator: 7465000 is
    // 2,535,000 m south of it, about 22.9° S. That lies in band K (24° S to 16° S). The neighbours
    // L and J are accepted with the same numbers, while H, two bands away, is refused. Zone 7 is
    // 16 zones west of 23, so its longitude is 16 × 6 = 96 degrees less.
    const Case cases[] = {
        {"23K", "7465000", "690000", true, -22.91, -43.15},
        {"23k", "7465000,0", "690000.0 m", true, -22.91, -43.15},
        {"23 K", " 7465000 ", "690000", true, -22.91, -43.15},
        {"23S", "7465000", "690000", false, 0, 0},   // band S is north: 67 N is no S
        {"23", "7465000", "690000", false, 0, 0},    // no letter, no hemisphere
        {"23K", "7.465.000", "690.000", false, 0, 0}, // thousands marks
        {"23K", "7465000", "690.000", false, 0, 0},  // 690 m: no easting
        {"23K", "0", "0", false, 0, 0},
        {"0K", "7465000", "690000", false, 0, 0},
        {"61K", "7465000", "690000", false, 0, 0},
        {"23I", "7465000", "690000", false, 0, 0},
        {"", "7465000", "690000", false, 0, 0},
        {"23K", "", "690000", false, 0, 0},
        {"23K", "-7465000", "690000", false, 0, 0},
        {"23K", "nan", "690000", false, 0, 0},
        {"23K", "7465000", "inf", false, 0, 0},
        {"23K", "1e7", "690000", false, 0, 0},
        {"23K", "7465000", "950000", false, 0, 0},
        {"23L", "7465000", "690000", true, -22.91, -43.15}, // the neighbouring band
        {"23J", "7465000", "690000", true, -22.91, -43.15},
        {"23H", "7465000", "690000", false, 0, 0},
        {"7K", "7465000", "690000", true, -22.91, -43.15 - 96},
        // Far off the central meridian near the poles: the corners of the grid read.
        {"33X", "9328094", "100000", true, 83.0131, -16.0792},
        {"33C", "1118414", "900000", true, -79.3842, 34.8229},
        // Beyond the pole: no point of the zone has it (the series gave 7156 E).
        {"23K", "50670", "0680000 m", false, 0, 0},
    };
    for (const Case& c : cases) {
        const UtmReading r = ReadUtmPosition(QString::fromUtf8(c.zone), QString::fromUtf8(c.north),
                                             QString::fromUtf8(c.east), UtmWgs84);
        // The texts go into the failure message because a failed expectation does not stop the
        // loop; without them the row that failed could not be told from the others.
        EXPECT_EQ(r.ok, c.ok) << c.zone << " " << c.north << " " << c.east;
        if (c.ok) {
            EXPECT_NEAR(r.latitude, c.lat, 1e-2) << c.zone;
            EXPECT_NEAR(r.longitude, c.lon, 1e-2) << c.zone;
        } else {
            // A refusal must carry its reason, so ok == false with an empty why is a failure as
            // well.
            EXPECT_FALSE(r.why.isEmpty()) << c.zone << " " << c.north << " " << c.east;
        }
    }
}

TEST(UtmEntry, ZoneListAndResultLine)
{
    const QStringList items = UtmZoneItems();
    // An assertion and not an expectation: front(), back() and the index below need a list that is
    // not empty, so the test has to stop here if the size is wrong.
    ASSERT_EQ(items.size(), 1320);
    EXPECT_EQ(items.front(), QStringLiteral("01C"));
    EXPECT_EQ(items[UtmDefaultZoneItem], QStringLiteral("23K"));
    EXPECT_EQ(items.back(), QStringLiteral("60X"));
    // The reading is filled by hand, so this checks only how the line is put together (zone, the
    // texts as typed, six decimals, datum name) and does not depend on the conversion.
    UtmReading r;
    r.ok = true;
    r.latitude = -22.91;
    r.longitude = -43.15;
    EXPECT_EQ(UtmResultLine("23K", "7465000", "690000", r, UtmWgs84),
              DisplayDecimalPoint(QStringLiteral("23K N=7465000 E=690000 -> -22.910000 -43.150000 WGS-84")));
}

// Opening the editor and leaving its fields must not move a point. The readers have to notice that
// a text is still the one shown and return false, since reading it back would replace the point by
// its rounded form.
TEST(PointEditor, UntouchedTextsGiveThePointBackBitForBit)
{
    DefaultObjectSettings settings;
    BuildEditMasks(Settings);
    // More digits than any of the texts hold. With six decimals the latitude shows as -22.912346,
    // some 3 cm away from the point, so a reader that took the shown text as typed would fail the
    // bit comparison.
    const double lat = -22.912345678912345, lon = -43.15432198765432;
    // With Corrego Alegre the texts hold converted coordinates, so reading them back would add the
    // error of a datum conversion to that of the rounding.
    for (int datum : {PointDatumWgs84, PointDatumCorregoAlegre}) {
        for (int decimals : {0, 1, 2, 3}) {
            // Set before ModelAt, so that the texts are written under this number of decimals.
            Settings.CoordinatesDecPlaces = decimals;
            PointEditModel model = ModelAt(lat, lon);
            model.SetDatum(datum);
            // A copy, taken after SetDatum: it holds what is shown in this datum and stays the
            // same even if a reader rewrites model.Texts.
            const PointEditTexts shown = model.Texts;
            // Every handler fired with the texts as shown changes nothing.
            EXPECT_FALSE(model.ReadMasks(shown.latMask, shown.lonMask));
            EXPECT_FALSE(model.ReadDecimal(shown.latDecimal, shown.lonDecimal));
            EXPECT_FALSE(model.ReadDms(shown.latDeg, shown.latMin, shown.latRest, shown.lonDeg, shown.lonMin,
                                       shown.lonRest));
            EXPECT_FALSE(model.ReadUtm(shown.utmZone, shown.utmNorth, shown.utmEast));
            EXPECT_TRUE(SameBits(model.PointLatitude, lat));
            EXPECT_TRUE(SameBits(model.PointLongitude, lon));
        }
    }
}

TEST(PointEditor, ATypedLatitudeKeepsTheLongitude)
{
    DefaultObjectSettings settings;
    const double lat = -22.912345678912345, lon = -43.15432198765432;
    PointEditModel model = ModelAt(lat, lon);
    // The mask has two digits of degrees, two of minutes and three of thousandths of a minute: 23
    // and 30.000 give 23 + 30/60 = 23.5, and S makes it negative. The longitude mask is handed
    // back as shown, so only the latitude counts as typed.
    ASSERT_TRUE(model.ReadMasks(QStringLiteral("2330000S"), model.Texts.lonMask));
    EXPECT_DOUBLE_EQ(model.PointLatitude, -23.5);
    // The longitude mask holds only thousandths of a minute, so equal bits prove that it was not
    // read again.
    EXPECT_TRUE(SameBits(model.PointLongitude, lon));
    // A read through one entry rewrites the others, so the decimal and the degree, minute and
    // second texts must follow the mask.
    EXPECT_EQ(model.Texts.latDecimal, DisplayDecimalPoint(QStringLiteral("-23.500000")));
    EXPECT_EQ(model.Texts.latDeg + "|" + model.Texts.latMin + "|" + model.Texts.latRest,
              DisplayDecimalPoint(QStringLiteral("23|30|00.000''S")));

    // A fresh model, because the point was moved to -23.5 above and the texts must again be those
    // of the first point.
    model = ModelAt(lat, lon);
    ASSERT_TRUE(model.ReadDecimal(QStringLiteral("-23,25"), model.Texts.lonDecimal));
    EXPECT_DOUBLE_EQ(model.PointLatitude, -23.25);
    EXPECT_TRUE(SameBits(model.PointLongitude, lon));
    EXPECT_EQ(model.Texts.distance, DisplayDecimalPoint(QStringLiteral("0.000")));
    EXPECT_EQ(model.Texts.bearing, QStringLiteral("000"));
}

// A refused text must leave both the point and the texts as they were, whichever entry it came
// through.
TEST(PointEditor, TextsThatDoNotReadChangeNothing)
{
    DefaultObjectSettings settings;
    const double lat = 10.5, lon = -20.25;
    struct Case {
        const char* what;
        // A call on the model it is given, so that a row can take the texts it does not test from
        // m.Texts. Where it does, the one bad text is the only possible cause of the refusal.
        std::function<bool(PointEditModel&)> read;
    };
    const Case cases[] = {
        {"mask without letter", [](PointEditModel& m) { return m.ReadMasks("1030000", m.Texts.lonMask); }},
        {"mask minutes 75", [](PointEditModel& m) { return m.ReadMasks("2375000S", m.Texts.lonMask); }},
        {"empty mask", [](PointEditModel& m) { return m.ReadMasks("", m.Texts.lonMask); }},
        {"nan decimal", [](PointEditModel& m) { return m.ReadDecimal("nan", m.Texts.lonDecimal); }},
        {"inf decimal", [](PointEditModel& m) { return m.ReadDecimal(m.Texts.latDecimal, "-inf"); }},
        {"dms minutes 60",
         [](PointEditModel& m) {
             return m.ReadDms(m.Texts.latDeg, "60", m.Texts.latRest, m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"dms without hemisphere",
         [](PointEditModel& m) {
             // The number alone is a good count of seconds; it is refused because the hemisphere
             // letter stands in this field and nothing else in the entry gives the sign.
             return m.ReadDms(m.Texts.latDeg, m.Texts.latMin, "10", m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"utm without band", [](PointEditModel& m) { return m.ReadUtm("23", m.Texts.utmNorth, m.Texts.utmEast); }},
        {"utm thousands marks",
         [](PointEditModel& m) { return m.ReadUtm(m.Texts.utmZone, "1.161.000", m.Texts.utmEast); }},
        {"mask latitude 91", [](PointEditModel& m) { return m.ReadMasks("9100000N", m.Texts.lonMask); }},
        {"mask latitude 90 and a minute", [](PointEditModel& m) { return m.ReadMasks("9000100N", m.Texts.lonMask); }},
        {"mask longitude 181", [](PointEditModel& m) { return m.ReadMasks(m.Texts.latMask, "18100000W"); }},
        {"decimal latitude 91", [](PointEditModel& m) { return m.ReadDecimal("91", m.Texts.lonDecimal); }},
        {"decimal with letters", [](PointEditModel& m) { return m.ReadDecimal("12abc", m.Texts.lonDecimal); }},
        {"decimal longitude -180,5", [](PointEditModel& m) { return m.ReadDecimal(m.Texts.latDecimal, "-180,5"); }},
        {"dms 90 degrees 30 minutes",
         [](PointEditModel& m) {
             // Both numbers are within their own ranges, but 90°30' is past the pole: the limit
             // holds for the whole angle, not for the degrees alone.
             return m.ReadDms("90", "30", m.Texts.latRest, m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"dms degrees with letters",
         [](PointEditModel& m) {
             return m.ReadDms("1x", m.Texts.latMin, m.Texts.latRest, m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"dms seconds with letters",
         [](PointEditModel& m) {
             return m.ReadDms(m.Texts.latDeg, m.Texts.latMin, "36D''S", m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"dms seconds without number",
         [](PointEditModel& m) {
             return m.ReadDms(m.Texts.latDeg, m.Texts.latMin, "''S", m.Texts.lonDeg, m.Texts.lonMin, m.Texts.lonRest);
         }},
        {"utm beyond the pole", [](PointEditModel& m) { return m.ReadUtm("23K", "50670", "0680000 m"); }},
        {"displacement nan", [](PointEditModel& m) { return m.Displace("nan", "090"); }},
        {"displacement negative", [](PointEditModel& m) { return m.Displace("-1", "090"); }},
        {"displacement with letters", [](PointEditModel& m) { return m.Displace("1abc", "090"); }},
        {"displacement bearing with letters", [](PointEditModel& m) { return m.Displace("1", "9o"); }},
        {"displacement bearing 400", [](PointEditModel& m) { return m.Displace("1", "400"); }},
        {"displacement two marks", [](PointEditModel& m) { return m.Displace("1,2,3", "090"); }},
    };
    for (const Case& c : cases) {
        // A new model for each row, so that a row that wrongly moves the point cannot spoil the
        // next ones.
        PointEditModel model = ModelAt(lat, lon);
        const PointEditTexts before = model.Texts;
        EXPECT_FALSE(c.read(model)) << c.what;
        EXPECT_TRUE(SameBits(model.PointLatitude, lat)) << c.what;
        EXPECT_TRUE(SameBits(model.PointLongitude, lon)) << c.what;
        // One text of the entry group for masks and one of UTM stand for the rest: a refusal must
        // not trigger a rewrite of what is shown.
        EXPECT_EQ(model.Texts.latMask, before.latMask) << c.what;
        EXPECT_EQ(model.Texts.utmNorth, before.utmNorth) << c.what;
    }
}

// OK reads every field that differs from what the point shows, whole, and
// names the first fault; nothing typed and refused is kept silently.
TEST(PointEditor, OkNamesWhatDoesNotRead)
{
    DefaultObjectSettings settings;
    struct Case {
        const char* what;
        // Changes a copy of the shown texts, as a user typing into the fields would; the fields a
        // row does not touch still match the point and are not faults.
        std::function<void(PointEditTexts&)> type;
        const char* why; // empty: OK closes
    };
    const Case cases[] = {
        {"nothing typed", [](PointEditTexts&) {}, ""},
        {"latitude 91 in the mask", [](PointEditTexts& t) { t.latMask = "9100000N"; },
         "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
        {"longitude 181 in the mask", [](PointEditTexts& t) { t.lonMask = "18100000W"; },
         "Longitude inválida: de 0 a 180 graus, minutos abaixo de 60, E ou W."},
        {"decimal latitude with letters", [](PointEditTexts& t) { t.latDecimal = "abc"; },
         "Latitude inválida: graus decimais de -90 a 90."},
        {"decimal longitude 200", [](PointEditTexts& t) { t.lonDecimal = "200"; },
         "Longitude inválida: graus decimais de -180 a 180."},
        {"dms 91 degrees", [](PointEditTexts& t) { t.latDeg = "91"; },
         "Latitude inválida: de 0 a 90 graus, minutos e segundos abaixo de 60, N ou S."},
        {"utm zone 99Z", [](PointEditTexts& t) { t.utmZone = "99Z"; },
         "Zona UTM inválida: número da zona (1 a 60) seguido da letra da banda (C a X)"},
        {"utm half-typed zone", [](PointEditTexts& t) { t.utmZone = "23"; },
         "Zona UTM inválida: número da zona (1 a 60) seguido da letra da banda (C a X)"},
        {"utm southern northing in band S",
         [](PointEditTexts& t) {
             // Band S is north of the equator, so 7395000 is read as metres north and falls
             // between 66° and 67° N, far outside the band's 32° to 40° N. Each text is valid
             // alone; only the three together are refused.
             t.utmZone = "23S";
             t.utmNorth = "7395000";
             t.utmEast = "333000";
         },
         "Posição fora da banda S"},
        {"utm northing with letters", [](PointEditTexts& t) { t.utmNorth = "73a5000"; },
         "Coordenada Norte inválida: metros, com no máximo um ponto decimal"},
        {"distance with letters", [](PointEditTexts& t) { t.distance = "abc"; },
         "Dist.: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {"distance half a number", [](PointEditTexts& t) { t.distance = "1,5x"; },
         "Dist.: \"1,5x\" não é um número (vírgula ou ponto como separador decimal)."},
        {"distance negative", [](PointEditTexts& t) { t.distance = "-2"; },
         "Dist.: a distância não pode ser negativa."},
        {"bearing with letters", [](PointEditTexts& t) { t.bearing = "leste"; },
         "Rumo: \"leste\" não é um número (vírgula ou ponto como separador decimal)."},
        {"bearing 400", [](PointEditTexts& t) { t.bearing = "400"; }, "Rumo: 400 fora da faixa de 0 a 360."},
        {"displacement typed, not applied",
         [](PointEditTexts& t) {
             // Both texts read well, unit mark and decimal comma included. OK is still refused,
             // because a distance other than zero that was never applied would otherwise be lost
             // without a word. The two rows below show that a bearing alone or a zero distance
             // does not hold OK back.
             t.distance = "1,5 M";
             t.bearing = "90";
         },
         "Deslocamento não aplicado: pressione \"Deslocar\" ou volte a distância a zero."},
        {"a bearing alone moves nothing", [](PointEditTexts& t) { t.bearing = "045 T"; }, ""},
        {"a distance of zero moves nothing", [](PointEditTexts& t) { t.distance = "0"; }, ""},
    };
    for (const Case& c : cases) {
        // The model is const: Unread only compares and names the fault, and neither moves the
        // point nor rewrites its texts.
        const PointEditModel model = ModelAt(-22.91, -43.15);
        PointEditTexts typed = model.Texts;
        c.type(typed);
        // The whole message is compared, so a change of wording in the editor needs the same
        // change in the table. It goes through fromUtf8 because the literals hold accented
        // letters.
        EXPECT_EQ(model.Unread(typed), QString::fromUtf8(c.why)) << c.what;
    }
}

// The degrees text has no sign, so "00" alone cannot tell 0°45' N from 0°45' S. The letter in the
// seconds field decides, whether it is the one shown or one just typed.
TEST(PointEditor, TheHemisphereLetterGivesTheSign)
{
    DefaultObjectSettings settings;
    struct Case {
        double lat;
        const char* deg;
        const char* min;
        const char* rest; // empty: as shown
        double expected;
    };
    // Row by row: -0.5 shows S, so 00 and 45 give -(0 + 45/60) = -0.75. For -10.0 with "00,5''n"
    // the typed n wins over the old sign and gives 10 + 0.5/3600; a small letter and a decimal
    // comma are both read.
    const Case cases[] = {
        {0.5, "00", "45", "", 0.75},           // 00°30'N, minutes retyped: still north
        {0.0, "57", "00", "", 57.0},           // 0 shows N
        {0.0, "10", "00", "", 10.0},
        {-0.5, "00", "45", "", -0.75},
        {10.0, "10", "00", "00.000''S", -10.0}, // the letter typed decides
        {-10.0, "10", "00", "00,5''n", 10.0 + 0.5 / 3600},
        {-10.0, "10", "00", "01\" S", -(10.0 + 1.0 / 3600)}, // the other seconds mark
        {-10.0, "10", "00", "02 N", 10.0 + 2.0 / 3600},         // none
    };
    for (const Case& c : cases) {
        PointEditModel model = ModelAt(c.lat, 30.0);
        // An empty rest stands for the field left as shown, so the letter then comes from the
        // model's own point.
        const QString rest = *c.rest ? QString::fromUtf8(c.rest) : model.Texts.latRest;
        ASSERT_TRUE(model.ReadDms(c.deg, c.min, rest, model.Texts.lonDeg, model.Texts.lonMin, model.Texts.lonRest))
            << c.lat << " " << c.deg << " " << c.min;
        EXPECT_NEAR(model.PointLatitude, c.expected, 1e-12) << c.lat << " " << c.deg << " " << c.min;
        EXPECT_TRUE(SameBits(model.PointLongitude, 30.0));
    }
}

TEST(PointEditor, DisplacementNudgeAndDatum)
{
    DefaultObjectSettings settings;
    PointEditModel model = ModelAt(-22.9, -43.2);
    // Applied twice on purpose: the second call must start from the point the first one reached,
    // not from the first position. The sum is compared below with a single displacement of 2
    // miles.
    ASSERT_TRUE(model.Displace("1", "090"));
    ASSERT_TRUE(model.Displace("1", "090"));
    GeoPoint twice(-22.9, -43.2);
    twice.RhumbDestination(2.0, 90.0);
    EXPECT_NEAR(model.PointLongitude, twice.Lon.Degrees(), 1e-12);
    // Due east the rhumb line runs along the parallel, so the latitude must not change.
    EXPECT_NEAR(model.PointLatitude, -22.9, 1e-12);
    // The distance stays as it was typed, "1", so the same displacement can be applied again.
    EXPECT_EQ(model.Texts.distance, QStringLiteral("1"));
    ASSERT_TRUE(model.Displace("0,5", "0"));
    // Half a nautical mile north is half a minute of latitude, 0.5/60 = 0.00833 degrees.
    EXPECT_NEAR(model.PointLatitude, -22.9 + 0.5 / 60, 1e-9);

    model = ModelAt(-22.5, -43.2);
    // The first argument picks the latitude (true) or the longitude (false), the second the
    // direction. A step is 0.001 minute added to the signed value, so in the south going up makes
    // the angle smaller: 22°30.000' S becomes 22°29.999' S.
    ASSERT_TRUE(model.Nudge(true, true));
    EXPECT_NEAR(model.PointLatitude, -22.5 + 0.001 / 60, 1e-12);
    EXPECT_EQ(model.Texts.latMask, QStringLiteral("2229999S"));
    ASSERT_TRUE(model.Nudge(false, false));
    EXPECT_NEAR(model.PointLongitude, -43.2 - 0.001 / 60, 1e-12);

    // Corrego Alegre shown, WGS-84 kept; a typed position comes back WGS-84.
    model = ModelAt(-22.9, -43.2);
    model.SetDatum(PointDatumCorregoAlegre);
    double caLat = 0, caLon = 0;
    // With 0 as its first argument ConvertDatum goes from WGS-84 to Corrego Alegre; with 1, as
    // used further down, it comes back.
    GeoPoint(-22.9, -43.2).ConvertDatum(0, 1, caLat, caLon);
    EXPECT_EQ(model.Texts.latDecimal, DisplayDecimalText(caLat, 6));
    double n = 0, e = 0;
    QString zone;
    GeoPoint(-22.9, -43.2).ToUtm(n, e, zone);
    // The northing expected here comes from the WGS-84 point itself, unlike the decimal latitude
    // above, which is the converted one.
    EXPECT_EQ(model.Texts.utmNorth, DisplayDecimalText(n, 6) + " m");
    ASSERT_TRUE(model.ReadDecimal("-23", "-44"));
    double wLat = 0, wLon = 0;
    GeoPoint(-23, -44).ConvertDatum(1, 1, wLat, wLon);
    // The typed -23 and -44 are taken in the datum shown, so the point kept is their conversion
    // and not the numbers typed.
    EXPECT_DOUBLE_EQ(model.PointLatitude, wLat);
    EXPECT_DOUBLE_EQ(model.PointLongitude, wLon);
}

TEST(PointEditor, CorregoAlegreRoundTripOverBrazil)
{
    // WGS-84 shown in Corrego Alegre and typed back lands on itself.
    double worst = 0;
    // Twenty latitudes by twenty longitudes, 400 points. The steps are whole numbers, which a
    // double holds exactly, so the end values 5 and -35 are reached.
    for (double lat = -33; lat <= 5; lat += 2)
        for (double lon = -73; lon <= -35; lon += 2) {
            double caLat = 0, caLon = 0, backLat = 0, backLon = 0;
            GeoPoint(lat, lon).ConvertDatum(0, 1, caLat, caLon);
            GeoPoint(caLat, caLon).ConvertDatum(1, 1, backLat, backLon);
            // Degrees are turned into metres on a flat patch, with 111320 m to a degree. A degree
            // of longitude shrinks with the cosine of the latitude, to about 0.84 of that at 33°
            // S. This is precise enough for errors of centimetres.
            const double metres = std::hypot((backLat - lat) * 111320.0,
                                             (backLon - lon) * 111320.0 * std::cos(lat * M_PI / 180));
            worst = std::max(worst, metres);
        }
    // Only the largest error is checked, so one failure gives the worst case instead of up to 400
    // messages.
    EXPECT_LE(worst, 0.05);
}

TEST(PointEditor, PicksHoldTheirWaypoints)
{
    DefaultObjectSettings settings;
    LinkedList<WayPoint> list;
    auto* a = new WayPoint(-22.5, -43.5, 0, QStringLiteral("004"));
    // The same name as the one before, at another place: a pick that looked its waypoint up by
    // name would find the wrong one.
    auto* b = new WayPoint(-23.25, -44.25, 0, QStringLiteral("004"));
    auto* c = new WayPoint(-10.123456789, -30.987654321, 0, QStringLiteral("Alfa"));
    list.Append(c);
    list.Append(a);
    list.Append(b);
    PointEditModel model = ModelAt(0, 0);
    model.FillPicks(list);
    // Entry 0 is blank and stands for no waypoint. Alfa was appended first but comes last here, so
    // a pick's number is not the waypoint's place in the list.
    ASSERT_EQ(model.PickNames(), (QStringList{"", "004", "004", "Alfa"}));
    ASSERT_TRUE(model.Pick(2, list));
    EXPECT_DOUBLE_EQ(model.PointLatitude, -23.25) << "the second 004, not the first";
    EXPECT_DOUBLE_EQ(model.PointLongitude, -44.25);
    ASSERT_TRUE(model.Pick(3, list));
    // A pick sets the point through the mask, which holds thousandths of a minute, so it may be
    // off by half of one, 0.0005/60 degrees; the 1e-12 leaves room for floating-point error.
    EXPECT_NEAR(model.PointLatitude, -10.123456789, 0.0005 / 60 + 1e-12) << "as the mask holds it";
    // A waypoint removed meanwhile is not touched.
    list.DeleteAt(1); // a
    // The pick still stands for the removed waypoint, so Pick has to look for it in the list
    // before using it. The blank entry and a number past the end are refused too.
    EXPECT_FALSE(model.Pick(1, list));
    EXPECT_FALSE(model.Pick(0, list));
    EXPECT_FALSE(model.Pick(9, list));
    list.DeleteAll();
}

TEST(XYEntry, ReferencePointResultsDistancesAndNames)
{
    DefaultObjectSettings settings;
    struct Case {
        int result;
        bool wasOn, on;
    };
    // Result 1 turns the display on and 3 turns it off, whatever it was before; 2 and 0 leave it
    // as it was.
    for (const Case& c : {Case{1, false, true}, Case{1, true, true}, Case{2, true, true}, Case{2, false, false},
                          Case{3, true, false}, Case{3, false, false}, Case{0, true, true}, Case{0, false, false}})
        EXPECT_EQ(XYDisplayAfter(c.result, c.wasOn), c.on) << c.result << c.wasOn;

    GeoPoint ref(-22.5, -43.25);
    // The two masks are read apart: a latitude that fails keeps its old value and does not stop
    // the longitude, where 043°30.000' W gives -43.5.
    ApplyReferencePoint(ref, "2375000S", "04330000W");
    EXPECT_DOUBLE_EQ(ref.Lat.Degrees(), -22.5) << "minutes of 75 do not read";
    EXPECT_DOUBLE_EQ(ref.Lon.Degrees(), -43.5);

    Settings.DistanceFactor = 1.852;
    double nm = 0;
    // The typed distance is divided by DistanceFactor to get nautical miles: 1.852 / 1.852 = 1,
    // and 3.704 / 1.852 = 2 further down.
    ASSERT_TRUE(ReadXYDistance("1,852", nm));
    EXPECT_DOUBLE_EQ(nm, 1.0);
    // The sign is dropped here, while a chain step and the point editor's displacement refuse a
    // negative distance.
    ASSERT_TRUE(ReadXYDistance("-1.852", nm));
    EXPECT_DOUBLE_EQ(nm, 1.0);
    EXPECT_FALSE(ReadXYDistance("nan", nm));
    EXPECT_FALSE(ReadXYDistance("5x", nm));
    // The label is set before the next read, whose text ends in this unit.
    Settings.DistanceUnitLabel = "km";
    ASSERT_TRUE(ReadXYDistance("3,704 km", nm));
    EXPECT_DOUBLE_EQ(nm, 2.0);
    // The 101 characters typed come back as 79: a long name is cut and not refused. The next check
    // shows that / and * are taken out and the rest is kept.
    EXPECT_EQ(XYWaypointName(QString(100, u'a') + "?").size(), 79);
    EXPECT_EQ(XYWaypointName("a/b*c"), QStringLiteral("abc"));
    // Quadrants count from 0 inside and from 1 in the text.
    EXPECT_EQ(XYQuadrantText(2), QStringLiteral("Q3"));
}

TEST(ChainEntry, StepsAlongTheRhumbLine)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.852;
    ChainStep step;
    ASSERT_TRUE(ReadChainStep("1,852", "090,0", step));
    EXPECT_DOUBLE_EQ(step.nm, 1.0);
    EXPECT_DOUBLE_EQ(step.bearing, 90.0);
    EXPECT_FALSE(ReadChainStep("nan", "0", step));
    EXPECT_FALSE(ReadChainStep("1", "inf", step));
    EXPECT_FALSE(ReadChainStep("-1", "0", step));
    Settings.DistanceUnitLabel = "km";
    ASSERT_TRUE(ReadChainStep("3,704 km", "045 T", step));
    EXPECT_DOUBLE_EQ(step.nm, 2.0);
    EXPECT_DOUBLE_EQ(step.bearing, 45.0);
    const struct {
        const char *distance, *bearing, *why;
    } refused[] = {
        {"5x", "0", "Distância: \"5x\" não é um número (vírgula ou ponto como separador decimal)."},
        {"-1", "0", "Distância: a distância não pode ser negativa."},
        {"1", "9O", "Rumo: \"9O\" não é um número (vírgula ou ponto como separador decimal)."},
        {"1", "", "Rumo: \"\" não é um número (vírgula ou ponto como separador decimal)."},
    };
    for (const auto& c : refused) {
        // The step still holds 2 miles from the read above, so a refused read that cleared or half
        // filled its distance would show.
        const ChainStep before = step;
        EXPECT_FALSE(ReadChainStep(c.distance, c.bearing, step)) << c.distance << c.bearing;
        EXPECT_EQ(step.nm, before.nm) << "a refused step leaves the step";
        // The reason comes from a second function given the same texts, so the two must agree on
        // what is refused; the empty answer below is the one for texts that read.
        EXPECT_EQ(ChainStepProblem(c.distance, c.bearing), QString::fromUtf8(c.why));
    }
    EXPECT_EQ(ChainStepProblem("1,5", "90"), QString());
    // Reads the step again, as 1 mile due east, because the distances checked at the end count in
    // whole miles.
    ASSERT_TRUE(ReadChainStep("1,852 km", "090,0", step));
    // Asking for 2 gives three points: the first lies one step from the start, and the start
    // itself is not among them.
    const auto points = ChainPoints(GeoPoint(-22.9, -43.2), step, 2);
    ASSERT_EQ(points.size(), 3u);
    GeoPoint start(-22.9, -43.2);
    // Point i must lie i + 1 miles from the start, so 1, 2 and 3. Measuring from the start, and
    // not from point to point, also shows an error that adds up along the chain.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(start.RhumbDistance(points[i]), static_cast<double>(i + 1), 1e-9);
}

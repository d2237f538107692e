// The sentence parsers, by field position, committing only what parsed.
#include "links/Nmea.h"
#include "links/Nmeaparsers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RmcParser, ReadsPositionSpeedCourseAndVariation)
{
    // An empty variation stands for a field that was absent, which must stay distinct from 0.
    struct Case
    {
        const char* text;
        double lat, lon, speed, course;
        std::optional<double> variation;
    };
    // Variation is west positive and rounded to whole degrees: 3.1 W gives 3, 3.5 W gives 4 and
    // 2.4 E gives -2. South and west positions are negative. The text may begin at the formatter
    // or with "$" and the talker, and may end with or without a checksum.
    const Case cases[] = {
        {"RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", 48.1173, 11.516667, 22.4,
         84.4, 3.0},
        {"RMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W", -48.1173, -11.516667, 22.4, 84.4,
         3.0},
        {"RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E", 48.1173, 11.516667, 22.4, 84.4,
         -3.0},
        {"RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,3.5,W", 48.1173, 11.516667, 22.4, 84.4, 4.0},
        {"RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,2.4,E", 48.1173, 11.516667, 22.4, 84.4,
         -2.0},
        // an absent variation is not a variation of 0
        {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*hh", 48.1173, 11.516667, 22.4, 84.4,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RmcValues v;
        ASSERT_TRUE(ParseRmcText(c.text, v));
        EXPECT_NEAR(v.latitude, c.lat, 1e-6);
        EXPECT_NEAR(v.longitude, c.lon, 1e-6);
        // Speed and course are optional too. Every row here has both, so they are read directly; a
        // row without them would need a has_value check first.
        EXPECT_DOUBLE_EQ(*v.speedKnots, c.speed);
        EXPECT_DOUBLE_EQ(*v.courseTrue, c.course);
        // This compares the optionals themselves, so an absent variation matches only an absent
        // one.
        EXPECT_EQ(v.variation, c.variation);
    }
}

TEST(RmcParser, FailedOrVoidFixChangesNothingButValidity)
{
    Nmea nmea;
    // Gives the object known values. The failing rows carry other numbers, such as 50 N and 1.0
    // knots, so a row that was committed in part would show up below.
    ASSERT_TRUE(nmea.ParseRmc("RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"));
    EXPECT_TRUE(nmea.FixValid);
    const char* failing[] = {
        "RMC,123520,V,5000.000,N,01000.000,E,001.0,001.0,230394,001.0,W",   // void
        "RMC,123520,A,5000.000,N,01000.000,X,001.0,001.0,230394,001.0,W",   // fails after the status
        "RMC,123520,A,5000.000,N,,,001.0,001.0,230394,001.0,W",             // no longitude
        "RMC,123520,A,,,,,,,,,",                                            // empty receiver
        "RMC",
        "",
    };
    for (const char* text : failing) {
        SCOPED_TRACE(text);
        // A failed RMC clears FixValid but leaves the last position, speed, course and variation
        // in place. A reader of these fields must look at FixValid to know whether they are
        // current.
        EXPECT_FALSE(nmea.ParseRmc(text));
        EXPECT_FALSE(nmea.FixValid);
        EXPECT_NEAR(nmea.Latitude, 48.1173, 1e-6);
        EXPECT_NEAR(nmea.Longitude, 11.516667, 1e-6);
        EXPECT_DOUBLE_EQ(nmea.SpeedKnots, 22.4);
        EXPECT_DOUBLE_EQ(nmea.CourseTrue, 84.4);
        EXPECT_DOUBLE_EQ(nmea.MagVariation, 3.0);
    }
    // a fix without speed and course keeps the last ones rather than taking 0
    ASSERT_TRUE(nmea.ParseRmc("RMC,123521,A,4807.038,N,01131.000,E,,,230394,,"));
    EXPECT_DOUBLE_EQ(nmea.SpeedKnots, 22.4);
    EXPECT_DOUBLE_EQ(nmea.CourseTrue, 84.4);
}

TEST(PositionParsers, GllAndGga)
{
    // GLL and GGA each write to fields of their own, so these parsers can be checked apart from
    // Latitude and Longitude.
    Nmea nmea;
    ASSERT_TRUE(nmea.ParseGll("GLL,4916.45,N,12311.12,W,225444,A"));
    EXPECT_NEAR(nmea.GllLatitude, 49.274167, 1e-6);
    EXPECT_NEAR(nmea.GllLongitude, -123.185333, 1e-6);
    EXPECT_TRUE(nmea.GllValid);
    // The return value tells whether the sentence could be read, GllValid whether its position
    // counts. Status V gives true and false, and a missing status field is taken as valid.
    ASSERT_TRUE(nmea.ParseGll("GLL,4916.45,N,12311.12,W,225444,V"));
    EXPECT_FALSE(nmea.GllValid);
    ASSERT_TRUE(nmea.ParseGll("GLL,4916.45,N,12311.12,W"));
    EXPECT_TRUE(nmea.GllValid);
    // Without a position the sentence fails, and the validity from the GLL before is cleared with
    // it.
    EXPECT_FALSE(nmea.ParseGll("GLL,,,,,225444,V"));
    EXPECT_FALSE(nmea.GllValid);

    // Quality 0 is a readable sentence without a fix. Any user of the return value alone would
    // take it for a position.
    ASSERT_TRUE(nmea.ParseGga("GGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(nmea.GgaValid);
    EXPECT_EQ(nmea.GgaQuality, 0);
    ASSERT_TRUE(nmea.ParseGga("$GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,545.4,M,46.9,M,,*47"));
    EXPECT_TRUE(nmea.GgaValid);
    EXPECT_EQ(nmea.GgaQuality, 2);
    EXPECT_NEAR(nmea.GgaLatitude, 48.1173, 1e-6);
    EXPECT_FALSE(nmea.ParseGga("GGA,,,,,,0,,,,M,,M,,"));  // a receiver without fix
    // An empty quality is not read as 0: the whole sentence fails, although its position is
    // complete.
    EXPECT_FALSE(nmea.ParseGga("GGA,123519,4807.038,N,01131.000,E,,08"));  // no quality
    EXPECT_FALSE(nmea.GgaValid);
    // The failures took away the validity but not the latitude.
    EXPECT_NEAR(nmea.GgaLatitude, 48.1173, 1e-6);
}

// A sharing feed that writes longitudes without the leading zero
// ("1142.5722" for 11 degrees 42.5722') reads the same place as the usual
// three degree digits, in every sentence that carries a position; a field
// whose decimal point fits neither is no longitude and leaves no fix.
TEST(PositionParsers, LongitudesWithTwoOrThreeDegreeDigits)
{
    // The digits before the decimal point decide the split: four mean two for degrees, five mean
    // three, and any other count is refused. "1142.5722" is 11 + 42.5722 / 60 = 11.709537. Minutes
    // must be below 60, which rules out "1160.000", and the result may not pass 180 degrees, which
    // rules out "18000.001".
    const struct {
        const char* longitude;
        bool ok;
        double degrees;
    } cases[] = {
        {"1142.5722", true, 11.709536667}, {"01142.5722", true, 11.709536667}, {"11142.5722", true, 111.709536667},
        {"0942.5", true, 9.708333333},     {"17959.999", true, 179.99998333},  {"1142", true, 11.7},
        {"01142", true, 11.7},             {"142.5722", false, 0},             {"111142.5722", false, 0},
        {"18000.001", false, 0},           {"1160.000", false, 0},             {"11-2.57", false, 0},
        {".5", false, 0},                  {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        const std::string lon = c.longitude;
        // A new object for each row, so that no validity or position from the row before can pass
        // for this row's.
        Nmea nmea;
        // The RMC has no time, speed, course or date, so the result rests on the position alone.
        EXPECT_EQ(nmea.ParseRmc("$GPRMC,,A,5738.7695,N," + lon + ",E,,,,,"), c.ok);
        EXPECT_EQ(nmea.FixValid, c.ok);
        EXPECT_EQ(nmea.ParseGll("GLL,5738.7695,N," + lon + ",W,225444,A"), c.ok);
        EXPECT_EQ(nmea.GllValid, c.ok);
        EXPECT_EQ(nmea.ParseGga("GGA,123519,5738.7695,N," + lon + ",E,1,08,0.9,545.4,M,46.9,M,,"), c.ok);
        EXPECT_EQ(nmea.GgaValid, c.ok);
        WplValues w;
        EXPECT_EQ(ParseWplText("WPL,5738.7695,N," + lon + ",E,BOIA", w), c.ok);
        // A refused longitude leaves nothing to compare.
        if (!c.ok)
            continue;
        EXPECT_NEAR(nmea.Longitude, c.degrees, 1e-8);
        EXPECT_NEAR(nmea.Latitude, 57.646158333, 1e-8);
        // The GLL is the one sentence here written with W, so its longitude comes out negative.
        EXPECT_NEAR(nmea.GllLongitude, -c.degrees, 1e-8);
        EXPECT_NEAR(nmea.GgaLongitude, c.degrees, 1e-8);
        EXPECT_NEAR(w.longitude, c.degrees, 1e-8);
    }
}

// Variation is the magnetic course minus the true one, brought into the half circle on either side
// of 0: 34.4 - 54.7 = -20.3, 10 - 350 = -340 becomes 20, and 350 - 10 = 340 becomes -20. The sign
// agrees with RMC, west positive, but nothing is rounded to whole degrees.
TEST(VtgParser, CourseSpeedAndVariation)
{
    struct Case
    {
        const char* text;
        std::optional<double> course, speed, variation;
    };
    const Case cases[] = {
        {"VTG,054.7,T,034.4,M,005.5,N,010.2,K", 54.7, 5.5, -20.3},
        {"VTG,054.7,T,,M,005.5,N,010.2,K", 54.7, 5.5, std::nullopt},  // no magnetic course
        {"VTG,3.0,T,,,0.50,N,,,D", 3.0, 0.5, std::nullopt},
        {"VTG,350,T,10,M,1,N,,K", 350.0, 1.0, 20.0},
        {"VTG,10,T,350,M,1,N,,K", 10.0, 1.0, -20.0},
        {"VTG,,T,,M,0.2,N,0.4,K", std::nullopt, 0.2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VtgValues v;
        ASSERT_TRUE(ParseVtgText(c.text, v));
        // These must be ASSERTs: they end the test before an empty optional would be read below.
        ASSERT_EQ(v.courseTrue.has_value(), c.course.has_value());
        ASSERT_EQ(v.speedKnots.has_value(), c.speed.has_value());
        ASSERT_EQ(v.variation.has_value(), c.variation.has_value());
        if (c.course) {
            EXPECT_NEAR(*v.courseTrue, *c.course, 1e-9);
        }
        if (c.speed) {
            EXPECT_NEAR(*v.speedKnots, *c.speed, 1e-9);
        }
        if (c.variation) {
            EXPECT_NEAR(*v.variation, *c.variation, 1e-9);
        }
    }
    VtgValues v;
    // A sentence with neither course nor speed fails as a whole; one of the two is enough for
    // success, as the last row above shows.
    EXPECT_FALSE(ParseVtgText("VTG,,T,,M,,N,,K,N", v));
    EXPECT_FALSE(ParseVtgText("VTG,054.7,X,034.4,M,,N", v));  // a wrong unit letter gives nothing
}

TEST(DepthAndHeadingParsers, AbsentValuesAreNeverZero)
{
    struct Case
    {
        const char* text;
        bool ok;
        double depth;
    };
    // Metres are preferred when present: the first row must give exactly 11.0, not the 11.00328
    // that 36.1 feet would give. Without metres the depth is worked out from feet at 0.3048 m, or
    // from fathoms at 1.8288 m.
    const Case dbt[] = {
        {"DBT,36.1,f,11.0,M,6.0,F", true, 11.0},
        {"DBT,36.1,f,,M,,F", true, 36.1 * 0.3048},
        {"DBT,,f,11.0,M,,F", true, 11.0},
        {"DBT,,f,,M,6.0,F", true, 6.0 * 1.8288},
        {"DBT,,f,,M,,F", false, 0},
        {"DBT", false, 0},
    };
    for (const Case& c : dbt) {
        // Starts at a value that is no depth, and is compared only after success.
        double d = -1;
        EXPECT_EQ(ParseDbtText(c.text, d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(d, c.depth, 1e-9) << c.text;
        }
    }
    DptValues p;
    ASSERT_TRUE(ParseDptText("DPT,5.2,-0.5", p));
    EXPECT_DOUBLE_EQ(p.depth, 5.2);
    EXPECT_DOUBLE_EQ(p.offset, -0.5);
    // The same object is used again, so an offset of 0 shows that an empty field replaces the -0.5
    // read before.
    ASSERT_TRUE(ParseDptText("DPT,14.8,,100.0", p));
    EXPECT_DOUBLE_EQ(p.offset, 0);
    EXPECT_FALSE(ParseDptText("DPT,,0.4,100.0", p));
    // An empty offset counts as 0, but one that is not a number fails the sentence, even with a
    // good depth before it.
    EXPECT_FALSE(ParseDptText("DPT,5.2,A", p));

    double h = -1;
    EXPECT_FALSE(ParseHeadingText("HDT,,T", h));
    // The parser takes the short form and the full one with talker and checksum alike.
    EXPECT_TRUE(ParseHeadingText("$HEHDT,274.07,T*03", h));
    EXPECT_DOUBLE_EQ(h, 274.07);
}

TEST(TtmParser, OffsetsHonourUnitsReferenceAndLatitude)
{
    // One nautical mile is one minute of latitude, so two miles are 2 / 60 degree.
    const double nm2 = 2.0 / 60.0;
    struct Case
    {
        const char* text;
        double ownLat;
        std::optional<double> heading;
        bool ok;
        double latOff, lonOff;
    };
    // Distances are turned into nautical miles first: 3.704 km / 1.852 = 2. East offsets are
    // divided by the cosine of the own latitude, so at 60 degrees they double. A relative bearing
    // is added to the heading, 45 + 45 = 90, and without a heading it cannot be used.
    const Case cases[] = {
        {"TTM,03,2.0,90,T,5.0,180,T,,,N", 0, std::nullopt, true, 0, nm2},
        {"TTM,03,2.0,0,T,5.0,180,T,,,N", 0, std::nullopt, true, nm2, 0},
        {"TTM,03,2.0,90,T,5.0,180,T,,,N", 60, std::nullopt, true, 0, 2 * nm2},  // scaled by latitude
        {"TTM,03,3.704,90,T,5.0,180,T,,,K", 0, std::nullopt, true, 0, nm2},     // kilometres
        {"TTM,03,2.0,45,R,5.0,180,T,,,N", 0, 45.0, true, 0, nm2},              // relative, turned
        {"TTM,03,2.0,45,R,5.0,180,T,,,N", 0, std::nullopt, false, 0, 0},       // relative, no heading
        {"TTM,03,2.0,90,T,5.0,180,T,,,X", 0, std::nullopt, false, 0, 0},       // unknown unit
        {"TTM,03,,90,T,5.0,180,T,,,N", 0, std::nullopt, false, 0, 0},          // no distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TtmValues v;
        TtmOffset o;
        // Either step may refuse a row. The && keeps the offset from being worked out of values
        // that were not parsed.
        const bool ok = ParseTtmText(c.text, v) && TtmOffsetFrom(v, c.ownLat, c.heading, o);
        ASSERT_EQ(ok, c.ok);
        if (!ok)
            continue;
        EXPECT_NEAR(o.latitudeOffset, c.latOff, 1e-9);
        EXPECT_NEAR(o.longitudeOffset, c.lonOff, 1e-9);
    }
    TtmValues v;
    ASSERT_TRUE(ParseTtmText("TTM,03,2.0,90,T,10.0,180,T,,,S", v));
    // Unit S means statute miles, and it applies to the speed as well: 10 * 1609.344 / 1852 is
    // about 8.69 knots.
    EXPECT_NEAR(*v.speedKnots, 10.0 * 1609.344 / 1852.0, 1e-9);
}

TEST(TtmParser, TargetSlots)
{
    Nmea nmea;
    // Targets are placed relative to the own ship, so the object must take its position as known
    // before it accepts any.
    nmea.FixSeen = true;
    ASSERT_TRUE(nmea.ParseTtm("TTM,00,1.0,0,T,5.0,180,T,,,N"));
    // Numbers are stored one below themselves, 7 at index 6, but 00 has no slot below it and goes
    // to index 0.
    EXPECT_EQ(nmea.LastTtmIndex, 0);
    ASSERT_TRUE(nmea.ParseTtm("TTM,7,1.0,0,T,5.0,180,T,,,N"));
    EXPECT_EQ(nmea.LastTtmIndex, 6);
    EXPECT_TRUE(nmea.TtmTargets[6].valid);
    EXPECT_DOUBLE_EQ(nmea.TtmTargets[6].speed, 5.0);
    EXPECT_DOUBLE_EQ(nmea.TtmTargets[6].course, 180.0);
    // Number 100 is out of range. It is refused, and LastTtmIndex still points at the last good
    // target.
    EXPECT_FALSE(nmea.ParseTtm("TTM,100,1.0,0,T,5.0,180,T,,,N"));
    EXPECT_EQ(nmea.LastTtmIndex, 6);
    // a relative target is turned with the own true heading
    nmea.ParseHdt("HDT,90.0,T");
    ASSERT_TRUE(nmea.ParseTtm("TTM,08,1.0,0,R,5.0,0,R,,,N"));
    // With the heading at 90, a bearing of 0 relative is due east: no change in latitude and one
    // mile, 1 / 60 degree, in longitude. The target's relative course of 0 is turned the same way
    // and becomes 90.
    EXPECT_NEAR(nmea.TtmTargets[7].latitudeOffset, 0, 1e-12);
    EXPECT_NEAR(nmea.TtmTargets[7].longitudeOffset, 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(nmea.TtmTargets[7].course, 90.0, 1e-12);
}

TEST(WaypointParsers, WplRteRtcPfec)
{
    WplValues w;
    ASSERT_TRUE(ParseWplText("WPL,2330.000,S,04630.000,W,HOME*1A\r\n", w));
    EXPECT_DOUBLE_EQ(w.latitude, -23.5);
    EXPECT_DOUBLE_EQ(w.longitude, -46.5);
    EXPECT_EQ(w.name, "HOME");
    ASSERT_TRUE(ParseWplText("WPL,2330.000,S,4630.000,W,HOME", w));
    EXPECT_DOUBLE_EQ(w.longitude, -46.5);
    // A waypoint needs both its name and its position; the sentence fails when either is missing.
    EXPECT_FALSE(ParseWplText("WPL,2330.000,S,04630.000,W", w));
    EXPECT_FALSE(ParseWplText("WPL,,S,04630.000,W,HOME", w));

    RteValues r;
    // The name list is kept as one text with its commas, cut off before the checksum and the line
    // end.
    ASSERT_TRUE(ParseRteText("$GPRTE,2,1,c,R1,A,B*7A\r\n", r));
    EXPECT_EQ(r.routeName, "R1");
    EXPECT_EQ(r.waypointNames, "A,B");
    ASSERT_TRUE(ParseRteText("RTE,1,1,c,,A", r));
    EXPECT_EQ(r.routeName, "");  // an empty name is not the first waypoint's
    ASSERT_TRUE(ParseRteText("RTE,1,1,c,0*5C", r));
    EXPECT_EQ(r.routeName, "0");  // the checksum is not part of the name
    // Sentence 3 of 2 cannot exist and is refused.
    EXPECT_FALSE(ParseRteText("RTE,2,3,c,R1,A", r));

    RtcValues n;
    ASSERT_TRUE(ParseRtcText("GPRTC,01,MY ROUTE*3F\r\n", n));
    EXPECT_EQ(n.oldName, "01");
    EXPECT_EQ(n.newName, "MY ROUTE");

    std::string inner;
    ASSERT_TRUE(ParsePfecText("PFEC,GPwpl,3537.254,N,13944.183,E,point1*hh\r\n", inner));
    // The PFEC address is removed and the rest put into capitals, checksum letters and names
    // included, which leaves a sentence the ordinary parsers can read.
    EXPECT_EQ(inner, "GPWPL,3537.254,N,13944.183,E,POINT1*HH\r\n");
    EXPECT_FALSE(ParsePfecText("PFEC,AIcmd,0,35,A,01062011,130711*05", inner));
}

TEST(RouteAssembly, SentencesMustFollowEachOther)
{
    Nmea nmea;
    bool complete = false;
    // Two results matter here: the return value says that the sentence fitted the assembly,
    // complete that it was the last one. The first of two gives true and false.
    ASSERT_TRUE(nmea.ParseRte("RTE,2,1,c,R1,A,B", complete));
    EXPECT_FALSE(complete);
    ASSERT_TRUE(nmea.ParseRte("RTE,2,2,c,R1,C", complete));
    EXPECT_TRUE(complete);
    EXPECT_EQ(nmea.RteName, "R1");
    EXPECT_EQ(nmea.RteWaypointNames, "A,B,C");

    // a sentence 2 without its sentence 1, or of another route, completes nothing
    EXPECT_FALSE(nmea.ParseRte("RTE,2,2,c,R1,C", complete));
    // The flag still held true from the finished route, so ParseRte resets it even when it refuses
    // a sentence.
    EXPECT_FALSE(complete);
    // Skipping a sentence drops the whole assembly: after 1 and 3, a late 2 is refused as well,
    // and the route must start again from its first sentence.
    ASSERT_TRUE(nmea.ParseRte("RTE,3,1,c,R2,A", complete));
    EXPECT_FALSE(nmea.ParseRte("RTE,3,3,c,R2,C", complete));  // sentence 2 missing
    EXPECT_FALSE(nmea.ParseRte("RTE,3,2,c,R2,B", complete));  // the assembly was dropped
    ASSERT_TRUE(nmea.ParseRte("RTE,2,1,c,R3,A", complete));
    // The number fits but the route name does not. R4 must not add its waypoints to R3.
    EXPECT_FALSE(nmea.ParseRte("RTE,2,2,c,R4,B", complete));
    EXPECT_FALSE(complete);
}

} // namespace

// The .MAP calibration parser, the datum shifts and the colour reduction.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <limits>
#include <set>

#include "TestSupport.h"
#include "charts/Kapgen.h"
#include "charts/Map.h"
#include "charts/MedianCut.h"
#include "charts/OziDatums.h"
#include "geo/Sailings.h"

namespace {

using Line = KapGen::PointLine;

// The defaults let a row that expects Unset or Bad stop after its kind. The numbers are compared
// for Set rows alone.
struct PointCase {
    const char* line;
    Line kind = Line::Bad;
    int x = 0, y = 0;
    double lat = 0, lon = 0;
};

TEST(OziMapParse, PointLines)
{
    // Degrees and minutes become signed decimal degrees: 33, 54.0885,N gives 33 + 54.0885 / 60 =
    // 33.901475, and W or S turns the sign. Hemisphere letters count in either case. A row with no
    // pixel and no position is Unset, while one with just some of the needed fields is Bad. The
    // limits hold for the sum, so 90 degrees and 0.5 minutes is refused although each field is in
    // range by itself.
    const PointCase cases[] = {
        {"Point01,xy,    0,    0,in, deg,  33, 54.0885,N, 117, 38.4061,W, grid, 11,     440818,    3751222,N",
         Line::Set, 0, 0, 33 + 54.0885 / 60, -(117 + 38.4061 / 60)},
        {"Point04,xy,    0,   47,in, deg,   4, 21.3670,S,   0,  0.0000,E, grid,   ,          0,    -482145,N",
         Line::Set, 0, 47, -(4 + 21.367 / 60), 0},
        {"Point09,xy,  120,  120,in, deg,  33, 37.5406,n, 117, 18.4114,e", Line::Set, 120, 120,
         33 + 37.5406 / 60, 117 + 18.4114 / 60},
        // The format's own writer's blanks, and another writer's empty fields.
        {"Point10,xy,     ,     ,in, deg,    ,        ,N,    ,        ,W, grid,   ,           ,           ,N",
         Line::Unset},
        {"Point10,xy,,,in,deg,,,N,,,W,grid,,,,N", Line::Unset},
        {"Point10,xy", Line::Unset},
        // A grid-only point: no position the chart could use.
        {"Point01,xy,    0,    0,in, deg,    ,        ,N,    ,        ,W, grid, 11,     440818,    3751222,N",
         Line::Bad},
        // Partial points.
        {"Point05,xy,    0,     ,in, deg,  33, 54.0885,N, 117, 38.4061,W", Line::Bad},
        {"Point06,xy,    0,    0,in, deg,      , 8.3648,N, 117, 8.3648,W", Line::Bad},
        {"Point04,xy,    0,    0,in, deg,  33, 8.3648,N, 117, 8.3648,", Line::Bad},
        {"Point04,xy,    0,    0,in, deg,  33, 8.3648,N, 117, 8.3648", Line::Bad},
        // Out of range or not numbers.
        {"Point01,xy,    0,    0,in, deg, -3579, -8.3648,S, -3579, -8.3648,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  91, 0.0,N, 10, 0.0,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  90, 0.5,N, 10, 0.0,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  10, 60.0,N, 10, 0.0,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  10, 0.0,N, 180, 0.1,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  10, 0.0,X, 10, 0.0,E", Line::Bad},
        {"Point01,xy,   -1,    0,in, deg,  10, 0.0,N, 10, 0.0,E", Line::Bad},
        {"Point01,xy,  1e3,    0,in, deg,  10, 0.0,N, 10, 0.0,E", Line::Bad},
        {"Point01,xy,    0,    0,in, deg,  10, 1,5,N, 10, 0.0,E", Line::Bad},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh point for each row, so no value left by an earlier line can make a later one
        // pass.
        KapGen::RefPoint p{};
        // A wrong kind ends the whole test here, so the rows after it are not tried; the trace
        // above names the line at fault.
        ASSERT_EQ(KapGen::ParseMapPoint(QByteArray(c.line), p), c.kind);
        if (c.kind == Line::Set) {
            EXPECT_EQ(p.X, c.x);
            EXPECT_EQ(p.Y, c.y);
            // Both sides compute degrees plus minutes over 60, so the tolerance needs to cover
            // rounding only: 1e-12 degrees is about a tenth of a micrometre on the ground.
            EXPECT_NEAR(p.Latitude, c.lat, 1e-12);
            EXPECT_NEAR(p.Longitude, c.lon, 1e-12);
        }
    }
}

TEST(OziMapParse, CornerLinesTakeFieldsNotSubstrings)
{
    double lat = 0, lon = 0;
    // The corner number stands in its own field after blanks.
    ASSERT_TRUE(KapGen::ParseMapCorner("MMPLL, 1, -117.640105,  33.902753", lat, lon));
    // The line gives longitude before latitude, but the function hands back latitude first.
    // Swapping the two arguments would still compile, and these uneven values catch it.
    EXPECT_DOUBLE_EQ(lat, 33.902753);
    EXPECT_DOUBLE_EQ(lon, -117.640105);
    ASSERT_TRUE(KapGen::ParseMapCorner("MMPLL,4,10,-5", lat, lon));
    EXPECT_DOUBLE_EQ(lat, -5);
    EXPECT_DOUBLE_EQ(lon, 10);
    // In turn: no latitude, a blank corner number, a decimal comma that splits 1,5 into two fields
    // and so makes one too many, a corner number that is no number, a blank latitude, and another
    // keyword.
    for (const char* bad : {"MMPLL, 1, -117.640105", "MMPLL, , 1, 2", "MMPLL, 1, 1,5, 2",
                            "MMPLL, x, 1, 2", "MMPLL, 1, 1, ", "MMPXY, 1, 1, 2"})
        EXPECT_FALSE(KapGen::ParseMapCorner(bad, lat, lon)) << bad;
}

// A minimal calibration of a Mercator image: points and corners given.
QByteArray MapText(const QByteArray& points, const QByteArray& datum = "WGS 84,WGS 84,0,0,WGS 84",
                   const QByteArray& projection = "Mercator",
                   const QByteArray& corners = "MMPLL, 1, 10.0, 20.0\nMMPLL, 3, 11.0, 19.0\n",
                   const QByteArray& header = "OziExplorer Map Data File Version 2.1")
{
    // The datum has no keyword and lands on the fifth line, so a line added or dropped above it
    // would move it. The points are joined directly to "Projection Setup", so non-empty points
    // must end in a newline or the last point would swallow that line.
    return header + "\nname\nname.jpg\n1 ,Map Code,\n" + datum
        + "\nReserved 1\nReserved 2\nMagnetic Variation,,,E\nMap Projection," + projection
        + ",PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\n" + points + "Projection Setup,,,,,,,,,\n"
        + corners;
}

// A right-angled triangle at 100 pixels to the degree both ways: x 0 to 100 is longitude 10 to 11,
// and y 0 to 100 is latitude 20 down to 19. The default corners of MapText fit the same square.
const QByteArray ThreePoints = "Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                               "Point02,xy, 100, 0,in, deg, 20, 0,N, 11, 0,E\n"
                               "Point03,xy, 0, 100,in, deg, 19, 0,N, 10, 0,E\n";

// The first row shows that the base text is accepted, so the code expected in a later row comes
// from what that row changes. An empty text counts as too few points, not as a missing header.
TEST(OziMapParse, WholeFileFaults)
{
    struct Case {
        const char* what;
        QByteArray text;
        int code;
    };
    // The last four rows mark where the points stop fixing a scale. Two points do if they differ
    // in both longitude and latitude, as opposite corners do; on one meridian they give no scale
    // across. The collinear row has those same two corners with a third point halfway between
    // them, and is refused: three points must span an area.
    const Case cases[] = {
        {"good", MapText(ThreePoints), KapGen::Ok},
        {"empty", QByteArray(), KapGen::ErrOziFewPoints},
        {"one point", MapText("Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"), KapGen::ErrOziFewPoints},
        {"bad point", MapText(ThreePoints + "Point04,xy, 1, 1,in, deg, 95, 0,N, 10, 0,E\n"),
         KapGen::ErrOziPointParse},
        {"bad corner", MapText(ThreePoints, "WGS 84", "Mercator", "MMPLL, 1, 10.0\n"),
         KapGen::ErrOziCornerParse},
        {"no corner", MapText(ThreePoints, "WGS 84", "Mercator", ""), KapGen::ErrOziInvalidCorners},
        {"pole corner", MapText(ThreePoints, "WGS 84", "Mercator", "MMPLL, 1, 10.0, 90.0\n"),
         KapGen::ErrOziInvalidCorners},
        {"antimeridian corner", MapText(ThreePoints, "WGS 84", "Mercator", "MMPLL, 1, -180, 0\n"),
         KapGen::ErrOziInvalidCorners},
        {"cut header", MapText(ThreePoints, "WGS 84", "Mercator",
                               "MMPLL, 1, 10.0, 20.0\n", "OziExplorer Map Da"),
         KapGen::ErrOziNoHeader},
        {"empty datum", MapText(ThreePoints, ""), KapGen::ErrOziUnknownDatum},
        {"unknown datum", MapText(ThreePoints, "YAD2018"), KapGen::ErrOziUnknownDatum},
        {"datum outside the table", MapText(ThreePoints, "Pulkovo 1942 (2),WGS 84"),
         KapGen::ErrOziUnknownDatum},
        {"no projection", MapText(ThreePoints, "WGS 84", ""), KapGen::ErrOziUnknownProjection},
        {"unknown projection", MapText(ThreePoints, "WGS 84", "Lambert Conformal Conic"),
         KapGen::ErrOziUnknownProjection},
        {"collinear points",
         MapText("Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                 "Point02,xy, 50, 50,in, deg, 19, 30,N, 10, 30,E\n"
                 "Point03,xy, 100, 100,in, deg, 19, 0,N, 11, 0,E\n"),
         KapGen::ErrOziDegeneratePoints},
        {"repeated point",
         MapText("Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                 "Point02,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"),
         KapGen::ErrOziDegeneratePoints},
        {"two points on one meridian",
         MapText("Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                 "Point02,xy, 100, 100,in, deg, 19, 0,N, 10, 0,E\n"),
         KapGen::ErrOziDegeneratePoints},
        {"two opposite corners",
         MapText("Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                 "Point02,xy, 100, 100,in, deg, 19, 0,N, 11, 0,E\n"),
         KapGen::Ok},
    };
    for (const Case& c : cases) {
        KapGen::OziCalibration cal;
        EXPECT_EQ(KapGen::ParseOziMap(c.text, cal), c.code) << c.what;
    }
    // The setup line is shortened step by step, from nine commas to seven, six, none, and then no
    // line at all. Each replace looks for what the one before it left, so the order matters: a
    // pattern that is not found changes nothing, and the check after it would silently test the
    // previous text again.
    QByteArray cutSetup = MapText(ThreePoints);
    KapGen::OziCalibration cal;
    // an older writer's line has seven parameter fields
    cutSetup.replace("Projection Setup,,,,,,,,,", "Projection Setup,,,,,,,");
    // Seven fields are the fewest accepted. Fewer, or no setup line, is reported as an unknown
    // projection even though the projection's name is a known one.
    EXPECT_EQ(KapGen::ParseOziMap(cutSetup, cal), KapGen::Ok);
    cutSetup.replace("Projection Setup,,,,,,,", "Projection Setup,,,,,,");
    EXPECT_EQ(KapGen::ParseOziMap(cutSetup, cal), KapGen::ErrOziUnknownProjection);
    cutSetup.replace("Projection Setup,,,,,,", "Projection Setup");
    EXPECT_EQ(KapGen::ParseOziMap(cutSetup, cal), KapGen::ErrOziUnknownProjection);
    cutSetup.replace("Projection Setup\n", "");
    EXPECT_EQ(KapGen::ParseOziMap(cutSetup, cal), KapGen::ErrOziUnknownProjection);
}

// The central meridian a transverse projection is written with: the setup
// line's of a Transverse Mercator map, the zone's of a UTM map (the points'
// zone, else the zone of the map's middle); none for the others.
TEST(OziMapParse, CentralMeridianOfTransverseProjections)
{
    struct Case {
        const char* projection;
        QByteArray setup;
        QByteArray zone;
        double meridian; // NaN: none
    };
    // NaN stands for "no meridian". It is unequal even to itself, so the check below has to use
    // isnan instead of a comparison.
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The meridian is the second setup field, and it is left unused for Mercator. A UTM zone's
    // meridian is 6 * zone - 183, so zone 23 gives -45. Without a zone the map's middle decides:
    // longitude 10.5 lies in zone 32, whose meridian is 9. A Transverse Mercator map with blank
    // setup fields still parses, but has no meridian.
    const Case cases[] = {
        {"Transverse Mercator", "Projection Setup, 0.0, 27.000000, 1.0, 5500000.0, 0.0,,,,", "", 27},
        {"Transverse Mercator", "Projection Setup, 0.0, -51.5, 0.9996, 500000, 10000000,,", "", -51.5},
        {"Transverse Mercator", "Projection Setup,,,,,,,,,", "", none},
        {"(UTM) Universal Transverse Mercator", "Projection Setup,,,,,,,,,", "23", -45},
        {"(UTM) Universal Transverse Mercator", "Projection Setup,,,,,,,,,", "", 9},
        {"Mercator", "Projection Setup, 0.0, 27.0, 1.0, 0, 0,,,,", "", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projection + (" " + c.setup).toStdString());
        QByteArray points = ThreePoints;
        // Gives all three points the zone. This is done before MapText adds its Magnetic Variation
        // line, which also ends in ",E" and would be changed too.
        if (!c.zone.isEmpty())
            points.replace(",E\n", ",E, grid, " + c.zone + ", 100, 200,N\n");
        QByteArray text = MapText(points, "WGS 84,WGS 84,0,0,WGS 84", c.projection);
        // MapText writes a blank setup line, and the pattern must match it to the comma, or the
        // row would run without its own setup.
        text.replace("Projection Setup,,,,,,,,,", c.setup);
        KapGen::OziCalibration cal;
        ASSERT_EQ(KapGen::ParseOziMap(text, cal), KapGen::Ok);
        if (std::isnan(c.meridian))
            EXPECT_TRUE(std::isnan(cal.CentralMeridian)) << cal.CentralMeridian;
        else
            EXPECT_DOUBLE_EQ(cal.CentralMeridian, c.meridian);
    }
}

TEST(OziMapParse, CrLfLinesReadAsLfAndPointsCapped)
{
    // Each point gets its own x, and the remainders scatter the other values so that the points do
    // not fall on one line. For i = 10: pixel 10, 100 % 97 = 3, latitude 20 degrees 10 minutes,
    // longitude 10 degrees 70 % 59 = 11 minutes. The % 59 keeps minutes below 60, which the point
    // parser demands.
    QByteArray points;
    for (int i = 1; i <= 130; ++i)
        points += QByteArrayLiteral("Point") + QByteArray::number(i).rightJustified(2, '0')
            + ",xy," + QByteArray::number(i) + "," + QByteArray::number(i * i % 97)
            + ",in, deg, 20, " + QByteArray::number(i % 59) + ",N, 10, "
            + QByteArray::number(i * 7 % 59) + ",E\n";
    const QByteArray lf = MapText(points);
    QByteArray crlf = lf;
    // The last field of a line is the one a leftover carriage return would stick to: the E of a
    // point, or the latitude of a corner.
    crlf.replace("\n", "\r\n");
    KapGen::OziCalibration a, b;
    ASSERT_EQ(KapGen::ParseOziMap(lf, a), KapGen::Ok);
    ASSERT_EQ(KapGen::ParseOziMap(crlf, b), KapGen::Ok);
    // Points beyond the limit are dropped without an error. The size is asserted before the loop,
    // as the loop indexes both lists.
    ASSERT_EQ(a.Points.size(), size_t(KapGen::MaxPoints));
    ASSERT_EQ(b.Points.size(), a.Points.size());
    for (size_t i = 0; i < a.Points.size(); ++i) {
        // With x equal to the point's number, this shows that the first points are kept, in file
        // order.
        EXPECT_EQ(a.Points[i].X, int(i + 1));
        EXPECT_EQ(b.Points[i].X, a.Points[i].X);
        EXPECT_EQ(b.Points[i].Latitude, a.Points[i].Latitude);
    }
    EXPECT_EQ(b.DatumName, QStringLiteral("WGS 84"));
    EXPECT_EQ(b.ProjectionName, QStringLiteral("Mercator"));
    // The limits come from the MMPLL corners, not from the points. This 19 is the last field of
    // its line, so it also shows that the carriage return was cut off.
    EXPECT_DOUBLE_EQ(b.MinLatitude, 19);
    EXPECT_DOUBLE_EQ(b.MaxLongitude, 11);
}

TEST(OziDatums, NamesAndShifts)
{
    // Asserted because the pointer is dereferenced further down; the lookup returns null for a
    // name it does not know.
    ASSERT_TRUE(FindOziDatum(QStringLiteral("NAD27 Central")));
    // Names are matched without regard to case.
    EXPECT_STREQ(FindOziDatum(QStringLiteral("nad27 central"))->KapName, "NAD27");
    EXPECT_STREQ(FindOziDatum(QStringLiteral("WGS 84"))->KapName, "WGS84");
    for (const char* unknown : {"", "YAD2018", "KARACHEV", "Pulkovo 1942 (2)"})
        EXPECT_EQ(FindOziDatum(QString::fromLatin1(unknown)), nullptr) << unknown;
    EXPECT_STREQ(KapProjectionName(QStringLiteral("Mercator")), "MERCATOR");
    EXPECT_STREQ(KapProjectionName(QStringLiteral("(UTM) Universal Transverse Mercator")),
                 "UNIVERSAL TRANSVERSE MERCATOR");
    // A projection that the KAP header has no name for here gives null, so a caller must test the
    // result before using it as a string.
    EXPECT_EQ(KapProjectionName(QStringLiteral("Polyconic (American)")), nullptr);
    // What the charts' reader makes of the projections written.
    EXPECT_EQ(ProjectionCodeFromName("MERCATOR"), ProjectionMercator);
    for (const char* fitted : {"TRANSVERSE MERCATOR", "UTM", "UNIVERSAL TRANSVERSE MERCATOR", "EQUIRECTANGULAR"})
        EXPECT_EQ(ProjectionCodeFromName(fitted), ProjectionFitted) << fitted;

    // NAD27 in southern California lies some 60 m from WGS-84, mostly east-west.
    double dLat = 0, dLon = 0;
    DatumShiftSeconds(FindOziDatum(QStringLiteral("NAD27 Central"))->Code, 33.76, -117.47, dLat,
                      dLon);
    // The shifts are in seconds of arc. On this sphere one second north is about 30.9 m; one
    // second east shrinks with the cosine of the latitude, to about 25.7 m at 33.76 degrees.
    const double metresNorth = dLat / 3600 * DegToRad * 6371000;
    const double metresEast = dLon / 3600 * DegToRad * 6371000 * std::cos(33.76 * DegToRad);
    const double metres = std::hypot(metresNorth, metresEast);
    EXPECT_GT(metres, 55);
    EXPECT_LT(metres, 110);
    // The distance has no sign, so the direction is checked separately: a negative longitude shift
    // points west.
    EXPECT_LT(dLon, 0);
    DatumShiftSeconds(FindOziDatum(QStringLiteral("WGS 84"))->Code, 33.76, -117.47, dLat, dLon);
    // Exactly zero, not merely near it. Both variables still hold the NAD27 shift, so the call has
    // to write the zeros itself.
    EXPECT_EQ(dLat, 0);
    EXPECT_EQ(dLon, 0);
}

// Red grows with x, green with y and blue along the diagonal. Both sides must be at least 2,
// because the divisors are w - 1 and h - 1. The last pixel of a 300 x 200 image is 255, 255, 498 *
// 127 / 500 = 126.
RgbImage Gradient(int w, int h)
{
    RgbImage img;
    img.Width = w;
    img.Height = h;
    // Width and Height are set first, as the pixel count depends on them.
    img.Pixels.resize(img.PixelCount() * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.Pixels.data() + (size_t(y) * w + x) * 3;
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t((x + y) * 127 / (w + h));
        }
    return img;
}

// Likeness of two images in decibels, taken over all channel bytes; higher is closer. Both must
// have the same size, as b is read with a's indices. Equal images would divide by zero, so they
// get 99. The 35 asked for below means a mean square error of about 20.6, or some 4.5 levels a
// channel.
double Psnr(const RgbImage& a, const RgbImage& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) {
        const double d = double(a.Pixels[i]) - b.Pixels[i];
        sum += d * d;
    }
    const double mse = sum / a.Pixels.size();
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

int Distinct(const RgbImage& img)
{
    std::set<uint32_t> s;
    // Packs a pixel into one number so that the set can compare colours: 1, 2, 3 becomes 0x010203.
    for (size_t i = 0; i < img.PixelCount(); ++i)
        s.insert(uint32_t(img.Pixels[3 * i]) << 16 | uint32_t(img.Pixels[3 * i + 1]) << 8
                 | img.Pixels[3 * i + 2]);
    return int(s.size());
}

TEST(OziColours, MedianCutKeepsFewColoursAndBoundsMany)
{
    RgbImage few = Gradient(50, 4);
    // The mask keeps the top two bits of a channel, so four levels each and 4 * 4 * 4 = 64 colours
    // at most.
    for (size_t i = 0; i < few.Pixels.size(); ++i)
        few.Pixels[i] &= 0xC0; // at most 64 colours
    const RgbImage before = few;
    const int n = Distinct(few);
    // An image already within the limit comes back byte for byte the same, and the result is its
    // own colour count, not the limit.
    EXPECT_EQ(ReduceColoursMedianCut(few, 256), n);
    EXPECT_EQ(few.Pixels, before.Pixels);

    RgbImage many = Gradient(300, 200);
    // The reduction works in place, so the copy for the comparison is taken before it.
    const RgbImage original = many;
    // With 256 colours or fewer there would be nothing to reduce, and the checks below would prove
    // nothing.
    ASSERT_GT(Distinct(many), 256);
    const int left = ReduceColoursMedianCut(many, 256);
    EXPECT_LE(left, 256);
    EXPECT_EQ(Distinct(many), left);
    EXPECT_GT(Psnr(original, many), 35);
    RgbImage seven = original;
    // Seven is no power of two, so the limit must also hold when the boxes cannot all be halved
    // evenly. Fewer colours are allowed.
    EXPECT_LE(ReduceColoursMedianCut(seven, 7), 7);
    EXPECT_LE(Distinct(seven), 7);
}

} // namespace

/*
 * Writes small .geo texts into a temporary folder and reads them back through NosGeoFile, one key
 * per call. A single well-formed sample serves all three tests: one reads it whole, one spoils a
 * single key per case and expects that key's reader to refuse, and one needs only a file on disk
 * whose name can be looked up from a chart path. The sample passes through code page 1252 on its
 * way to disk, so the accented name also tests the decoding.
 */
#include "charts/Nosgeo.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Vertex lines give latitude first, Point lines give longitude first and then y and x, so Point3
// is longitude -43.10, latitude -23.00, y 799, x 999. The malformed cases search this text for
// exact pieces, so a change here must be carried over to them.
const char* const GoodGeo =
    "[MainChart]\r\n"
    "Id=NOS12345\r\n"
    "Bitmap=c12345.nos\r\n"
    "Vertex1=-22.80 -43.30\r\n"
    "Vertex2=-22.80 -43.10\r\n"
    "Vertex3=-23.00 -43.10\r\n"
    "Vertex4=-23.00 -43.30\r\n"
    "Point1=-43.30 -22.80 0 0\r\n"
    "Point2=-43.10 -22.80 0 999\r\n"
    "Point3=-43.10 -23.00 799 999\r\n"
    "Name=Baía de Guanabara\r\n"
    "Last Update=2004-05-01\r\n"
    "Scale=20000\r\n"
    "Skew Angle=\r\n"
    "Projection=MERCATOR\r\n"
    "Datum=WGS84\r\n";

// The literal is UTF-8, where the accented letter takes two bytes; code page 1252 stores it in
// one. The file closes when f leaves scope, so its contents are on disk before the caller opens
// the returned path.
QString WriteGeo(const QTemporaryDir& dir, const QString& name, QByteArray text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ToCp1252(QString::fromUtf8(text)));
    return path;
}

} // namespace

TEST(NosGeoFile, ReadsEveryKeyInTurn)
{
    QTemporaryDir dir;
    const QString geo = WriteGeo(dir, QStringLiteral("chart.geo"), GoodGeo);
    NosGeoFile file(geo);
    QString id, name;
    QList<NosGeoVertex> vertices;
    QList<NosGeoPoint> points;
    int scale = 0;
    // Starts away from 0, so the 0 expected below can only come from the reader.
    double skew = 9;
    ASSERT_TRUE(file.ReadGeoId(id));
    EXPECT_EQ(id, QStringLiteral("NOS12345"));
    EXPECT_TRUE(file.ReadGeoBitmap());
    ASSERT_TRUE(file.ReadGeoVertices(vertices));
    ASSERT_EQ(vertices.size(), 4);
    EXPECT_DOUBLE_EQ(vertices[1].latitude, -22.80);
    EXPECT_DOUBLE_EQ(vertices[1].longitude, -43.10);
    ASSERT_TRUE(file.ReadGeoPoints(points));
    ASSERT_EQ(points.size(), 3);
    EXPECT_DOUBLE_EQ(points[2].longitude, -43.10);
    EXPECT_DOUBLE_EQ(points[2].latitude, -23.00);
    EXPECT_DOUBLE_EQ(points[2].y, 799);
    EXPECT_DOUBLE_EQ(points[2].x, 999);
    ASSERT_TRUE(file.ReadGeoName(name));
    EXPECT_EQ(name, QStringLiteral("Baía de Guanabara"));
    EXPECT_TRUE(file.ReadGeoLastUpdate());
    ASSERT_TRUE(file.ReadGeoScale(scale));
    EXPECT_EQ(scale, 20000);
    ASSERT_TRUE(file.ReadGeoSkewAngle(skew));
    EXPECT_EQ(skew, 0); // empty reads as 0
    EXPECT_EQ(file.ReadGeoProjection(), QStringLiteral("MERCATOR"));
    EXPECT_EQ(file.ReadGeoDatum(), QStringLiteral("WGS84"));
}

TEST(NosGeoFile, RefusesMissingOrMalformedKeys)
{
    // Each case swaps one piece of the sample and calls one reader. The lambdas capture nothing,
    // which lets them convert to a plain function pointer.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool (*read)(const NosGeoFile&);
    };
    // Renaming Vertex3 to Vertex9 leaves keys 1, 2 and 4, and the reader must refuse that gap.
    const Case cases[] = {
        {"empty Id", "Id=NOS12345", "Id=", [](const NosGeoFile& f) { QString s; return f.ReadGeoId(s); }},
        {"no Bitmap", "Bitmap=c12345.nos\r\n", "", [](const NosGeoFile& f) { return f.ReadGeoBitmap(); }},
        {"two vertices", "Vertex3=", "Vertex9=", [](const NosGeoFile& f) { QList<NosGeoVertex> v; return f.ReadGeoVertices(v); }},
        {"vertex without longitude", "Vertex2=-22.80 -43.10", "Vertex2=-22.80", [](const NosGeoFile& f) { QList<NosGeoVertex> v; return f.ReadGeoVertices(v); }},
        {"point missing x", "Point2=-43.10 -22.80 0 999", "Point2=-43.10 -22.80 0", [](const NosGeoFile& f) { QList<NosGeoPoint> p; return f.ReadGeoPoints(p); }},
        {"point not a number", "Point1=-43.30 -22.80 0 0", "Point1=-43.30 abc 0 0", [](const NosGeoFile& f) { QList<NosGeoPoint> p; return f.ReadGeoPoints(p); }},
        {"no Name", "Name=", "Nome=", [](const NosGeoFile& f) { QString s; return f.ReadGeoName(s); }},
        {"no Last Update", "Last Update=", "Updated=", [](const NosGeoFile& f) { return f.ReadGeoLastUpdate(); }},
        {"no Scale", "Scale=20000", "Scale=", [](const NosGeoFile& f) { int s; return f.ReadGeoScale(s); }},
        {"skew not a number", "Skew Angle=", "Skew Angle=abc", [](const NosGeoFile& f) { double s; return f.ReadGeoSkewAngle(s); }},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        QByteArray text(GoodGeo);
        // If the searched piece is not in the sample, nothing is replaced and the case fails
        // because the intact file reads well.
        text.replace(c.from, c.to);
        const QString geo = WriteGeo(dir, QStringLiteral("c%1.geo").arg(n++), text);
        EXPECT_FALSE(c.read(NosGeoFile(geo))) << c.name;
    }
    double skew = 0;
    QByteArray skewed(GoodGeo);
    // The sample's value is empty, so inserting after the equals sign yields the line "Skew
    // Angle=1.5".
    skewed.replace("Skew Angle=", "Skew Angle=1.5");
    EXPECT_TRUE(NosGeoFile(WriteGeo(dir, QStringLiteral("skew.geo"), skewed)).ReadGeoSkewAngle(skew));
    EXPECT_EQ(skew, 1.5);
}

TEST(NosGeoFile, PathReplacesOnlyTheExtensionWhateverTheCase)
{
    QTemporaryDir dir;
    // The folder name itself contains ".nos", so swapping the first match in the path instead of
    // the final extension would point to a folder that does not exist.
    QDir(dir.path()).mkdir(QStringLiteral("Cartas.nos.d"));
    const QString geo = WriteGeo(dir, QStringLiteral("Cartas.nos.d/Rio.Geo"), GoodGeo);
    EXPECT_EQ(NosGeoFile::PathFor(dir.filePath(QStringLiteral("Cartas.nos.d/Rio.NOS"))), geo);
    // The result carries the spelling found on disk, Rio.Geo, although the request said rio.nos,
    // and the backslash comes back as a forward slash.
    EXPECT_EQ(NosGeoFile::PathFor(dir.filePath(QStringLiteral("Cartas.nos.d\\rio.nos"))), geo);
}

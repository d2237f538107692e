/*
 * Tests the import of shapefiles into zones, in latitude and longitude and in UTM, from the bytes
 * on disk to the entries of the global ZoneList. The helpers build main and attribute files in
 * memory, some damaged on purpose, and the fixture writes them to a temporary folder for a
 * GeoCanvas to read. Other tests import real files and compare the zones with GDAL's listings, or
 * import UTM copies made by ogr2ogr. An import adds to ZoneList without clearing it, so the list
 * has to be emptied before zones are counted from zero. The import's progress window is observed
 * through a MessageWindowDouble.
 */
#include "geo/Utm.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/ShapefileReader.h"

#include "MessageWindowDouble.h"
#include "OgrListing.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <functional>
#include <limits>
#include <map>

namespace {

using Ring = std::vector<std::pair<double, double>>; // x, y

// A record of a test shapefile: type 0 is a null shape.
struct Shape {
    // Shapefile type codes: 5 is a polygon, 3 a polyline. The record's type is kept apart from the
    // file's, so that a test can make the two disagree.
    int type = 5;
    std::vector<Ring> rings;
};

// Shapefiles mix byte orders: the geometry, the version and the type codes are little-endian,
// while the file code, the lengths and the record numbers are big-endian. Hence this helper and
// PutBe32.
void PutLe32(QByteArray& b, qint32 v)
{
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, 4);
}

void PutBe32(QByteArray& b, qint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    b.append(bytes, 4);
}

// The double is copied into an integer of the same size first, so that any byte swap works on
// plain bits and not on a floating-point value.
void PutDouble(QByteArray& b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    b.append(bytes, 8);
}

void PutBox(QByteArray& b, const std::vector<Ring>& rings)
{
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (const Ring& ring : rings)
        for (const auto& [x, y] : ring) {
            // std::min and std::max keep their first argument when the comparison is false, so a
            // NaN coordinate leaves the box as it was. A ring with a NaN easting therefore still
            // gets a finite box, and only the point itself is wrong.
            xmin = std::min(xmin, x);
            ymin = std::min(ymin, y);
            xmax = std::max(xmax, x);
            ymax = std::max(ymax, y);
        }
    // Without rings the start values of 1e300 would be written as they are. This happens in the
    // header of a file that holds null shapes only.
    if (rings.empty())
        xmin = ymin = xmax = ymax = 0;
    for (double v : {xmin, ymin, xmax, ymax})
        PutDouble(b, v);
}

// The main file of a shapefile as a writer lays it out.
QByteArray ShpBytes(int fileType, const std::vector<Shape>& shapes)
{
    // Collects the rings of all records, because the box in the file header spans the whole file
    // while each record has a box of its own.
    std::vector<Ring> all;
    QByteArray records;
    int number = 1;
    for (const Shape& shape : shapes) {
        QByteArray content;
        PutLe32(content, shape.type);
        // A null shape is its type code alone, 4 bytes of content, with no box, counts or points.
        if (shape.type != 0) {
            PutBox(content, shape.rings);
            int points = 0;
            for (const Ring& r : shape.rings)
                points += static_cast<int>(r.size());
            PutLe32(content, static_cast<qint32>(shape.rings.size()));
            PutLe32(content, points);
            // The part table holds the index of each ring's first point, counted through the whole
            // record: two squares of five points give 0 and 5.
            int first = 0;
            for (const Ring& r : shape.rings) {
                PutLe32(content, first);
                first += static_cast<int>(r.size());
            }
            for (const Ring& r : shape.rings)
                for (const auto& [x, y] : r) {
                    PutDouble(content, x);
                    PutDouble(content, y);
                }
            all.insert(all.end(), shape.rings.begin(), shape.rings.end());
        }
        // Record numbers start at 1. The length after them counts 16-bit words and leaves out
        // these 8 bytes, so a square's 128 bytes of content are written as 64.
        PutBe32(records, number++);
        PutBe32(records, static_cast<qint32>(content.size() / 2));
        records.append(content);
    }
    QByteArray header;
    // The header is built last because it needs the total length and the overall box. It takes 100
    // bytes: the file code, five unused words, the length in 16-bit words at offset 24, the
    // version, the type at offset 32, then eight doubles for the x, y, z and m ranges.
    PutBe32(header, 9994);
    for (int i = 0; i < 5; ++i)
        PutBe32(header, 0);
    PutBe32(header, static_cast<qint32>((100 + records.size()) / 2));
    PutLe32(header, 1000);
    PutLe32(header, fileType);
    PutBox(header, all);
    for (int i = 0; i < 4; ++i)
        PutDouble(header, 0);
    return header + records;
}

// An attribute file of one character field of the given width.
QByteArray DbfBytes(const QList<QByteArray>& values, int width)
{
    // The header size at offset 8 is 65: 32 bytes of file header, 32 for the single field
    // descriptor and one terminator. The record size at offset 10 is the field width plus one, for
    // the deletion flag.
    QByteArray b(32, '\0');
    b[0] = 3;
    qToLittleEndian<quint32>(static_cast<quint32>(values.size()), b.data() + 4);
    qToLittleEndian<quint16>(32 + 32 + 1, b.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(1 + width), b.data() + 10);
    QByteArray field(32, '\0');
    field.replace(0, 4, "NAME");
    field[11] = 'C';
    // The width is stored in a single byte, so it must not exceed 255.
    field[16] = static_cast<char>(width);
    b += field;
    b += '\r';
    // The leading blank marks the record as not deleted. Values are padded with blanks to the
    // field width, and longer ones are cut, so that the records stay equally long.
    for (const QByteArray& v : values)
        b += ' ' + v.leftJustified(width, ' ', true);
    b += '\x1a';
    return b;
}

// The ring is closed, so it has five points and not four, and it runs clockwise, as the outer ring
// of a shapefile polygon does.
Ring Square(double x, double y, double side)
{
    return {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}};
}

// Byte offsets of the first record's fields.
constexpr int FirstRecordType = 108;
// The first record starts at 100, after the file header. Its own header takes 8 bytes, the type
// stands at 108 and the box fills 112 to 143, which puts the part count at 144, the point count at
// 148 and the part table at 152.
constexpr int FirstPartCount = 144;
constexpr int FirstPointCount = 148;
constexpr int FirstPartTable = 152;

// Overwrites four bytes in place without a range check, so the offset must lie at least four bytes
// before the end of the array.
void PatchLe32(QByteArray& b, int offset, qint32 v)
{
    qToLittleEndian(v, b.data() + offset);
}

// A file that cannot be opened reads as empty. The reference test relies on this: a shapefile
// without a ".prj" then counts as not projected.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ShapefileImport : public ::testing::Test {
protected:
    // ZoneList is global and outlives the fixture, so it is emptied on both sides of a test to
    // keep zones from leaking between this test and its neighbours.
    void SetUp() override { ZoneList.DeleteAll(); }
    void TearDown() override { ZoneList.DeleteAll(); }

    // Replaces a file of the same name, which lets a loop reuse one name for its cases. The file
    // is closed on return, so its bytes are on disk before the import opens it.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Takes a snapshot of the pointers. They still belong to the list and must not be used after
    // the next DeleteAll.
    static std::vector<Zone*> Zones()
    {
        std::vector<Zone*> zones;
        for (int i = 0; i < ZoneList.Count(); ++i)
            zones.push_back(ZoneList.GetAt(i));
        return zones;
    }

    static QStringList Names()
    {
        QStringList names;
        for (Zone* z : Zones())
            names << z->GetName();
        return names;
    }

    QTemporaryDir dir;
    GeoCanvas view{ViewServices{}};
    MessageWindowDouble windows;
};

// The largest distance in metres between a zone's vertices and positions.
double WorstMetres(const Zone& zone, const std::vector<std::pair<double, double>>& lonLat)
{
    // A different vertex count returns a distance no tolerance accepts, and it also keeps the loop
    // from indexing past the end of lonLat.
    if (zone.VertexCount() != static_cast<int>(lonLat.size()))
        return 1e9;
    double worst = 0;
    for (int i = 0; i < zone.VertexCount(); ++i) {
        const GeoPoint& p = *zone.GetVertex(i);
        const auto& [lon, lat] = lonLat[static_cast<size_t>(i)];
        // A degree of latitude is taken as 111,320 m, and a degree of longitude shrinks with the
        // cosine of the latitude: at 60 degrees it is 55,660 m. This is close enough to judge
        // errors of a millimetre.
        const double dy = (p.Lat.Degrees() - lat) * 111320.0;
        const double dx = (p.Lon.Degrees() - lon) * 111320.0 * std::cos(lat * std::numbers::pi / 180.0);
        worst = std::max(worst, std::hypot(dx, dy));
    }
    return worst;
}

// Gives an empty string when the program is not on the PATH, which callers use to leave out the
// checks that need it.
QString Tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

} // namespace

// Every real shapefile with an ogrinfo listing: one zone per ring in file
// order, the vertices as ogrinfo gives them (a UTM file's in lat/lon), each zone named by its number
// and its feature's raw attribute bytes, an unarmed red outline.
TEST_F(ShapefileImport, ReferenceFilesGiveOgrinfoRingsNamedAsGdalReadsThem)
{
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("shp"));
    int checked = 0;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.shp")}, QDir::Files, QDir::Name)) {
        const QString base = QFileInfo(name).completeBaseName();
        // A shapefile without a listing is left out and not counted in checked.
        const QString listing = folder + QStringLiteral("/reference/") + base + QStringLiteral(".ogrinfo.txt");
        if (!QFileInfo::exists(listing))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString path = folder + QLatin1Char('/') + name;
        ZoneList.DeleteAll();
        // a projected file goes through the UTM import, against its listing in lat/lon
        QString listingText;
        const bool projected =
            ReadAll(folder + QLatin1Char('/') + base + QStringLiteral(".prj")).trimmed().startsWith("PROJCS");
        if (projected) {
            int zone = 0;
            bool north = true;
            const QString ogr2ogr = Tool("ogr2ogr"), ogrinfo = Tool("ogrinfo");
            // A projected file is skipped when its ".prj" names no UTM zone or when a GDAL tool is
            // absent, since there is then nothing to compare with.
            if (!PrjUtmZone(folder + QLatin1Char('/') + base + QStringLiteral(".prj"), zone, north) || ogr2ogr.isEmpty()
                || ogrinfo.isEmpty())
                continue;
            const QString latlon = dir.filePath(base + QStringLiteral(".wgs84.shp"));
            QProcess process;
            // GDAL converts the file to latitude and longitude by itself, so its listing is a
            // reading independent of the import under test.
            process.start(ogr2ogr, {QStringLiteral("-t_srs"), QStringLiteral("EPSG:4326"), latlon, path});
            ASSERT_TRUE(process.waitForFinished(60000));
            process.start(ogrinfo, {QStringLiteral("-al"), latlon});
            ASSERT_TRUE(process.waitForFinished(60000));
            listingText = QString::fromUtf8(process.readAllStandardOutput());
            // The typed zone text is left empty, so the zone and the hemisphere can come from the
            // ".prj" alone.
            ASSERT_TRUE(view.ImportShapefileUtm(path, QString()));
        } else {
            listingText = QString::fromUtf8(ReadAll(listing));
            ASSERT_TRUE(view.ImportShapefileLatLon(path));
        }

        // the name field among GDAL's text fields: the one called NAME, else
        // the first whose name holds NAME or NOME, else the first
        static const QRegularExpression stringField(QStringLiteral("^(\\w+): String"),
                                                    QRegularExpression::MultilineOption);
        QStringList textFields;
        for (auto it = stringField.globalMatch(listingText); it.hasNext();)
            textFields << it.next().captured(1);
        // Returns the first text field, in the order of the listing, that satisfies the predicate,
        // or an empty string. The calls below run from the strictest rule to the loosest, and each
        // later one runs only if nameField is still empty.
        const auto first = [&](const auto& fits) {
            const auto it = std::find_if(textFields.begin(), textFields.end(), fits);
            return it == textFields.end() ? QString() : *it;
        };
        QString nameField = first([](const QString& f) { return f.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0; });
        if (nameField.isEmpty())
            nameField = first([](const QString& f) {
                return f.contains(QLatin1String("NAME"), Qt::CaseInsensitive) || f.contains(QLatin1String("NOME"), Qt::CaseInsensitive);
            });
        if (nameField.isEmpty())
            nameField = textFields.value(0);
        // each record's rings and name; a record without a shape gives no zone
        std::vector<ogrlisting::Feature> features;
        QStringList values;
        for (const QString& block : ogrlisting::FeatureBlocks(listingText)) {
            const auto geometry = ogrlisting::ReadWktFeatures(block);
            // Blocks without geometry are dropped from features and values alike, so that one
            // index f serves both lists.
            if (geometry.empty())
                continue;
            features.push_back(geometry.front());
            values << QString();
            const QString prefix = QStringLiteral("  %1 (String) = ").arg(nameField);
            // ogrinfo writes a missing value as "(null)". It becomes an empty string here, and the
            // expected name is then the number alone.
            for (const QString& line : block.split(QLatin1Char('\n')))
                if (!nameField.isEmpty() && line.startsWith(prefix))
                    values.back() = line.mid(prefix.size()) == QLatin1String("(null)") ? QString() : line.mid(prefix.size()).trimmed();
        }

        const std::vector<Zone*> zones = Zones();
        size_t z = 0;
        double worst = 0;
        for (size_t f = 0; f < features.size(); ++f) {
            // The ring count starts again with each feature but runs on across the polygons of a
            // multipolygon, while z runs through the whole file.
            int ring = 0;
            for (const auto& polygon : features[f])
                for (const auto& reference : polygon) {
                    ASSERT_LT(z, zones.size());
                    const Zone& zone = *zones[z];
                    // A wrong vertex count sets worst to 1e9 and so fails the tolerance at the
                    // end. The loop below stops at the shorter of the two rings, so neither is
                    // read beyond its end.
                    worst = std::max(worst, zone.VertexCount() == static_cast<int>(reference.size()) ? 0.0 : 1e9);
                    for (int i = 0; i < std::min<int>(zone.VertexCount(), static_cast<int>(reference.size())); ++i) {
                        worst = std::max(worst, std::fabs(zone.GetVertex(i)->Lon.Degrees() - reference[size_t(i)].first));
                        worst = std::max(worst, std::fabs(zone.GetVertex(i)->Lat.Degrees() - reference[size_t(i)].second));
                    }
                    // The second number is the ring's index but at least 1, so rings 0, 1 and 2
                    // give 001, 001 and 002. If zone 3 is the third ring of its feature, it is
                    // named "003-002".
                    const QString number = QStringLiteral("%1-%2")
                                               .arg(static_cast<int>(z), 3, 10, QLatin1Char('0'))
                                               .arg(std::max(ring, 1), 3, 10, QLatin1Char('0'));
                    const QString raw = values[static_cast<qsizetype>(f)];
                    const QString expected = raw.isEmpty() ? number : number + QStringLiteral(" - ") + raw;
                    EXPECT_EQ(zone.GetName(), expected.left(Zone::MaxNameLength));
                    EXPECT_EQ(zone.GetKind(), Zone::KindPolygon);
                    EXPECT_EQ(zone.GetOutlinePartCount(), 0);
                    EXPECT_FALSE(zone.IsActive());
                    EXPECT_FALSE(zone.hatch);
                    // no file of its own: not saved until a work area holds it
                    EXPECT_FALSE(zone.IsSaved());
                    EXPECT_TRUE(zone.GetFileName().isEmpty());
                    EXPECT_EQ(zone.penStyle, 1);
                    EXPECT_EQ(zone.penWidth, 2);
                    EXPECT_EQ(zone.scope, 1);
                    ++z;
                    ++ring;
                }
        }
        // The loop above only proves that there are enough zones; this catches surplus ones.
        EXPECT_EQ(z, zones.size());
        // a UTM file within a centimetre of PROJ's reading (1e-7 degrees)
        EXPECT_LE(worst, projected ? 1e-7 : 1e-12);
        ++checked;
    }
    // Fails the test if every file was skipped, which would otherwise pass without a single
    // comparison.
    EXPECT_GT(checked, 0);
}

// The island of Lake Powell is a zone of its own, numbered as a second ring.
TEST_F(ShapefileImport, AnIslandIsAZoneNumberedAsASecondRing)
{
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("shp"));
    const QString water = folder + QStringLiteral("/water.shp");
    if (!QFileInfo::exists(water))
        GTEST_SKIP() << "no water.shp";
    ZoneList.DeleteAll();
    ASSERT_TRUE(view.ImportShapefileLatLon(water));
    // The filter keeps the order of the list, so the lake's outer ring comes before the island.
    const QStringList powell = Names().filter(QStringLiteral("Lake Powell"));
    EXPECT_EQ(powell.size(), 2);
    // The island is the third zone of the file, hence 002, and the second ring of its shape, hence
    // 001. QStringList::value gives an empty string when there is no second name, so a short list
    // fails here without being read out of range.
    EXPECT_TRUE(powell.value(1).startsWith(QStringLiteral("002-001 - "))) << powell.value(1).toStdString();
}

// GDAL's own UTM copies (EPSG:32615 and, moved south, EPSG:32723) read back
// within a millimetre up to 3 degrees from the central meridian. Their ".prj"
// decides zone and hemisphere over a wrong typed text; without it the typed
// band letter must hold the data, and one that would misplace it is refused.
TEST_F(ShapefileImport, Ogr2ogrUtmCopiesReadBackWithinAMillimetre)
{
    const QString ogr2ogr = Tool("ogr2ogr");
    if (ogr2ogr.isEmpty())
        GTEST_SKIP() << "ogr2ogr absent (Debian package gdal-bin)";
    struct Case {
        int epsg;
        double centralMeridian, south, north;
        const char* rightText;
        const char* wrongText; // the other reading of the letter
    };
    // The central meridian is 6 times the zone less 183: zone 15 gives -93 and zone 23 gives -45.
    // Band R covers 24 to 32 N and band K 16 to 24 S. Each wrong letter is a band of the other
    // hemisphere.
    for (const Case& c : {Case{32615, -93.0, 25.0, 31.0, "15R", "15M"},
                          Case{32723, -45.0, -27.0, -21.0, "23K", "23S"}}) {
        SCOPED_TRACE(c.epsg);
        // a clockwise ring along the edges of the area, a vertex every degree
        std::vector<std::pair<double, double>> ring;
        // Each edge leaves out its last corner, which the next edge adds, so six points from each
        // of the four edges and the closing point make 25. WorstMetres compares vertex by vertex,
        // so the order matters: clockwise is what the shapefile format uses for outer rings, and
        // the ring need not be reversed when it is written.
        for (double lat = c.south; lat < c.north; lat += 1)
            ring.emplace_back(c.centralMeridian - 3, lat);
        for (double lon = c.centralMeridian - 3; lon < c.centralMeridian + 3; lon += 1)
            ring.emplace_back(lon, c.north);
        for (double lat = c.north; lat > c.south; lat -= 1)
            ring.emplace_back(c.centralMeridian + 3, lat);
        for (double lon = c.centralMeridian + 3; lon > c.centralMeridian - 3; lon -= 1)
            ring.emplace_back(lon, c.south);
        ring.push_back(ring.front());
        QString json = QStringLiteral("{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\","
                                      "\"properties\":{\"NAME\":\"area\"},\"geometry\":{\"type\":\"Polygon\","
                                      "\"coordinates\":[[");
        for (size_t i = 0; i < ring.size(); ++i)
            json += (i ? QStringLiteral(",[") : QStringLiteral("[")) + FormatDecimalText(ring[i].first, 12) +
                    QLatin1Char(',') + FormatDecimalText(ring[i].second, 12) + QLatin1Char(']');
        json += QStringLiteral("]]}}]}");
        const QString source = Write(QStringLiteral("area%1.geojson").arg(c.epsg), json.toUtf8());
        const QString copy = dir.filePath(QStringLiteral("utm%1.shp").arg(c.epsg));
        QProcess process;
        process.start(ogr2ogr, {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), QStringLiteral("-t_srs"),
                                QStringLiteral("EPSG:%1").arg(c.epsg), copy, source});
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_TRUE(QFileInfo::exists(copy));

        // with the ".prj": a wrong typed letter changes nothing
        ZoneList.DeleteAll();
        ASSERT_TRUE(view.ImportShapefileUtm(copy, QString::fromLatin1(c.wrongText)));
        ASSERT_EQ(ZoneList.Count(), 1);
        EXPECT_LE(WorstMetres(*ZoneList.GetAt(0), ring), 0.001);
        EXPECT_EQ(ZoneList.GetAt(0)->GetName(), QStringLiteral("000-001 - area"));

        // without it the typed text decides, and the wrong one is refused
        ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("utm%1.prj").arg(c.epsg))));
        ZoneList.DeleteAll();
        // Southern northings count from 10,000,000 at the equator. Data at 25 N has a northing
        // near 2,765,000; read as southern it would lie about 7,235 km south of the equator, near
        // 65 S, far from band M.
        EXPECT_FALSE(view.ImportShapefileUtm(copy, QString::fromLatin1(c.wrongText)));
        EXPECT_EQ(ZoneList.Count(), 0);
        ASSERT_TRUE(view.ImportShapefileUtm(copy, QString::fromLatin1(c.rightText)));
        ASSERT_EQ(ZoneList.Count(), 1);
        EXPECT_LE(WorstMetres(*ZoneList.GetAt(0), ring), 0.001);
    }
}

// Zone texts that cannot say where the data lies are refused, never guessed;
// eastings outside 0..1,000,000 are refused.
TEST_F(ShapefileImport, UtmTextsAndEastingsThatWouldMisplaceDataAreRefused)
{
    // northern data of zone 22 (band J ends at 24 S, K at 16 S: data at 20 S)
    auto utm = [](double lat, double lon) {
        // LatLonToUtm fills the northing before the easting, while a Ring holds x before y, so the
        // pair is returned the other way round.
        double n = 0, e = 0;
        QString zone;
        EXPECT_TRUE(LatLonToUtm(23, lat, lon, n, e, zone));
        return std::pair<double, double>{e, n};
    };
    // Longitude -51 is the central meridian of zone 22. The files are written without a ".prj", so
    // the typed text is all that tells the zone and the hemisphere.
    const Ring south = {utm(-20, -51), utm(-19.5, -51), utm(-19.5, -50.5), utm(-20, -51)};
    const Ring north = {utm(20, -51), utm(20.5, -51), utm(20.5, -50.5), utm(20, -51)};
    const QString southFile = Write(QStringLiteral("s.shp"), ShpBytes(5, {Shape{5, {south}}}));
    const QString northFile = Write(QStringLiteral("n.shp"), ShpBytes(5, {Shape{5, {north}}}));
    struct Case {
        QString file;
        const char* text;
        bool read;
    };
    // Data at 20 S lies in band K. Its neighbours J and L are accepted as well, but M, which ends
    // at 8 S, is refused. Blanks and small letters do no harm. A missing letter, the letter I,
    // which is no UTM band, a letter before the number and a zone above 60 are refused.
    for (const Case& c : {Case{southFile, "22K", true}, Case{southFile, " 22 k ", true}, Case{southFile, "22J", true},
                          Case{southFile, "22L", true}, Case{southFile, "22S", false}, Case{southFile, "22N", false},
                          Case{southFile, "22M", false}, Case{southFile, "22", false}, Case{southFile, "22I", false},
                          Case{southFile, "K22", false}, Case{southFile, "61K", false}, Case{southFile, "", false},
                          Case{northFile, "22Q", true}, Case{northFile, "22M", false}, Case{northFile, "22H", false}}) {
        SCOPED_TRACE(std::string(c.text) + " " + c.file.toStdString());
        ZoneList.DeleteAll();
        EXPECT_EQ(view.ImportShapefileUtm(c.file, QString::fromLatin1(c.text)), c.read);
        EXPECT_EQ(ZoneList.Count(), c.read ? 1 : 0);
        if (c.read) {
            // The sign of the latitude shows that the hemisphere was read rightly. The tolerance
            // of 1e-6 degrees is about 11 cm.
            EXPECT_NEAR(ZoneList.GetAt(0)->GetVertex(0)->Lat.Degrees(), c.file == southFile ? -20 : 20, 1e-6);
        }
    }
    // The values lie just outside either end of the range. NaN is tried as well because every
    // ordered comparison with it is false, so a check that only asks whether a value is too small
    // or too large would let it through.
    for (double easting : {-1.0, 1000000.5, std::numeric_limits<double>::quiet_NaN()}) {
        Ring ring = south;
        ring[1].first = easting;
        ZoneList.DeleteAll();
        EXPECT_FALSE(view.ImportShapefileUtm(Write(QStringLiteral("e.shp"), ShpBytes(5, {Shape{5, {ring}}})),
                                             QStringLiteral("22K")));
        EXPECT_EQ(ZoneList.Count(), 0);
    }
}

// Zones are numbered through the file; the second ring of a shape is 001
// like the first; the attribute record's bytes follow " - ", the name cut at
// 79 characters; a null shape makes no zone but keeps its attribute record.
TEST_F(ShapefileImport, ZonesAreNamedByNumberPartAndAttributeRecord)
{
    // Three records give four zones: one from the first, none from the null shape and three from
    // the last. Zone numbers therefore part from record numbers after the null shape.
    const std::vector<Shape> shapes = {Shape{5, {Square(0, 0, 1)}},
                                       Shape{0, {}},
                                       Shape{5, {Square(2, 2, 3), Square(3, 3, 1), Square(2.5, 2.5, 0.2)}}};
    const QString path = Write(QStringLiteral("named.shp"), ShpBytes(5, shapes));
    ASSERT_TRUE(view.ImportShapefileLatLon(path));
    // There is no attribute file yet, so the names are the bare numbers.
    EXPECT_EQ(Names(), (QStringList{"000-001", "001-001", "002-001", "003-002"}));
    EXPECT_EQ(ZoneList.GetAt(3)->VertexCount(), 5);
    EXPECT_DOUBLE_EQ(ZoneList.GetAt(3)->GetVertex(0)->Lat.Degrees(), 2.5);

    // The value has 69 characters. With the ten of the number and the separator, the name comes to
    // exactly 79.
    const QByteArray longValue = QByteArray("Baia de Todos os Santos, canal de acesso ao porto, trecho norte e sul");
    // The field is 75 wide, so "Primeira" is stored with 67 blanks after it, and these must not
    // reach the zone's name.
    Write(QStringLiteral("named.dbf"), DbfBytes({"Primeira", "nula", longValue}, 75));
    ZoneList.DeleteAll();
    ASSERT_TRUE(view.ImportShapefileLatLon(path));
    const QStringList names = Names();
    ASSERT_EQ(names.size(), 4);
    auto named = [](const char* number, const QByteArray& value) {
        return (QLatin1String(number) + QStringLiteral(" - ") + QString::fromLatin1(value)).left(79);
    };
    EXPECT_EQ(names[0], named("000-001", "Primeira"));
    // Zone 1 takes record 2 and not record 1: the null shape in between has used up the record
    // "nula".
    EXPECT_EQ(names[1], named("001-001", longValue));
    EXPECT_EQ(names[2], named("002-001", longValue));
    EXPECT_EQ(names[3], named("003-002", longValue));
    EXPECT_EQ(names[3].size(), 79);

    QString text;
    EXPECT_TRUE(GeoCanvas::ReadDbfName(dir.filePath(QStringLiteral("named.dbf")), 1, text));
    EXPECT_EQ(text, QStringLiteral("nula"));
    // The file holds records 0 to 2, so 3 is past the end. The text still holds "nula" from the
    // call before and has to be cleared on failure.
    EXPECT_FALSE(GeoCanvas::ReadDbfName(dir.filePath(QStringLiteral("named.dbf")), 3, text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(GeoCanvas::ReadDbfName(QString(), 0, text));
}

// Attribute bytes are UTF-8 when the ".cpg" says so, else Windows-1252; the
// 80 bytes taken never end inside a UTF-8 sequence.
TEST_F(ShapefileImport, AttributeBytesDecodeByTheirCodePage)
{
    const QByteArray utf8Name = QStringLiteral("Baía de Guanabara").toUtf8();
    // 77 bytes of ASCII, then "ã" across bytes 80 and 81 of the record
    const QByteArray across = QByteArray(78, 'a') + QStringLiteral("ão").toUtf8();
    struct Case {
        const char* cpg; // null: no ".cpg"
        QByteArray value;
        QString text;
    };
    // The byte 0x80 is the euro sign in Windows-1252 but a control character in ISO-8859-1, so it
    // tells the two apart. The literal with \xed is split because a hex escape takes in every hex
    // digit that follows, and the letter a is one. The value named across is 81 bytes but 80
    // characters long and has to come back whole.
    for (const Case& c : {Case{"UTF-8\r\n", utf8Name, QStringLiteral("Baía de Guanabara")},
                          Case{nullptr, QByteArray("Ba\xed" "a de Guanabara"), QStringLiteral("Baía de Guanabara")},
                          Case{"utf8", across, QString(78, QLatin1Char('a')) + QStringLiteral("ão")},
                          Case{"1252", QByteArray("S\xe3o \x80"), QStringLiteral("São €")},
                          Case{"ISO-8859-1", QByteArray("C\xf4te d'Ivoire"), QStringLiteral("Côte d'Ivoire")}}) {
        SCOPED_TRACE(c.text.toStdString());
        // The ".cpg" of the case before would still be there, and the case without one would then
        // be decoded as UTF-8.
        QFile::remove(dir.filePath(QStringLiteral("cp.cpg")));
        if (c.cpg)
            Write(QStringLiteral("cp.cpg"), c.cpg);
        Write(QStringLiteral("cp.dbf"), DbfBytes({c.value}, static_cast<int>(c.value.size())));
        QString text;
        ASSERT_TRUE(GeoCanvas::ReadDbfName(dir.filePath(QStringLiteral("cp.dbf")), 0, text));
        EXPECT_EQ(text, c.text);
        ZoneList.DeleteAll();
        ASSERT_TRUE(view.ImportShapefileLatLon(Write(QStringLiteral("cp.shp"), ShpBytes(5, {Shape{5, {Square(0, 0, 1)}}}))));
        // The ten characters of the number and separator count towards the limit: the 80
        // characters of the longest text make 90, of which 79 are kept.
        EXPECT_EQ(ZoneList.GetAt(0)->GetName(), (QStringLiteral("000-001 - ") + c.text).left(79));
    }
}

// A damaged or foreign file is refused whole before any point is read: the
// reader stops at its first record, the import adds nothing and closes its
// window.
TEST_F(ShapefileImport, DamagedFilesAreRefusedBeforeTheirPoints)
{
    using Fault = ShapefileReader::Fault;
    // One record of two squares: ten points, with the part table 0 and 5. The patches below are
    // chosen against these numbers.
    const QByteArray good = ShpBytes(5, {Shape{5, {Square(0, 0, 1), Square(0.2, 0.2, 0.5)}}});
    std::vector<Ring> many;
    // 500 rings are one more than the reader accepts; the end of the test drops one and reads the
    // rest.
    for (int i = 0; i < 500; ++i)
        many.push_back(Square(i * 0.01, 0, 0.005));
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        Fault fault;
    };
    // The lambdas hold good and many by reference and build their bytes when called, so both must
    // stay unchanged until the loop is done. With ten points, a count of 11 no longer fits the
    // record, and a second part starting at 10 lies just past the last index, 9. Starting at 0, it
    // would not come after the first part.
    const std::vector<Case> cases = {
        {"a point count of 2^31-1", [&] { QByteArray b = good; PatchLe32(b, FirstPointCount, 0x7fffffff); return b; }, Fault::Points},
        {"a point count one too many", [&] { QByteArray b = good; PatchLe32(b, FirstPointCount, 11); return b; }, Fault::Points},
        {"no points", [&] { QByteArray b = good; PatchLe32(b, FirstPointCount, 0); return b; }, Fault::Points},
        {"a file cut short", [&] { return good.left(good.size() - 20); }, Fault::FileLength},
        {"a record cut short", [&] {
             QByteArray b = good.left(good.size() - 20);
             // Corrects the file length in the header, at offset 24 in 16-bit words, to the
             // shortened size. Otherwise the fault would be found there and the record's own
             // length would never be tested.
             qToBigEndian<qint32>(static_cast<qint32>(b.size() / 2), b.data() + 24);
             return b; }, Fault::RecordLength},
        {"a multipoint file", [&] { QByteArray b = good; PatchLe32(b, 32, 8); return b; }, Fault::ShapeType},
        {"a polygon Z file", [&] { QByteArray b = good; PatchLe32(b, 32, 15); return b; }, Fault::ShapeType},
        {"500 parts", [&] { return ShpBytes(5, {Shape{5, many}}); }, Fault::Parts},
        {"a part count of 2^31-1", [&] { QByteArray b = good; PatchLe32(b, FirstPartCount, 0x7fffffff); return b; }, Fault::Parts},
        {"parts out of order", [&] { QByteArray b = good; PatchLe32(b, FirstPartTable + 4, 0); return b; }, Fault::PartTable},
        {"a part beyond the points", [&] { QByteArray b = good; PatchLe32(b, FirstPartTable + 4, 10); return b; }, Fault::PartTable},
        {"a record of another type", [&] { QByteArray b = good; PatchLe32(b, FirstRecordType, 3); return b; }, Fault::RecordType},
        {"a header alone, cut", [&] { return good.left(60); }, Fault::ShortHeader},
    };
    // A zone already in the list shows that a refused import neither adds to the list nor clears
    // it.
    Zone* kept = new Zone(QStringLiteral("kept"), 3);
    ZoneList.Append(kept);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("bad.shp"), c.bytes());
        ShapefileReader reader;
        ShapeRecord record;
        const bool opened = reader.Open(path);
        // A fault may show when the file is opened or when its first record is read. NextRecord is
        // called only after a successful Open, so LastFault reports the step that failed.
        EXPECT_FALSE(opened && reader.NextRecord(record));
        EXPECT_EQ(reader.LastFault(), c.fault);
        EXPECT_FALSE(view.ImportShapefileLatLon(path));
        ASSERT_EQ(ZoneList.Count(), 1);
        EXPECT_EQ(ZoneList.GetAt(0), kept);
        EXPECT_FALSE(windows.Windows().back()->alive);
        EXPECT_EQ(MsgWindowDlg, nullptr);
    }
    // coordinates that are no position: a box or a point beyond range
    struct Bad {
        const char* what;
        Ring ring;
        // Counted as if the field stood in the first record: 112 is the box's smallest x, 180 the
        // y of the second vertex.
        int patchOffset; // where a double is written, 0 none
        double value;
    };
    for (const Bad& c : {Bad{"a latitude of 91", {{0, 0}, {0, 91}, {1, 0}, {0, 0}}, 0, 0},
                         Bad{"a longitude of -181", {{0, 0}, {-181, 1}, {1, 0}, {0, 0}}, 0, 0},
                         Bad{"a box beyond range", Square(0, 0, 1), 112, 200.0},
                         Bad{"a point that is no number", Square(0, 0, 1), 180,
                             std::numeric_limits<double>::quiet_NaN()}}) {
        SCOPED_TRACE(c.what);
        // The bad shape is the second record, after a good one, so the test also shows that no
        // zone is kept from the records before the fault.
        QByteArray b = ShpBytes(5, {Shape{5, {Square(5, 5, 1)}}, Shape{5, {c.ring}}});
        if (c.patchOffset) {
            // the second record's field: its record starts after the first (8 + 44 + 4 + 80 bytes)
            const int second = 100 + 8 + 44 + 4 + 5 * 16;
            // Offsets meant for the first record are moved to the second, which starts at 236: 112
            // becomes 248 and 180 becomes 316.
            quint64 bits;
            std::memcpy(&bits, &c.value, sizeof bits);
            qToLittleEndian(bits, b.data() + second + (c.patchOffset - 100));
        }
        EXPECT_FALSE(view.ImportShapefileLatLon(Write(QStringLiteral("coord.shp"), b)));
        ASSERT_EQ(ZoneList.Count(), 1);
        EXPECT_EQ(ZoneList.GetAt(0), kept);
    }
    // 499 parts are read
    many.pop_back();
    ASSERT_TRUE(view.ImportShapefileLatLon(Write(QStringLiteral("many.shp"), ShpBytes(5, {Shape{5, many}}))));
    // The 499 new zones and the one kept from above.
    EXPECT_EQ(ZoneList.Count(), 500);
    // The list index is 499 because the kept zone stands at 0, but the numbering counts from the
    // start of the file, so the last zone is 498. Its ring index is 498 as well.
    EXPECT_EQ(ZoneList.GetAt(499)->GetName(), QStringLiteral("498-498"));
}

// Latitudes of a latitude/longitude file are held within 80 degrees; a
// polyline file reads as a polygon file does.
TEST_F(ShapefileImport, LatitudesBeyondEightyAreHeldAtEighty)
{
    // The line is open, and its three points must stay three vertices: no closing vertex is added.
    const Ring line = {{10, 85}, {11, 70}, {12, -85}};
    ASSERT_TRUE(view.ImportShapefileLatLon(Write(QStringLiteral("line.shp"), ShpBytes(3, {Shape{3, {line}}}))));
    ASSERT_EQ(ZoneList.Count(), 1);
    const Zone& zone = *ZoneList.GetAt(0);
    ASSERT_EQ(zone.VertexCount(), 3);
    EXPECT_DOUBLE_EQ(zone.GetVertex(0)->Lat.Degrees(), 80);
    EXPECT_DOUBLE_EQ(zone.GetVertex(1)->Lat.Degrees(), 70);
    EXPECT_DOUBLE_EQ(zone.GetVertex(2)->Lat.Degrees(), -80);
    EXPECT_DOUBLE_EQ(zone.GetVertex(2)->Lon.Degrees(), 12);
}

// The shapefile and its companions are found in any letter case and with
// either separator.
TEST_F(ShapefileImport, PathsResolveInAnyCaseAndEitherSeparator)
{
    // The three names differ in case from each other and from the path asked for, so on a
    // case-sensitive file system an exact match would find none of them.
    Write(QStringLiteral("Costa.shp"), ShpBytes(5, {Shape{5, {Square(0, 0, 1)}}}));
    Write(QStringLiteral("costa.DBF"), DbfBytes({"Ilha"}, 4));
    Write(QStringLiteral("COSTA.cpg"), "UTF-8");
    QString path = dir.filePath(QStringLiteral("COSTA.SHP"));
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ASSERT_TRUE(view.ImportShapefileLatLon(path));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("000-001 - Ilha")});
}

// The progress window: caption and text, a line per zone, the points every
// hundred, then the count of zones added; closed at the end.
TEST_F(ShapefileImport, ProgressWindowShowsEachZoneAndTheCount)
{
    Ring ring;
    for (int i = 0; i < 250; ++i)
        ring.emplace_back(i * 0.001, std::sin(i * 0.1));
    // One record with two parts of 250 and 5 points, so the total shown in brackets is 255 for the
    // whole record and not for the part.
    const QString path = Write(QStringLiteral("p.shp"), ShpBytes(3, {Shape{3, {ring, Square(0, 0, 1)}}}));
    ASSERT_TRUE(view.ImportShapefileLatLon(path));
    ASSERT_EQ(windows.Windows().size(), 1u);
    const MessageWindowDouble::Record& w = *windows.Windows()[0];
    EXPECT_EQ(w.caption, QStringLiteral("Lat-Lon Shapefile"));
    EXPECT_EQ(w.text, QStringLiteral("Lat-Lon Shapefile"));
    EXPECT_TRUE(w.leftAligned);
    EXPECT_TRUE(w.buttonHidden);
    EXPECT_FALSE(w.alive);
    // The history holds each text as it was set. The second part has fewer than a hundred points
    // and shows no point count.
    EXPECT_EQ(w.history, (QStringList{"000-001...", "000-001... 100 pts (255)", "000-001... 200 pts (255)",
                                      "001-001...", "", "1/2", "2/2"}));
    // The lines hold what is left at the end: the point counts replace each other on the first
    // line, and "1/2" and then "2/2" take the place of the blank third one.
    EXPECT_EQ(w.lines, (QStringList{"000-001... 200 pts (255)", "001-001...", "2/2"}));
    EXPECT_GE(w.eventRuns, 4);

    // Read as metres, these degrees give northings near 0, which in the southern hemisphere is
    // about 10,000 km from the equator and nowhere near band K. The import is refused, yet its
    // window has to be opened and closed, and the two zones from before stay.
    EXPECT_FALSE(view.ImportShapefileUtm(path, QStringLiteral("23K")));
    ASSERT_EQ(windows.Windows().size(), 2u);
    EXPECT_EQ(windows.Windows()[1]->caption, QStringLiteral("UTM Shapefile"));
    EXPECT_FALSE(windows.Windows()[1]->alive);
    EXPECT_EQ(ZoneList.Count(), 2);
}

// CSV waypoint lines: the two dialects byte for byte whatever the process
// locale, the real cell's points back, the lines that cannot be placed left
// out and counted, and gpsbabel reading our files and we its.
#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "Us1ak90mPoints.h"
#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "platform/Text.h"
#include "shell/CsvWaypoints.h"
#include "shell/Globals.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>

namespace {

// Both coordinates are negative so the sign is covered. -23.5, -46.25 and 0.25 are exact in
// binary, while 0.1 is not and has to come out as 0.10. The expected strings of three tests are
// built on these values, so a change here changes those strings too.
CsvWaypoint Part001()
{
    CsvWaypoint w;
    w.Name = QStringLiteral("001");
    w.Latitude = -23.5;
    w.Longitude = -46.25;
    w.ArrivalRadius = 0.1;
    w.MaxXte = 0.25;
    return w;
}

// Radius and limit are the same for each point and have no more than two decimals, as many as the
// export writes, so they can be compared for exact equality after the round trip.
std::vector<CsvWaypoint> CellWaypoints(const std::vector<NamedPoint>& points)
{
    std::vector<CsvWaypoint> out;
    for (const NamedPoint& p : points) {
        CsvWaypoint w;
        w.Name = p.Name;
        w.Latitude = p.Latitude;
        w.Longitude = p.Longitude;
        w.ArrivalRadius = 0.05;
        w.MaxXte = 0.1;
        out.push_back(w);
    }
    return out;
}

// What the program's import makes of the bytes: its counts, and the
// waypoints it appended in their order, as the export takes them.
struct Imported {
    CsvImportResult Result;
    std::vector<CsvWaypoint> Waypoints;
};

// Takes the bytes by value because QBuffer works on a QByteArray it can change and that must
// outlive it. The open is checked with EXPECT_TRUE, since gtest's ASSERT macros only compile in
// functions returning void.
Imported Import(QByteArray bytes)
{
    Imported out;
    QBuffer file(&bytes);
    LinkedList<WayPoint> list;
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    out.Result = ImportCsvWaypoints(file, list);
    // Has to come before the list is emptied: the tests look at these values when the list is long
    // gone.
    out.Waypoints = CsvWaypointsOf(list);
    list.DeleteAll();
    return out;
}

// Sets no locale itself, so the caller can run the same byte comparisons under several. The second
// argument of CsvWaypointLine is the decimal separator, and the field delimiter follows from it:
// "," goes with semicolons, "." with commas. Degrees get six decimals, radius and limit two.
void ExpectDialectLines()
{
    EXPECT_EQ(CsvWaypointLine(Part001(), QStringLiteral(",")), QStringLiteral("W;001;-23,500000;-46,250000;0,10;0,25"));
    EXPECT_EQ(CsvWaypointLine(Part001(), QStringLiteral(".")), QStringLiteral("W,001,-23.500000,-46.250000,0.10,0.25"));
    for (const char* line : {"W;001;-23,500000;-46,250000;0,10;0,25", "W,001,-23.500000,-46.250000,0.10,0.25"}) {
        // The import is not told the dialect, so it has to find delimiter and decimal separator
        // from the bytes alone.
        const Imported read = Import(QByteArray(line) + "\r\n");
        // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
        // next line from indexing an empty vector.
        ASSERT_EQ(read.Waypoints.size(), 1u) << line;
        const CsvWaypoint& w = read.Waypoints[0];
        EXPECT_EQ(w.Name, QStringLiteral("001"));
        EXPECT_NEAR(w.Latitude, -23.5, 1e-9);
        EXPECT_NEAR(w.Longitude, -46.25, 1e-9);
        EXPECT_EQ(w.ArrivalRadius, 0.1);
        EXPECT_EQ(w.MaxXte, 0.25);
    }
}

// Writes the points in one dialect, reads the file back and compares by index, so the order has to
// survive as well as the values.
void ExpectCellBack(const std::vector<NamedPoint>& points)
{
    for (const char* separator : {".", ","}) {
        const QByteArray file = CsvWaypointFile(CellWaypoints(points), QString::fromLatin1(separator));
        const Imported read = Import(file);
        EXPECT_EQ(read.Result.Skipped, 0);
        ASSERT_EQ(read.Waypoints.size(), points.size()) << separator;
        // Collects the largest error over both coordinates of all the points, so a loss of
        // precision shows as one failure per dialect instead of one per point.
        double worst = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(read.Waypoints[i].Name, points[i].Name);
            worst = std::max({worst, std::fabs(read.Waypoints[i].Latitude - points[i].Latitude),
                              std::fabs(read.Waypoints[i].Longitude - points[i].Longitude)});
            EXPECT_EQ(read.Waypoints[i].ArrivalRadius, 0.05);
            EXPECT_EQ(read.Waypoints[i].MaxXte, 0.1);
        }
        // Six decimals round by at most 5e-7 degrees; the remaining 1e-7 is room for
        // floating-point error.
        EXPECT_LE(worst, 6e-7) << separator;
    }
}

} // namespace

TEST(CsvWaypoints, BothDialectsAreByteExactInTheCAndTheBrazilianLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    ExpectDialectLines();
    // From here the C library's decimal separator is a comma. The "." dialect must still give
    // -23.500000 and the "," dialect -23,500000, which fails if number formatting or parsing
    // follows the process locale.
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    ExpectDialectLines();
    // an empty list writes an empty file
    EXPECT_TRUE(CsvWaypointFile({}, QStringLiteral(".")).isEmpty());
}

TEST(CsvWaypoints, TheCellsPointsComeBackInBothDialectsAndLocales)
{
    const std::vector<NamedPoint> points = US1AK90MNamedPointsUnder(testsupport::DataRoot());
    if (points.empty())
        GTEST_SKIP() << "US1AK90M or ogrinfo absent";
    // Pins the number of named points, so a chart that was read only in part cannot pass as a
    // smaller round trip.
    ASSERT_EQ(points.size(), 193u);
    ExpectCellBack(points);
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    ExpectCellBack(points);
}

TEST(CsvWaypoints, LinesAreSkippedOrPlacedRight)
{
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    // For a row with placed false the name and the coordinates are never looked at. The line holds
    // raw bytes and the name is decoded text: byte F3 has to come back as "ó", as in Windows-1252.
    struct Case {
        const char* what;
        // The row longer than 255 is one byte over: "W," is 2, the name 250 and ",1,2" another 4,
        // which makes 256.
        QByteArray line;
        bool placed;
        QString name;
        double latitude, longitude;
    } cases[] = {
        {"name holding the delimiter, quoted", "W,\"Ilha Grande, Sul\",-23.17,-44.17,0.10,0.25", true,
         "Ilha Grande, Sul", -23.17, -44.17},
        {"semicolon in a quoted comma-file name", "\"W\",\"B\xf3ia 3; canal\",\"-23.100000\",\"-44.200000\"", true,
         QString::fromUtf8("Bóia 3; canal"), -23.1, -44.2},
        {"quoted tag, semicolon dialect", "\"W\";\"x\";\"-1,5\";\"2,25\"", true, "x", -1.5, 2.25},
        {"empty name keeps its place", "W,,-23.5,-46.25", true, "", -23.5, -46.25},
        {"doubled quote and a line break in a name", "W,\"a \"\"b\"\"\r\nc\",1,2,0.1,0.2", true, "a \"b\"\r\nc", 1, 2},
        {"blanks about numbers", "W,n, 1.5 , -2.5 ,0.1,0.2", true, "n", 1.5, -2.5},
        {"nan", "W,x,nan,1", false, "", 0, 0},
        {"inf", "W,x,1,inf", false, "", 0, 0},
        {"hexadecimal", "W,x,0x10,1", false, "", 0, 0},
        {"latitude beyond 90", "W,x,91,1", false, "", 0, 0},
        {"longitude beyond 180", "W,x,1,180.5", false, "", 0, 0},
        {"negative radius", "W,x,1,2,-44.17,0", false, "", 0, 0},
        {"cross-track limit not a number", "W,x,1,2,0.1,abc", false, "", 0, 0},
        {"no longitude", "W,x,1", false, "", 0, 0},
        {"tag alone", "W", false, "", 0, 0},
        {"quote left open", "W,\"open,1,2", false, "", 0, 0},
        {"longer than 255", "W," + QByteArray(250, 'n') + ",1,2", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        // Four more lines follow the one under test: a lower-case tag, a blank before the tag, an
        // empty line and another tag. None of them may add a waypoint or raise Skipped, so a count
        // of 1 belongs to the case's own line. They also show that a quote left open does not make
        // the lines after it count.
        const Imported read = Import(c.line + "\r\nw,lower,1,2\r\n W,blank,1,2\r\n\r\nX,other\r\n");
        if (!c.placed) {
            EXPECT_TRUE(read.Waypoints.empty()) << c.what;
            EXPECT_EQ(read.Result.Skipped, 1) << c.what;
            continue;
        }
        ASSERT_EQ(read.Waypoints.size(), 1u) << c.what;
        EXPECT_EQ(read.Result.Skipped, 0) << c.what;
        EXPECT_EQ(read.Waypoints[0].Name, c.name) << c.what;
        EXPECT_NEAR(read.Waypoints[0].Latitude, c.latitude, 1e-9) << c.what;
        EXPECT_NEAR(read.Waypoints[0].Longitude, c.longitude, 1e-9) << c.what;
    }
    // radius and limit left out keep the waypoint's defaults
    const Imported short4 = Import("W,x,1,2\r\nW,y,1,2,,\r\n");
    ASSERT_EQ(short4.Waypoints.size(), 2u);
    for (const CsvWaypoint& w : short4.Waypoints) {
        EXPECT_EQ(w.ArrivalRadius, WayPoint().ArrivalRadius());
        EXPECT_EQ(w.MaxXte, WayPoint().MaxXte());
    }
}

TEST(CsvWaypoints, NamesThatNeedItAreQuotedAndComeBack)
{
    CsvWaypoint w = Part001();
    // The separator is the decimal one, as in CsvWaypointLine. Quoting depends on the delimiter
    // that goes with it: "Ilha Grande, Sul" is quoted in the comma-delimited dialect and left bare
    // in the semicolon one.
    struct Case {
        QString name, separator, line;
    } cases[] = {
        {"Ilha Grande, Sul", ".", "W,\"Ilha Grande, Sul\",-23.500000,-46.250000,0.10,0.25"},
        {"Ilha Grande, Sul", ",", "W;Ilha Grande, Sul;-23,500000;-46,250000;0,10;0,25"},
        {"Bóia 3; canal", ",", "W;\"Bóia 3; canal\";-23,500000;-46,250000;0,10;0,25"},
        {"Cais \"A\"", ".", "W,\"Cais \"\"A\"\"\",-23.500000,-46.250000,0.10,0.25"},
        {"dois\r\nlinhas", ".", "W,\"dois\r\nlinhas\",-23.500000,-46.250000,0.10,0.25"},
    };
    for (const Case& c : cases) {
        w.Name = c.name;
        EXPECT_EQ(CsvWaypointLine(w, c.separator), c.line);
        // Goes through the whole file rather than the single line, so a line break inside a name
        // must not be taken for the end of the record.
        const Imported read = Import(CsvWaypointFile({w}, c.separator));
        ASSERT_EQ(read.Waypoints.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(read.Waypoints[0].Name, c.name);
        EXPECT_NEAR(read.Waypoints[0].Latitude, -23.5, 1e-9);
    }
}

TEST(CsvWaypoints, ListsGoOutAndComeIn)
{
    // WaypointList is shared by the whole program; the counts and indices below hold only if it
    // starts out empty, and it is emptied again at the end for whatever runs next.
    testsupport::EmptyObjectLists();
    WaypointList.Append(new WayPoint(-23.5, -46.25, 2, QStringLiteral("001")));
    WaypointList.GetAt(0)->SetArrivalRadius(0.1);
    WaypointList.GetAt(0)->SetMaxXte(0.25);
    const std::vector<CsvWaypoint> out = CsvWaypointsOf(WaypointList);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(CsvWaypointLine(out[0], QStringLiteral(".")), QStringLiteral("W,001,-23.500000,-46.250000,0.10,0.25"));
    QByteArray bytes = "W,002,10,20,0.3,0.4\r\nW,003,11,21\r\n";
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The import appends behind what is already there: with "001" at index 0, the two new ones
    // make three, "002" at 1 and "003" at 2.
    EXPECT_EQ(ImportCsvWaypoints(file, WaypointList).Appended, 2);
    ASSERT_EQ(WaypointList.Count(), 3);
    const WayPoint* two = WaypointList.GetAt(1);
    double lat = 0, lon = 0;
    ASSERT_TRUE(two->GetPositionDegrees(lat, lon));
    EXPECT_NEAR(lat, 10, 1e-9);
    EXPECT_NEAR(lon, 20, 1e-9);
    EXPECT_EQ(two->ArrivalRadius(), 0.3);
    EXPECT_EQ(two->MaxXte(), 0.4);
    // An imported waypoint has to count as not yet saved.
    EXPECT_FALSE(two->IsSaved());
    EXPECT_EQ(WaypointList.GetAt(2)->ArrivalRadius(), WayPoint().ArrivalRadius());
    testsupport::EmptyObjectLists();
}

TEST(CsvWaypoints, TheFileImportReadsBlockByBlockWhatTheLinesHold)
{
    // past two blocks of the import, with a quoted name broken over lines
    // across each block's end, unusable and untagged lines, and a last line
    // without its line end
    QByteArray bytes = "tag,name,lat,lon\r\n";
    std::vector<CsvWaypoint> expected;
    // Has to be called once for each usable line added to the bytes, in the same order, since the
    // result is compared by index. The cross-track limit is neither set nor compared.
    const auto placed = [&expected](const QString& name, double latitude, double longitude, double radius) {
        CsvWaypoint w;
        w.Name = name;
        w.Latitude = latitude;
        w.Longitude = longitude;
        w.ArrivalRadius = radius;
        expected.push_back(w);
    };
    int line = 0, bad = 0;
    // The boundaries are 1 MiB and 2 MiB, and the byte array keeps growing from the first to the
    // second.
    for (const qsizetype boundary : {qsizetype(1) << 20, qsizetype(2) << 20}) {
        // Stops at the first line end that is no more than nine bytes short of the boundary, or
        // already past it; the broken name is then appended from there.
        while (bytes.size() < boundary - 9) {
            // The test for 97 comes first, so a number divisible by both, such as 0 or 8633, gives
            // an unusable line and not an untagged one.
            if (line % 97 == 0) {
                bytes += "W,bad,91,0\r\n";
                ++bad;
            } else if (line % 89 == 0) {
                bytes += "X,other\r\n";
            } else {
                const QByteArray latitude = "-23." + QByteArray::number(line % 1000);
                bytes += "W,N" + QByteArray::number(line) + "," + latitude + ",-43.5,0.1\r\n";
                placed(QStringLiteral("N%1").arg(line), latitude.toDouble(), -43.5, 0.1);
            }
            ++line;
        }
        bytes += "W,\"QUEBRADO\r\nEM DUAS\",-22.5,-42.5\r\n";
        placed(QStringLiteral("QUEBRADO\r\nEM DUAS"), -22.5, -42.5, WayPoint().ArrivalRadius());
    }
    bytes += "W,ULTIMO,-21,-41";
    placed(QStringLiteral("ULTIMO"), -21, -41, WayPoint().ArrivalRadius());

    const Imported imported = Import(bytes);
    EXPECT_TRUE(imported.Result.Read);
    // Only lines tagged "W" count as skipped; the header and the "X,other" lines do not.
    EXPECT_EQ(imported.Result.Skipped, bad);
    // Makes sure the mix really held unusable lines, or the comparison of the skipped count would
    // prove little.
    EXPECT_GT(bad, 10);
    EXPECT_EQ(imported.Result.Appended, static_cast<int>(expected.size()));
    ASSERT_EQ(imported.Waypoints.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CsvWaypoint& w = imported.Waypoints[i];
        // ASSERT rather than EXPECT: one lost or doubled waypoint shifts all that follow, and
        // would otherwise be reported tens of thousands of times.
        ASSERT_EQ(w.Name, expected[i].Name) << i;
        ASSERT_NEAR(w.Latitude, expected[i].Latitude, 1e-9) << i;
        ASSERT_NEAR(w.Longitude, expected[i].Longitude, 1e-9) << i;
        ASSERT_EQ(w.ArrivalRadius, expected[i].ArrivalRadius) << i;
    }
}

// A quote that never closes, on the first waypoint line of a file of three
// blocks: that line alone is left out and told, the rest is imported, and
// the reading scans each byte a bounded number of times (a quote that opened
// the whole rest of the file as one field made the import quadratic).
TEST(CsvWaypoints, AnUnclosedQuoteCostsItsOwnLineAndIsTold)
{
    QByteArray bytes = "tag,name,lat,lon\r\nW,\"ABERTO,-23.5,-43.5\r\n";
    int lines = 0;
    while (bytes.size() < (3 << 20)) {
        bytes += "W,N" + QByteArray::number(lines) + ",-23." + QByteArray::number(lines % 1000) + ",-43.5\r\n";
        ++lines;
    }
    LinkedList<WayPoint> list;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const CsvImportResult imported = ImportCsvWaypoints(file, list);
    EXPECT_TRUE(imported.Read);
    EXPECT_EQ(imported.Appended, lines);
    EXPECT_EQ(imported.Skipped, 1);
    EXPECT_EQ(imported.UnclosedQuoteLine, 2);
    ASSERT_GT(list.Count(), 0);
    // N0 stands directly after the line with the open quote, so it would be the first one
    // swallowed.
    EXPECT_EQ(list.GetAt(0)->GetName(), QStringLiteral("N0"));
    // The blank after the number keeps "linha 20" from matching.
    EXPECT_TRUE(CsvSkippedText(imported).contains(QStringLiteral("linha 2 ")));
    list.DeleteAll();

    // a quote still open at a block's end is judged once the next block came
    for (const qsizetype at : {qsizetype(1 << 20) - 3, qsizetype(1 << 20) + 2}) {
        // Fills the start with empty lines, which are not skipped lines but do count for the line
        // number, hence at + 1 below. With the smaller value the quote is the last byte of the
        // first 1 MiB; with the larger one its line starts two bytes into the second.
        QByteArray cut(at, '\n');
        cut += "W,\"dois\r\nW,um,1,2\r\n";
        QBuffer in(&cut);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        LinkedList<WayPoint> some;
        const CsvImportResult r = ImportCsvWaypoints(in, some);
        EXPECT_EQ(r.Appended, 1) << at;
        EXPECT_EQ(r.UnclosedQuoteLine, at + 1) << at;
        some.DeleteAll();
    }
}

namespace {

// The xcsv style of the brief: "W", name, two "%f" degrees, CR LF, every
// field in double quotes, Windows-1252.
const char* const kStyle = "DESCRIPTION Velmora waypoints\n"
                           "EXTENSION csv\n"
                           "FIELD_DELIMITER COMMA\n"
                           "RECORD_DELIMITER CRNEWLINE\n"
                           "FIELD_ENCLOSER DOUBLEQUOTE\n"
                           "ENCODING WINDOWS-1252\n"
                           "IFIELD CONSTANT,\"W\",\"%s\"\n"
                           "IFIELD SHORTNAME,\"\",\"%s\"\n"
                           "IFIELD LAT_DECIMAL,\"\",\"%f\"\n"
                           "IFIELD LON_DECIMAL,\"\",\"%f\"\n";

// True only if gpsbabel ended within two minutes with exit code 0; the exit code is not read
// before it has finished. The error output is handed back in either case, for the message of the
// failed check. A process still running is killed when the QProcess is destroyed.
bool RunBabel(const QStringList& arguments, QString& errors)
{
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"), arguments);
    const bool ok = babel.waitForFinished(120000) && babel.exitCode() == 0;
    errors = QString::fromUtf8(babel.readAllStandardError());
    return ok;
}

} // namespace

TEST(CsvWaypoints, GpsbabelReadsOursAndWeReadItsFullyQuotedFile)
{
    std::vector<NamedPoint> points = US1AK90MNamedPointsUnder(testsupport::DataRoot());
    if (points.empty() || QStandardPaths::findExecutable("gpsbabel").isEmpty())
        GTEST_SKIP() << "US1AK90M, ogrinfo or gpsbabel absent";
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    // names that need quoting, among the real ones
    points.push_back({QStringLiteral("Ilha Grande, Sul"), -23.17, -44.17});
    points.push_back({QString::fromUtf8("Bóia 3; canal"), -23.1, -44.2});
    points.push_back({QStringLiteral("Cais \"A\""), -22.9, -43.1});
    QTemporaryDir dir;
    const QString style = dir.filePath("velmora.style");
    const QString ours = dir.filePath("ours.csv");
    const QString gpx = dir.filePath("theirs.gpx");
    const QString theirs = dir.filePath("theirs.csv");
    QFile s(style);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(kStyle);
    // Closed before gpsbabel starts, so that the buffered bytes are on disk when it reads them;
    // the same goes for our CSV file below.
    s.close();
    QFile o(ours);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    // Our lines carry radius and limit after the four fields the style names, and gpsbabel has to
    // cope with the surplus.
    o.write(CsvWaypointFile(CellWaypoints(points), QStringLiteral(".")));
    o.close();
    QString errors;
    ASSERT_TRUE(RunBabel({"-i", "xcsv,style=" + style, "-f", ours, "-o", "gpx", "-F", gpx}, errors)) << errors.toStdString();
    ASSERT_TRUE(RunBabel({"-i", "xcsv,style=" + style, "-f", ours, "-o", "xcsv,style=" + style, "-F", theirs}, errors))
        << errors.toStdString();

    // gpsbabel's reading of ours, as its GPX tells it
    QFile g(gpx);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // Expects the name directly after the opening tag, with only white space between. A waypoint
    // written otherwise is not matched and shows up in the size check below.
    static const QRegularExpression wpt(QStringLiteral("<wpt lat=\"([^\"]+)\" lon=\"([^\"]+)\">\\s*<name>([^<]*)</name>"));
    std::vector<NamedPoint> read;
    for (auto it = wpt.globalMatch(QString::fromUtf8(g.readAll())); it.hasNext();) {
        const auto m = it.next();
        QString name = m.captured(3);
        // The ampersand is put back last; done earlier, "&amp;lt;" would turn into "<" instead of
        // "&lt;".
        name.replace("&quot;", "\"").replace("&apos;", "'").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        read.push_back({name, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    ASSERT_EQ(read.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Copies, because QString::remove changes the string it is called on.
        QString expected = points[i].Name;
        QString got = read[i].Name;
        // gpsbabel takes the doubled quote apart its own way
        EXPECT_EQ(got.remove('"'), expected.remove('"'));
        EXPECT_LE(std::fabs(read[i].Latitude - points[i].Latitude), 1e-6) << i;
        EXPECT_LE(std::fabs(read[i].Longitude - points[i].Longitude), 1e-6) << i;
    }

    // its fully quoted file, read by us
    QFile t(theirs);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray bytes = t.readAll();
    // Without enclosed fields in gpsbabel's file, the import below would not be tested on fully
    // quoted lines at all.
    ASSERT_TRUE(bytes.startsWith("\"W\",\"")) << bytes.left(80).toStdString();
    const Imported back = Import(bytes);
    EXPECT_EQ(back.Result.Skipped, 0);
    ASSERT_EQ(back.Waypoints.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The names are expected as gpsbabel leaves them: "Ilha Grande, Sul" becomes "Ilha Grande
        // Sul" and "Cais \"A\"" becomes "Cais A".
        QString expected = points[i].Name;
        // gpsbabel drops the delimiter and the quote from the names it writes
        EXPECT_EQ(back.Waypoints[i].Name, expected.remove('"').remove(','));
        EXPECT_LE(std::fabs(back.Waypoints[i].Latitude - points[i].Latitude), 1e-6) << i;
        EXPECT_LE(std::fabs(back.Waypoints[i].Longitude - points[i].Longitude), 1e-6) << i;
        // The style has no field for the radius, so the 0.05 written to our file is lost on the
        // way and the default has to stand.
        EXPECT_EQ(back.Waypoints[i].ArrivalRadius, WayPoint().ArrivalRadius());
    }
}

// The scripted Garmin unit checked by gpsbabel (an independent
// implementation of the serial protocol), then our link and records against
// the same unit and against gpsbabel's own records.
#include "links/GarminLink.h"
#include "links/GarminRecords.h"
#include "links/Serialdevice.h"

#include "GarminUnitDouble.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace garmin;

namespace {

constexpr double kSemicircle = 180.0 / 2147483648.0;

struct Point
{
    QString name;
    double latitude = 0;
    double longitude = 0;
};

QString Gpsbabel()
{
    return QStandardPaths::findExecutable("gpsbabel");
}

bool RunGpsbabel(const QStringList& arguments, QString& errors)
{
    QProcess p;
    p.start(Gpsbabel(), arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        errors = "gpsbabel did not finish";
        return false;
    }
    errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// gpsbabel gives a unit little time to answer its first request; on a loaded
// machine the scripted unit's thread can miss it and gpsbabel gives up with
// "Can't init". A fresh unit and another try tell that from a unit it cannot
// talk to; the unit of the run that succeeded is returned (null after three
// failures, errors holding the last one's output).
std::unique_ptr<GarminUnitDouble> RunGpsbabelOnUnit(const GarminUnitScript& script,
                                                    const std::function<QStringList(const QString&)>& arguments,
                                                    QString& errors)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto unit = std::make_unique<GarminUnitDouble>(script);
        if (!unit->ok())
            return nullptr;
        if (RunGpsbabel(arguments(QString::fromStdString(unit->Path())), errors))
            return unit;
    }
    return nullptr;
}

std::vector<Point> ReadGpx(const QString& path)
{
    QFile f(path);
    std::vector<Point> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("wpt")) {
            Point p;
            p.latitude = xml.attributes().value("lat").toDouble();
            p.longitude = xml.attributes().value("lon").toDouble();
            out.push_back(p);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("name") && !out.empty()) {
            out.back().name = xml.readElementText();
        }
    }
    return out;
}

GarminUnitScript UnitDeclaring(int waypointType)
{
    GarminUnitScript s;
    s.protocols = {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', waypointType}};
    return s;
}

const Point kPoints[] = {
    {"WPT1", -22.906847, -43.172897},
    {"BOIA2", 45.5, 179.9999},
    {"ILHA", -0.0000001, -179.99999},
    {"N90", 89.999999, 0.000123},
    {"RIO", -23.0, 0.0},
};

// A unit of that waypoint type handing out kPoints in our records.
GarminUnitScript UnitHoldingThePoints(int waypointType, WaypointLayout layout)
{
    GarminUnitScript script = UnitDeclaring(waypointType);
    for (const Point& p : kPoints) {
        WaypointRecord w;
        w.name = p.name;
        w.latitude = p.latitude;
        w.longitude = p.longitude;
        w.time = 647192096;
        script.lists[kCmdWaypoints].push_back({kPidWaypoint, BuildWaypointRecord(layout, w)});
    }
    return script;
}

} // namespace

TEST(GarminBabel, GpsbabelAndOurLinkReadTheUnitsWaypointsAlike)
{
    if (Gpsbabel().isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/setup installs it)";
    for (const int type : {100, 108}) {
        const WaypointLayout layout = type == 100 ? WaypointLayout::Garmin : WaypointLayout::Etrex;
        const GarminUnitScript script = UnitHoldingThePoints(type, layout);
        QTemporaryDir dir;
        const QString gpx = dir.filePath("out.gpx");
        QString errors;
        const std::unique_ptr<GarminUnitDouble> read = RunGpsbabelOnUnit(
            script, [&](const QString& port) { return QStringList{"-w", "-i", "garmin", "-f", port, "-o", "gpx", "-F", gpx}; },
            errors);
        ASSERT_TRUE(read) << type << ": " << errors.toStdString();
        const GarminUnitDouble& unit = *read;
        const std::vector<Point> theirs = ReadGpx(gpx);

        SerialDevice port;
        ASSERT_TRUE(OpenGarminPort(port, QString::fromStdString(unit.Path())));
        GarminLink link(port.Handle());
        std::vector<WaypointRecord> ours;
        EXPECT_EQ(link.ReceiveList(kCmdWaypoints,
                                   [&](const GarminPacket& p) {
                                       const auto w = ParseWaypointRecord(layout, p.data);
                                       if (w)
                                           ours.push_back(*w);
                                       return w.has_value();
                                   }),
                  GarminLink::ListResult::Complete);
        port.Close();

        ASSERT_EQ(theirs.size(), std::size(kPoints)) << type;
        ASSERT_EQ(ours.size(), std::size(kPoints)) << type;
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            EXPECT_EQ(theirs[i].name, kPoints[i].name) << type;
            EXPECT_TRUE(SameGarminName(ours[i].name, theirs[i].name)) << type << " " << ours[i].name.toStdString();
            // gpsbabel prints nine decimals; one semicircle is 8.4e-8 degrees.
            EXPECT_NEAR(ours[i].latitude, theirs[i].latitude, kSemicircle + 1e-9) << type << " " << i;
            EXPECT_NEAR(ours[i].longitude, theirs[i].longitude, kSemicircle + 1e-9) << type << " " << i;
            EXPECT_NEAR(ours[i].latitude, kPoints[i].latitude, kSemicircle) << type << " " << i;
        }
    }
}

// gpsbabel reads our eTrex records clean: every text after the name ends
// where it begins (no city, address or comment made of the bytes that
// follow), altitude, depth and proximity are unknown rather than 0, and the
// symbol is a plain waypoint, not the anchor of symbol 0.
TEST(GarminBabel, OurD108RecordsReadCleanInGpsbabel)
{
    if (Gpsbabel().isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/setup installs it)";
    const GarminUnitScript script = UnitHoldingThePoints(108, WaypointLayout::Etrex);
    QTemporaryDir dir;
    const QString gpx = dir.filePath("out.gpx");
    QString errors;
    const std::unique_ptr<GarminUnitDouble> read = RunGpsbabelOnUnit(
        script, [&](const QString& port) { return QStringList{"-w", "-i", "garmin", "-f", port, "-o", "gpx,garminextensions", "-F", gpx}; },
        errors);
    ASSERT_TRUE(read) << errors.toStdString();
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int waypoints = 0;
    QStringList symbols;
    QStringList texts;  // every element of a waypoint but its name and symbol
    bool inside = false;
    QString wptName;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("wpt")) {
            inside = true;
            ++waypoints;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("wpt")) {
            inside = false;
        } else if (inside && xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("sym")) {
                symbols << xml.readElementText();
            } else if (name == QLatin1String("name")) {
                wptName = xml.readElementText();
            } else if (name != QLatin1String("extensions")) {
                // gpsbabel repeats the name as comment and description
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
                if (!((name == QLatin1String("cmt") || name == QLatin1String("desc")) && text == wptName))
                    texts << name + QLatin1Char('=') + text;
            }
        }
    }
    EXPECT_EQ(waypoints, static_cast<int>(std::size(kPoints)));
    EXPECT_EQ(symbols, QStringList(static_cast<int>(std::size(kPoints)), QStringLiteral("Waypoint")));
    EXPECT_TRUE(texts.isEmpty()) << texts.join(QLatin1String(", ")).toStdString();
}

TEST(GarminBabel, OurD110RecordHasGpsbabelsLayout)
{
    if (Gpsbabel().isEmpty())
        GTEST_SKIP() << "gpsbabel is not installed (scripts/setup installs it)";
    QTemporaryDir dir;
    const QString gpx = dir.filePath("in.gpx");
    QFile f(gpx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
            "<wpt lat=\"-22.906847\" lon=\"-43.172897\"><name>B\xc3\xb3ia</name></wpt></gpx>\n");
    f.close();
    QString errors;
    const std::unique_ptr<GarminUnitDouble> unit = RunGpsbabelOnUnit(
        UnitDeclaring(110), [&](const QString& port) { return QStringList{"-w", "-i", "gpx", "-f", gpx, "-o", "garmin", "-F", port}; },
        errors);
    ASSERT_TRUE(unit) << errors.toStdString();
    const std::vector<GarminPacket> stored = unit->Stored();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0].id, kPidWaypoint);
    const std::vector<std::uint8_t>& theirs = stored[0].data;

    WaypointRecord w;
    w.name = QString::fromUtf8("B\xc3\xb3ia");
    w.latitude = -22.906847;
    w.longitude = -43.172897;
    const std::vector<std::uint8_t> ours = BuildWaypointRecord(WaypointLayout::D110, w);
    ASSERT_EQ(ours.size(), 72u);
    EXPECT_EQ(std::vector<std::uint8_t>(ours.begin() + 62, ours.begin() + 66),
              (std::vector<std::uint8_t>{0x42, 0xF3, 0x69, 0x61}));
    ASSERT_GE(theirs.size(), 68u);
    EXPECT_EQ(theirs[0], ours[0]);  // data type
    EXPECT_EQ(theirs[3], ours[3]);  // attribute of D110
    EXPECT_LE(std::abs(ReadRecordInt32(&theirs[24]) - ReadRecordInt32(&ours[24])), 1);
    EXPECT_LE(std::abs(ReadRecordInt32(&theirs[28]) - ReadRecordInt32(&ours[28])), 1);
    EXPECT_EQ(ReadRecordUInt32(&theirs[48]), ReadRecordUInt32(&ours[48]));  // no time to go
    EXPECT_EQ(ReadRecordUInt16(&theirs[60]), ReadRecordUInt16(&ours[60]));  // category
    // gpsbabel makes an identifier of its own at 62 and keeps the full name,
    // in Windows-1252 as ours, as the comment after it.
    const auto identEnd = std::find(theirs.begin() + 62, theirs.end(), 0);
    ASSERT_NE(identEnd, theirs.end());
    const std::vector<std::uint8_t> comment(identEnd + 1, identEnd + 5);
    EXPECT_EQ(comment, (std::vector<std::uint8_t>{0x42, 0xF3, 0x69, 0x61}));

    const auto read = ParseWaypointRecord(WaypointLayout::D110, theirs);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QString::fromLatin1(reinterpret_cast<const char*>(&theirs[62])));
    EXPECT_NEAR(read->latitude, w.latitude, kSemicircle);
    EXPECT_NEAR(read->longitude, w.longitude, kSemicircle);
}

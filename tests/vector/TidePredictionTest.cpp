// The tide engine: the text of the TCD reader, heights from a file libtcd's
// own writer made, Debian's harmonics against an independent predictor and a
// printed NOAA table, damaged files, and the station search.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sys/stat.h>

#include "TestSupport.h"
#include "TideFiles.h"
#include "shell/Globals.h"
#include "vector/TideCellReader.h"
#include "vector/TidePrediction.h"
#include "vector/TideTable.h"
#include "vector/VectorKernel.h"

namespace {

// A failure is recorded with the reader's message but does not end the test, since a function that
// returns a value cannot use ASSERT. Callers must check for null before using the cell.
std::shared_ptr<const TideCell> Read(const QString& path)
{
    std::string error;
    auto cell = ReadTideCell(QStringLiteral(VELMORA_TCD_READER), path, &error);
    EXPECT_TRUE(cell) << error;
    return cell;
}

S57TideDate Date(int y, int m, int d, int h = 0, int min = 0)
{
    S57TideDate date;
    date.Year = y;
    date.Month = m;
    date.Day = d;
    date.Hour = h;
    date.Minute = min;
    return date;
}

// The texts end in Z, so the result counts whole minutes since 1970 in UTC, the unit TideHeightAt
// works with.
std::int64_t UtcMinutes(const char* iso)
{
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    return t.toSecsSinceEpoch() / 60;
}

// The result points into the cell's own list and is valid only as long as the cell lives. An
// unknown name gives null.
const TideStation* StationNamed(const TideCell& cell, const QString& name)
{
    for (const TideStation& s : cell.Stations)
        if (s.Name == name)
            return &s;
    return nullptr;
}

} // namespace

// Every cut, count or field out of place is refused; the good text reads.
TEST(TideCellText, RefusesEveryMalformedText)
{
    // Fields are separated by tabs and the values inside a list by spaces. Y gives the first year
    // and the number of years, C the number of constituents, each c line one value per year in
    // both its lists, and E the number of stations. A station's constants begin with the index of
    // their constituent, and the list may be empty, as for B.
    const std::string good =
        "VELMORA-TCD 1\nY\t2018\t2\nC\t1\nc\tM2\t28.98\t1 2\t0.9 1.1\n"
        "S\tA\t10\t-20\t-300\tm\t1\t0 1.5 90\nS\tB\t11\t-21\t0\tft\t2\t\nE\t2\n";
    const auto cell = ParseTideCell(good);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->Stations.size(), 2u);
    // The zone is written as hours times 100, so -300 is read as -3.
    EXPECT_DOUBLE_EQ(cell->Stations[0].ZoneHours, -3.0);
    EXPECT_DOUBLE_EQ(cell->Stations[1].ToMetres, 0.3048);
    EXPECT_TRUE(cell->Stations[1].Constants.empty());
    ASSERT_EQ(cell->Stations[0].Constants.size(), 1u);
    EXPECT_DOUBLE_EQ(cell->Constituents[0].NodeFactor[1], 1.1);

    // Every proper prefix is tried, from the empty text to the one that lacks just the final
    // newline. The closing E line with its count is what exposes a text cut off between two
    // stations.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ParseTideCell(std::string_view(good).substr(0, cut))) << cut;
    // Each pair spoils a single rule. With two years, a list of one or three values fails; -390
    // would mean 90 minutes; constituent 1 does not exist where there is just index 0; latitude 95
    // is beyond the pole; and nothing may follow the E line.
    const struct {
        const char* from;
        const char* to;
    } edits[] = {
        {"VELMORA-TCD 1", "VELMORA-TCD 2"}, {"Y\t2018\t2", "Y\t2018\t0"},
        {"Y\t2018\t2", "Y\t2018\t99999"},   {"C\t1", "C\t2"},
        {"C\t1", "C\t300"},                 {"\t1 2\t", "\t1\t"},
        {"\t1 2\t", "\t1 2 3\t"},           {"0.9 1.1", "0.9 x"},
        {"28.98", "nan"},                   {"\t-300\t", "\t-390\t"},
        {"\t-300\t", "\t5000\t"},           {"\tm\t", "\tknots\t"},
        {"0 1.5 90", "1 1.5 90"},           {"0 1.5 90", "-1 1.5 90"},
        {"0 1.5 90", "0 1.5"},              {"\t10\t", "\t95\t"},
        {"E\t2", "E\t3"},                   {"E\t2\n", "E\t2\nS\n"},
        {"\tft\t2\t\n", "\tft\t2\n"},       {"S\tB", "T\tB"},
    };
    for (const auto& e : edits) {
        std::string bad = good;
        const std::size_t at = bad.find(e.from);
        // Without a match the text would stay good and the edit would test nothing, so this stops
        // the test at once.
        ASSERT_NE(at, std::string::npos) << e.from;
        bad.replace(at, std::strlen(e.from), e.to);
        EXPECT_FALSE(ParseTideCell(bad)) << e.from << " -> " << e.to;
    }
}

// A file written with libtcd's writer, in metres and in feet: the reader
// passes it whole and every hourly value follows the formula.
TEST(TideFormula, WrittenFileFollowsTheFormula)
{
    QTemporaryDir temp;
    for (const bool feet : {false, true}) {
        const QString path = temp.filePath(feet ? "feet.tcd" : "metres.tcd");
        ASSERT_TRUE(WriteTestTcd(path, feet));
        const auto cell = Read(path);
        ASSERT_TRUE(cell);
        ASSERT_EQ(cell->Stations.size(), 1u);
        const TideStation& s = cell->Stations[0];
        EXPECT_EQ(s.Name, "Ponta Teste");
        EXPECT_DOUBLE_EQ(s.ZoneHours, -3.0);
        EXPECT_EQ(cell->FirstYear, 2018);
        EXPECT_EQ(cell->Years, 3);
        // The hours are worked out by hand: 4 July 2018 follows 181 days of January to June and
        // three of July, hence 184. 1 March 2020 is 60 days in because of the leap day, which also
        // makes 31 December day 365 there and 364 in 2019.
        const struct {
            S57TideDate start;
            int year;
            double hours;   // since 00:00 UTC on 1 January of that year
        } cases[] = {
            {Date(2018, 1, 1), 2018, 0},
            {Date(2018, 7, 4, 6, 0), 2018, 184 * 24 + 6},
            {Date(2019, 12, 31, 23, 0), 2019, 364 * 24 + 23},
            {Date(2020, 3, 1), 2020, 60 * 24},
            {Date(2020, 12, 31, 23, 30), 2020, 365 * 24 + 23.5},
        };
        for (const auto& c : cases) {
            std::vector<S57TideValue> values;
            TideError error = TideError::None;
            // Start and end are the same moment and both ends count, so exactly one value comes
            // back.
            ASSERT_TRUE(PredictTides(*cell, s, c.start, c.start, 60, values, error));
            ASSERT_EQ(values.size(), 1u);
            // The constants pass through float on their way into the file, so the heights agree
            // closely but not exactly. Both sides are in metres, for the file in feet too.
            EXPECT_NEAR(values[0].Height, TestTideHeight(c.year, c.hours, feet), 1e-4)
                << c.year << " " << c.hours;
        }
    }
}

TEST(TideFormula, CalendarArithmetic)
{
    // The cases cover the ends of months and years and the century rule: 2000 is a leap year
    // because 400 divides it, 2100 is not.
    const struct {
        S57TideDate day, next;
    } cases[] = {
        {Date(2019, 1, 31), Date(2019, 2, 1)},  {Date(2019, 2, 28), Date(2019, 3, 1)},
        {Date(2020, 2, 28), Date(2020, 2, 29)}, {Date(2019, 12, 31), Date(2020, 1, 1)},
        {Date(2100, 2, 28), Date(2100, 3, 1)},  {Date(2000, 2, 28), Date(2000, 2, 29)},
    };
    for (const auto& c : cases) {
        const S57TideDate n = NextDay(c.day);
        EXPECT_EQ(std::make_tuple(n.Year, n.Month, n.Day),
                  std::make_tuple(c.next.Year, c.next.Month, c.next.Day));
    }
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    // 49 years of 365 days plus the 12 leap days from 1972 to 2016 make 17897.
    EXPECT_EQ(DaysFromCivil(2019, 1, 1), 17897);
    EXPECT_FALSE(ValidTideDate(Date(2019, 2, 29)));
    EXPECT_FALSE(ValidTideDate(Date(2019, 13, 1)));
    EXPECT_TRUE(ValidTideDate(Date(2020, 2, 29)));
}

// The station search: nearest within the radius, along the great circle,
// across the antimeridian.
TEST(TideStations, NearestWithinTheRadius)
{
    // The search needs only positions, so the cell has no constituents and its stations no
    // constants.
    const auto cell = ParseTideCell(
        "VELMORA-TCD 1\nY\t2018\t1\nC\t0\n"
        "S\tWest\t0\t179.9\t0\tm\t0\t\nS\tEast\t0\t-179.95\t0\tm\t0\t\n"
        "S\tNorth\t60\t10\t0\tm\t0\t\nE\t3\n");
    ASSERT_TRUE(cell);
    // West and East lie on either side of the antimeridian. From -179.99, East is 0.04 degrees or
    // 2.4 NM away and West 6.6, so East wins within 10 NM, and within 2 NM there is none, shown by
    // -1. At 60 N a degree of longitude is half as long: 0.2 degrees is 6 NM, and 0.4 is 12,
    // beyond the radius.
    const struct {
        double lat, lon, radius;
        int station;
        double nm;
    } cases[] = {
        {0, -179.99, 10, 1, 2.4}, {0, 179.91, 10, 0, 0.6}, {0, 179.99, 1, -1, 0},
        {0, -179.99, 2, -1, 0},   {60, 10.2, 10, 2, 6.0},  {60, 10.4, 10, -1, 0},
    };
    for (const auto& c : cases) {
        double nm = -1;
        EXPECT_EQ(NearestTideStation(*cell, c.lat, c.lon, c.radius, &nm), c.station) << c.lon;
        // The distance is compared only where a station was found.
        if (c.station >= 0) {
            EXPECT_NEAR(nm, c.nm, 0.05);
        }
    }
}

// Debian's harmonics file, read once for the tests that use it.
class TideDebian : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString file = DebianTideFile();
        // A skip in SetUp also keeps the test body from running, so the bodies can use boston
        // without checking it.
        if (file.isEmpty())
            GTEST_SKIP() << "xtide-data is not installed";
        // The static is initialised by the first test that gets this far, and later ones share the
        // same cell, which spares them reading the large file again.
        static const std::shared_ptr<const TideCell> debian = Read(file);
        cell = debian;
        ASSERT_TRUE(cell);
        boston = StationNamed(*cell, "Boston, Boston Harbor, Massachusetts");
        ASSERT_TRUE(boston);
    }
    // Holds the cell for as long as the test runs, since boston points into its station list.
    std::shared_ptr<const TideCell> cell;
    const TideStation* boston = nullptr;
};

// Debian's Boston against the independent predictor's hourly heights and its
// high and low waters from one-minute values.
TEST_F(TideDebian, BostonAgreesWithAnotherPredictor)
{
    VELMORA_REQUIRE_DATA(data, "tides");

    QFile text(data + "/boston_8443970_predictions_2019-01-01_to_08_neaps.txt");
    ASSERT_TRUE(text.open(QIODevice::ReadOnly | QIODevice::Text));
    struct Ref { std::int64_t minute; double seconds; double metres; bool high; };
    std::vector<Ref> extremes, hourly;
    bool inHourly = false;
    while (!text.atEnd()) {
        const QString line = QString::fromUtf8(text.readLine()).trimmed();
        // The marker itself begins with #, so it has to be recognised before comment lines are
        // skipped. Rows ahead of it are high and low waters, rows after it hourly heights.
        if (line == "# hourly")
            inHourly = true;
        if (line.startsWith('#') || line.isEmpty())
            continue;
        const QStringList f = line.split(' ');
        ASSERT_GE(f.size(), 2);
        const QDateTime t = QDateTime::fromString(f[0], Qt::ISODateWithMs);
        ASSERT_TRUE(t.isValid()) << line.toStdString();
        // Heights are converted from feet to metres. The whole minute serves as an index into the
        // one-minute values, and the seconds keep the full precision for comparing times.
        Ref r{t.toSecsSinceEpoch() / 60, static_cast<double>(t.toMSecsSinceEpoch()) / 1000.0,
              f[1].toDouble() * 0.3048, f.size() > 2 && f[2] == "H"};
        (inHourly ? hourly : extremes).push_back(r);
    }
    ASSERT_EQ(hourly.size(), 25u);
    ASSERT_EQ(extremes.size(), 27u);

    std::vector<S57TideValue> values;
    TideError error = TideError::None;
    ASSERT_TRUE(PredictTides(*cell, *boston, Date(2019, 1, 1), Date(2019, 1, 2), 60, values, error));
    // Midnight to midnight by the hour, with both ends included, gives 25 values.
    ASSERT_EQ(values.size(), 25u);
    double worst = 0;
    for (std::size_t i = 0; i < 25; ++i)
        worst = std::max(worst, std::fabs(values[i].Height - hourly[i].metres));
    EXPECT_LT(worst, 0.025);

    std::vector<S57TideValue> minutes;
    // The range has an hour to spare before 1 January and after 7 January, so that the search
    // window of 60 minutes either way stays inside the values even for an extreme close to
    // midnight.
    ASSERT_TRUE(PredictTides(*cell, *boston, Date(2018, 12, 31, 23, 0), Date(2019, 1, 8, 1, 0), 1,
                             minutes, error));
    // This is the minute of minutes[0], so subtracting it turns a time into an index. An extreme
    // listed less than 60 minutes after it would make the unsigned centre - 60 wrap round.
    const std::int64_t first = DaysFromCivil(2018, 12, 31) * 1440 + 23 * 60;
    double worstMinutes = 0, worstHeight = 0;
    for (const Ref& r : extremes) {
        // the extreme of the one-minute values within an hour of the listed one
        const auto centre = static_cast<std::size_t>(r.minute - first);
        std::size_t best = centre;
        // The comparison is strict, so among equal heights the listed minute, or else the earliest
        // found, is kept.
        for (std::size_t i = centre - 60; i <= centre + 60; ++i)
            if (r.high ? minutes[i].Height > minutes[best].Height
                       : minutes[i].Height < minutes[best].Height)
                best = i;
        // Turns the index back into seconds since 1970, to match the listed time.
        const double at = static_cast<double>(first + static_cast<std::int64_t>(best)) * 60.0;
        worstMinutes = std::max(worstMinutes, std::fabs(at - r.seconds) / 60.0);
        worstHeight = std::max(worstHeight, std::fabs(minutes[best].Height - r.metres));
    }
    EXPECT_LT(worstMinutes, 2.0);
    EXPECT_LT(worstHeight, 0.03);
    std::cout << "Boston 2019-01-01..07: hourly worst " << worst * 100 << " cm; extremes worst "
              << worstMinutes << " min, " << worstHeight * 100 << " cm\n";
}

// NOAA's printed table for Boston, 19 April 2004 (EST: UTC - 5 h).
TEST_F(TideDebian, BostonMatchesNoaasPrintedTable)
{
    // The times are already converted to UTC: 09:56 here is 04:56 in the printed table.
    const struct {
        const char* utc;
        double feet;
        bool high;
    } table[] = {
        {"2004-04-19T09:56:00Z", -0.1, false},
        {"2004-04-19T16:11:00Z", 10.0, true},
        {"2004-04-19T22:10:00Z", 0.5, false},
        {"2004-04-20T04:22:00Z", 10.4, true},
    };
    for (const auto& row : table) {
        const std::int64_t listed = UtcMinutes(row.utc);
        // tenths of a minute within half an hour of the printed time
        double bestAt = 0, best = row.high ? -1e9 : 1e9;
        for (int tenth = -300; tenth <= 300; ++tenth) {
            const double minute = static_cast<double>(listed) + tenth / 10.0;
            double h = 0;
            // TideHeightAt accepts whole minutes only, so a height between two of them is
            // interpolated linearly from the minute below and the one above.
            const std::int64_t whole = static_cast<std::int64_t>(std::floor(minute));
            double h0 = 0, h1 = 0;
            ASSERT_TRUE(TideHeightAt(*cell, *boston, whole, h0));
            ASSERT_TRUE(TideHeightAt(*cell, *boston, whole + 1, h1));
            h = h0 + (h1 - h0) * (minute - static_cast<double>(whole));
            if (row.high ? h > best : h < best) {
                best = h;
                bestAt = minute;
            }
        }
        std::cout << "Boston " << row.utc << ": " << bestAt - static_cast<double>(listed)
                  << " min, " << best / 0.3048 - row.feet << " ft\n";
        EXPECT_LE(std::fabs(bestAt - static_cast<double>(listed)), 1.0) << row.utc;
        // The table prints tenths of a foot, and one tenth of difference is allowed. The tiny
        // addition keeps rounding in the subtraction from failing a difference of exactly 0.1.
        EXPECT_LE(std::fabs(best / 0.3048 - row.feet), 0.1 + 1e-9) << row.utc;
    }
}

// Boston's record as read equals the published constants and the dump's
// 176 constituent speeds, in the dump's order.
TEST_F(TideDebian, BostonRecordEqualsThePublishedConstants)
{
    VELMORA_REQUIRE_DATA(data, "tides");
    EXPECT_EQ(cell->Stations.size(), 1080u);
    EXPECT_EQ(cell->FirstYear, 1700);
    EXPECT_EQ(cell->Years, 401);

    QFile dump(data + "/boston_8443970_tcd_dump_excerpt.txt");
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::pair<QString, double>> speeds;
    while (!dump.atEnd()) {
        const QStringList f = QString::fromLatin1(dump.readLine()).simplified().split(' ');
        bool number = false;
        // Only lines of exactly two fields with a number in the second are taken as speeds; the
        // excerpt's other lines are passed over.
        const double speed = f.size() == 2 ? f[1].toDouble(&number) : 0;
        if (number && !f[0].startsWith('#'))
            speeds.emplace_back(f[0], speed);
    }
    ASSERT_EQ(speeds.size(), 176u);
    ASSERT_EQ(cell->Constituents.size(), 176u);
    // The order matters as much as the values, because stations refer to a constituent by its
    // index in this list.
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        EXPECT_EQ(QString::fromStdString(cell->Constituents[i].Name), speeds[i].first);
        EXPECT_NEAR(cell->Constituents[i].Speed, speeds[i].second, 1e-7) << i;
    }

    QFile json(data + "/boston_8443970_harmonics.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(json.readAll()).object();
    const QJsonArray constants = root["constituents"].toArray();
    ASSERT_EQ(constants.size(), 30);
    EXPECT_EQ(boston->Name, root["station"].toString());
    // Datum and amplitudes stay in the station's own unit, here feet, and ToMetres carries the
    // factor to apply.
    EXPECT_NEAR(boston->Datum, 5.21, 1e-6);
    EXPECT_DOUBLE_EQ(boston->ToMetres, 0.3048);
    EXPECT_DOUBLE_EQ(boston->ZoneHours, 0.0);
    ASSERT_EQ(boston->Constants.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const QJsonObject c = constants[i].toObject();
        const TideStationConstant& k = boston->Constants[static_cast<std::size_t>(i)];
        // Follows the constant's index to its constituent, so a shifted index shows up as a wrong
        // name or speed.
        const TideConstituent& con = cell->Constituents[static_cast<std::size_t>(k.Constituent)];
        // the JSON names LDA2 as the other predictor knows it
        const QString name = c["name"].toString() == "LAM2" ? "LDA2" : c["name"].toString();
        EXPECT_EQ(QString::fromStdString(con.Name), name);
        EXPECT_NEAR(k.Amplitude, c["amplitude"].toDouble(), 1e-6) << i;
        EXPECT_NEAR(k.Epoch, c["phase"].toDouble(), 1e-4) << i;
        EXPECT_NEAR(con.Speed, c["speed"].toDouble(), 1e-7) << i;
    }
}

// Damaged files end the reader, not the program; the same file is not read
// twice while it stays the same.
TEST(TideReader, DamagedFilesAreRefusedAndGoodOnesCached)
{
    QTemporaryDir temp;
    const QString empty = temp.filePath("empty.tcd");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString random = temp.filePath("random.tcd");
    {
        QFile f(random);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fixed seed produces the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(23);
        QByteArray bytes(200000, '\0');
        for (char& b : bytes)
            b = static_cast<char>(generator.bounded(256));
        f.write(bytes);
    }
    // The folder itself and a path that does not exist are tried along with the unreadable
    // contents.
    QStringList bad{empty, temp.path(), random, temp.filePath("absent.tcd")};
    const QString fifo = temp.filePath("fifo.tcd");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a reader
    // that did not refuse it could hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    bad << fifo;
    // a good file whose header claims 2^31 - 1 of one thing: refused before
    // the library believes it
    const QString model = temp.filePath("model.tcd");
    ASSERT_TRUE(WriteTestTcd(model, false));
    QFile modelFile(model);
    ASSERT_TRUE(modelFile.open(QIODevice::ReadOnly));
    const QByteArray modelBytes = modelFile.readAll();
    for (const char* key : {"HEADER SIZE", "NUMBER OF RECORDS", "NUMBER OF YEARS", "CONSTITUENTS", "END OF FILE",
                            "TZFILES", "DATUM SIZE", "SPEED BITS"}) {
        QByteArray bytes = modelBytes;
        // The header is text in lines of the form [KEY] = value. Only the value is replaced, up to
        // the end of its line, so the other fields remain as libtcd wrote them.
        const QByteArray field = QByteArray("[") + key + "] = ";
        const qsizetype at = bytes.indexOf(field);
        ASSERT_GE(at, 0) << key;
        const qsizetype value = at + field.size();
        const qsizetype end = bytes.indexOf('\n', value);
        bytes.replace(value, end - value, "2147483647");
        // Every altered header gets a file of its own, and the name in the failure message tells
        // which field was accepted.
        const QString path = temp.filePath(QStringLiteral("claims-%1.tcd").arg(QString::fromLatin1(key).replace(' ', '_')));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        bad << path;
    }
    const QString debian = DebianTideFile();
    if (!debian.isEmpty()) {
        QFile whole(debian);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile cut(temp.filePath("truncated.tcd"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // The first 100000 bytes carry a genuine header while the data it describes is cut short.
        // Both files close at the end of this block, before the loop below reads them.
        cut.write(whole.read(100000));
        bad << cut.fileName();
    }
    for (const QString& path : bad) {
        std::string error;
        EXPECT_FALSE(ReadTideCell(QStringLiteral(VELMORA_TCD_READER), path, &error))
            << path.toStdString();
        // A refusal must also say why, so an empty message counts as a failure.
        EXPECT_FALSE(error.empty()) << path.toStdString();
    }

    // A kernel of its own keeps the global one, and whatever it has mapped, out of this test.
    VectorKernel kernel;
    kernel.SetTideReader(QStringLiteral(VELMORA_TCD_READER));
    const QString good = temp.filePath("good.tcd");
    ASSERT_TRUE(WriteTestTcd(good, false));
    const auto first = kernel.MapTideCell(good);
    ASSERT_TRUE(first);
    // The same object comes back, which shows that the unchanged file was not read again.
    EXPECT_EQ(kernel.MapTideCell(good), first);
    // rewritten with another station name: a longer file, read again
    ASSERT_TRUE(WriteTestTcd(good, false, "Ponta Teste Renomeada"));
    const auto second = kernel.MapTideCell(good);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Stations[0].Name, "Ponta Teste Renomeada");
    // a reader that is not there reads nothing
    kernel.SetTideReader(temp.filePath("no-reader"));
    // The empty file is used because this kernel has not mapped it yet, so no earlier result can
    // stand in for the absent reader.
    EXPECT_FALSE(kernel.MapTideCell(empty));
    EXPECT_EQ(kernel.TideLastError(), TideError::NoCell);
}

// The tide table's lines: heading, 25 hourly values, the failure lines of a
// missing kernel, file, station or year, and the picks from the list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

#include "TestSupport.h"
#include "TideFiles.h"
#include "geo/Sailings.h"
#include "platform/Numbers.h"
#include "vector/S57kernel.h"
#include "vector/TideTable.h"

namespace {

const QString NoStation = QStringLiteral("Nenhuma estação mareográfica encontrada próxima. Tente outro ponto!");

// The height as the table prints it, padded on the left to at least four characters.
// rightJustified does not cut longer text, so -0.25 keeps its five characters.
QString Value(double metres)
{
    return DisplayDecimalText(metres, 2).rightJustified(4);
}

// The demo chart's centre: the middle of its corner points.
constexpr double DemoLatitude = (28.9604000000 + 29.0123138889) / 2;
constexpr double DemoLongitude = (-89.1618472222 + -89.1059916667) / 2;

// Changes the process's TZ variable for the life of the object and puts the former state back in
// the destructor, also when a failed ASSERT leaves the test early. tzset after each change makes
// the C library read the variable again.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied before setenv, which may overwrite the text getenv points to.
        if (had_)
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

} // namespace

// The written station: heading, 25 lines, the next year's constants for the
// 25th value of 31 December, the next month for the 31st, a clean failure
// where the file ends.
TEST(TideTableLines, WrittenStationDay)
{
    TideKernel kernel;
    ASSERT_TRUE(WriteTestTcd(kernel.CellPath(), false));
    // Longitude comes first. The point lies 0.05 degrees east of the station, about 2.8 nautical
    // miles at this latitude, so the station has to be found by search.
    TideTable table(TestTideConstants::Longitude + 0.05, TestTideConstants::Latitude,
                    kernel.Settings());
    EXPECT_EQ(table.PathLabel(), "(" + kernel.CellPath() + ")");
    EXPECT_EQ(table.Stations(), QStringList{"Ponta Teste"});
    EXPECT_EQ(table.SearchRadius(), 10.0);

    table.Predict(2019, 12, 31);
    const QStringList& lines = table.ResultLines();
    // Heading, blank line, then hours 0 to 24: hour h stands at index h + 2, hour 24 at 26.
    ASSERT_EQ(lines.size(), 27) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], DisplayDecimalPoint(QStringLiteral("Ponta Teste @ -23.500000 -45.100000")));
    EXPECT_EQ(lines[1], "");
    // 31 December is day 365 of 2019, so its midnight is 364 * 24 = 8736 hours after the start of
    // the year.
    EXPECT_EQ(lines[2], "0:\t31.12.2019\t00:00 GMT\th = " + Value(TestTideHeight(2019, 364 * 24, false)) + " m");
    EXPECT_EQ(lines[26], "24:\t01.01.2020\t00:00 GMT\th = " + Value(TestTideHeight(2020, 0, false)) + " m");
    // Hour 8760 of 2019 is the same moment as hour 0 of 2020. The two years' constants must print
    // different heights here, or the line above could not tell which year was used.
    EXPECT_NE(Value(TestTideHeight(2020, 0, false)), Value(TestTideHeight(2019, 365 * 24, false)));
    EXPECT_EQ(table.SelectedStation(), 0);
    EXPECT_DOUBLE_EQ(table.Latitude(), TestTideConstants::Latitude);

    table.Predict(2019, 1, 31);
    ASSERT_EQ(table.ResultLines().size(), 27);
    EXPECT_TRUE(table.ResultLines()[26].startsWith("24:\t01.02.2019\t00:00 GMT\th = "));

    // For 2020 the day itself is in the file, but hour 24 falls on 1 January 2021. One missing
    // value drops all the others: only heading, blank line and failure remain.
    for (const int year : {2020, 2017, 2150}) {
        table.Predict(year, 12, 31);
        EXPECT_EQ(table.ResultLines(),
                  (QStringList{DisplayDecimalPoint(QStringLiteral("Ponta Teste @ -23.500000 -45.100000")), "",
                               "EcTidesPredict failed (104)"}))
            << year;
    }
}

// Without the kernel, the file, or a readable file: the reason, then no
// station at every prediction; the program goes on.
TEST(TideTableLines, FailuresGiveTheirLines)
{
    const struct {
        const char* what;
        bool kernel;
        QByteArray content;   // "dir" a folder, "none" no file
        const char* reason;
    } cases[] = {
        {"no kernel", false, "x", "Erro: kernel 7CS não inicializado!"},
        {"no file", true, "none", "Erro: Arquivo 7C0TIDES.7CB não encontrado!"},
        {"empty", true, "", "Erro ao abrir célula 7C0TIDES.7CB"},
        {"folder", true, "dir", "Erro ao abrir célula 7C0TIDES.7CB"},
        {"text", true, "VELMORA-TCD 1\nE\t0\n", "Erro ao abrir célula 7C0TIDES.7CB"},
        {"random", true, QByteArray(5000, '\xA7'), "Erro ao abrir célula 7C0TIDES.7CB"},
    };
    for (const auto& c : cases) {
        TideKernel kernel;
        // Set after the TideKernel and before the table, because the table's constructor already
        // reports the reason.
        S57KernelActive = c.kernel;
        if (c.content == "dir") {
            ASSERT_TRUE(QDir().mkpath(kernel.CellPath()));
        } else if (c.content != "none") {
            // The file object closes at the end of this block, which flushes the bytes before the
            // table opens the path.
            QFile f(kernel.CellPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        TideTable table(TestTideConstants::Longitude, TestTideConstants::Latitude, kernel.Settings());
        EXPECT_EQ(table.ResultLines(), QStringList{QString::fromUtf8(c.reason)}) << c.what;
        EXPECT_TRUE(table.Stations().isEmpty());
        EXPECT_EQ(table.SearchRadius(), 0.0);
        // Predict keeps the constructor's reason as the first line and adds its own two after it.
        // 101 comes with no stations loaded, 102 with stations loaded but none near the point.
        table.Predict(2019, 5, 1);
        EXPECT_EQ(table.ResultLines(),
                  (QStringList{QString::fromUtf8(c.reason), "EcTidesStationInitialize failed (101)", NoStation}))
            << c.what;
        EXPECT_FALSE(table.Pick("Ponta Teste"));
    }
}

// The lines are the same whatever the machine's time zone, across both of
// New York's daylight-saving changes of 2019.
TEST(TideTableLines, SameUnderEveryTimeZone)
{
    TideKernel kernel;
    ASSERT_TRUE(WriteTestTcd(kernel.CellPath(), true));
    const struct {
        int month, day;
    } days[] = {{3, 10}, {11, 3}};
    for (const auto& d : days) {
        QStringList reference;
        // UTC runs first and supplies the reference, so only the other two zones are really
        // compared.
        for (const char* zone : {"UTC", "America/Sao_Paulo", "America/New_York"}) {
            ScopedTimeZone tz(zone);
            TideTable table(TestTideConstants::Longitude, TestTideConstants::Latitude, kernel.Settings());
            table.Predict(2019, d.month, d.day);
            // In New York 10 March has 23 local hours and 3 November 25; the table still has to
            // give 25 rows, one for each GMT hour from 0 to 24.
            ASSERT_EQ(table.ResultLines().size(), 27) << zone;
            if (reference.isEmpty())
                reference = table.ResultLines();
            EXPECT_EQ(table.ResultLines(), reference) << zone;
        }
        EXPECT_TRUE(reference[2].startsWith(QStringLiteral("0:\t%1.%2.2019\t00:00 GMT")
                                                .arg(d.day, 2, 10, QLatin1Char('0'))
                                                .arg(d.month, 2, 10, QLatin1Char('0'))));
    }
}

// Debian's file at the demo chart's centre, off Rio, and the two names that
// another station's name contains.
TEST(TideTableLines, DebianStationsAroundTheDemo)
{
    if (DebianTideFile().isEmpty())
        GTEST_SKIP() << "xtide-data is not installed";
    TideKernel kernel;
    kernel.UseDefaultFolder();
    TideTable table(DemoLongitude, DemoLatitude, kernel.Settings());
    EXPECT_EQ(table.PathLabel(), "(" + DebianTideFile() + ")");
    ASSERT_EQ(table.Stations().size(), 1080);
    // Here latitude comes first, unlike in the TideTable constructor. The station is 0.0036
    // degrees north and 0.0061 west of the centre, about 0.22 and 0.32 nautical miles, which gives
    // 0.39.
    EXPECT_NEAR(GreatCircleLength(DemoLatitude, DemoLongitude, 28.99, -89.14, false), 0.39, 0.01);
    table.Predict(2019, 1, 1);
    const QStringList& lines = table.ResultLines();
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], DisplayDecimalPoint(QStringLiteral("South Pass, Louisiana @ 28.990000 -89.140000")));
    ASSERT_GE(table.SelectedStation(), 0);
    EXPECT_EQ(table.Stations()[table.SelectedStation()], "South Pass, Louisiana");

    // Stations are loaded here but none is in reach, so no reason line precedes the failure and
    // the selection is -1.
    TideTable rio(-43.2, -22.9, kernel.Settings());
    rio.Predict(2019, 1, 1);
    EXPECT_EQ(rio.ResultLines(), (QStringList{"EcTidesStationInitialize failed (102)", NoStation}));
    EXPECT_EQ(rio.SelectedStation(), -1);

    for (const QString& name : {QStringLiteral("Grand Isle, Mississippi River Delta, Louisiana"),
                               QStringLiteral("Montague Island, Alaska")}) {
        // The upper-case name shows that case is ignored, and the full name has to win over a
        // station that merely contains it. The table whose prediction failed above is used again
        // after the pick.
        ASSERT_TRUE(rio.Pick(name.toUpper()));
        EXPECT_EQ(rio.SearchRadius(), 0.1);
        rio.Predict(2019, 1, 1);
        ASSERT_EQ(rio.ResultLines().size(), 27);
        EXPECT_TRUE(rio.ResultLines()[0].startsWith(name + " @ ")) << rio.ResultLines()[0].toStdString();
        ASSERT_GE(rio.SelectedStation(), 0);
        EXPECT_EQ(rio.Stations()[rio.SelectedStation()], name);
    }
    // a part of a name picks the first station containing it
    ASSERT_TRUE(rio.Pick("boston light"));
    rio.Predict(2004, 4, 19);
    EXPECT_TRUE(rio.ResultLines()[0].startsWith("Boston Light, Boston Harbor, Massachusetts @ "));
    EXPECT_FALSE(rio.Pick("no such station anywhere"));
}

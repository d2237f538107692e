// The program's own Brazilian tide file beside Debian's: the nearest station
// from whichever file has it, and a week of high and low waters at six of its
// stations against the tables the tide database's own predictor made
// (tests/data/tides/make-reference.mjs).
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "TestSupport.h"
#include "TideFiles.h"
#include "shell/Globals.h"
#include "vector/S57kernel.h"
#include "vector/TidePrediction.h"
#include "vector/VectorKernel.h"
#include "vector/TideTable.h"
#include "platform/Numbers.h"

namespace {

// The kernel reads the committed file as the program reads the one built
// beside it; the default again at the end.
class OwnTideFile {
public:
    OwnTideFile() { S57Kernel.SetOwnTideFile(Path()); }
    ~OwnTideFile() { S57Kernel.SetOwnTideFile(QString()); }
    OwnTideFile(const OwnTideFile&) = delete;
    OwnTideFile& operator=(const OwnTideFile&) = delete;
    static QString Path() { return testsupport::SourceDir() + QStringLiteral("/resources/tides/ticon4-brazil.tcd"); }
};

struct Extreme {
    double Minutes = 0;   // since 1970-01-01 00:00 UTC
    bool High = false;
    double Metres = 0;
};

std::map<QString, std::vector<Extreme>> ReferenceExtremes()
{
    std::map<QString, std::vector<Extreme>> table;
    QFile file(testsupport::FixturePath(QStringLiteral("tides/brazil-extremes.tsv")));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (f.size() != 4)
            continue;
        const QDateTime when = QDateTime::fromString(f[1], Qt::ISODate);
        table[f[0]].push_back(
            {static_cast<double>(when.toSecsSinceEpoch()) / 60.0, f[2] == QLatin1String("H"), f[3].toDouble()});
    }
    return table;
}

// The turning points of one-minute heights, each placed by the parabola
// through it and its neighbours.
std::vector<Extreme> TurningPoints(const std::vector<S57TideValue>& values, double firstMinutes)
{
    std::vector<Extreme> found;
    for (std::size_t i = 1; i + 1 < values.size(); ++i) {
        const double a = values[i - 1].Height, b = values[i].Height, c = values[i + 1].Height;
        const bool high = b > a && b >= c, low = b < a && b <= c;
        if (!high && !low)
            continue;
        const double curve = a - 2 * b + c;
        const double shift = curve == 0 ? 0 : 0.5 * (a - c) / curve;
        found.push_back({firstMinutes + static_cast<double>(i) + shift, high, b - 0.25 * (a - c) * shift});
    }
    return found;
}

} // namespace

// At Rio de Janeiro the nearest station is Ilha Fiscal from our file; the demo
// chart's centre keeps Debian's South Pass; a pick finds a station of either file.
TEST(BrazilTides, NearestStationOfEitherFile)
{
    if (DebianTideFile().isEmpty())
        GTEST_SKIP() << "xtide-data is not installed";
    OwnTideFile own;
    TideKernel kernel;
    kernel.UseDefaultFolder();

    TideTable rio(-43.2, -22.9, kernel.Settings());
    EXPECT_EQ(rio.PathLabel(), "(" + DebianTideFile() + "; " + OwnTideFile::Path() + ")");
    EXPECT_EQ(rio.Stations().size(), 1080 + 23);
    rio.Predict(2019, 1, 1);
    ASSERT_EQ(rio.ResultLines().size(), 27) << rio.ResultLines().join('\n').toStdString();
    EXPECT_EQ(rio.ResultLines()[0], DisplayDecimalPoint(QStringLiteral("Ilha Fiscal RJ @ -22.897000 -43.165000")));
    ASSERT_GE(rio.SelectedStation(), 0);
    EXPECT_EQ(rio.Stations()[rio.SelectedStation()], "Ilha Fiscal RJ");

    TideTable demo((-89.1618472222 + -89.1059916667) / 2, (28.9604000000 + 29.0123138889) / 2,
                   kernel.Settings());
    demo.Predict(2019, 1, 1);
    EXPECT_EQ(demo.ResultLines()[0], DisplayDecimalPoint(QStringLiteral("South Pass, Louisiana @ 28.990000 -89.140000")));

    // Santos has no station within 10 nm in either file
    TideTable santos(-46.3, -23.96, kernel.Settings());
    santos.Predict(2019, 1, 1);
    EXPECT_EQ(santos.ResultLines()[0], "EcTidesStationInitialize failed (102)");
    ASSERT_TRUE(santos.Pick("ubatuba"));
    santos.Predict(2019, 1, 1);
    EXPECT_EQ(santos.ResultLines()[0], DisplayDecimalPoint(QStringLiteral("Ubatuba @ -23.500000 -45.117000")));
    ASSERT_TRUE(santos.Pick("South Pass, Louisiana"));
    santos.Predict(2019, 1, 1);
    EXPECT_EQ(santos.ResultLines()[0], DisplayDecimalPoint(QStringLiteral("South Pass, Louisiana @ 28.990000 -89.140000")));
}

// A file that cannot be read leaves the cell's stations as they were.
TEST(BrazilTides, DamagedOwnFileIsPassedOver)
{
    if (DebianTideFile().isEmpty())
        GTEST_SKIP() << "xtide-data is not installed";
    QTemporaryDir temp;
    QFile damaged(temp.filePath(QStringLiteral("ticon4-brazil.tcd")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[VERSION] = PFM Software - libtcd\n");
    damaged.close();
    S57Kernel.SetOwnTideFile(damaged.fileName());
    TideKernel kernel;
    kernel.UseDefaultFolder();
    TideTable rio(-43.2, -22.9, kernel.Settings());
    S57Kernel.SetOwnTideFile(QString());
    EXPECT_EQ(rio.Stations().size(), 1080);
    EXPECT_EQ(rio.PathLabel(), "(" + DebianTideFile() + ")");
    rio.Predict(2019, 1, 1);
    EXPECT_EQ(rio.ResultLines()[0], "EcTidesStationInitialize failed (102)");
}

// Every high and low water of the reference week is one of ours: within 5 min
// and 3 cm.
TEST(BrazilTides, WeekOfHighAndLowWatersAgainstReference)
{
    const auto reference = ReferenceExtremes();
    ASSERT_EQ(reference.size(), 6u);
    OwnTideFile own;
    TideKernel kernel;
    const auto cell = S57Kernel.MapTideCell(OwnTideFile::Path());
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->Stations.size(), 23u);

    // an hour either side of the week, so that its first and last turns are found
    const S57TideDate start{2026, 3, 15, 23, 0}, end{2026, 3, 23, 1, 0};
    const double startMinutes = static_cast<double>(DaysFromCivil(2026, 3, 15)) * 1440.0 + 23 * 60;
    for (const auto& [name, extremes] : reference) {
        SCOPED_TRACE(name.toStdString());
        double latitude = 0, longitude = 0;
        for (const TideStation& s : cell->Stations)
            if (s.Name == name) {
                latitude = s.Latitude;
                longitude = s.Longitude;
            }
        QString found;
        const int station =
            S57Kernel.TideStationInitialize(cell.get(), latitude, longitude, 0.1, found);
        ASSERT_GE(station, 0);
        ASSERT_EQ(found, name);
        std::vector<S57TideValue> values;
        ASSERT_GT(S57Kernel.TidesPredict(cell.get(), station, start, end, 1.0, values), 0);
        const std::vector<Extreme> ours = TurningPoints(values, startMinutes);
        double worstMinutes = 0, worstMetres = 0;
        for (const Extreme& r : extremes) {
            const Extreme* best = nullptr;
            for (const Extreme& o : ours)
                if (o.High == r.High && (!best || std::fabs(o.Minutes - r.Minutes) < std::fabs(best->Minutes - r.Minutes)))
                    best = &o;
            ASSERT_NE(best, nullptr);
            worstMinutes = std::max(worstMinutes, std::fabs(best->Minutes - r.Minutes));
            worstMetres = std::max(worstMetres, std::fabs(best->Metres - r.Metres));
            EXPECT_LE(std::fabs(best->Minutes - r.Minutes), 5.0)
                << (r.High ? "high" : "low") << " at minute " << r.Minutes;
            EXPECT_LE(std::fabs(best->Metres - r.Metres), 0.03)
                << (r.High ? "high" : "low") << " at minute " << r.Minutes;
        }
        std::printf("%s: %zu turns, worst %.2f min %.4f m\n", name.toUtf8().constData(), extremes.size(),
                    worstMinutes, worstMetres);
    }
}

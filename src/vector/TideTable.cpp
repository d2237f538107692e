/*
 * Holds the state behind a tide table: a position, a search radius, the mapped tide cells and the
 * lines to show. The constructor finds the data folder and maps up to two files through S57Kernel,
 * then builds one sorted name list from both. Pick moves the position onto a named station, and
 * Predict finds the station nearest to the position and fills the lines with its heights. A
 * prediction after Pick therefore needs its own call to Predict.
 */
#include "vector/TideTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

namespace {

// A new table searches the wide radius around its point; Pick narrows it, so that the next Predict
// looks only around the chosen station.
constexpr double ListedRadiusNm = 10.0;
constexpr double PickedRadiusNm = 0.1;
constexpr double StepMinutes = 60.0;

QString Hex(TideError error)
{
    return QString::number(static_cast<unsigned>(error), 16);
}

QString Two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TideDataFolder(const QString& settingsFile)
{
    const QByteArray fromEnvironment = qgetenv("LIB_7CS");
    // An empty variable counts as unset, and the cut at 255 matches the length given for the
    // settings value below.
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment).left(255);
    const QString folder = GetPrivateProfileString(QStringLiteral("S57"), QStringLiteral("LIB_7CS"),
                                                   QStringLiteral("c:\\usr\\local"), 255, settingsFile);
    return folder.isEmpty() ? QStringLiteral("c:\\usr\\local") : folder;
}

QString SystemTideFile()
{
    return QStringLiteral("/usr/share/xtide/harmonics-dwf-20191229-free.tcd");
}

QString TideCellPath(const QString& folder)
{
    if (VectorKernel::IsDefaultDataFolder(folder))
        return SystemTideFile();
    // Backslashes become slashes so that a folder such as D:\charts can be joined:
    // D:/charts/lib/predict/7C0TIDES.7CB.
    QString base = folder;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(base).filePath(QStringLiteral("lib/predict/7C0TIDES.7CB"));
}

TideTable::TideTable(double longitude, double latitude, const QString& settingsFile)
    : latitude_(latitude), longitude_(longitude)
{
    // Set before the early return, so PathLabel has a path to show even when no kernel runs.
    path_ = TideCellPath(TideDataFolder(settingsFile));
    if (!S57KernelActive || !S57Kernel.Dictionary) {
        cellError_ = LoadStr(1353);
        lines_ << cellError_;
        return;
    }
    // A missing file and one that cannot be read get different messages.
    if (!QFileInfo::exists(path_)) {
        cellError_ = LoadStr(1359);
    } else if (auto cell = S57Kernel.MapTideCell(path_)) {
        cells_.push_back(std::move(cell));
    } else {
        cellError_ = LoadStr(1352);
    }
    // the program's own stations are a help where the cell has none, never a
    // reason to refuse the cell's: a missing or unreadable file is passed over
    const QString own = S57Kernel.OwnTideFile();
    // Comparing the paths prevents the same file from being mapped twice, which would list each of
    // its stations twice.
    if (QFileInfo::exists(own) && own != path_)
        if (auto cell = S57Kernel.MapTideCell(own)) {
            cells_.push_back(std::move(cell));
            ownPath_ = own;
        }
    if (!cellError_.isEmpty())
        lines_ << cellError_;
    if (cells_.empty())
        return;
    for (const auto& cell : cells_)
        for (const TideStation& s : cell->Stations)
            stations_ << s.Name;
    // A stable sort keeps the tide cell's station ahead of the program's own when their names
    // differ at most in case.
    std::stable_sort(stations_.begin(), stations_.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Reached only with at least one mapped cell; otherwise the radius stays 0.
    radius_ = ListedRadiusNm;
}

QString TideTable::PathLabel() const
{
    return QStringLiteral("(") + path_ + (ownPath_.isEmpty() ? QString() : QStringLiteral("; ") + ownPath_) +
           QStringLiteral(")");
}

QString TideTable::LatitudeText() const
{
    return DisplayCoordinate(::Latitude(latitude_), 3);
}

QString TideTable::LongitudeText() const
{
    return DisplayCoordinate(::Longitude(longitude_), 3);
}

// Two passes, so an exact name wins over an earlier one that merely contains the text: "santos"
// finds "Santos" even when "Santos Sul" stands before it. An empty text would be contained in any
// name, which is why Pick refuses it first.
int TideTable::Find(const QStringList& names, const QString& text, Qt::CaseSensitivity contains)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < names.size(); ++i)
        if (names[i].contains(text, contains))
            return i;
    return -1;
}

void TideTable::Predict(int year, int month, int day)
{
    lines_.clear();
    selected_ = -1;
    // the reason there is no station to find stays in sight
    if (!cellError_.isEmpty())
        lines_ << cellError_;
    // the nearest station of all the files; on a tie the cell's
    const TideCell* cell = cells_.empty() ? nullptr : cells_.front().get();
    double nearest = 0;
    bool found = false;
    for (const auto& c : cells_) {
        double distance = 0;
        if (NearestTideStation(*c, latitude_, longitude_, radius_, &distance) >= 0 &&
            (!found || distance < nearest)) {
            cell = c.get();
            nearest = distance;
            found = true;
        }
    }
    QString name;
    // When no station was in range, cell is still the first one, so the error shown is 102
    // (NoStation); 101 (NoCell) appears only without any cell. On success the call overwrites
    // latitude_ and longitude_ with the station's position, and later predictions start from
    // there.
    const int station = S57Kernel.TideStationInitialize(cell, latitude_, longitude_, radius_, name);
    if (station < 0) {
        lines_ << QStringLiteral("EcTidesStationInitialize failed (%1)").arg(Hex(S57Kernel.TideLastError()))
               << LoadStr(1361);
        return;
    }
    selected_ = Find(stations_, name, Qt::CaseSensitive);
    lines_ << name + QStringLiteral(" @ ") + DisplayDecimalText(latitude_, 6) + QLatin1Char(' ') +
                  DisplayDecimalText(longitude_, 6)
           << QString();
    S57TideDate start;
    start.Year = year;
    start.Month = month;
    start.Day = day;
    std::vector<S57TideValue> values;
    // The end is the next midnight and is included, which makes 25 values at 60 minutes. The file
    // must therefore hold the year of that last midnight too.
    const int n = S57Kernel.TidesPredict(cell, station, start, NextDay(start), StepMinutes, values);
    if (n < 1) {
        lines_ << QStringLiteral("EcTidesPredict failed (%1)").arg(Hex(S57Kernel.TideLastError()));
        return;
    }
    for (int j = 0; j < n; ++j) {
        const S57TideValue& v = values[static_cast<std::size_t>(j)];
        // Each arg call fills the lowest markers still left, so the calls must stay in the order
        // of the numbers.
        lines_ << QStringLiteral("%1:\t%2.%3.%4\t%5:%6 GMT\th = %7 m")
                      .arg(j)
                      .arg(Two(v.Day), Two(v.Month))
                      .arg(v.Year, 4, 10, QLatin1Char('0'))
                      .arg(Two(v.Hour), Two(v.Minute))
                      .arg(DisplayDecimalText(v.Height, 2), 4);
    }
}

bool TideTable::Pick(const QString& item)
{
    if (item.isEmpty() || cells_.empty())
        return false;
    // Names are gathered in file order, parallel to stations, because a row of the sorted
    // stations_ does not tell which cell or station it came from. The pointers stay good while
    // cells_ holds the cells.
    QStringList names;
    std::vector<const TideStation*> stations;
    for (const auto& cell : cells_)
        for (const TideStation& s : cell->Stations) {
            names << s.Name;
            stations.push_back(&s);
        }
    const int found = Find(names, item, Qt::CaseInsensitive);
    if (found < 0)
        return false;
    const TideStation& s = *stations[static_cast<std::size_t>(found)];
    radius_ = PickedRadiusNm;
    latitude_ = s.Latitude;
    longitude_ = s.Longitude;
    return true;
}

/*
 * Turns the list of targets into the sorted rows of one page, and rows into cell texts. For each
 * target BuildTargetListPage lets MakeRow copy its values and Listed decide whether the page takes
 * it, then Sort orders what was kept. Columns alone decides which columns a page has; headers and
 * cells both index its result, so they stay matched. Cells are formatted from the copied values,
 * without going back to the target.
 */
#include "traffic/TargetListRows.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geoobject.h"
#include "geo/Linkedlist.h"
#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "traffic/ShipTypeTexts.h"
#include "traffic/Target.h"

#include <algorithm>
#include <cmath>

namespace {

enum ListString : int {
    NameText = 1465,
    LatitudeText = 1501,
    LongitudeText = 1511,
    TimeText = 1515,
};

// Caption string ids in tab order.
constexpr int kPageCaptions[kTargetListPageCount] = {1533, 1534, 1535, 1542, 1536, 1537, 1538, 1539, 1540, 1541};

// The order here has no effect on the pages; a column's place comes from Columns.
enum class Column { Name, Dtg, Brg, Pma, Tpma, Len, Bea, Sog, Cog, Latitude, Longitude, Time, Destination, Type };

// Name comes first on every page, and RestOfRow counts on that when it skips the first column of
// the name page.
std::vector<Column> Columns(TargetListPage page)
{
    using C = Column;
    switch (page) {
    case TargetListPage::Overview:
        return {C::Name, C::Latitude, C::Longitude, C::Time};
    case TargetListPage::ByDistance:
    case TargetListPage::ByName:
        return {C::Name, C::Dtg, C::Brg, C::Latitude, C::Longitude, C::Time};
    case TargetListPage::ByCpa:
    case TargetListPage::ByTcpa:
    case TargetListPage::Dangerous:
        return {C::Name, C::Pma, C::Tpma, C::Latitude, C::Longitude, C::Time};
    case TargetListPage::BySize:
        return {C::Name, C::Len, C::Bea, C::Latitude, C::Longitude, C::Time};
    case TargetListPage::BySpeed:
        return {C::Name, C::Sog, C::Cog, C::Len, C::Latitude, C::Longitude, C::Time};
    case TargetListPage::ByDestination:
        return {C::Name, C::Destination};
    case TargetListPage::ByType:
        return {C::Name, C::Type};
    }
    // Reached only by a value outside the enumeration, which then has no headers and empty cells.
    return {};
}

QString Header(Column c)
{
    switch (c) {
    case Column::Name: return LoadStr(NameText);
    case Column::Dtg: return QStringLiteral("DTG");
    case Column::Brg: return QStringLiteral("BRG");
    case Column::Pma: return QStringLiteral("PMA");
    case Column::Tpma: return QStringLiteral("TPMA");
    case Column::Len: return QStringLiteral("LEN");
    case Column::Bea: return QStringLiteral("BEA");
    case Column::Sog: return QStringLiteral("SOG");
    case Column::Cog: return QStringLiteral("COG");
    case Column::Latitude: return LoadStr(LatitudeText);
    case Column::Longitude: return LoadStr(LongitudeText);
    case Column::Time: return LoadStr(TimeText);
    case Column::Destination:
    case Column::Type: return QString();
    }
    return QString();
}

QString TpmaText(double seconds)
{
    // Only an exact zero is caught here; any other time, however short, goes through
    // FormatDuration.
    if (seconds == 0.0)
        return QStringLiteral("0");
    QString text;
    return Utilities().FormatDuration(seconds, text);
}

// Reads nothing but the row and the display settings, so a cell can still be drawn after its
// target has been deleted.
QString Cell(Column c, const TargetListRow& row)
{
    switch (c) {
    case Column::Name: return row.name;
    case Column::Dtg: return DisplayDistanceText(row.rangeNm);
    case Column::Brg: return DisplayCourseText(row.bearing);
    case Column::Pma: return DisplayDistanceText(row.cpaNm);
    case Column::Tpma: return TpmaText(row.tcpaSeconds);
    case Column::Len: return QStringLiteral("%1 m").arg(row.length);
    case Column::Bea: return QStringLiteral("%1 m").arg(row.beam);
    case Column::Sog: return DisplayDecimalText(row.speed, 1) + QStringLiteral(" kts");
    case Column::Cog: return DisplayCourseText(row.course);
    case Column::Latitude: return DisplayCoordinate(row.position.Lat, Settings.CoordinatesDecPlaces);
    case Column::Longitude: return DisplayCoordinate(row.position.Lon, Settings.CoordinatesDecPlaces);
    case Column::Time:
        return DaysToDateTime(row.time).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case Column::Destination: return row.destination;
    case Column::Type: return ShipTypeText(row.shipType);
    }
    return QString();
}

// The speed page's sort key: the figure is formatted and read back, so 12.31 and 12.34 both become
// 12.3 and tie, which leaves them in list order.
double ShownSpeed(double knots)
{
    return FormatDecimalText(knots, 1).toDouble();
}

// A row with the target's values; range and bearing from the table when it
// holds the target, else computed now.
bool MakeRow(const Target& target, const TargetListInput& in, TargetListRow& row, const TargetCpa*& cpa)
{
    // A target without a position gets no row, whatever the page.
    if (!target.GetPosition(row.position))
        return false;
    row.handle = target.Handle();
    row.name = target.GetName();
    row.time = target.GetTime();
    row.speed = target.GetSpeed();
    row.course = target.GetCourse();
    row.length = target.Length;
    row.beam = target.Beam;
    row.destination = QString::fromStdString(target.Destination);
    row.shipType = target.ShipType;
    // Handed back to the caller as well, because Listed needs the approaching flag, which the row
    // does not hold. Null when there is no table or the target is not in it.
    cpa = in.cpas ? in.cpas->Find(row.handle) : nullptr;
    if (cpa) {
        row.rangeNm = cpa->rangeNm;
        row.bearing = cpa->bearing;
        row.cpaNm = cpa->cpaNm;
        row.tcpaSeconds = cpa->tcpaSeconds;
    } else if (in.hasOwn) {
        // The closest-point fields stay 0 in this case, and the null cpa keeps the row off the
        // approach pages. With no own position range and bearing stay 0 too, which can happen only
        // on the size and speed pages, and those show neither.
        row.rangeNm = in.own.RhumbDistance(row.position);
        row.bearing = in.own.RhumbBearing(row.position);
    }
    return true;
}

bool Listed(TargetListPage page, const Target& target, const TargetCpa* cpa, const TargetListInput& in)
{
    switch (page) {
    case TargetListPage::ByCpa:
    case TargetListPage::ByTcpa:
        // A target that is moving away, or has no closest point yet, is left out. TCPA 0 passes
        // here only when tpmaZero is set, while the dangerous page refuses it regardless of that
        // box.
        return cpa && cpa->approaching && (cpa->tcpaSeconds != 0.0 || in.tpmaZero);
    case TargetListPage::Dangerous:
        return cpa && IsDangerousCpa(*cpa, in.minPma, in.minTpma);
    case TargetListPage::BySpeed:
        return target.SpeedValid;
    case TargetListPage::ByDestination:
        return target.DestinationValid;
    case TargetListPage::ByType:
        return target.ShipTypeValid;
    default:
        return true;
    }
}

int CompareText(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// The row's texts after the name, as the name page shows them.
QString RestOfRow(const TargetListRow& row)
{
    QString text;
    const std::vector<Column> columns = Columns(TargetListPage::ByName);
    // Starts at 1 to leave out the name, which the caller has already found equal.
    for (std::size_t i = 1; i < columns.size(); ++i)
        text += Cell(columns[i], row);
    return text;
}

// Sorts pairs of key and row index, then moves each row once into its final place. The comparison
// receives both keys and both rows, so it can look further into the rows when keys tie. Keys 3, 1,
// 2 end as indices 1, 2, 0.
template <class Key, class Less>
void SortByKey(std::vector<TargetListRow>& rows, Key key, Less less)
{
    // keys computed once per row, then one stable sort
    std::vector<std::pair<decltype(key(rows.front())), std::size_t>> keyed;
    keyed.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        keyed.emplace_back(key(rows[i]), i);
    // The rows stay where they are until this sort is done, so the indices remain valid inside the
    // comparison. Stability is what keeps equal keys in list order.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return less(a.first, b.first, rows[a.second], rows[b.second]);
    });
    std::vector<TargetListRow> sorted;
    sorted.reserve(rows.size());
    for (const auto& k : keyed)
        sorted.push_back(std::move(rows[k.second]));
    rows.swap(sorted);
}

void Sort(TargetListPage page, std::vector<TargetListRow>& rows)
{
    if (rows.empty())
        return;
    const auto lessNumber = [](double a, double b, const TargetListRow&, const TargetListRow&) { return a < b; };
    const auto moreNumber = [](double a, double b, const TargetListRow&, const TargetListRow&) { return a > b; };
    switch (page) {
    // Left as built, in the order of the target list.
    case TargetListPage::Overview:
        return;
    case TargetListPage::ByDistance:
        return SortByKey(rows, [](const TargetListRow& r) { return ShownDistance(r.rangeNm); }, lessNumber);
    case TargetListPage::ByCpa:
    case TargetListPage::Dangerous:
        return SortByKey(rows, [](const TargetListRow& r) { return ShownDistance(r.cpaNm); }, lessNumber);
    // Pairs compare by TCPA first, in unrounded seconds; the shown CPA decides only between rows
    // whose seconds are exactly equal.
    case TargetListPage::ByTcpa:
        return SortByKey(
            rows, [](const TargetListRow& r) { return std::make_pair(r.tcpaSeconds, ShownDistance(r.cpaNm)); },
            [](const auto& a, const auto& b, const TargetListRow&, const TargetListRow&) { return a < b; });
    // Names that differ only in case or outer blanks count as equal, and the remaining cells then
    // decide, compared as text and not by value. RestOfRow formats five cells, so it is called
    // only on such a tie instead of being part of the key.
    case TargetListPage::ByName:
        return SortByKey(rows, [](const TargetListRow& r) { return r.name.trimmed(); },
                         [](const QString& a, const QString& b, const TargetListRow& ra, const TargetListRow& rb) {
                             const int c = CompareText(a, b);
                             return c != 0 ? c < 0 : RestOfRow(ra) < RestOfRow(rb);
                         });
    case TargetListPage::BySize:
        // Longest first; beam plays no part, so ships of equal length keep their list order.
        return SortByKey(rows, [](const TargetListRow& r) { return static_cast<double>(r.length); }, moreNumber);
    case TargetListPage::BySpeed:
        return SortByKey(rows, [](const TargetListRow& r) { return ShownSpeed(r.speed); }, moreNumber);
    case TargetListPage::ByDestination:
        // The name decides within one destination. Both texts are trimmed first, so padding around
        // a destination does not split a group.
        return SortByKey(
            rows, [](const TargetListRow& r) { return std::make_pair(r.destination.trimmed(), r.name.trimmed()); },
            [](const auto& a, const auto& b, const TargetListRow&, const TargetListRow&) {
                const int c = CompareText(a.first, b.first);
                return c != 0 ? c < 0 : CompareText(a.second, b.second) < 0;
            });
    case TargetListPage::ByType:
        // the number as text: 100 sorts before 20
        return SortByKey(
            rows, [](const TargetListRow& r) { return std::make_pair(QString::number(r.shipType), r.name.trimmed()); },
            [](const auto& a, const auto& b, const TargetListRow&, const TargetListRow&) {
                // Digits have no case, so a plain comparison is enough; ships of one type are then
                // ordered by name.
                const int c = QString::compare(a.first, b.first);
                return c != 0 ? c < 0 : CompareText(a.second, b.second) < 0;
            });
    }
}

} // namespace

QString TargetListPageCaption(TargetListPage page)
{
    const int i = static_cast<int>(page);
    // Indexed by the page's number, so the table must follow the order of TargetListPage: ByName
    // is 4 and takes id 1536.
    return i >= 0 && i < kTargetListPageCount ? LoadStr(kPageCaptions[i]) : QString();
}

QStringList TargetListHeaders(TargetListPage page)
{
    QStringList headers;
    for (Column c : Columns(page))
        headers << Header(c);
    return headers;
}

bool TargetListNeedsOwn(TargetListPage page)
{
    // These two pages show and sort by the target's own values only, with no range, bearing or
    // closest point.
    return page != TargetListPage::BySize && page != TargetListPage::BySpeed;
}

bool BuildTargetListPage(TargetListPage page, const TargetListInput& input, std::vector<TargetListRow>& rows)
{
    if (TargetListNeedsOwn(page) && !input.hasOwn)
        return false;
    rows.clear();
    // No list counts as an empty page that was built, not as a refusal.
    if (!input.targets)
        return true;
    rows.reserve(static_cast<std::size_t>(input.targets->Count()));
    for (int i = 0; i < input.targets->Count(); ++i) {
        const Target* target = input.targets->Get(i);
        if (!target)
            continue;
        TargetListRow row;
        const TargetCpa* cpa = nullptr;
        // MakeRow has to run first, since it sets the cpa that Listed tests.
        if (MakeRow(*target, input, row, cpa) && Listed(page, *target, cpa, input))
            rows.push_back(std::move(row));
    }
    Sort(page, rows);
    return true;
}

QString TargetListCell(TargetListPage page, const TargetListRow& row, int column)
{
    const std::vector<Column> columns = Columns(page);
    return column >= 0 && column < static_cast<int>(columns.size()) ? Cell(columns[static_cast<std::size_t>(column)], row)
                                                                     : QString();
}

bool IsDangerousCpa(const TargetCpa& cpa, double minPma, double minTpma)
{
    // TCPA is held in seconds and its limit in minutes, hence the division. With limits of 0.5
    // miles and 10 minutes, a CPA of 0.4 in 540 s (9 minutes) is dangerous, while the same CPA in
    // 600 s is not.
    return cpa.approaching && cpa.tcpaSeconds != 0.0 && cpa.cpaNm < minPma && cpa.tcpaSeconds / 60.0 < minTpma;
}

double ShownDistance(double nm)
{
    // Formatting and reading back makes the key equal to the digits on screen: with factor 1 and
    // one decimal, 2.31 and 2.34 both give 2.3 and tie. The clamp keeps an odd setting from asking
    // for a negative or needlessly long count of decimals.
    return FormatDecimalText(nm * Settings.DistanceFactor, std::clamp(Settings.DistancesDecPlaces, 0, 17)).toDouble();
}

QString MinPmaText(double nm)
{
    return DisplayDistanceText(nm);
}

QString MinTpmaText(double minutes)
{
    return DisplayDecimalText(minutes, 1) + QStringLiteral(" min");
}

/*
 * Answers the dialog's questions from the catalogue and writes its choices back to the charts'
 * quilt flags. Charts are named by id and looked up again on each request, so no chart pointer is
 * kept between calls. The quilt setters change the flag that ChartQuiltLists sorts by, so the two
 * lists must be asked for again after a change. A null catalogue gives empty results or no action.
 */
#include "charts/OpenChartList.h"

#include <QFileInfo>
#include <algorithm>

#include "charts/Atlas.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "vector/S57kernel.h"

namespace {

// Null for a missing catalogue, an empty id or an id not found, so callers need one test for all
// three. The pointer may also be null for an index the catalogue cannot serve.
Map* ChartById(const Atlas* atlas, const QString& chartId)
{
    if (!atlas || chartId.isEmpty())
        return nullptr;
    const int index = atlas->FindChart(chartId.toUtf8().constData());
    return index < 0 ? nullptr : atlas->GetChart(index);
}

} // namespace

QStringList ChartListIds(const Atlas* atlas, const GeoPoint* position, bool filter)
{
    QStringList ids;
    if (!atlas)
        return ids;
    for (int i = 0; i < atlas->ChartCount(); ++i) {
        const Map* chart = atlas->GetChart(i);
        if (!chart)
            continue;
        // The filter works on the outline's box, so a chart can be listed although the position
        // lies outside the outline itself.
        if (filter && position && !chart->OutlineBoxContains(position->Lat.Degrees(), position->Lon.Degrees()))
            continue;
        ids << QString::fromUtf8(chart->GetChartId());
    }
    // Ids that differ in letter case alone are ordered by the exact comparison, so "a12" and "A12"
    // keep the same order whatever the catalogue's.
    std::stable_sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return ids;
}

QuiltLists ChartQuiltLists(const Atlas* atlas)
{
    QuiltLists lists;
    if (!atlas)
        return lists;
    for (int i = 0; i < atlas->ChartCount(); ++i) {
        const Map* chart = atlas->GetChart(i);
        // Vector cells are left out whatever their flag, so the flag SetAllChartsQuilt also sets
        // on them does not show in these lists.
        if (!chart || chart->GetKind() == KindVectorCell)
            continue;
        (chart->QuiltFlag ? lists.Quiltable : lists.NotQuiltable) << QString::fromUtf8(chart->GetChartId());
    }
    return lists;
}

bool SetChartQuilt(Atlas* atlas, const QString& chartId, bool quilt)
{
    Map* chart = ChartById(atlas, chartId);
    if (!chart)
        return false;
    chart->QuiltFlag = quilt ? 1 : 0;
    return true;
}

void SetAllChartsQuilt(Atlas* atlas, bool quilt)
{
    if (!atlas)
        return;
    for (int i = 0; i < atlas->ChartCount(); ++i)
        if (Map* chart = atlas->GetChart(i))
            chart->QuiltFlag = quilt ? 1 : 0;
}

ChartInfo ChartInfoOf(const Atlas* atlas, const QString& chartId, int decimals)
{
    ChartInfo info;
    Map* chart = ChartById(atlas, chartId);
    if (!chart)
        return info;
    info.Lines << QString();
    // Taken after the blank first line was added, so it is 1, the index the title gets on the next
    // line.
    info.BoldLine = static_cast<int>(info.Lines.size());
    info.Lines << QString::fromUtf8(chart->GetTitle());
    if (chart->GetKind() == KindVectorCell) {
        S57CatalogueRecord header;
        // When the cell's header cannot be read the line is left out and the later ones move up;
        // positions after the title are therefore not fixed.
        if (S57ReadCellHeader(chart->GetFilePath(), header))
            info.Lines << QString::fromUtf8(header.HeaderText.c_str());
    } else {
        info.Lines << QStringLiteral("1:%1").arg(TruncatedInt(chart->GetScale()));
    }
    info.Lines << QString::fromUtf8(chart->GetProjectionName());
    info.Lines << QString::fromUtf8(chart->GetEditionDate());
    GeoRegion box;
    double north = 0, west = 0, south = 0, east = 0;
    // The box must be filled before its corners are read. Corner 0 gives north and west, corner 2
    // south and east; if one step fails, both coordinate lines are left out.
    if (chart->GetOutlineBox(box) && box.GetPoint(0, north, west) && box.GetPoint(2, south, east)) {
        info.Lines << DisplayCoordinate(Latitude(north), decimals) + QStringLiteral(" - ") + DisplayCoordinate(Latitude(south), decimals);
        info.Lines << DisplayCoordinate(Longitude(west), decimals) + QStringLiteral(" - ") + DisplayCoordinate(Longitude(east), decimals);
    }
    info.Lines << QString::fromUtf8(chart->GetDatumName());
    const QString path = QString::fromUtf8(chart->GetFilePath());
    info.Lines << QString() << path;
    const QString comment = QString::fromUtf8(chart->GetComment());
    if (!comment.isEmpty())
        info.Lines << QString() << comment;
    info.BitmapAllowed = BitmapExportAllowed(path);
    return info;
}

bool BitmapExportAllowed(const QString& chartPath)
{
    // The whole path is tested, folders included, and "kap" passes in any letter case.
    return chartPath.toUpper().contains(QStringLiteral("KAP"));
}

QString BitmapTargetPath(const QString& programFolder, const QString& chartPath)
{
    QString name = QFileInfo(chartPath).fileName();
    // The dot stays, so "BMP" can follow directly. The minimum covers names shorter than three
    // characters, which become empty.
    name.chop(std::min<qsizetype>(3, name.size()));
    QString folder = programFolder;
    // Added only when missing, so a folder given with or without its final slash leads to the same
    // path.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name + QStringLiteral("BMP");
}

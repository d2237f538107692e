/*
 * Turns a notice's outline and dates into the texts of its dialog, and typed text back into
 * values. The functions work on the caller's vector of points and keep no state between calls. The
 * grid and the total both walk the outline through NextPoint, so the rows and the sum cover the
 * same legs. An edit changes the vector in place, after which the rows and the total have to be
 * built again.
 */
#include "objects/Noticecfg.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geoobject.h"
#include "objects/Markslist.h"
#include "objects/Notice.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypointcfg.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "objects/WorkAreaFiles.h"

#include <cmath>

namespace {

// One pattern serves both writing and reading, so a date shown here reads back. MM is the month
// and mm the minute; seconds are dropped.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy hh:mm");

// The 360 added keeps a negative declination from giving a negative angle: 10 with -21.5 makes
// 348.5 and shows as 348. The fraction is cut, not rounded, and a sum past a full turn starts
// again at 000.
QString BearingText(double bearing)
{
    const double shown = bearing + Settings.MagneticDeclination + 360.0;
    // NaN or infinity shows as 000, because casting such a value to int is undefined.
    const int whole = std::isfinite(shown) ? static_cast<int>(std::fmod(std::trunc(shown), 360.0)) : 0;
    return QStringLiteral("%1° %2").arg(whole, 3, 10, QLatin1Char('0')).arg(Settings.CourseRefLabel.toQString());
}

// The point after index, or -1 when index is the last of an open outline.
int NextPoint(int index, int count, bool area)
{
    if (index + 1 < count)
        return index + 1;
    // An area of 4 points leads from index 3 back to 0. A lone point has no leg, so it is not
    // joined to itself.
    return area && count > 1 ? 0 : -1;
}

} // namespace

QStringList NoticeGridHeaders()
{
    return {QStringLiteral("NumPt"), QStringLiteral("Latitude"), QStringLiteral("Longitude"),
            QStringLiteral("DTG próx."), QStringLiteral("BRG próx.")};
}

std::vector<QStringList> NoticeGridRows(const std::vector<GeoPoint>& points, bool area)
{
    std::vector<QStringList> rows;
    const int count = static_cast<int>(points.size());
    const int decimals = Settings.CoordinatesDecPlaces;
    for (int i = 0; i < count; ++i) {
        QStringList row;
        row << QString::number(i + 1) << DisplayCoordinate(points[i].Lat, decimals) << DisplayCoordinate(points[i].Lon, decimals);
        const int next = NextPoint(i, count, area);
        if (next < 0) {
            row << QStringLiteral("-") << QStringLiteral("-");
        } else {
            row << WaypointDistanceText(points[i].RhumbDistance(points[next]))
                << BearingText(points[i].RhumbBearing(points[next]));
        }
        rows.push_back(row);
    }
    return rows;
}

QString NoticeTotalText(const std::vector<GeoPoint>& points, bool area)
{
    const int count = static_cast<int>(points.size());
    double total = 0.0;
    for (int i = 0; i < count; ++i)
        if (const int next = NextPoint(i, count, area); next >= 0)
            total += points[i].RhumbDistance(points[next]);
    return WaypointDistanceText(total);
}

bool NoticeCellSelectable(int column)
{
    return column == NoticeColumnLatitude || column == NoticeColumnLongitude;
}

// Here index counts from 0, while the row of InsertNoticePoint and RemoveNoticePoint counts from
// 1.
bool ApplyNoticeCell(std::vector<GeoPoint>& points, int index, int column, const QString& text)
{
    if (index < 0 || index >= static_cast<int>(points.size()))
        return false;
    double value = 0.0;
    GeoPoint& p = points[index];
    if (column == NoticeColumnLatitude && ReadCompactLatitude(text, value)) {
        // Set takes both coordinates, so the one not edited is passed back as it was.
        p.Set(value, p.Lon.Degrees());
        return true;
    }
    if (column == NoticeColumnLongitude && ReadCompactLongitude(text, value)) {
        p.Set(p.Lat.Degrees(), value);
        return true;
    }
    return false;
}

int InsertNoticePoint(std::vector<GeoPoint>& points, int row)
{
    // Counting from 1, row is also the index just after the selected point: row 2 of 3 copies
    // points[1], inserts at index 2 and returns 3. A row past the end is treated like no
    // selection.
    if (row >= 1 && row <= static_cast<int>(points.size())) {
        const GeoPoint copy = points[row - 1];
        points.insert(points.begin() + row, copy);
        return row + 1;
    }
    points.insert(points.begin(), GeoPoint(0.0, 0.0));
    return 1;
}

bool RemoveNoticePoint(std::vector<GeoPoint>& points, int row, bool area)
{
    const int least = area ? 3 : 1;
    // With the count already at the minimum nothing goes: an area of 4 points can lose one, an
    // area of 3 cannot.
    if (row < 1 || row > static_cast<int>(points.size()) || static_cast<int>(points.size()) <= least)
        return false;
    points.erase(points.begin() + (row - 1));
    return true;
}

QString NoticeDateText(double days)
{
    return DaysToDateTime(days).toString(kDateFormat);
}

bool ReadNoticeDate(const QString& text, double& days)
{
    const QDateTime time = QDateTime::fromString(text.trimmed(), kDateFormat);
    if (!time.isValid())
        return false;
    days = DateTimeToDays(time);
    return std::isfinite(days);
}

QString NewNoticeNumber(const QDateTime& now)
{
    return QStringLiteral("S0001/") + now.toString(QStringLiteral("yyyy"));
}

NoticeCfgRefusal CheckNoticeCfg(const NoticeCfgTyped& typed, double& validFrom, double& validUntil)
{
    const QString attention = QStringLiteral("Atenção");
    // The dates are read into locals and handed over after the last check, so a refusal leaves the
    // caller's values alone.
    double from = 0.0, until = 0.0;
    if (!ReadNoticeDate(typed.validFrom, from) || !ReadNoticeDate(typed.validUntil, until))
        return {QStringLiteral("Data inválida : use dd/mm/aaaa hh:mm"), attention};
    if (typed.number.contains(u' '))
        return {QStringLiteral("Número de aviso inválido : caractere espaço detectado"), attention};
    // Equal start and end are accepted.
    if (from > until)
        return {QStringLiteral("Datas inválidas : início > fim"), attention};
    if (!FitsCp1252(typed.number) || !FitsCp1252(typed.text))
        return {QStringLiteral("O aviso tem caracteres que não podem ser gravados."), attention};
    validFrom = from;
    validUntil = until;
    return {};
}

bool SaveNoticeFile(Notice& notice)
{
    QString path = notice.GetFileName();
    // A file name the notice already has is kept, even when its number has changed since.
    if (path.isEmpty())
        path = FreeObjectFileName(WorkAreaDataFolder(), notice.GetNumber(), QStringLiteral("not"));
    return notice.SaveToFile(path);
}

void AskToDeleteNoticeFile(const QString& file)
{
    if (file.isEmpty() || !FileExists(file))
        return;
    const QString question =
        QStringLiteral("Remover também o arquivo do aviso (%1) ?").arg(StoredFileName(file));
    if (ShowMessage(question, QStringLiteral("Atenção"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    if (!DeleteFile(file))
        ShowMessage(QStringLiteral("Não foi possível remover o arquivo %1").arg(file), QStringLiteral("Atenção"));
}

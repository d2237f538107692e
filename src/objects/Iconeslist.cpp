/*
 * Builds the rows of the icon list and applies edits made in its cells. Headers, row texts and the
 * edit switch share the column order of IconListColumn, so a new or moved column must be changed
 * in all of them. Typed characters are filtered first by IconCellTakes; ApplyIconCell then checks
 * the whole text before it touches the icon.
 */
#include "objects/Iconeslist.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "objects/Icone.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypointcfg.h"

QStringList IconListHeaders()
{
    return {QStringLiteral("S"), QStringLiteral("Latitude *"), QStringLiteral("Longitude *"),
            QStringLiteral("Título *"), QStringLiteral("Conteúdo *")};
}

QStringList IconListRow(const Icone& icon)
{
    QStringList row;
    row << (icon.IsSaved() ? QString() : QStringLiteral("*"));
    double lat = 0.0, lon = 0.0;
    const int decimals = Settings.CoordinatesDecPlaces;
    // Without a position two empty texts are added, so that title and content stay in their
    // columns.
    if (icon.GetPoint(0, lat, lon))
        row << DisplayCoordinate(Latitude(lat), decimals) << DisplayCoordinate(Longitude(lon), decimals);
    else
        row << QString() << QString();
    row << icon.GetName() << icon.GetContentPath();
    return row;
}

bool IconCellSelectable(int column)
{
    // The saved mark is left out; the range test relies on the enum keeping latitude first and
    // content last.
    return column >= IconColumnLatitude && column <= IconColumnContent;
}

bool IconCellTakes(int column, QChar c)
{
    if (c == u'*' || c == u'<' || c == u'>' || c == u'?')
        return false;
    if (c == u'/' || c == u'\\')
        return column == IconColumnContent;
    return true;
}

bool ApplyIconCell(Icone& icon, int column, const QString& text)
{
    double lat = 0.0, lon = 0.0;
    // Only the coordinate columns need an existing point; title and content can be edited without
    // one.
    if (!icon.GetPoint(0, lat, lon) && (column == IconColumnLatitude || column == IconColumnLongitude))
        return false;
    switch (column) {
    case IconColumnLatitude:
        if (!ReadCompactLatitude(text, lat))
            return false;
        icon.SetLatitude(lat);
        return true;
    case IconColumnLongitude:
        if (!ReadCompactLongitude(text, lon))
            return false;
        icon.SetLongitude(lon);
        return true;
    case IconColumnTitle:
        if (!FitsCp1252(text))
            return false;
        icon.SetName(text);
        return true;
    case IconColumnContent:
        // The length is checked here because SetContentPath would shorten the path and the edit
        // would still seem accepted.
        if (!FitsCp1252(text) || text.size() > Icone::MaxPath)
            return false;
        icon.SetContentPath(text);
        return true;
    default:
        return false;
    }
}

QString IconSaveName(const Icone& icon)
{
    const QString own = icon.GetFileName();
    // Only the file name is proposed, without its folder. An icon with neither file nor title
    // gives ".icn".
    if (!own.isEmpty())
        return StoredFileName(own);
    return icon.GetName() + QStringLiteral(".icn");
}

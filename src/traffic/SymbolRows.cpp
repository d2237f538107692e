/*
 * Prepares symbol outlines for display in list rows. A section is read through a temporary
 * GeoObject, its points are turned to screen direction, and the row later places them around the
 * centre of its rectangle.
 */
#include "traffic/SymbolRows.h"

#include "geo/Geoobject.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"

QString ProgramSymbolsFile()
{
    return AppDir() + QStringLiteral("symbols.ini");
}

QStringList SymbolSectionNames(const QString& symbolsFile)
{
    return GetPrivateProfileSectionNames(symbolsFile);
}

int SymbolRowOf(const QStringList& sections, const QString& section)
{
    if (section.isEmpty())
        return -1;
    // The first match wins when several names share their first three characters; a section longer
    // than three characters matches none.
    for (int i = 0; i < sections.size(); ++i) {
        // objects keep the first three characters of a section name
        if (sections[i].left(3).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::vector<QPoint> SymbolRow::PlacedIn(const QRect& row) const
{
    // QRect's right and bottom are one short of the edge, as the list gives them
    const int cx = (row.left() + row.right() + 1) / 2;
    // A row 20 pixels high from top 0 has bottom 19, and (0 + 19 + 1) / 2 gives the centre 10.
    const int cy = (row.top() + row.bottom() + 1) / 2;
    std::vector<QPoint> placed;
    placed.reserve(points.size());
    for (const QPoint& p : points)
        placed.emplace_back(cx + p.x(), cy + p.y());
    return placed;
}

SymbolRow LoadSymbolRow(const QString& section, const QString& symbolsFile)
{
    GeoObject reader;
    reader.LoadSymbolOutline(section, symbolsFile);
    SymbolRow row;
    for (const QPoint& p : reader.GetOutline())
        row.points.emplace_back(p.x(), -p.y()); // the file's y grows upwards
    row.filled = reader.IsFilled();
    int16_t r = 0, g = 0, b = 0;
    reader.GetColor(r, g, b);
    row.colour = QColor(r, g, b);
    // A white outline would vanish on a white list background.
    row.lineColour = (r == 255 && g == 255 && b == 255) ? QColor(Qt::black) : row.colour;
    // Without points the size is 0, so RowHeight gives just its 4 pixels of margin.
    row.width = row.points.empty() ? 0 : reader.GetSymbolWidth();
    row.height = row.points.empty() ? 0 : reader.GetSymbolHeight();
    return row;
}

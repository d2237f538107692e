/*
 * Turns bearing marks into list rows and applies edited cells back to them. MarkListRow produces
 * the texts, MarkCellEditText and MarkCellEditMask prepare a cell's editor, and ApplyMarkCell
 * parses the result into the mark. MarkListEditing remembers whether Enter was the last key, which
 * decides if an edit counts.
 */
#include "objects/Markslist.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Utilities.h"
#include "objects/Mark.h"
#include "platform/Numbers.h"

#include <qnamespace.h>

#include <cmath>

QStringList MarkListRow(const PMark& mark)
{
    double lat = 0.0, lon = 0.0;
    mark.GetPositionDegrees(lat, lon);
    const QDateTime when = DaysToDateTime(mark.GetTime());
    // The reading is truncated, not rounded: 359.9 shows as 359 and can never appear as 360.
    return {mark.GetName(),
            DisplayCoordinate(Latitude(lat), Settings.CoordinatesDecPlaces),
            DisplayCoordinate(Longitude(lon), Settings.CoordinatesDecPlaces),
            QStringLiteral("%1° T").arg(static_cast<int>(std::trunc(mark.GetBearing()))),
            when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            when.isValid() ? when.toString(QStringLiteral("hh:mm")) : QString()};
}

bool ApplyMarkCell(PMark& mark, int column, const QString& text)
{
    switch (column) {
    case 0:
        mark.SetName(text);
        return true;
    case 1: {
        Latitude lat;
        // The && keeps the setter from running on a text that did not parse, so the mark keeps its
        // old position.
        return lat.Parse(text) && mark.SetLatitude(lat.Degrees());
    }
    case 2: {
        Longitude lon;
        return lon.Parse(text) && mark.SetLongitude(lon.Degrees());
    }
    case 3: {
        double bearing = 0.0;
        return MarkReading(text, bearing) && mark.SetBearing(bearing);
    }
    // Date and time columns end here, as does any unknown column.
    default:
        return false;
    }
}

QString TypedObjectName(const QString& text)
{
    QString name = text;
    name.removeIf([](QChar c) {
        return c == u'*' || c == u'/' || c == u'<' || c == u'>' || c == u'?' || c == u'\\';
    });
    return name;
}

bool MarkReading(const QString& text, double& bearing)
{
    const std::string bytes = text.trimmed().toStdString();
    double value = 0.0;
    if (!ParseDecimal(bytes.data(), bytes.data() + bytes.size(), value))
        return false;
    // Out-of-range readings wrap instead of failing: 370 becomes 10 and -10 becomes 350.
    return NormalBearing(value, bearing);
}

bool MarkCellSelectable(int column)
{
    return column >= MarkColumnName && column <= MarkColumnReading;
}

QString MarkCellEditText(int column, const QString& shown)
{
    QString text = shown;
    if (column == MarkColumnLatitude || column == MarkColumnLongitude)
        Utilities().StripCoordinateText(text);
    return text;
}

QString MarkCellEditMask(int column)
{
    if (column == MarkColumnLatitude)
        return Settings.LatEditMask.toQString();
    if (column == MarkColumnLongitude)
        return Settings.LonEditMask.toQString();
    return QString();
}

bool MarkListEditing::KeyDown(int key)
{
    // Any key other than Enter clears the flag again, so only the latest key counts.
    enter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

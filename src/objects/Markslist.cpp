#include "objects/Markslist.h"

#include "objects/Mark.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"

#include <cmath>

QStringList MarkListRow(const PMark& mark)
{
    double lat = 0.0, lon = 0.0;
    mark.GetPositionDegrees(lat, lon);
    const QDateTime when = DaysToDateTime(mark.GetTime());
    return {mark.GetName(),
            Latitude(lat).Format(Settings.CoordinatesDecPlaces),
            Longitude(lon).Format(Settings.CoordinatesDecPlaces),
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
        return lat.Parse(text) && mark.SetLatitude(lat.Degrees());
    }
    case 2: {
        Longitude lon;
        return lon.Parse(text) && mark.SetLongitude(lon.Degrees());
    }
    case 3: {
        const std::string bytes = text.trimmed().toStdString();
        double value = 0.0;
        if (!ParseDecimal(bytes.data(), bytes.data() + bytes.size(), value))
            return false;
        return mark.SetBearing(value);
    }
    default:
        return false;
    }
}

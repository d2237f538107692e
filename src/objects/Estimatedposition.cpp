#include "objects/Estimatedposition.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "objects/ObjectFiles.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/ViewFont.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("EstimatedPosition");

} // namespace

EstimatedPosition::EstimatedPosition()
{
    // GetPointCount reports 1 whatever happens, so both constructors must add exactly one point.
    Points.AddPoint(0.0, 0.0);
}

EstimatedPosition::EstimatedPosition(double latitude, double longitude, double course, double speed)
{
    Points.AddPoint(latitude, longitude);
    SetCourse(course);
    SetSpeed(speed);
}

bool EstimatedPosition::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int,
                                   double)
{
    // The margin of 30 pixels keeps a symbol just outside the view, whose triangle or label may
    // still reach into it. Skipping one further out counts as success.
    if (x < left - 30 || x > right + 30 || y < top - 30 || y > bottom + 30)
        return true;
    {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(255, 0, 0)));
        // The triangle is 12 pixels wide and high around the position; the last line returns to
        // the apex to close it.
        dc.MoveTo(x, y - 6);
        dc.LineTo(x - 6, y + 6);
        dc.LineTo(x + 6, y + 6);
        dc.LineTo(x, y - 6);
    }
    const QDateTime when = DaysToDateTime(GetTime());
    // Without a valid time the triangle stands alone, unlabelled.
    if (!when.isValid())
        return true;
    const QString label = when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    SelectedFont font(dc, ViewFont(15, 0, 800));
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
    const QColor oldBk = dc.SetBkColor(QColor(0, 0, 0));
    const QColor oldText = dc.SetTextColor(QColor(255, 255, 255));
    // Measured after the font is selected, as the width depends on it; a label 100 pixels wide
    // starts at x - 50.
    const QSize size = dc.TextExtent(label);
    dc.TextOut(x - size.width() / 2, y + 8, label);
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
    return true;
}

bool EstimatedPosition::ToDocument(IniDocument& document) const
{
    double latitude = 0.0, longitude = 0.0;
    if (!GetPositionDegrees(latitude, longitude))
        return false;
    // Six decimals of a day are steps of about 0.09 s, fine enough to keep the second.
    document.Set(kSection, QStringLiteral("DateTime"), FormatDecimalText(GetTime(), 6));
    document.Set(kSection, QStringLiteral("Latitude"), FormatDecimalText(latitude, 6));
    document.Set(kSection, QStringLiteral("Longitude"), FormatDecimalText(longitude, 6));
    // The suffix becomes part of the stored value, so FromDocument passes it on to the number
    // reader along with the digits.
    document.Set(kSection, QStringLiteral("Course"), FormatDecimalText(GetCourse(), 1) + QStringLiteral(" T"));
    document.Set(kSection, QStringLiteral("Speed"), FormatDecimalText(GetSpeed(), 2) + QStringLiteral(" nós"));
    return true;
}

bool EstimatedPosition::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    return SaveObjectDocument(*this, fileName, [this](IniDocument& d) { return ToDocument(d); }, staged);
}

bool EstimatedPosition::FromDocument(const IniDocument& document)
{
    // A missing key reads as an empty string, the same as a key without a value.
    const auto value = [&](const char* key) {
        return document.Value(kSection, QLatin1String(key)).value_or(QString());
    };
    const auto number = [](const QString& text, double& out) { return ObjectFileCoordinate(text, out); };
    double days = 0.0, latitude = 0.0, longitude = 0.0, course = 0.0, speed = 0.0;
    if (!number(value("DateTime"), days) || !IsDateDays(days))
        return false;
    // Empty coordinates are refused before any conversion, so a file lacking one cannot load as a
    // position at 0. The limits are inclusive: 90 and 180 pass.
    const QString latitudeText = value("Latitude");
    const QString longitudeText = value("Longitude");
    if (latitudeText.isEmpty() || longitudeText.isEmpty() || !number(latitudeText, latitude)
        || !number(longitudeText, longitude) || std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0)
        return false;
    if (!number(value("Course"), course) || !number(value("Speed"), speed))
        return false;
    // The setters run after the last check, so a refused document leaves the object as it was.
    SetTime(days);
    SetCourse(course);
    SetSpeed(speed);
    SetPosition(latitude, longitude);
    return true;
}

bool EstimatedPosition::LoadFromFile(const QString& fileName)
{
    return LoadObjectDocument(*this, fileName, [this](const IniDocument& d) { return FromDocument(d); });
}

QString EstimatedPositionListTime(double days)
{
    const QDateTime when = DaysToDateTime(days);
    if (!when.isValid())
        return QString();
    // a table of our own: the locale data's abbreviations change between versions ("sáb.")
    static const char16_t* const dayNames[] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM tells them apart.
    const int hour12 = when.time().hour() % 12 == 0 ? 12 : when.time().hour() % 12;
    // Qt counts Monday as 1 and Sunday as 7: Monday gives (1 + 6) % 7 = 0, "seg", and Sunday 13 %
    // 7 = 6, "dom".
    return when.toString(QStringLiteral("dd/MM/yyyy ")) + QString::fromUtf16(dayNames[(when.date().dayOfWeek() + 6) % 7])
           + QStringLiteral(" %1:%2 %3")
                 .arg(hour12, 2, 10, QLatin1Char('0'))
                 .arg(when.time().minute(), 2, 10, QLatin1Char('0'))
                 .arg(when.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QStringList EstimatedPositionRow(const EstimatedPosition& position)
{
    double latitude = 0.0, longitude = 0.0;
    // Five empty cells keep the row as wide as a filled one.
    if (!position.GetPositionDegrees(latitude, longitude))
        return QStringList(5, QString());
    return {EstimatedPositionListTime(position.GetTime()),
            DisplayCoordinate(Latitude(latitude), Settings.CoordinatesDecPlaces),
            DisplayCoordinate(Longitude(longitude), Settings.CoordinatesDecPlaces),
            DisplayDecimalText(position.GetCourse(), 2) + QStringLiteral(" T"),
            DisplayDecimalText(position.GetSpeed(), 2) + QStringLiteral(" nós")};
}

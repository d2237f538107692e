#include "objects/Anota.h"

#include "config/NightColours.h"
#include "config/Settings.h"

#include "geo/Utilities.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/ViewFont.h"

#include <QFile>
#include <QFontMetrics>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Anota");

QString YesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

int NormalAngle(int degrees)
{
    // In C++ the remainder takes the sign of the left operand, hence the second step: -90 gives
    // -90, then 270, while 720 gives 0. The result lies in 0 to 359.
    return ((degrees % 360) + 360) % 360;
}

} // namespace

Anota::Anota() = default;

Anota::Anota(const QString& text, double latitude, double longitude)
{
    Points.AddPoint(latitude, longitude);
    Name = text.left(MaxTextLength);
    mark_ = true;
    alignment_ = 1;
    // Negative heights are allowed, so the limit applies on both sides of zero.
    fontHeight = std::clamp(Settings.FontHeight, -MaxFontHeight, MaxFontHeight);
    // Red is the lowest byte of the packed colour, so this is pure red.
    colour = 0xff;
}

void Anota::SetAngle(int degrees)
{
    angle_ = NormalAngle(degrees);
    MarkUnsaved();
}

void Anota::SetAlignment(int alignment)
{
    alignment_ = alignment;
    MarkUnsaved();
}

void Anota::SetEtiquette(bool on)
{
    etiquette_ = on;
    MarkUnsaved();
}

void Anota::SetMark(bool on)
{
    mark_ = on;
    MarkUnsaved();
}

void Anota::SetHasArrow(bool on)
{
    arrow_ = on;
    MarkUnsaved();
}

Font Anota::DrawingFont() const
{
    // The style bits are 1 bold, 2 italic, 4 underline and 8 strike-out, as in the file methods.
    // The font's angle is in tenths of a degree, so 45 becomes 450.
    Font font = ViewFont(std::clamp(fontHeight, -MaxFontHeight, MaxFontHeight), 0, (style & 1) ? 900 : 500,
                         angle_ * 10);
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    return font;
}

int Anota::GetPointCount() const
{
    // A second point may exist without an arrow, since SetPoint can add one; it is then left out
    // of the count.
    return arrow_ ? Points.Count() : std::min(1, Points.Count());
}

bool Anota::GetPoint(int index, double& latitude, double& longitude) const
{
    if (index == 1 && !arrow_)
        return false;
    return GeoObject::GetPoint(index, latitude, longitude);
}

bool Anota::SetPoint(int index, double latitude, double longitude)
{
    MarkUnsaved();
    // Applies to index 0 while there is a single point. The old position is appended as point 1
    // before point 0 moves, and with two points present later moves add nothing.
    if (Points.Count() == 1 && index >= 0 && index < 1) {
        // the first move of a text leaves its anchor where the text stood
        GeoPoint here;
        if (Points.GetGeoPoint(index, here))
            Points.AppendPoint(here);
    }
    return Points.SetPoint(index, latitude, longitude);
}

bool Anota::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int, double)
{
    // The margin is half the view's width on every side, because a text placed outside can still
    // reach into view. For a view from 0 to 800, x from -400 to 1200 is drawn. A point further out
    // is skipped and still returns true.
    const int m = (right - left) / 2;
    if (x < left - m || x > right + m || y < top - m || y > bottom + m)
        return true;
    const QPoint point(x, y);
    return DrawShape(dc, &point, 1, left, top, right, bottom);
}

// Finds where the text's top left corner goes: first as if the text were level, then turned about
// the point by the angle. With point (100, 100), size 40 by 10, alignment 1 and angle 90, the
// level corner is (105, 95), the offsets are 5 and 5, and the turned corner is (95, 95).
QPoint AnotaTextCorner(QPoint point, int w, int h, int alignment, int angle)
{
    const int x0 = point.x();
    const int y0 = point.y();
    int l = x0, t = y0;
    // 1 puts the text right of the point, 2 left, 3 above and 4 below, with a gap of 5 pixels;
    // other values put the corner on the point itself.
    switch (alignment) {
    case 1: l = x0 + 5; t = y0 - h / 2; break;
    case 2: l = x0 - (w + 5); t = y0 - h / 2; break;
    case 3: l = x0 - w / 2; t = y0 - (h + 5); break;
    case 4: l = x0 - w / 2; t = y0 + 5; break;
    default: break;
    }
    const double a = angle * M_PI / 180.0;
    const double dx = l - x0;
    // Screen y grows downwards, so it is flipped here and again in the result; positive angles
    // then turn anticlockwise.
    const double dy = y0 - t;
    const int xr = static_cast<int>(std::trunc(std::cos(a) * dx - std::sin(a) * dy));
    const int yr = static_cast<int>(std::trunc(std::sin(a) * dx + std::cos(a) * dy));
    return {x0 + xr, y0 - yr};
}

bool Anota::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right, int bottom)
{
    if (count <= 0 || !points)
        return false;
    const QColor penColour = NightColour(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, penColour));
    SelectedFont font(dc, DrawingFont());
    // the text and its label follow the screen's night level, as every window's text does
    const int level = NightLevel(Settings);
    const QColor day(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    const QColor oldText = dc.SetTextColor(level > 0 ? NightScreenColour(day, ScreenRole::Ink, level) : penColour);
    const QColor oldBk = dc.SetBkColor(NightScreenColour(QColor(255, 255, 255), ScreenRole::Background, level));
    const BackgroundMode oldMode = dc.SetBkMode(etiquette_ ? BackgroundMode::Opaque : BackgroundMode::Transparent);
    // The spaces widen the opaque background a little beyond the text on both sides.
    const QString text = etiquette_ ? QLatin1Char(' ') + GetName() + QLatin1Char(' ') : GetName();
    const auto cross = [&](QPoint p) {
        dc.MoveTo(p.x() - 2, p.y() - 2);
        dc.LineTo(p.x() + 2, p.y() + 2);
        dc.MoveTo(p.x() + 2, p.y() - 2);
        dc.LineTo(p.x() - 2, p.y() + 2);
    };
    // The arrow needs two points. DrawSymbol passes one, so even a note with an arrow is drawn
    // there as text with its cross at point 0.
    if (count != 1 && arrow_) {
        if (mark_)
            cross(points[1]);
        Utilities().DrawArrow(dc, points[0].x(), points[0].y(), points[1].x(), points[1].y(), left, top, right,
                              bottom, 15);
    } else if (mark_) {
        cross(points[0]);
    }
    // The text is measured level, because AnotaTextCorner needs the unturned width and height and
    // does the turning itself.
    Font upright = DrawingFont();
    upright.escapement = 0;
    const QSize size = QFontMetrics(DeviceContext::ToQFont(upright)).size(Qt::TextSingleLine, text);
    const QPoint corner = AnotaTextCorner(points[0], size.width(), size.height(), alignment_, angle_);
    dc.TextOut(corner.x(), corner.y(), text);
    // The device context is the caller's, so its mode and colours are put back.
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    return true;
}

bool Anota::EditProperties(int)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    // With no dialogs installed nothing can be edited and the result is false.
    const bool ok = dialogs && dialogs->EditText(*this);
    MarkUnsaved();
    return ok;
}

void Anota::ToDocument(IniDocument& document) const
{
    const auto set = [&](const char* key, const QString& value) { document.Set(kSection, QLatin1String(key), value); };
    double lat = 0.0, lon = 0.0;
    Points.GetPoint(0, lat, lon);
    set("Name", GetName());
    set("Latitude", FormatDecimalText(lat, 6));
    set("Longitude", FormatDecimalText(lon, 6));
    set("HasMark", YesNo(mark_));
    set("HasEtiquette", YesNo(etiquette_));
    set("Alignment", QString::number(alignment_));
    set("FontName", fontName);
    set("FontCharSet", QString::number(charSet));
    set("Color", ObjectFileColourText(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
    set("FontHeight", QString::number(fontHeight));
    set("FontPitch", QString::number(pitch));
    set("FontBold", YesNo(style & 1));
    set("FontItalic", YesNo(style & 2));
    set("FontUnderline", YesNo(style & 4));
    set("FontStrikeOut", YesNo(style & 8));
    set("TextAngle", QString::number(angle_));
    double alat = 0.0, alon = 0.0;
    // Empty values are how FromDocument recognises a note without an arrow. A note with arrow_ set
    // but no second point writes neither key, which reads back the same way.
    if (!arrow_) {
        set("ALatitude", QString());
        set("ALongitude", QString());
    } else if (Points.GetPoint(1, alat, alon)) {
        set("ALatitude", FormatDecimalText(alat, 6));
        set("ALongitude", FormatDecimalText(alon, 6));
    }
}

bool Anota::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    // Without a point there is no position to write.
    if (Points.Count() < 1)
        return false;
    return SaveObjectDocument(
        *this, fileName,
        [this](IniDocument& d) {
            ToDocument(d);
            return true;
        },
        staged);
}

bool Anota::FromDocument(const IniDocument& document)
{
    // A missing key reads as empty text, so for the yes/no settings it means off.
    const auto value = [&](const char* key) { return document.Value(kSection, QLatin1String(key)).value_or(QString()); };
    const auto yes = [&](const char* key) { return value(key).startsWith(QLatin1Char('Y')); };
    // Clears ok on a value out of range but does not set it again, so several fields can be read
    // before the single check further down. The bounds of 1e9 keep accepted values within an int.
    const auto integer = [&](const char* key, double low, double high, bool& ok) {
        const double v = ObjectFileNumber(value(key));
        if (v < low || v > high)
            ok = false;
        return static_cast<int>(v);
    };
    // The points are emptied first and added again after the other fields have passed, so a failed
    // load leaves a note without points, which SaveToFile refuses. Other fields may have changed
    // by then.
    Points.Clear();
    Name = value("Name").left(MaxTextLength);
    if (GetName().isEmpty())
        Name = QStringLiteral("*INVALID*");
    double lat = 0.0, lon = 0.0;
    if (value("Latitude").isEmpty() || value("Longitude").isEmpty()
        || !ObjectFileVertex(value("Latitude") + QLatin1Char(' ') + value("Longitude"), lat, lon))
        return false;
    mark_ = yes("HasMark");
    etiquette_ = yes("HasEtiquette");
    bool ok = true;
    alignment_ = integer("Alignment", -1e9, 1e9, ok);
    angle_ = NormalAngle(integer("TextAngle", -1e9, 1e9, ok));
    fontName = value("FontName").left(MaxFontName);
    charSet = static_cast<uint8_t>(integer("FontCharSet", 0, 255, ok));
    // A missing colour gives red, as in the constructor; one that is present but unreadable fails
    // the load.
    int16_t r = 255, g = 0, b = 0;
    const QString colourText = value("Color");
    if (!colourText.isEmpty() && !ObjectFileColour(colourText, r, g, b))
        return false;
    SetColor(r, g, b);
    // Packs red lowest, as DrawShape unpacks it: 255, 128, 0 becomes 0x80ff.
    colour = static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16;
    fontHeight = integer("FontHeight", -MaxFontHeight, MaxFontHeight, ok);
    pitch = static_cast<uint8_t>(integer("FontPitch", 0, 255, ok));
    style = 0;
    style |= yes("FontBold") ? 1 : 0;
    style |= yes("FontItalic") ? 2 : 0;
    style |= yes("FontUnderline") ? 4 : 0;
    style |= yes("FontStrikeOut") ? 8 : 0;
    if (!ok)
        return false;
    Points.AddPoint(lat, lon);
    arrow_ = false;
    // The latitude key alone decides whether there is an arrow. Once it is filled in, a missing or
    // bad longitude fails the whole load, and point 0, added just above, is removed again.
    if (!value("ALatitude").isEmpty()) {
        double alat = 0.0, alon = 0.0;
        if (value("ALongitude").isEmpty()
            || !ObjectFileVertex(value("ALatitude") + QLatin1Char(' ') + value("ALongitude"), alat, alon)) {
            Points.Clear();
            return false;
        }
        Points.AddPoint(alat, alon);
        arrow_ = true;
    }
    return true;
}

bool Anota::LoadFromFile(const QString& fileName)
{
    return LoadObjectDocument(*this, fileName, [this](const IniDocument& d) { return FromDocument(d); });
}

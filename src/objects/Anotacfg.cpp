/*
 * Carries an Anota's values into a plain set of dialog fields and back. AnotaCfgFieldsOf fills the
 * set when the dialog opens. The caller keeps that set as "opened" and passes it with the edited
 * one to ApplyAnotaCfg, which compares the position texts of the two. AnotaCfgRefusal is meant to
 * run first, because ApplyAnotaCfg reports nothing and leaves an angle or alignment it cannot use
 * as it was.
 */
#include "objects/Anotacfg.h"

#include "config/Settings.h"
#include "objects/Anota.h"
#include "objects/Markslist.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypointcfg.h"
#include "platform/TypedEntry.h"

#include <QStringList>

#include <algorithm>

AnotaFont AnotaFontOf(const Anota& text)
{
    AnotaFont font;
    font.face = text.fontName;
    font.height = text.fontHeight;
    font.style = text.style;
    font.colour = text.colour;
    return font;
}

void TakeAnotaFont(Anota& text, const AnotaFont& font)
{
    text.fontName = font.face.left(Anota::MaxFontName);
    // A height beyond the limit is cut, not refused: -1500 becomes -1000, and the sign is kept.
    text.fontHeight = std::clamp(font.height, -Anota::MaxFontHeight, Anota::MaxFontHeight);
    // Only the four style bits and the 24 colour bits get through; 0x1f is stored as 0x0f.
    text.style = font.style & 0x0f;
    text.colour = font.colour & 0xffffff;
}

AnotaCfgFields AnotaCfgFieldsOf(const Anota& text)
{
    AnotaCfgFields f;
    f.text = text.GetName();
    f.angle = AnotaAngleText(text.GetAngle());
    f.arrow = text.HasArrow();
    f.mark = text.HasMark();
    f.etiquette = text.HasEtiquette();
    const int alignment = text.GetAlignment();
    // An alignment outside 1 to 4, such as an Anota's initial 0, shows as 1.
    f.alignment = alignment >= 1 && alignment <= 4 ? alignment : 1;
    double lat = 0.0, lon = 0.0;
    // Without a point 0 both coordinate texts stay empty.
    if (text.GetPoint(0, lat, lon)) {
        Latitude(lat).FormatCompact(f.latitude, Settings.CoordinatesDecPlaces);
        Longitude(lon).FormatCompact(f.longitude, Settings.CoordinatesDecPlaces);
    }
    f.font = AnotaFontOf(text);
    return f;
}

QString AnotaAngleText(int degrees)
{
    return QString::number(degrees) + QStringLiteral(" °");
}

namespace {

const QString kAngleField = QStringLiteral("Ângulo");
const QString kAngleUnit = QStringLiteral("°");
constexpr int kMaxAngle = 360;

} // namespace

bool TypedAnotaAngle(const QString& text, int& degrees)
{
    long long read = 0;
    if (!ReadTypedWholeEntry(text, read, kAngleUnit) || read < -kMaxAngle || read > kMaxAngle)
        return false;
    degrees = static_cast<int>(read);
    return true;
}

QString TypedAnotaText(const QString& text)
{
    // The cut to 79 characters comes last, so characters already removed do not count towards the
    // limit.
    return TypedObjectName(text).left(Anota::MaxTextLength);
}

bool AnotaOkEnabled(const QString& text)
{
    return !text.isEmpty();
}

QString AnotaCfgRefusal(const AnotaCfgFields& typed)
{
    if (!FitsCp1252(typed.text) || !FitsCp1252(typed.font.face))
        return QStringLiteral("O texto tem caracteres que não podem ser gravados.");
    long long angle = 0;
    if (!ReadTypedWholeEntry(typed.angle, angle, kAngleUnit))
        return TypedEntryProblem(kAngleField, typed.angle);
    // Checked apart from reading so that the message fits: "400" reads as a number and is refused
    // for its range.
    if (angle < -kMaxAngle || angle > kMaxAngle)
        return TypedRangeProblem(kAngleField, typed.angle, -kMaxAngle, kMaxAngle);
    return QString();
}

void ApplyAnotaCfg(Anota& text, const AnotaCfgFields& opened, const AnotaCfgFields& typed)
{
    TakeAnotaFont(text, typed.font);
    // Taken from the object after TakeAnotaFont, so the setting receives the limited height and
    // not the typed one.
    Settings.FontHeight = text.fontHeight;
    text.SetName(typed.text);
    if (int angle = 0; TypedAnotaAngle(typed.angle, angle))
        text.SetAngle(angle);
    text.SetHasArrow(typed.arrow);
    text.SetMark(typed.mark);
    text.SetEtiquette(typed.etiquette);
    double lat = 0.0, lon = 0.0;
    // GetPoint loads the current position first; SetPosition runs only if ReadEditedPosition then
    // accepts the texts.
    if (text.GetPoint(0, lat, lon) && ReadEditedPosition(opened.latitude, opened.longitude, typed.latitude,
                                                         typed.longitude, lat, lon))
        text.SetPosition(lat, lon);
    if (typed.alignment >= 1 && typed.alignment <= 4)
        text.SetAlignment(typed.alignment);
}

QStringList AnotaFontFaces(const QString& current)
{
    QStringList faces = {QStringLiteral("Arial"), QStringLiteral("Courier New")};
    // Case is ignored, so "arial" adds no second entry, while "Verdana" gives Verdana, Arial,
    // Courier New.
    if (!current.isEmpty() && !faces.contains(current, Qt::CaseInsensitive))
        faces.prepend(current);
    return faces;
}

/*
 * Builds file names from object names, moves whole documents between objects and disk, and turns
 * numbers, colours and positions into text and back. On saving, a callback fills the document,
 * which goes to the disk or to a stage, and then the object learns its path. Loading runs the
 * other way: read, parse, hand to the callback, record the path. The text readers work on local
 * values and set their outputs after the last check, so refused input leaves the caller's values
 * alone.
 */
#include "objects/ObjectFiles.h"

#include "geo/Geoobject.h"
#include "geo/Utilities.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/StagedFiles.h"
#include "platform/Text.h"
#include "platform/UserFiles.h"

#include <cmath>
#include <string>

QString ObjectFileStem(const QString& name)
{
    QString stem = name;
    Utilities().CleanFileName(stem);
    // A character Windows-1252 cannot hold comes back from the file layer as '?'.
    stem.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.isSurrogate(); });
    QString kept;
    kept.reserve(stem.size());
    for (QChar c : stem)
        if (FitsCp1252(QString(c)))
            kept.append(c);
    // Tested after the filtering, so a name of which nothing is left becomes "_", and ".abc"
    // becomes "_.abc".
    if (kept.isEmpty() || kept.startsWith(QLatin1Char('.')))
        kept.prepend(QLatin1Char('_'));
    return kept;
}

bool FitsCp1252(const QString& text)
{
    // A character without a byte comes back changed and breaks the equality; a real '?' comes back
    // as itself and passes.
    return FromCp1252(ToCp1252(text)) == text;
}

QString FreeObjectFileName(const QString& folder, const QString& name, const QString& extension)
{
    const QString stem = ObjectFileStem(name);
    // An empty folder must add no slash, or the name would point at the root.
    const QString base = folder.isEmpty() ? stem : folder + QLatin1Char('/') + stem;
    QString candidate = base + QLatin1Char('.') + extension;
    // With stem.ext and stem0.ext taken, n = 1 gives stem1.ext. The name is not reserved, so write
    // the file before asking for another.
    for (int n = 0; FileExists(candidate); ++n)
        candidate = base + QString::number(n) + QLatin1Char('.') + extension;
    return candidate;
}

bool SaveObjectFile(const QString& path, const IniDocument& document, StagedFiles* staged)
{
    if (staged)
        return staged->Write(path, document.Serialize());
    const bool ok = WriteFileDurably(path, document.Serialize());
    // Runs after a failed write too, hence the result kept in ok.
    ForgetProfileFile(ResolvePath(path));
    return ok;
}

bool ReadObjectFile(const QString& path, IniDocument& document)
{
    QByteArray bytes;
    if (ReadUserFile(StoredPathOnDisk(path), FileBounds::kObjectFile, bytes) != FileCheck::Ok)
        return false;
    document = IniDocument::Parse(bytes);
    return true;
}

bool SaveObjectDocument(GeoObject& object, const QString& path, const std::function<bool(IniDocument&)>& fill,
                        StagedFiles* staged)
{
    IniDocument document;
    // The order matters: a refused fill writes nothing, and a failed write leaves the object's old
    // file name.
    if (!fill(document) || !SaveObjectFile(path, document, staged))
        return false;
    object.SetFileName(path);
    return true;
}

bool LoadObjectDocument(GeoObject& object, const QString& path, const std::function<bool(const IniDocument&)>& take)
{
    IniDocument document;
    if (!ReadObjectFile(path, document) || !take(document))
        return false;
    object.SetFileName(path);
    return true;
}

namespace {

// The number at the start of the text; none when no number starts there.
bool LeadingNumber(const QString& text, double& value, bool& nonFinite)
{
    const std::string bytes = text.trimmed().toStdString();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    nonFinite = false;
    if (ParseDecimal(first, last, value))
        return true;
    // what strtod would read as a special value
    std::string rest = bytes.substr(bytes.empty() || (bytes[0] != '+' && bytes[0] != '-') ? 0 : 1, 3);
    // At most three characters after an optional sign are compared, so "-Infinity" gives "inf".
    // tolower needs the unsigned char cast, since a negative char is outside its domain.
    for (char& c : rest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    nonFinite = rest == "nan" || rest == "inf";
    return false;
}

} // namespace

double ObjectFileNumber(const QString& text)
{
    double value = 0.0;
    bool nonFinite = false;
    if (!LeadingNumber(text, value, nonFinite) || !std::isfinite(value))
        return 0.0;
    return value;
}

bool ObjectFileFiniteNumber(const QString& text, double& value)
{
    double v = 0.0;
    bool nonFinite = false;
    // Text such as "abc" goes on as 0 and is accepted; "nan" also gets here, but nonFinite refuses
    // it below.
    if (!LeadingNumber(text, v, nonFinite))
        v = 0.0;
    if (nonFinite || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ObjectFileCoordinate(const QString& text, double& value)
{
    // No range is tested here: 200 is accepted. ObjectFileVertex has its own limits.
    return ObjectFileFiniteNumber(text, value);
}

QString StoredFileName(const QString& stored)
{
    // Without a separator i ends at -1 and mid(0) returns the whole text; this needs a signed
    // index.
    qsizetype i = stored.size() - 1;
    while (i >= 0 && stored[i] != QLatin1Char('\\') && stored[i] != QLatin1Char('/') && stored[i] != QLatin1Char(':'))
        --i;
    return stored.mid(i + 1);
}

QString StoredPathOnDisk(const QString& stored)
{
    return NormalizeSeparators(stored);
}

QString ObjectFileColourText(int red, int green, int blue)
{
    // The mask keeps the low byte, so no field outgrows three digits: 256 gives "000" and -1 gives
    // "255".
    return QStringLiteral("%1|%2|%3")
        .arg(red & 0xff, 3, 10, QLatin1Char('0'))
        .arg(green & 0xff, 3, 10, QLatin1Char('0'))
        .arg(blue & 0xff, 3, 10, QLatin1Char('0'));
}

bool ObjectFileColour(const QString& text, int16_t& red, int16_t& green, int16_t& blue)
{
    // Empty fields are kept by split, so "1||2" has three parts and fails at toInt instead of
    // shifting the colours.
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() != 3)
        return false;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return false;
    }
    red = static_cast<int16_t>(values[0]);
    green = static_cast<int16_t>(values[1]);
    blue = static_cast<int16_t>(values[2]);
    return true;
}

QString ObjectFileVertexText(double latitude, double longitude)
{
    return FormatDecimalText(latitude, 6) + QLatin1Char(' ') + FormatDecimalText(longitude, 6);
}

bool ObjectFileVertex(const QString& text, double& latitude, double& longitude)
{
    // Runs of blanks count as one separator, and fields after the second are ignored.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    double lat = 0.0;
    double lon = 0.0;
    if (!ParseDecimal(parts[0].toStdString(), lat) || !ParseDecimal(parts[1].toStdString(), lon))
        return false;
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0)
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

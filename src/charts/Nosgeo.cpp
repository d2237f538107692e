/*
 * Turns the text values of a profile into identity, outline, reference points, scale and skew. The
 * readers go through Value, and the ones for lists then through ParseReals. The object holds
 * nothing but the path, so the readers depend on no order of calls.
 */
#include "charts/Nosgeo.h"

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString Section = QStringLiteral("MainChart");
constexpr int ValueSize = 256; // 255 characters and the terminator

// Blank-separated finite reals of a line; false when fewer than count stand at
// its start.
bool ParseReals(const QString& text, double* out, int count)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QStringList fields = text.trimmed().split(blanks, Qt::SkipEmptyParts);
    // Further fields are ignored: with a count of 2, "41.5 -70.2 7" gives 41.5 and -70.2.
    if (fields.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        // A failure here may leave the earlier numbers already stored in out.
        if (!ParseDecimal(fields[i].toStdString(), out[i]))
            return false;
    }
    return true;
}

} // namespace

QString NosGeoFile::PathFor(const QString& nosPath)
{
    const QString normal = NormalizeSeparators(nosPath);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = normal.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last slash: "a.b/1501" has no extension and becomes
    // "a.b/1501.GEO".
    const QString stem = dot > slash ? normal.left(dot) : normal;
    return ResolvePath(stem + QStringLiteral(".GEO"));
}

QString NosGeoFile::Value(const char* key) const
{
    // A missing key and an empty one both come back as empty text, so the readers cannot tell them
    // apart.
    return GetPrivateProfileString(Section, QLatin1String(key), QString(), ValueSize, path_);
}

bool NosGeoFile::ReadGeoId(QString& id) const
{
    const QString v = Value("Id");
    if (v.isEmpty())
        return false;
    // Set on success alone; a failed read leaves the caller's text as it was.
    id = v.left(49);
    return true;
}

bool NosGeoFile::ReadGeoBitmap() const
{
    return !Value("Bitmap").isEmpty();
}

bool NosGeoFile::ReadGeoVertices(QList<NosGeoVertex>& vertices) const
{
    vertices.clear();
    for (int i = 1;; ++i) {
        const QString v = Value(QStringLiteral("Vertex%1").arg(i).toLatin1().constData());
        // A gap in the numbering ends the list: with Vertex1, Vertex2 and Vertex4, two are read
        // and the result is false.
        if (v.isEmpty())
            break;
        double values[2];
        // The list keeps the vertices read before the bad line, so callers must go by the return
        // value.
        if (!ParseReals(v, values, 2))
            return false;
        vertices.append({values[0], values[1]});
    }
    return vertices.size() >= 3;
}

bool NosGeoFile::ReadGeoPoints(QList<NosGeoPoint>& points) const
{
    points.clear();
    for (int i = 1;; ++i) {
        const QString v = Value(QStringLiteral("Point%1").arg(i).toLatin1().constData());
        if (v.isEmpty())
            break;
        double values[4];
        if (!ParseReals(v, values, 4))
            return false;
        // Longitude comes first here, unlike in a vertex, and y before x; the order must match the
        // fields of NosGeoPoint.
        points.append({values[0], values[1], values[2], values[3]});
    }
    return points.size() >= 3;
}

bool NosGeoFile::ReadGeoName(QString& name) const
{
    const QString v = Value("Name");
    if (v.isEmpty())
        return false;
    name = v.left(254);
    return true;
}

bool NosGeoFile::ReadGeoLastUpdate() const
{
    return !Value("Last Update").isEmpty();
}

bool NosGeoFile::ReadGeoScale(int& scale) const
{
    const QString v = Value("Scale");
    if (v.isEmpty())
        return false;
    // "50000.5" gives 50000, while text without a leading integer gives 0 and still succeeds.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(v);
    bool ok = false;
    const long long value = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
    // 3000000000 is clamped to 2147483647; a number too long even for 64 bits gives 0.
    scale = ok ? static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)) : 0;
    return true;
}

bool NosGeoFile::ReadGeoSkewAngle(double& skew) const
{
    const QString v = Value("Skew Angle").trimmed();
    // A missing key lands here too, so a chart without a skew angle reads as unskewed and does not
    // fail.
    if (v.isEmpty()) {
        skew = 0;
        return true;
    }
    return ParseDecimal(v.toStdString(), skew);
}

QString NosGeoFile::ReadGeoProjection() const
{
    return Value("Projection");
}

QString NosGeoFile::ReadGeoDatum() const
{
    return Value("Datum");
}

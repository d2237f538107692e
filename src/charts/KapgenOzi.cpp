// KapGen: the conversion of an OZI-calibrated JPEG image into a KAP chart.
#include "charts/Kapgen.h"
#include "charts/MedianCut.h"
#include "charts/OziDatums.h"
#include "charts/RgbImage.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

// A .MAP file is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxMapFileSize = 16 * 1024 * 1024;

// Empty fields are kept, so positions stay fixed: "a, ,b" gives three fields with the second
// empty. The parsers below rely on this to address fields by number.
QList<QByteArray> Fields(const QByteArray& line)
{
    QList<QByteArray> fields = line.split(',');
    for (QByteArray& f : fields)
        f = f.trimmed();
    return fields;
}

// A field past the end reads as empty, so a short line is treated like one with blank fields and
// needs no length check.
QByteArray Field(const QList<QByteArray>& fields, int index)
{
    return index < fields.size() ? fields[index] : QByteArray();
}

// Takes "Point" followed by at least one digit: "Point01" passes, "Point" and "Point1x" do not.
bool IsPointName(const QByteArray& name)
{
    if (name.size() < 6 || !name.startsWith("Point"))
        return false;
    for (qsizetype i = 5; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

bool ParseCount(const QByteArray& text, int limit, int& value)
{
    // At most nine digits, so v stays below 1,000,000,000 and cannot overflow an int. Signs,
    // blanks and decimals are refused, and value is left alone on failure.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > limit)
        return false;
    value = v;
    return true;
}

// Degrees, minutes and hemisphere letter of one coordinate; false when not
// numbers or beyond limit degrees.
bool ParseAngle(const QByteArray& degrees, const QByteArray& minutes, const QByteArray& hemisphere,
                char positive, char negative, int limit, double& value)
{
    int d = 0;
    double m = 0;
    if (!ParseCount(degrees, limit, d) || !ParseDecimal(minutes.toStdString(), m) || m < 0
        || m >= 60 || hemisphere.isEmpty())
        return false;
    // Clearing bit 0x20 turns a lower-case letter into its capital, so "n" passes as "N". Only the
    // first character counts.
    const char h = static_cast<char>(hemisphere[0] & ~0x20);
    if (h != positive && h != negative)
        return false;
    value = d + m / 60;
    // The limit is tested again with the minutes added: 90 degrees and 30 minutes passes the count
    // check above but is 90.5.
    if (value > limit)
        return false;
    if (h == negative)
        value = -value;
    return true;
}

// Twice the area of the triangle; zero when the three points are on a line.
double Cross(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether the points span a plane both in pixels and in positions (an
// affine calibration needs that). Two points must differ in every value,
// being the opposite corners of a north-up rectangle.
bool PointsSpanPlane(const std::vector<KapGen::RefPoint>& points)
{
    if (points.size() == 2) {
        const KapGen::RefPoint &a = points[0], &b = points[1];
        return a.X != b.X && a.Y != b.Y && a.Latitude != b.Latitude && a.Longitude != b.Longitude;
    }
    // Tries each set of three points until one is off a line in pixels and one in positions; these
    // need not be the same set. With the most points kept, 100, that is at worst 161,700 sets.
    // Fewer than two points give false.
    bool pixels = false, positions = false;
    const std::size_t n = points.size();
    for (std::size_t i = 2; i < n && !(pixels && positions); ++i)
        for (std::size_t j = 1; j < i && !(pixels && positions); ++j)
            for (std::size_t k = 0; k < j; ++k) {
                const KapGen::RefPoint &a = points[k], &b = points[j], &c = points[i];
                pixels = pixels || Cross(a.X, a.Y, b.X, b.Y, c.X, c.Y) != 0;
                // Positions a micro-degree apart or on one line do not calibrate.
                positions = positions
                    || std::fabs(Cross(a.Longitude, a.Latitude, b.Longitude, b.Latitude,
                                       c.Longitude, c.Latitude))
                        > 1e-12;
                if (pixels && positions)
                    break;
            }
    return pixels && positions;
}

} // namespace

KapGen::PointLine KapGen::ParseMapPoint(const QByteArray& line, RefPoint& point)
{
    const QList<QByteArray> f = Fields(line);
    // Pixel x, y; latitude degrees, minutes; longitude degrees, minutes.
    const int main[] = {2, 3, 6, 7, 9, 10};
    int blank = 0;
    // The six numbers must be all there or all blank. The hemisphere letters are not counted; a
    // missing one makes ParseAngle fail below, so the point is still Bad.
    for (int i : main)
        blank += Field(f, i).isEmpty() ? 1 : 0;
    const bool grid = !Field(f, 14).isEmpty() || !Field(f, 15).isEmpty();
    if (blank == 6 && !grid)
        return PointLine::Unset;
    if (blank != 0)
        return PointLine::Bad;
    int x = 0, y = 0;
    double lat = 0, lon = 0;
    if (!ParseCount(Field(f, 2), 0x7FFFFFFF / 16, x) || !ParseCount(Field(f, 3), 0x7FFFFFFF / 16, y)
        || !ParseAngle(Field(f, 6), Field(f, 7), Field(f, 8), 'N', 'S', 90, lat)
        || !ParseAngle(Field(f, 9), Field(f, 10), Field(f, 11), 'E', 'W', 180, lon))
        return PointLine::Bad;
    // The fields "100,200,in,deg,48,30,N,2,15,E" after "Point01,xy," give latitude 48.5, longitude
    // 2.25, x 100, y 200. The output is written at this point only, so it is unchanged for Unset
    // and Bad.
    point = RefPoint{lat, lon, x, y};
    return PointLine::Set;
}

bool KapGen::ParseMapCorner(const QByteArray& line, double& latitude, double& longitude)
{
    const QList<QByteArray> f = Fields(line);
    int corner = 0;
    double lon = 0, lat = 0;
    // Anything after the fourth field makes the line bad. Numbers written with a decimal comma,
    // such as "2,5,48,5", split into extra fields and are refused here and not misread.
    for (int i = 4; i < f.size(); ++i)
        if (!f[i].isEmpty())
            return false;
    if (Field(f, 0) != "MMPLL" || !ParseCount(Field(f, 1), 1000, corner)
        || !ParseDecimal(Field(f, 2).toStdString(), lon)
        || !ParseDecimal(Field(f, 3).toStdString(), lat))
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

// Goes through all lines once, collecting what it knows by the name in the first field, then
// checks the whole. A bad point or corner line ends it at once; the other faults are found in the
// order of the checks below the loop. On an error the calibration keeps what was read so far, and
// ConvertOziMap uses its datum and projection names in the failure report.
int KapGen::ParseOziMap(const QByteArray& text, OziCalibration& calibration)
{
    calibration = OziCalibration();
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    int corners = 0;
    bool projectionSetup = false;
    QByteArray centralMeridian; // of the "Projection Setup" line
    int utmZone = 0;            // of the first point that names one
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = Fields(line);
        const QByteArray name = Field(f, 0);
        if (IsPointName(name) && Field(f, 1) == "xy") {
            RefPoint point{};
            const PointLine kind = ParseMapPoint(line, point);
            if (kind == PointLine::Bad)
                return ErrOziPointParse;
            // Points past MaxPoints are still parsed, and can still be bad, but are not kept.
            // ConvertOziMap counts on this when it copies them into the fixed array.
            if (kind == PointLine::Set && calibration.Points.size() < static_cast<std::size_t>(MaxPoints))
                calibration.Points.push_back(point);
            int zone = 0;
            // The first set point with a zone from 1 to 60 decides; a zone of 0 leaves the search
            // open for later points.
            if (kind == PointLine::Set && utmZone == 0 && ParseCount(Field(f, 13), 60, zone))
                utmZone = zone;
        } else if (name == "MMPLL") {
            double lat = 0, lon = 0;
            if (!ParseMapCorner(line, lat, lon))
                return ErrOziCornerParse;
            ++corners;
            // The limits start inverted, minimum at 90 and maximum at -90, so the first corner
            // replaces both.
            calibration.MinLatitude = std::min(calibration.MinLatitude, lat);
            calibration.MaxLatitude = std::max(calibration.MaxLatitude, lat);
            calibration.MinLongitude = std::min(calibration.MinLongitude, lon);
            calibration.MaxLongitude = std::max(calibration.MaxLongitude, lon);
        } else if (name == "Map Projection") {
            calibration.ProjectionName = QString::fromLatin1(Field(f, 1));
        } else if (name == "Projection Setup") {
            // Today's writer gives the line nine parameter fields, older
            // ones seven; the central meridian is the second either way.
            projectionSetup = f.size() >= 8;
            centralMeridian = Field(f, 2);
        }
    }
    if (calibration.Points.size() < 2)
        return ErrOziFewPoints;
    // Also catches corners beyond the globe: a single corner at latitude 95 leaves the minimum at
    // 90 and fails. A corner exactly on a pole or on the 180 degree meridian is refused as well.
    if (corners == 0 || std::fabs(calibration.MinLatitude) >= 90
        || std::fabs(calibration.MaxLatitude) >= 90 || std::fabs(calibration.MinLongitude) >= 180
        || std::fabs(calibration.MaxLongitude) >= 180)
        return ErrOziInvalidCorners;
    // The line count is tested before lines[4], the fifth line, is read for the datum.
    if (lines.size() < 5 || !lines[0].startsWith("OziExplorer Map Data File"))
        return ErrOziNoHeader;
    // Stored before it is looked up, so that an unknown name can be shown to the user.
    calibration.DatumName = QString::fromLatin1(Field(Fields(lines[4]), 0));
    if (!FindOziDatum(calibration.DatumName))
        return ErrOziUnknownDatum;
    if (!KapProjectionName(calibration.ProjectionName) || !projectionSetup)
        return ErrOziUnknownProjection;
    if (!PointsSpanPlane(calibration.Points))
        return ErrOziDegeneratePoints;
    const QByteArray kapProjection = KapProjectionName(calibration.ProjectionName);
    double meridian = 0;
    if (kapProjection == "TRANSVERSE MERCATOR") {
        // A missing or impossible value is no error: the meridian stays NaN, and ConvertOziMap
        // falls back on the mean latitude.
        if (ParseDecimal(centralMeridian.toStdString(), meridian) && std::fabs(meridian) <= 180)
            calibration.CentralMeridian = meridian;
    } else if (kapProjection == KapUtmProjection) {
        // A map without a zone lies in the zone of its middle.
        const double middle = (calibration.MinLongitude + calibration.MaxLongitude) / 2;
        // Zones are 6 degrees wide and counted from 180 west. A middle of 2.25 gives floor(182.25
        // / 6) + 1 = 31, whose meridian is 31 * 6 - 183 = 3 degrees east.
        const int zone = utmZone > 0 ? utmZone : std::clamp(int(std::floor((middle + 180) / 6)) + 1, 1, 60);
        calibration.CentralMeridian = zone * 6 - 183;
    }
    return Ok;
}

namespace {

// The picture named on the third line of a .MAP file: that path (from the
// .MAP's folder when relative), else its file name beside the .MAP, in any
// letter case; empty when the line names none that exists.
QString NamedOziPicture(const QString& mapPath)
{
    QFile map(mapPath);
    if (!map.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line;
    for (int i = 0; i < 3 && !map.atEnd(); ++i)
        line = map.readLine(4096);
    const QString named = NormalizeSeparators(QString::fromLatin1(line).trimmed());
    if (named.isEmpty())
        return QString();
    const QDir dir = QFileInfo(mapPath).absoluteDir();
    // A relative name is taken from the folder of the .MAP and not from the current directory of
    // the process.
    const QString own = ResolvePath(QDir::isAbsolutePath(named) ? named : dir.filePath(named));
    if (QFileInfo(own).isFile())
        return own;
    const QString beside = ResolvePath(dir.filePath(QFileInfo(named).fileName()));
    return QFileInfo(beside).isFile() ? beside : QString();
}

// Goes by the first three bytes and not by the extension. A shorter or unreadable file does not
// match.
bool IsJpegFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

} // namespace

QString KapGen::OziImagePath(const QString& mapPath, QString* unreadable)
{
    // Cleared at once, so a value from an earlier call cannot be taken for this one's on any of
    // the returns below.
    if (unreadable)
        unreadable->clear();
    const QFileInfo info(mapPath);
    if (mapPath.size() <= 4 || info.suffix().isEmpty())
        return QString();
    const QString named = NamedOziPicture(mapPath);
    if (!named.isEmpty() && IsJpegFile(named))
        return named;
    const QString jpeg = ResolvePath(info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".jpg")));
    // Taken without looking at its contents; a file that is not a JPEG after all fails when
    // ConvertOziMap reads it.
    if (QFileInfo(jpeg).isFile())
        return jpeg;
    if (unreadable)
        *unreadable = named;
    return QString();
}

// Checks the arguments, finds and parses the inputs, turns the picture into a temporary bitmap,
// fills the chart fields from the calibration and hands over to WriteKap. The output path is not
// touched before that last call, so an earlier failure leaves an existing chart as it is.
bool KapGen::ConvertOziMap(const QString& mapPath, const QString& kapPath, const QString& chartId,
                           const QString& comment1, const QString& comment2, const QString& title,
                           int scale, bool reduceColours)
{
    // For failures without a subject. It returns false so that a caller can report and leave in
    // one statement.
    const auto fail = [this](int code) {
        Failure failure{code, ErrorName(code), nullptr};
        FireEvent(EventFailed, &failure);
        return false;
    };
    if (chartId.trimmed().isEmpty())
        return fail(ErrOziNoId);
    if (title.trimmed().isEmpty())
        return fail(ErrOziNoTitle);
    if (scale <= 0)
        return fail(ErrOziBadScale);
    QString otherPicture;
    const QString jpegPath = OziImagePath(mapPath, &otherPicture);
    if (jpegPath.isEmpty() && !otherPicture.isEmpty()) {
        // Failure holds a bare pointer, so the bytes need a variable that outlives the event.
        const QByteArray subject = QFileInfo(otherPicture).fileName().toUtf8();
        Failure failure{ErrOziImageNotJpeg, ErrorName(ErrOziImageNotJpeg), subject.constData()};
        FireEvent(EventFailed, &failure);
        return false;
    }
    if (jpegPath.isEmpty())
        return fail(ErrOziJpegNotFound);

    QFile mapFile;
    if (OpenUserFile(mapPath, MaxMapFileSize, mapFile) != FileCheck::Ok)
        return fail(ErrOziCannotOpenMap);
    OziCalibration calibration;
    const int parsed = ParseOziMap(mapFile.readAll(), calibration);
    mapFile.close();
    // These two codes name what was not recognised; the other parse errors are reported without a
    // subject.
    if (parsed == ErrOziUnknownDatum || parsed == ErrOziUnknownProjection) {
        const QByteArray subject =
            (parsed == ErrOziUnknownDatum ? calibration.DatumName : calibration.ProjectionName).toUtf8();
        Failure failure{parsed, ErrorName(parsed), subject.constData()};
        FireEvent(EventFailed, &failure);
        return false;
    }
    if (parsed != Ok)
        return fail(parsed);

    // The bitmap is the writer's input only: it lives in a folder of its own
    // so that no file of the user's is replaced, and goes with it.
    QTemporaryDir work;
    const QByteArray bmpPath =
        work.isValid() ? work.filePath(QStringLiteral("chart.bmp")).toUtf8() : QByteArray();
    // BitmapPath is a fixed text of 256, so a longer path is refused here before any picture is
    // read. An invalid temporary folder ends here too, through the empty path.
    if (bmpPath.isEmpty() || bmpPath.size() >= 256)
        return fail(ErrOziCannotCreateBmp);
    {
        FireEvent(EventReadingJpeg, nullptr);
        // Declared inside this block so the pixels are freed before WriteKap runs, which reads the
        // bitmap from disk.
        RgbImage image;
        bool tooLarge = false;
        if (!ReadJpegFile(jpegPath, image, &tooLarge))
            return fail(tooLarge ? ErrOziImageTooLarge : ErrOziCannotReadJpeg);
        FireEvent(EventConvertingJpeg, nullptr);
        // Without the reduction a picture of more than 256 colours still gets its bitmap, but the
        // colour scan in WriteKap then fails with ErrCantAddColour.
        if (reduceColours) {
            FireEvent(EventReducingColours, nullptr);
            ReduceColoursMedianCut(image, KapMaxColours);
        }
        FireEvent(EventSavingBitmap, nullptr);
        if (!WriteBmp24File(QString::fromUtf8(bmpPath), image))
            return fail(ErrOziCannotCreateBmp);
    }

    // Names a file that goes when this method returns, so set BitmapPath anew before using the
    // bitmap methods afterwards.
    BitmapPath = bmpPath.constData();
    RefPointCount = 0;
    const std::vector<RefPoint>& points = calibration.Points;
    // Two opposite corners are completed to four. From (100, 50) at 49 N 2 E and (900, 650) at 48
    // N 4 E come (900, 50) at 49 N 4 E and (100, 650) at 48 N 2 E. PointsSpanPlane made sure the
    // two differ in every value.
    if (points.size() == 2) {
        const RefPoint &p0 = points[0], &p1 = points[1];
        RefPoints[0] = p0;
        RefPoints[1] = RefPoint{p0.Latitude, p1.Longitude, p1.X, p0.Y};
        RefPoints[2] = p1;
        RefPoints[3] = RefPoint{p1.Latitude, p0.Longitude, p0.X, p1.Y};
        RefPointCount = 4;
    } else {
        for (const RefPoint& p : points)
            RefPoints[RefPointCount++] = p;
    }
    const double north = calibration.MaxLatitude, south = calibration.MinLatitude;
    const double west = calibration.MinLongitude, east = calibration.MaxLongitude;
    // The outline is the box around the map corners, from the north-west clockwise, and not the
    // corners themselves; a tilted map gets a slightly larger outline.
    PlyPoints[0] = PlyPoint{north, west};
    PlyPoints[1] = PlyPoint{north, east};
    PlyPoints[2] = PlyPoint{south, east};
    PlyPoints[3] = PlyPoint{south, west};
    PlyPointCount = 4;

    // Not null: ParseOziMap returned Ok, so the same lookup has already succeeded.
    const OziDatum* datum = FindOziDatum(calibration.DatumName);
    double latitudeShift = 0, longitudeShift = 0;
    // One shift serves the whole chart, taken at the middle of the box.
    DatumShiftSeconds(datum->Code, (north + south) / 2, (west + east) / 2, latitudeShift,
                      longitudeShift);
    // From here on the header texts WriteKap reads are all assigned, so nothing of an earlier
    // chart made with this object carries over.
    Title = title;
    ChartNumber = chartId;
    Comment1 = comment1;
    Comment2 = comment2;
    Scale = QString::number(scale);
    Datum = datum->KapName;
    Projection = KapProjectionName(calibration.ProjectionName);
    // Chart readers take PP as the central meridian of a transverse
    // projection, as the mean latitude of the others.
    ProjectionParameter = FormatDecimal(
        std::isnan(calibration.CentralMeridian) ? (north + south) / 2 : calibration.CentralMeridian, 6);
    PI = "";
    Skew = "0.0";
    TA = "90.0";
    DepthUnits = "METER";
    SoundingDatum = "MEAN LOWER LOW WATER";
    Edition = "1";
    Revision = "1";
    EditionDate = QStringLiteral("%1").arg(LocalNow().date().year(), 4, 10, QLatin1Char('0'));
    LatitudeShift = FormatDecimal(latitudeShift, 2);
    LongitudeShift = FormatDecimal(longitudeShift, 2);
    // WriteKap fires its own EventFailed or EventDone, so going through fail here would report a
    // failure twice.
    return WriteKap(kapPath.toUtf8().constData()) == Ok;
}

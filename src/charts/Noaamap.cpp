/*
 * Reads a BSB/KAP chart's header and converts between geographic positions and image pixels. Load
 * scans the header record by record into members and a temporary HeaderState, then fits linear
 * transforms both ways through the reference points, in the plane that suits the chart's
 * projection. It next settles how runs of pixels are packed, first by a rule on the file's date
 * and then by testing the rows, and passes the result to the image reader. The conversions use the
 * header's polynomials when the full set was given and the fitted transforms otherwise, so they
 * need a successful Load first.
 */
#include "charts/Noaamap.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>

#include "charts/Kapformat.h"
#include "geo/Bufferedfile.h"
#include "platform/Log.h"
#include "platform/UserFiles.h"

namespace {

// t = k0 + k1 u + k2 v through the points, about the means.
bool FitPlane(const std::vector<ReferencePoint>& pts, double ReferencePoint::*u,
              double ReferencePoint::*v, double ReferencePoint::*t, double k[3])
{
    const double n = static_cast<double>(pts.size());
    if (pts.size() < 3)
        return false;
    // Working with deviations from the means removes k0 from the equations, which leaves a two by
    // two system for k1 and k2 and keeps the products small.
    double mu = 0, mv = 0, mt = 0;
    for (const ReferencePoint& p : pts) {
        mu += p.*u;
        mv += p.*v;
        mt += p.*t;
    }
    mu /= n;
    mv /= n;
    mt /= n;
    double suu = 0, svv = 0, suv = 0, sut = 0, svt = 0;
    for (const ReferencePoint& p : pts) {
        const double du = p.*u - mu, dv = p.*v - mv, dt = p.*t - mt;
        suu += du * du;
        svv += dv * dv;
        suv += du * dv;
        sut += du * dt;
        svt += dv * dt;
    }
    // The tests that follow are written as negated comparisons so that a NaN in the sums is
    // refused too.
    const double det = suu * svv - suv * suv;
    // Points on one line leave only rounding noise in the determinant:
    // det / (suu svv) is 1 - r² of the (u, v) points.
    if (!(suu > 0) || !(svv > 0) || !(det > 1e-9 * suu * svv))
        return false;
    // Cramer's rule on the two equations. The points (0, 0), (2, 0) and (0, 2) with t of 1, 5 and
    // 7 give det = 16/3, k1 = 2, k2 = 3 and then k0 = 1.
    k[1] = (sut * svv - svt * suv) / det;
    k[2] = (svt * suu - sut * suv) / det;
    k[0] = mt - k[1] * mu - k[2] * mv;
    return std::isfinite(k[0]) && std::isfinite(k[1]) && std::isfinite(k[2]);
}

// Full cubic in u and v, plus the fourth and fifth powers of v when count exceeds 10. The array
// must hold at least 10 coefficients, or 12 with the longer count; unused ones have to be 0, as
// ReadPolynomial leaves them.
double Polynomial(const double* c, int count, double u, double v)
{
    double r = c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * u * v + c[5] * v * v
        + c[6] * u * u * u + c[7] * u * u * v + c[8] * u * v * v + c[9] * v * v * v;
    if (count > 10)
        r += c[10] * v * v * v * v + c[11] * v * v * v * v * v;
    return r;
}

// Order, then coefficients; what the order does not supply stays 0.
void ReadPolynomial(const char* values, double* c, int size)
{
    double v[13] = {};
    const int got = KapParseReals(values, v, 13);
    std::fill(c, c + size, 0.0);
    if (got < 1)
        return;
    const double order = v[0];
    // The order fixes how many coefficients belong to it: 3, 6, 10, 11 or 12. The count is then
    // cut to the array and to what was read, so order 4 into an array of 10 copies 10, and order 3
    // with seven numbers after it copies 7.
    int count = order <= 1 ? 3 : order <= 2 ? 6 : order <= 3 ? 10 : order <= 4 ? 11 : 12;
    count = std::min({count, size, got - 1});
    std::copy(v + 1, v + 1 + count, c);
}

std::uint8_t ColourByte(double v)
{
    // Clamped before the cast, because converting an out-of-range double to a byte is undefined. A
    // fraction is cut off: 12.7 becomes 12.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

} // namespace

bool FitReferenceTransforms(const std::vector<ReferencePoint>& points, double pixelToPosition[6],
                            double positionToPixel[6])
{
    using P = ReferencePoint;
    // Entries 0 to 2 give the first output and 3 to 5 the second. The way back is a fit of its own
    // rather than the inverse of the first, so on points that do not lie exactly on a plane a
    // round trip returns close to its start, not precisely to it. On failure the arrays may be
    // partly written.
    return FitPlane(points, &P::x, &P::y, &P::M, pixelToPosition)
        && FitPlane(points, &P::x, &P::y, &P::L, pixelToPosition + 3)
        && FitPlane(points, &P::M, &P::L, &P::x, positionToPixel)
        && FitPlane(points, &P::M, &P::L, &P::y, positionToPixel + 3);
}

bool FittedPositionToPixel(const double positionToPixel[6], double latitude, double longitude,
                           double& x, double& y, const ChartPlane& plane)
{
    double M = 0, L = 0;
    // The position must go through the same plane the coefficients were fitted in; x and y stay
    // untouched when it cannot.
    if (!plane.ToPlane(latitude, longitude, M, L))
        return false;
    const double* c = positionToPixel;
    x = c[0] + c[1] * M + c[2] * L;
    y = c[3] + c[4] * M + c[5] * L;
    return true;
}

bool FittedPixelToPosition(const double pixelToPosition[6], double x, double y, double& latitude,
                           double& longitude, const ChartPlane& plane)
{
    const double* a = pixelToPosition;
    // The first three coefficients give M and the last three L, which the plane turns back into a
    // position.
    return plane.FromPlane(a[0] + a[1] * x + a[2] * y, a[3] + a[4] * x + a[5] * y, latitude,
                           longitude);
}

ChartPlane ChartPlaneOfHeader(const ProjectionHeader& header, double meridian, double parallel1,
                              double parallel2, const std::vector<ReferencePosition>& points)
{
    const QByteArray name = QByteArray::fromStdString(header.name).trimmed().toUpper();
    if (name == "EQUIRECTANGULAR")
        return ChartPlane::LatitudeLongitude();
    const bool transverse =
        name == "TRANSVERSE MERCATOR" || name == "UTM" || name == "UNIVERSAL TRANSVERSE MERCATOR";
    const bool conic = name.contains("LAMBERT");
    ChartPlane plane;
    // An unrecognised projection, or a header without points to derive defaults from, gets the
    // default plane.
    if ((!transverse && !conic) || points.empty())
        return plane;
    auto [south, north] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) {
        return a.latitude < b.latitude;
    });
    auto [west, east] = std::minmax_element(points.begin(), points.end(), [](auto& a, auto& b) {
        return a.longitude < b.longitude;
    });
    // Without a usable meridian the middle of the points' longitudes serves. For the UTM names it
    // is moved to the centre of its six-degree zone: -43.2 gives 6 * floor(136.8 / 6) - 177 = -45.
    if (!header.haveMeridian || !std::isfinite(meridian)) {
        meridian = (west->longitude + east->longitude) / 2;
        if (name != "TRANSVERSE MERCATOR" && transverse) // the zone's meridian
            meridian = 6 * std::floor((meridian + 180) / 6) - 177;
    }
    // Missing or impossible parallels are placed a sixth of the latitude span inside the points:
    // from -24 to -18 they become -23 and -19.
    if (conic && !(header.haveParallels && std::fabs(parallel1) <= 90 && std::fabs(parallel2) <= 90)) {
        const double span = north->latitude - south->latitude;
        parallel1 = south->latitude + span / 6;
        parallel2 = north->latitude - span / 6;
    }
    const bool made = transverse ? ChartPlane::TransverseMercator(meridian, plane)
                                 : ChartPlane::LambertConic(meridian, parallel1, parallel2, plane);
    if (!made)
        WriteLog("Projecao %s (meridiano %g, paralelos %g e %g) recusada: a carta e ajustada em "
                 "Mercator",
                 name.constData(), meridian, parallel1, parallel2);
    return plane;
}

NoaaMap::NoaaMap() = default;
NoaaMap::~NoaaMap() = default;

void NoaaMap::ResetHeaderState(HeaderState& st)
{
    // Clears what accumulates over records. The outline, depth and row step are left alone, so a
    // caller starting on a new chart sets those itself.
    st = HeaderState();
    ColourCount = 0;
    RefCount = 0;
    std::fill(std::begin(RefSums), std::end(RefSums), 0.0);
    ProjectionRecords = ProjectionHeader();
}

bool NoaaMap::ParseHeaderRecord(const char* record, HeaderState& st, bool anyOrder)
{
    // Unknown, short or unreadable records are passed over with true; a refused outline point is
    // the one thing that ends the scan with false.
    if (std::strlen(record) < 3)
        return true;
    // The values begin after the three-letter keyword and its separator, so "OST/1" yields "1".
    const char* values = std::strlen(record) >= 4 ? record + 4 : "";
    char text[256];
    auto is = [&](const char* keyword) { return qstrnicmp(record, keyword, 3) == 0; };
    if (ReadKapIdentityRecord(record, values, st.haveSize)) {
        if (is("KNP")) {
            if (KapCopyField(values, "UN=", text, sizeof text))
                DepthUnit = DepthUnitCodeFromName(text);
            // A header that names no sounding datum counts as differing.
            SoundingDatumDiffers = KapCopyField(values, "SD=", text, sizeof text)
                ? SoundingDatumDiffersFromMllw(text)
                : 1;
            ProjectionRecords.name = KapCopyField(values, "PR=", text, sizeof text) ? text : "";
            double meridian = 0;
            const char* pp = KapFindField(values, "PP=");
            // The number parsed here is dropped. What matters is whether one was written, which
            // tells ChartPlaneOfHeader if it has to derive a meridian.
            ProjectionRecords.haveMeridian = pp && KapParseReal(pp, meridian);
        } else if (is("KNQ")) {
            const char* p2 = KapFindField(values, "P2=");
            const char* p3 = KapFindField(values, "P3=");
            double parallel = 0;
            // Both parallels must be readable; a single one counts as none.
            ProjectionRecords.haveParallels =
                p2 && p3 && KapParseReal(p2, parallel) && KapParseReal(p3, parallel);
        }
    } else if (is("IFM")) {
        const char* p = values;
        KapParseInt(p, Depth);
    } else if (is("OST")) {
        const char* p = values;
        if (!KapParseInt(p, RowStep))
            RowStep = 0;
    } else if (is("DTM")) {
        double v[2] = {};
        // Seconds of arc are turned into degrees, 36 becoming 0.01. Both values must be present or
        // neither shift changes.
        if (KapParseReals(values, v, 2) == 2) {
            LatitudeShift = v[0] / 3600;
            LongitudeShift = v[1] / 3600;
        }
    } else if (is("CPH")) {
        const char* p = values;
        KapParseReal(p, LongitudeOffset);
    } else if (is("RGB")) {
        ReadColourRecord(values);
    } else if (is("PLY")) {
        double v[3];
        // In increasing numbers; a received CAP header appends every point
        // numbered from 1 in the order read.
        if (KapParseReals(values, v, 3) == 3 && !AppendOutlineRecord(v, st.lastOutline, anyOrder))
            return false;
    } else if (is("REF")) {
        double v[5];
        if (KapParseReals(values, v, 5) == 5) {
            // The two lists grow together. FitHeaderTransforms relies on that when it swaps the
            // points in refs for ones projected from positions.
            st.refs.push_back(ReferencePointAt(v[1], v[2], v[3], v[4]));
            st.positions.push_back({v[1], v[2], v[3], v[4]});
            AddToReferenceSums(st.refs.back());
        }
    } else if (is("WPX")) {
        ReadPolynomial(values, WPX, 10);
        st.haveWpx = true;
    } else if (is("WPY")) {
        ReadPolynomial(values, WPY, 12);
        st.haveWpy = true;
    } else if (is("PWX")) {
        ReadPolynomial(values, PWX, 10);
        st.havePwx = true;
    } else if (is("PWY")) {
        ReadPolynomial(values, PWY, 12);
        st.havePwy = true;
    }
    return true;
}

bool NoaaMap::Load(const char* path)
{
    HeaderState st;
    ResetHeaderState(st);
    Outline.Clear();
    // Cleared so that a header without an IFM record is refused below instead of reusing an
    // earlier chart's depth.
    Depth = 0;
    RowStep = 1; // the only step the format knows, when the header names none

    if (!ScanHeaderFile(path, st, false))
        return false;
    // What the decoder and the calibration cannot do without. A row step other
    // than 1 makes every row fail its row-number check later.
    if (!st.haveSize || st.refs.empty() || Depth < 1 || Depth > 8 || RowStep != 1)
        return false;
    // The path must be set before the steps below, because the date rule and the layout check both
    // open or query the file through Path.
    if (!SetPathAndId(path) || !FitHeaderTransforms(st))
        return false;
    Outline.SetClosed();
    Kind = KindNoaa;
    // The order matters: the date rule makes a first guess, the check may correct it, and only
    // then does the reader receive the layout.
    ApplyDtmRule();
    VerifyRunLayout();
    ImageReader.RunLayout = LayoutChoice;
    ImageReader.DiscardRowIndex(); // a load may name another file
    return ComputePixelsPerRadian(PixelsPerRadian);
}

void NoaaMap::ReadColourRecord(const char* values)
{
    double v[4];
    if (KapParseReals(values, v, 4) == 4 && v[0] >= 1 && v[0] <= 256) {
        // Colours are numbered from 1 in the header and stored from 0 with the channels reversed:
        // the values 1, 255, 128, 0 write the bytes 0, 128, 255 at the start of the table.
        const int i = static_cast<int>(v[0]) - 1;
        ColourTable[3 * i] = ColourByte(v[3]);
        ColourTable[3 * i + 1] = ColourByte(v[2]);
        ColourTable[3 * i + 2] = ColourByte(v[1]);
        ++ColourCount;
    }
}

bool NoaaMap::ScanHeaderFile(const char* path, HeaderState& st, bool anyOrder)
{
    BufferedFile file(512);
    if (!path || !file.Open(path, true))
        return false;
    char record[1024];
    while (file.ReadHeaderLine(record, sizeof record) != 0) {
        // Lines starting with '!' are comments. The scan ends at the first line the reader reports
        // as 0.
        if (record[0] != '!' && !ParseHeaderRecord(record, st, anyOrder))
            return false;
    }
    return true;
}

bool NoaaMap::FitHeaderTransforms(const HeaderState& st)
{
    PolynomialFlag = st.AllPolynomials() ? 1 : 0;
    // A Mercator chart is fitted on the points as read; any other in its own
    // plane, where its edges are the straight lines of its image.
    Plane = ChartPlane();
    // Left empty, this means that the points are fitted as read.
    std::vector<ReferencePoint> projected;
    if (Projection == ProjectionLambert || Projection == ProjectionFitted) {
        ChartPlane plane =
            ChartPlaneOfHeader(ProjectionRecords, ProjectionParameter, P2, P3, st.positions);
        for (const ReferencePosition& p : st.positions) {
            ReferencePoint r{p.x, p.y, 0, 0};
            // Stopping early leaves the list short, and the size test below then discards it. One
            // point that cannot be projected thus sends the whole chart back to the points as
            // read, never to a mix of two planes.
            if (plane.GetKind() == ChartPlane::Kind::Mercator
                || !plane.ToPlane(p.latitude, p.longitude, r.M, r.L))
                break;
            projected.push_back(r);
        }
        if (projected.size() == st.positions.size() && !projected.empty())
            Plane = std::move(plane);
        else
            projected.clear();
    }
    // Charts with polynomials go through this fit as well, so a singular set of points refuses
    // them too.
    if (!FitReferenceTransforms(projected.empty() ? st.refs : projected, PixelToPositionFit,
                                PositionToPixelFit)) {
        Outline.Clear();
        return false;
    }
    return true;
}

bool NoaaMap::ApplyDtmRule()
{
    double lat0, lon0, lat2, lon2;
    // Corners 0 and 2 of the outline stand for its extent; with either missing the layout stays as
    // it is.
    if (!Outline.GetPoint(0, lat0, lon0) || !Outline.GetPoint(2, lat2, lon2))
        return false;
    const QString written =
        QFileInfo(QString::fromUtf8(Path.c_str())).lastModified().toLocalTime().toString(
            QStringLiteral("yyyyMM"));
    // Year and month compare correctly as text, and since no month is 00 the limit falls between
    // "200412" and "200501".
    if (written.toLatin1() < QByteArray("200500")) {
        // An older file keeps its layout when the corners pass these bounds, as (-24, -44) and
        // (-22, -42) do, and otherwise takes layout A.
        if (!(lat0 >= -35 && lat2 <= 10 && lon2 >= -80 && lon0 <= -30))
            LayoutChoice = KapLayoutA;
        return false;
    }
    // The DTM values keep the sign they were written with, in every
    // hemisphere: WGS-84 minus the chart's datum, as other readers take them.
    LayoutChoice = KapLayoutA;
    return false;
}

void NoaaMap::VerifyRunLayout()
{
    // Other depths keep the layout they have without a look at the rows.
    if (Depth != 7 && Depth != 8)
        return;
    const int width = static_cast<int>(ImageWidth), height = static_cast<int>(ImageHeight);
    // Mapped rather than read: the rows are walked once, and a large chart's
    // bytes then stay in the page cache instead of the program's own memory.
    QFile file;
    if (OpenUserFile(QString::fromUtf8(Path.c_str()), FileBounds::kChart, file) != FileCheck::Ok || file.size() < 4)
        return;
    const qint64 size = file.size();
    const uchar* mapped = file.map(0, size);
    if (!mapped)
        return;
    const std::span<const std::uint8_t> bytes(mapped, static_cast<size_t>(size));
    // The file's last four bytes hold the offset of the row index, which has one four-byte entry
    // per row.
    const std::uint32_t indexStart = KapBigEndian32(bytes.data() + bytes.size() - 4);
    // Summed in 64 bits so that a huge offset cannot wrap past the test. For 100 rows, 404 bytes
    // must remain from the index start to the end of the file.
    if (static_cast<std::uint64_t>(indexStart) + 4ull * static_cast<std::uint64_t>(height) + 4
        > bytes.size())
        return;
    // A layout fits only if every row does. A row runs to the start of the next one, and the last
    // to the index; requiring start < end <= indexStart keeps the reads inside the mapping.
    auto fits = [&](KapRunLayout layout) {
        for (int r = 0; r < height; ++r) {
            const std::uint8_t* entry = bytes.data() + indexStart + 4 * static_cast<size_t>(r);
            const std::uint32_t start = KapBigEndian32(entry);
            const std::uint32_t end = r + 1 < height ? KapBigEndian32(entry + 4) : indexStart;
            if (start >= end || end > indexStart
                || !KapRowFitsWidth(bytes.data() + start, bytes.data() + end,
                                    static_cast<std::uint32_t>(r) + 1, width, Depth, layout))
                return false;
        }
        return true;
    };
    // The guess is tried first, so a right one costs a single pass over the rows. If no layout
    // fits, the guess stands.
    if (fits(LayoutChoice))
        return;
    for (const KapRunLayout other : {KapLayoutA, KapLayoutPacked, KapLayoutB}) {
        // The packed layout is tried for depth 7 alone.
        if (other == LayoutChoice || (other == KapLayoutPacked && Depth != 7))
            continue;
        if (fits(other)) {
            WriteLog("Carta %s: linhas de profundidade %d lidas no formato %d, e nao %d da regra da data",
                     Path.c_str(), Depth, static_cast<int>(other), static_cast<int>(LayoutChoice));
            LayoutChoice = other;
            return;
        }
    }
}

bool NoaaMap::GeoToPixelUnrounded(double latitude, double longitude, double& x, double& y) const
{
    if (!PolynomialFlag && Projection != ProjectionMercator && Projection != ProjectionLambert
        && Projection != ProjectionFitted)
        return false;
    // The offset is applied before either kind of transform and wrapped past 180: 175 with an
    // offset of 10 becomes -175.
    if (LongitudeOffset != 0) {
        longitude += LongitudeOffset;
        if (longitude > 180)
            longitude -= 360;
    }
    if (PolynomialFlag) {
        // Longitude goes in as u and latitude as v, so the two extra terms of WPY are powers of
        // latitude.
        x = Polynomial(WPX, 10, longitude, latitude);
        y = Polynomial(WPY, 12, longitude, latitude);
    } else if (!FittedPositionToPixel(PositionToPixelFit, latitude, longitude, x, y, Plane)) {
        return false;
    }
    return true;
}

bool NoaaMap::GeoToPixel(double latitude, double longitude, double& x, double& y)
{
    if (!GeoToPixelUnrounded(latitude, longitude, x, y))
        return false;
    // Rounds halves upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    return true;
}

bool NoaaMap::PixelToGeo(double x, double y, double& latitude, double& longitude)
{
    if (PolynomialFlag) {
        // Here u and v are the pixel's x and y, so PWY's extra terms are powers of y.
        latitude = Polynomial(PWY, 12, x, y);
        longitude = Polynomial(PWX, 10, x, y);
    } else {
        if (Projection != ProjectionMercator && Projection != ProjectionLambert
            && Projection != ProjectionFitted)
            return false;
        if (!FittedPixelToPosition(PixelToPositionFit, x, y, latitude, longitude, Plane))
            return false;
    }
    // Undoes the offset of GeoToPixelUnrounded, after the transform this time: -175 with an offset
    // of 10 becomes -185 and then 175.
    if (LongitudeOffset != 0) {
        longitude -= LongitudeOffset;
        if (longitude < -180)
            longitude += 360;
    }
    return true;
}

bool NoaaMap::GetDatumShift(double& latitudeShift, double& longitudeShift)
{
    // Both shifts, in degrees, are written even when the result is false, which just says that
    // they are zero.
    latitudeShift = LatitudeShift;
    longitudeShift = LongitudeShift;
    return LatitudeShift != 0 || LongitudeShift != 0;
}

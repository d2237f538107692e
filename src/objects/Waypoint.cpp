#include "objects/Waypoint.h"

#include "config/Settings.h"
#include "geo/ObjectHold.h"
#include "objects/GarminSymbols.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "objects/WaypointGrid.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/ViewFont.h"

#include <cmath>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Waypoint");

int Trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

QString Fixed6(double v)
{
    return FormatDecimalText(v, 6);
}

} // namespace

WayPoint::WayPoint()
{
    Points.AddPoint(0.0, 0.0);
    TakeDefaults();
}

WayPoint::WayPoint(double latitude, double longitude, int symbol, const QString& name)
    : symbolNumber(symbol)
{
    Points.AddPoint(latitude, longitude);
    Name = name;
    TakeDefaults();
}

WayPoint::~WayPoint()
{
    // The grid knows this waypoint by its address and has to drop it before the memory goes.
    if (grid_)
        grid_->Removed(this);
}

void WayPoint::PositionChanged()
{
    if (grid_)
        grid_->Refile(*this);
}

void WayPoint::SetRangeShown(bool shown)
{
    // The display flag decides whether GetRangeNm gives the radius or 0, hence the refiling. It is
    // not written to the file, so the waypoint is not marked unsaved.
    rangeShown = shown;
    if (grid_)
        grid_->Refile(*this);
}

void WayPoint::TakeDefaults()
{
    // Fields are set directly, not through the setters, which would mark a waypoint unsaved just
    // for being created.
    arrivalRadius = Settings.WptRadius;
    maxXte = Settings.WptXTE;
    rangeShown = Settings.ShowWptRadius;
    externalSymbol = -1;
    arrivalTime = 0.0;
    activationTime = 0.0;
    arrivalAsked = false;
}

void WayPoint::SetArrivalRadius(double nm)
{
    arrivalRadius = nm;
    MarkUnsaved();
    if (grid_)
        grid_->Refile(*this);
}

void WayPoint::SetMaxXte(double nm)
{
    // No refiling here, unlike the radius: this limit has no part in the position or the range.
    maxXte = nm;
    MarkUnsaved();
}

int WayPoint::GetPointCount() const
{
    return Points.Count();
}

double WayPoint::GetRangeNm() const
{
    return IsRangeShown() ? arrivalRadius : 0.0;
}

bool WayPoint::IsRangeShown() const
{
    return rangeShown;
}

bool WayPoint::ContainsPosition(double latitude, double longitude) const
{
    GeoPoint here;
    if (!GetPosition(here))
        return false;
    // Uses the radius itself, not GetRangeNm, so arrival is still detected while the range circle
    // is hidden. The comparison is strict: with radius 0 not even the waypoint's own position
    // counts.
    return GeoPoint(latitude, longitude).RhumbDistance(here) < arrivalRadius;
}

bool WayPoint::EditProperties(int)
{
    // the dialog runs the event loop, in which the waypoint may be removed
    const ObjectHold<WayPoint> self(this);
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    const bool ok = dialogs && dialogs->EditWaypoint(*this);
    // Members are touched only if the waypoint outlived the dialog; ok is a local and can be
    // returned either way.
    if (self.Get())
        MarkUnsaved();
    return ok;
}

bool WayPoint::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom,
                          int rangePixels, double)
{
    // The result is false only when symbol and label were drawn without a range circle; hidden and
    // off-view waypoints return true.
    if (IsSymbolHidden())
        return true;
    // The margin of 30 pixels keeps a symbol whose centre lies just outside the view from
    // vanishing while part of it still shows.
    if (x < left - 30 || x > right + 30 || y < top - 30 || y > bottom + 30)
        return true;
    const QColor label(NightComponent(255), NightComponent(255), 0);
    double width = 15;
    double height = 15;
    // A code other than -1 that has no Garmin picture draws no symbol at all, but the label still
    // appears, placed as if the symbol were 15 by 15.
    if (externalSymbol == -1) {
        SelectedBrush brush(dc, Brush::Solid(IsActive() ? QColor(255, 0, 0) : QColor(0, 0, 0)));
        dc.Ellipse(Trunc(x - 7.5), Trunc(y - 7.5), Trunc(x + 7.5), Trunc(y + 7.5));
        // Selected after the ellipse, so the label-coloured pen draws the cross but not the disc's
        // outline.
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, label));
        const auto line = [&](double x1, double y1, double x2, double y2) {
            return QLine(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
        };
        // the cross's arms are the same few shapes in every frame: set from their runs, not stroked
        const std::vector<QLine> arms{line(x - 7.5 + 1, y, x - 2, y), line(x + 2, y, x + 7.5 - 1, y),
                                      line(x, y - 7.5 + 1, x, y - 2), line(x, y + 2, x, y + 7.5 - 1)};
        dc.Lines(arms);
        // Leaves the drawing position at the end of the last arm, where stroking the arms one by
        // one would have left it.
        dc.MoveTo(arms.back().x2(), arms.back().y2());
    } else if (const int i = GarminSymbolIndex(externalSymbol); i >= 0) {
        const QImage& picture = GarminSymbolPicture(i);
        if (!picture.isNull()) {
            width = picture.width();
            height = picture.height();
            // The picture is enlarged by a fifth, but the label offset uses its plain size: 16
            // pixels are drawn as 19, and the label starts at x + 8 + 3.
            const int w = Trunc(width * 1.2);
            const int h = Trunc(height * 1.2);
            dc.StretchBlt(Trunc(x - 0.5 * w), Trunc(y - 0.5 * h), w, h, picture, 0, 0, picture.width(),
                          picture.height(), BlitOp::SrcCopy);
        }
    }
    {
        SelectedFont font(dc, ViewFont(Trunc(15 * Settings.DrawScale), 0, 800));
        DrawOpaqueLabel(dc, Trunc(x + width / 2 + 3), Trunc(y - height / 2 - 3), GetName(), label);
    }
    if (rangePixels <= 0)
        return false;
    DrawHatchedCircle(dc, x, y, rangePixels);
    return true;
}

bool WayPoint::ToDocument(IniDocument& document) const
{
    double latitude = 0.0;
    double longitude = 0.0;
    // Tested before the first Set, so a waypoint without a position leaves the document as it was.
    if (!GetPositionDegrees(latitude, longitude))
        return false;
    document.Set(kSection, QStringLiteral("Name"), GetName());
    document.Set(kSection, QStringLiteral("Comment"), GetComment());
    // Six decimals of a degree keep the latitude to about 0.1 m.
    document.Set(kSection, QStringLiteral("Latitude"), Fixed6(latitude));
    document.Set(kSection, QStringLiteral("Longitude"), Fixed6(longitude));
    document.Set(kSection, QStringLiteral("Radius"), Fixed6(arrivalRadius));
    document.Set(kSection, QStringLiteral("XTE"), Fixed6(maxXte));
    document.Set(kSection, QStringLiteral("OmitSymbol"), IsSymbolHidden() ? QStringLiteral("Y") : QStringLiteral("N"));
    document.Set(kSection, QStringLiteral("ExternalSymbol"), QString::number(externalSymbol));
    return true;
}

bool WayPoint::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    IniDocument document;
    if (!ToDocument(document) || !SaveObjectFile(fileName, document, staged))
        return false;
    // The waypoint takes the new name only after the save succeeded; a failed save leaves the old
    // one in place.
    SetFileName(fileName);
    return true;
}

bool WayPoint::LoadFromFile(const QString& fileName)
{
    const auto read = [&](const char* key, const QString& def, int size) {
        return GetPrivateProfileString(kSection, QLatin1String(key), def, size, fileName);
    };
    // Fields are filled as they are read, so a load that returns false has already replaced at
    // least the name and comment.
    Name = read("Name", QString(), 80);
    TakeComment(read("Comment", QString(), 255));
    const QString latitudeText = read("Latitude", QString(), 30);
    // Read as text because 0 is a valid latitude: an empty result tells a missing key from a
    // stored zero.
    if (latitudeText.isEmpty())
        return false;
    double latitude = 0.0;
    if (!ObjectFileCoordinate(latitudeText, latitude))
        return false;
    const QString longitudeText = read("Longitude", QString(), 30);
    if (longitudeText.isEmpty())
        return false;
    double longitude = 0.0;
    if (!ObjectFileCoordinate(longitudeText, longitude))
        return false;
    // Assigned directly, since the setters would mark a waypoint unsaved that has just come from
    // its file.
    arrivalRadius = ObjectFileNumber(read("Radius", QString(), 30));
    maxXte = ObjectFileNumber(read("XTE", QString(), 30));
    // Only a capital Y at the start hides the symbol; a missing key leaves it shown.
    SetSymbolHidden(read("OmitSymbol", QString(), 49).startsWith(QLatin1Char('Y')));
    externalSymbol = GetPrivateProfileInt(kSection, QStringLiteral("ExternalSymbol"), -1, fileName);
    FileName = fileName;
    if (!SetPosition(latitude, longitude))
        return false;
    SetFileName(fileName);
    return true;
}

/*
 * Follows one chosen waypoint or target and works out where the own ship will pass closest to it.
 * Choose stores the identity, and each Tick looks the object up again, computes a fix, moves or
 * hides the marker and formats the panel's texts. Waypoints go through FixedObjectApproach and
 * targets through TargetApproach, and both give the same ApproachFix. The radius is kept here and
 * written to the marker on each tick that finds a fix.
 */
#include "view/ApproachFollower.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "objects/ObjectLists.h"
#include "objects/Waypointcfg.h"
#include "objects/Waypoint.h"
#include "traffic/Pma.h"
#include "traffic/Target.h"
#include "traffic/TargetCpaTable.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

#include <cmath>

namespace {

// A stopped own ship still has a course line; any speed draws the same line.
constexpr double GeometryKnots = 1.0;
// Abeam within rounding: the own ship is at its closest point now.
constexpr double AbeamSlackDegrees = 1e-6;

ApproachFix FromCpa(const GeoPoint& point, double run, double passing, double seconds)
{
    ApproachFix fix;
    fix.Found = true;
    fix.Point = point;
    fix.RunNm = run;
    fix.PassingNm = passing;
    fix.Seconds = seconds;
    // Zero seconds means the ship is at the closest point now, which counts as no known time.
    fix.TimeKnown = seconds > 0.0;
    return fix;
}

} // namespace

ApproachFix FixedObjectApproach(GeoPoint own, double ownCourse, double ownSpeed, GeoPoint object)
{
    // Written as a negation so that a NaN speed also counts as stopped.
    const bool stopped = !(ownSpeed > 0.0);
    GeoPoint at;
    double run = 0, passing = 0, seconds = 0;
    if (Utilities().ComputeCPA(at, own, ownCourse, stopped ? GeometryKnots : ownSpeed, object, 0.0, 0.0, &run,
                               nullptr, &passing, nullptr, &seconds)) {
        ApproachFix fix = FromCpa(at, run, passing, seconds);
        if (stopped)
            fix.TimeKnown = false;
        return fix;
    }
    // exactly abeam may round to a hair behind it
    if (Utilities().BearingDifference(ownCourse, own.RhumbBearing(object)) <= 90.0 + AbeamSlackDegrees)
        return FromCpa(own, 0.0, own.RhumbDistance(object), 0.0);
    // Beyond the slack the object lies behind the beam: a bearing difference of 90.0000005 degrees
    // still gives the own position with a run of 0, while 91 degrees gives no fix.
    return {};
}

ApproachFix TargetApproach(GeoPoint own, double ownCourse, double ownSpeed, const Target& target)
{
    // Every closest point shown follows one rule, the update's table's: the
    // table's entry when this update has one for this own motion, else the
    // same computation.
    const TargetCpaTable::Own motion{own, ownCourse, ownSpeed};
    const TargetCpa* entry = TargetCpas.Find(target.Handle());
    // An entry is used only if the table was filled for exactly this own motion; otherwise the
    // figures would belong to another position, course or speed.
    const TargetCpa cpa = entry && TargetCpas.WasFilledFor(motion) ? *entry
                                                                    : TargetCpaTable::Compute(motion, target, Settings.CutSpeed);
    if (!cpa.approaching)
        return {};
    return FromCpa(cpa.ownAtCpa, cpa.ownRunNm, cpa.cpaNm, cpa.tcpaSeconds);
}

ApproachTexts FormatApproach(const ApproachFix& fix, const QDateTime& now)
{
    const QString none = QStringLiteral("N/A");
    if (!fix.Found)
        return {none, none, none, none, none, none};
    ApproachTexts texts;
    texts.Lat = DisplayCoordinate(fix.Point.Lat, Settings.CoordinatesDecPlaces);
    texts.Lon = DisplayCoordinate(fix.Point.Lon, Settings.CoordinatesDecPlaces);
    texts.Dtg = DisplayDistanceText(fix.RunNm);
    texts.Pg = DisplayDistanceText(fix.PassingNm);
    // The finite check protects llround and the date arithmetic, which have no usable result for
    // an infinite time. A time of 90.5 s adds 90500 ms to now.
    if (fix.TimeKnown && fix.Seconds > 0.0 && std::isfinite(fix.Seconds)) {
        QString duration;
        Utilities().FormatDuration(fix.Seconds, duration);
        texts.Ttg = duration;
        texts.Eta = now.addMSecs(static_cast<qint64>(std::llround(fix.Seconds * 1000.0)))
                        .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    else {
        texts.Ttg = none;
        texts.Eta = none;
    }
    return texts;
}

// When the followed waypoint is removed, the notice clears point_ but leaves kind_. Follows then
// returns false and ChosenIndex falls back to the blank entry.
ApproachFollower::ApproachFollower(PMA& marker, Vessel& own)
    : marker_(marker), own_(own), watch_([this](GeoObject* gone) {
          if (gone == point_)
              point_ = nullptr;
      })
{
}

std::vector<ApproachItem> ApproachFollower::Items() const
{
    std::vector<ApproachItem> items;
    items.push_back({ApproachItem::None, QStringLiteral(" "), nullptr, {}});
    for (int i = 0; i < WaypointList.Count(); ++i)
        if (const WayPoint* point = WaypointList.GetAt(i))
            items.push_back({ApproachItem::Waypoint, point->GetName(), point, {}});
    for (int i = 0; i < TargetList.Count(); ++i)
        if (const Target* target = TargetList.Get(i))
            items.push_back({ApproachItem::Target, target->GetName(), nullptr, target->Handle()});
    return items;
}

int ApproachFollower::ChosenIndex(const std::vector<ApproachItem>& items) const
{
    if (!Follows())
        return 0;
    // The search starts after the blank entry. If the followed object is missing from an older
    // list, the result is 0 although it is still followed.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const ApproachItem& item = items[i];
        if (item.ItemKind == kind_
            && (kind_ == ApproachItem::Waypoint ? item.Point == point_ : item.Handle == handle_))
            return static_cast<int>(i);
    }
    return 0;
}

void ApproachFollower::Choose(const ApproachItem& item)
{
    // The earlier waypoint's watch and identity are dropped first, so nothing of the old choice
    // survives when the new item is blank or no longer listed.
    watch_.UnwatchAll();
    kind_ = item.ItemKind;
    point_ = nullptr;
    handle_ = {};
    if (kind_ == ApproachItem::Waypoint) {
        // only a waypoint still listed: a pointer from an old list may be freed
        for (int i = 0; i < WaypointList.Count(); ++i)
            if (WaypointList.GetAt(i) == item.Point)
                point_ = item.Point;
        watch_.Watch(point_);
    }
    else if (kind_ == ApproachItem::Target)
        handle_ = item.Handle;
}

bool ApproachFollower::Follows() const
{
    // A target's handle is resolved on each call, so a target that has gone ends the following
    // without any notice.
    return (kind_ == ApproachItem::Waypoint && point_) || (kind_ == ApproachItem::Target && ResolveTarget(handle_));
}

bool ApproachFollower::SetRadiusText(const QString& text)
{
    double nm = 0;
    if (!TypedDistance(text, nm))
        return false;
    // The text is read into a local first, so a refused one leaves the radius untouched.
    radiusNm_ = nm;
    return true;
}

void ApproachFollower::TakeMarkerRadius()
{
    // Tick overwrites the marker's radius, so a radius set on the marker has to be taken over
    // before the next tick that finds a fix.
    radiusNm_ = marker_.Radius();
}

QString ApproachFollower::RadiusRefusedText(const QString& typed) const
{
    return QStringLiteral("\"%1\" não é um raio: o raio continua %2.").arg(typed, RadiusText());
}

QString ApproachFollower::RadiusText() const
{
    return DisplayDistanceText(radiusNm_);
}

bool ApproachFollower::ObjectPosition(GeoPoint& at, const ::Target** target) const
{
    *target = nullptr;
    if (kind_ == ApproachItem::Waypoint)
        return point_ && point_->GetPosition(at);
    if (kind_ == ApproachItem::Target) {
        // The target is handed back as well because Tick uses it to choose between the moving and
        // the fixed computation.
        const ::Target* found = ResolveTarget(handle_);
        *target = found;
        return found && found->GetPosition(at);
    }
    return false;
}

ApproachTexts ApproachFollower::Tick(GeoCanvas* view, const QDateTime& now)
{
    // Clearing the last fix first means that a tick without a view, object or own position reports
    // nothing found instead of the previous result.
    last_ = {};
    GeoPoint object, own;
    const ::Target* target = nullptr;
    if (view && ObjectPosition(object, &target) && own_.GetPosition(own)) {
        last_ = target ? TargetApproach(own, own_.GetCourse(), own_.GetSpeed(), *target)
                       : FixedObjectApproach(own, own_.GetCourse(), own_.GetSpeed(), object);
    }
    if (last_.Found) {
        // The view is not null here, since a fix is found only inside the branch that tested it.
        // Position and radius are set before the marker is shown.
        marker_.SetPositionPoint(last_.Point);
        marker_.SetRadius(radiusNm_);
        view->ShowPma();
    }
    else if (view)
        view->HidePma();
    else
        marker_.SetShown(false);
    return FormatApproach(last_, now);
}

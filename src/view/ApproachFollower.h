#pragma once
// ApproachFollower: what the approach panel runs. It follows one chosen
// object, a waypoint or a target, by identity (a target by its handle, a
// waypoint through its removal notice), so a renamed target stays followed
// and a removed object is followed no more. Each tick it computes where the
// own ship passes closest to the object, moves the approach marker there
// with the alarm radius, and gives the six texts of the panel.
#include "geo/Geopoint.h"
#include "geo/ObjectWatch.h"
#include "traffic/TargetHandle.h"

#include <QDateTime>
#include <QString>

#include <vector>

class GeoCanvas;
class PMA;
class Vessel;
class WayPoint;

// The closest approach of the own ship to an object.
struct ApproachFix {
    bool Found = false;
    GeoPoint Point;         // own position at the closest point
    double RunNm = 0.0;     // own run to it
    double PassingNm = 0.0; // distance to the object there
    double Seconds = 0.0;   // time to it; meaningless unless TimeKnown
    bool TimeKnown = false; // false: the own ship is stopped, or is there now
};

// Closest approach to a fixed object: the object stands still and the own
// ship holds its course. A stopped own ship gives the same place (the course
// line's nearest point) with no time to it. Not found behind the beam.
ApproachFix FixedObjectApproach(GeoPoint own, double ownCourse, double ownSpeed, GeoPoint object);

// Closest approach to a moving target. Every closest approach to a target
// that the approach panel and the target plot show is computed here.
ApproachFix TargetApproach(GeoPoint own, double ownCourse, double ownSpeed, const Target& target);

// The six result texts of the panel: latitude, longitude, run, time, arrival
// time, passing distance; all "N/A" when not found, time and arrival "N/A"
// when the time is not known or is 0.
struct ApproachTexts {
    QString Lat, Lon, Dtg, Ttg, Eta, Pg;
};
ApproachTexts FormatApproach(const ApproachFix& fix, const QDateTime& now);

// One entry of the object list: the blank first entry, then the waypoints
// and then the targets in list order.
struct ApproachItem {
    enum Kind { None, Waypoint, Target };
    Kind ItemKind = None;
    QString Text;
    const WayPoint* Point = nullptr; // compared, never read, once listed
    TargetHandle Handle;
};

class ApproachFollower
{
public:
    ApproachFollower(PMA& marker, Vessel& own);

    std::vector<ApproachItem> Items() const;
    // The item of `items` the follower follows; 0 (the blank) when none.
    int ChosenIndex(const std::vector<ApproachItem>& items) const;
    void Choose(const ApproachItem& item);
    bool Follows() const;

    // The radius typed in the user's unit, ',' or '.' as decimal point: false
    // (the radius kept) when it starts with no number or a negative one.
    bool SetRadiusText(const QString& text);
    double RadiusNm() const { return radiusNm_; }
    // The radius becomes the marker's present one.
    void TakeMarkerRadius();
    // What the panel says of a radius text it did not read.
    QString RadiusRefusedText(const QString& typed) const;
    // The radius in the user's unit as the panel shows it.
    QString RadiusText() const;

    // Moves and shows the marker, or hides it, and gives the texts. view:
    // the chart view at this moment, null when none.
    ApproachTexts Tick(GeoCanvas* view, const QDateTime& now);
    // What the last tick found.
    const ApproachFix& LastFix() const { return last_; }

private:
    bool ObjectPosition(GeoPoint& at, const ::Target** target) const;

    PMA& marker_;
    Vessel& own_;
    ApproachItem::Kind kind_ = ApproachItem::None;
    const WayPoint* point_ = nullptr;
    TargetHandle handle_;
    ObjectWatch watch_;
    double radiusNm_ = 0.0;
    ApproachFix last_;
};

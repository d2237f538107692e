/*
 * Backs a two-list picker: Choose fills the available entries from the waypoints or from one
 * track, Pick and Unpick move copies in and out of the picked list, and ExtractPoints turns that
 * list into positions. Positions are looked up only at the end, so they reflect where things are
 * then, and entries whose object has gone are left out.
 */
#include "objects/Waypointpick.h"

#include "objects/ObjectLists.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Waypointslist.h"

#include <QLocale>

#include <algorithm>

QStringList WaypointPickModel::Sources() const
{
    QStringList sources{QStringLiteral("Wpts")};
    for (int i = 0; i < TrackList.Count(); ++i)
        if (const Track* track = TrackList.GetAt(i))
            sources << FileNamePart(track->GetFileName());
    return sources;
}

QString WaypointPickModel::RecordText(const Track& track, int index)
{
    QString text = QString::number(index) + QStringLiteral(" - ");
    char kind = 0;
    QString date, time, remark;
    double lat = 0, lon = 0, speed = 0, course = 0;
    if (!track.ParseRecord(index, kind, date, time, lat, lon, speed, course, remark))
        return text;
    const QLocale locale;
    // The locale only decides between a dash and a slash; a locale that writes dates with dots
    // gets the slash.
    const QString dateSep = locale.dateFormat(QLocale::ShortFormat).contains(u'-') ? QStringLiteral("-")
                                                                                 : QStringLiteral("/");
    // Eight characters are cut 2-2-4, so "16112010" becomes "16/11/2010"; any other length is
    // shown as it came.
    if (date.size() == 8)
        date = date.left(2) + dateSep + date.mid(2, 2) + dateSep + date.mid(4);
    if (time.size() == 6)
        time = time.left(2) + u':' + time.mid(2, 2) + u':' + time.mid(4);
    return text + date + QStringLiteral("  ") + time;
}

void WaypointPickModel::Choose(int source)
{
    source_ = source;
    // Cleared before the source is looked at, so an unknown one leaves both lists empty and no
    // track held.
    available_.clear();
    picked_.clear();
    track_.Reset(nullptr);
    if (source == 0) {
        available_.reserve(WaypointList.Count());
        for (auto* node = WaypointList.NodeAt(0); node; node = node->Next) {
            // A hold rather than a bare pointer, so ExtractPoints gets null for a deleted
            // waypoint. Picked copies share the same hold.
            auto hold = std::make_shared<ObjectHold<WayPoint>>(node->Item);
            available_.push_back({node->Item->GetName(), std::move(hold), -1});
        }
    } else if (Track* track = source > 0 ? TrackList.GetAt(source - 1) : nullptr) {
        track_.Reset(track);
        const int count = track->RecordCount();
        available_.reserve(count);
        for (int i = 0; i < count; ++i)
            available_.push_back({RecordText(*track, i), nullptr, i});
    }
}

void WaypointPickModel::Pick(const std::vector<int>& rows)
{
    // Duplicate rows are kept here, so {2, 2} appends the entry twice.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    for (int row : sorted)
        if (row >= 0 && row < static_cast<int>(available_.size()))
            picked_.push_back(available_[row]);
}

void WaypointPickModel::Unpick(const std::vector<int>& rows)
{
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // Erasing goes from the highest row down so that the lower rows keep their numbers. Duplicates
    // must go first: {2, 2} would also erase the entry that slid into row 2.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        if (*it >= 0 && *it < static_cast<int>(picked_.size()))
            picked_.erase(picked_.begin() + *it);
}

void WaypointPickModel::Reverse()
{
    std::reverse(picked_.begin(), picked_.end());
}

std::vector<GeoPoint> WaypointPickModel::ExtractPoints() const
{
    std::vector<GeoPoint> points;
    // the track as listed now: one unloaded meanwhile gives nothing
    const Track* track = track_.Get();
    if (track && source_ > 0 && TrackList.GetAt(source_ - 1) != track)
        track = nullptr;
    // Entries without a position are skipped silently, so the result can be shorter than the
    // picked list.
    for (const Entry& entry : picked_) {
        double lat = 0, lon = 0;
        if (entry.waypoint) {
            const WayPoint* waypoint = entry.waypoint->Get();
            if (waypoint && waypoint->GetPositionDegrees(lat, lon))
                points.emplace_back(lat, lon);
        } else if (track && track->GetPoint(entry.record, lat, lon)) {
            points.emplace_back(lat, lon);
        }
    }
    return points;
}

#pragma once
// The leg of the followed route being sailed: a route may pass a waypoint
// more than once, and arrival goes on from the visit sailed to, not from the
// first one. Each command that sets the destination resolves the leg by its
// own rule and records it; a destination set by a command that records none,
// or a recorded leg that no longer names the destination, stands for the
// destination's first visit.
class Route;
class WayPoint;

// Which visit of the destination the followed route is sailing to, as the
// last command that chose it recorded it for that route and destination
// (leg -1: none).
struct LegIndex {
    const Route* route = nullptr;
    const WayPoint* waypoint = nullptr;
    int leg = -1;
};
extern LegIndex FollowedLeg;

// Navigation state, null when none: the destination, the destination before it
// (the autopilot's origin; cleared when its waypoint is removed, so it never
// names a freed one) and the route being followed.
extern WayPoint* ActiveWaypoint;
extern WayPoint* PreviousWaypoint;
extern Route* ActiveRoute;

// The first visit of waypoint in route at or after leg from (from below 0
// counts as 0); -1 when none.
int VisitAtOrAfter(const Route* route, const WayPoint* waypoint, int from);

// The destination's visit in ActiveRoute; -1 without a route or destination,
// when the route does not hold it, or when the command recorded none.
int CurrentLeg();

// Records leg (-1: none) as the visit of ActiveWaypoint in ActiveRoute. It
// is checked when read: the route may be rewritten first (the route editor
// navigates on its working copy).
void SetCurrentLeg(int leg);

// The destination as the waypoint properties and the chart set it: its first visit.
void ResolveFirstVisit();
// The waypoint list's destination, chosen while the leg current was: its
// first visit at or after that leg, else none.
void ResolveVisitFrom(int current);
// After the followed route's waypoints were rewritten: the recorded leg when
// it still names the destination, else the destination's first visit.
void ResolveAfterRewrite();

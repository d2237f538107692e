#pragma once
// The properties dialogs the objects open from EditProperties. The dialogs
// live in the user interface; the program installs them at start, and until
// then (and in tests that install none) EditProperties gives false.
class WayPoint;
class Track;
class Vessel;
class Target;

class ObjectDialogs
{
public:
    virtual ~ObjectDialogs() = default;
    // Shows the dialog modally; true when it closed with OK.
    virtual bool EditWaypoint(WayPoint& waypoint) = 0;
    // The configuration page for point index -1, else the points page with
    // that point's row selected.
    virtual bool EditTrack(Track& track, int pointIndex) = 0;
    // The own ship's and a target's dialogs; until they are installed, false.
    virtual bool EditVessel(Vessel&) { return false; }
    virtual bool EditTarget(Target&) { return false; }
};

// Installs the dialogs (null: none) and gives back the ones replaced.
ObjectDialogs* SetObjectDialogs(ObjectDialogs* dialogs);
ObjectDialogs* InstalledObjectDialogs();

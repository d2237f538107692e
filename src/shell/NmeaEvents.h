#pragma once
// What the sentences of the NMEA input make of the object lists: radar
// targets (TTM), AIS targets (VDM), waypoints (WPL), routes (RTE) and route
// names (Furuno route-name sentences). The main window hands the input
// object's owner events here; everything runs on the user-interface thread
// inside Nmea::OnPortMessage, so the parser's state is read from the input
// object during the call.
#include "traffic/Target.h"
#include "traffic/TargetIdIndex.h"

#include <QString>

#include <string>
#include <string_view>

class GeoCanvas;
class Nmea;
struct SentenceEvent;

// What the main window offers the NMEA events.
class NmeaEventsPort
{
public:
    virtual ~NmeaEventsPort() = default;
    // The view of the active chart window; null when no chart window is open
    // (then nothing is created, but listed targets and routes still change).
    virtual GeoCanvas* ActiveCanvas() = 0;
    // The chart windows have changed objects to show: the next update of the
    // navigation cycle repaints them. A burst of AIS reports thus costs one
    // repaint per update, not one per report.
    virtual void MarkChartWindows() = 0;
};

class NmeaEvents
{
public:
    NmeaEvents(Nmea& input, NmeaEventsPort& port);

    // The owner callback of the input object: only NMEA_DATA is handled;
    // every code gives 1.
    int OnNmeaEvent(int code, const SentenceEvent& record);

    // Names as the GPS sends them, without surrounding blanks and control
    // characters.
    static QString TrimmedName(const std::string& text);
    static QString TrimmedName(const QString& name);

private:
    void TakeRadarTarget();
    void TakeAisMessage();
    void TakeWaypoint();
    void TakeRoute();
    void RenameRoutes();
    Target* ListedTarget(std::string_view identifier);

    Nmea& input_;
    NmeaEventsPort& port_;
    // the target list by identifier: a report finds its target at once
    TargetIdIndex listed_;
    // the position reports of listed targets are decoded into this one
    Target positionReport_;
};

#pragma once
// The navigation readouts: each update in which the own ship has a position
// turns its values and those towards the destination into texts in the
// user's units, and writes them to the instrument windows and the touch
// panel. The texts are made here, free of windows; ReadoutTargets is what
// receives them (the windows, or a fake in tests).
#include <QString>

#include "geo/Geopoint.h"
#include "shell/FixLook.h"
#include "shell/NavigationValues.h"

// The update's depth as the cycle read it.
struct UpdateDepth
{
    bool Valid = false;
    double Metres = 0;
    bool FromCharts = false; // read from the vector charts, not a sounder
};

// Everything the texts are made from (besides the display settings).
struct ReadoutInput
{
    GeoPoint Own;
    double Speed = 0;  // knots
    double Course = 0; // degrees true
    bool HeadingValid = false;
    double Heading = 0; // degrees true
    int PositionMode = 0; // 1 fixed, 2 dead reckoning, 4 GPS
    bool GpsLossDeadReckoning = false;
    bool UseVdo = false; // the own position comes from the own ship's AIS report
    bool KernelActive = false;
    double DepthCorrection = 0; // metres
    UpdateDepth Depth;
    NavigationValues Navigation;
    bool HasDestination = false;
    QString Destination;
    bool HasRoute = false;
    QString Route;
    bool XYDisplayOn = false;
    GeoPoint XYReference;
    FixLook Look = FixLook::Current; // of the position, speed and course
};

// The fifteen readouts, with the depth's source text.
struct ReadoutTexts
{
    QString Latitude, Longitude, Source, Speed, Course, DepthCorrection, DepthSource, Depth, Heading, Bearing,
        Distance, TimeToGo, Arrival, CrossTrack, Destination, Route;
    // How the position, speed and course, and what is computed from them, are shown.
    FixLook Look = FixLook::Current;
};

// The separator numbers are written with: the typed one when it is usable
// (not empty, no digit), otherwise the system's.
QString ReadoutSeparator(const QString& typed);

// The texts of one update with the display settings now in force. separator
// replaces every '.' of the number texts.
ReadoutTexts MakeReadoutTexts(const ReadoutInput& input, const QString& separator);

// The readout values the program state holds now: the own ship, the
// destination and its route, the settings and the local X/Y display.
ReadoutInput CurrentReadoutInput(const NavigationValues& values, const UpdateDepth& depth, bool useVdo,
                                 bool gpsLossDeadReckoning, FixLook look);

// The thirteen instrument windows.
enum class Instrument : int
{
    LatLon, Sog, Cog, DptOffset, Dpt, Hdg, Brg, Dtg, Ttg, Eta, Xte, Wpt, Rte
};

// The touch panel's readout labels.
enum class PanelLabel : int
{
    Lat, Lon, GpsButton, Sog, Cog, Dpt, Hdg, Brg, Dtg, Ttg, Eta, Xte, WptName, RouteName
};

// The look a readout takes when the fix has the look fix: the position, speed
// and course, and the bearing, distance, times and cross-track error worked
// out from them, take the fix's; heading, depth and names are always current.
FixLook LookOf(Instrument window, FixLook fix);
FixLook LookOf(PanelLabel label, FixLook fix);

// The labels of an instrument window written by the readouts.
enum class InstrumentLabel : int
{
    Title,  // Label1
    Value,  // Label2
    Second, // Label3, the longitude on the Lat/Lon window
    Source, // DPTSrcLabel, the depth's source on the depth window
};

// Where the readouts go. An instrument window is written only while it
// exists and is shown; the touch panel always, its position rows only once
// it is ready.
class ReadoutTargets
{
public:
    virtual ~ReadoutTargets() = default;
    virtual bool PanelReady() const = 0;
    virtual void SetPanelText(PanelLabel label, const QString& text) = 0;
    virtual void SetPanelLook(PanelLabel label, FixLook look) = 0;
    virtual bool InstrumentShown(Instrument window) const = 0;
    virtual void SetInstrumentText(Instrument window, InstrumentLabel label, const QString& text) = 0;
    // How the window's values are drawn (dimmed when stale).
    virtual void SetInstrumentLook(Instrument window, FixLook look) = 0;
    // Re-centres the value without fitting the font again.
    virtual void LayoutValue(Instrument window) = 0;
};

// Writes the texts: each value to the touch panel first, then to its
// instrument window, except the depth, whose window comes first.
void WriteReadoutTexts(const ReadoutTexts& texts, bool kernelActive, ReadoutTargets& targets);

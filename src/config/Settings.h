#pragma once
// The program's settings record.
//
// One instance, `Settings` (below), is a program-wide object; it is read and written in
// place on the user-interface thread: there are no accessors. Every field is
// zero (false, empty text) until the part of the settings file that holds it
// has been loaded; SettingsTable.h names, for every field, its section, key,
// default and the value a present but empty key gives.
//
// Units: positions in degrees, distances in nautical miles, speeds in knots,
// courses in degrees true, depths and heights in metres. Displayed distances
// and speeds are the stored values times DistanceFactor and SpeedFactor.
#include "config/FixedText.h"
#include <cstdint>

struct SettingsRecord
{
    // ---- display units ([Units])
    double DistanceFactor{};          // nautical miles to the display distance unit
    FixedText<20> DistanceUnitLabel;  // "M", "km" or "m"
    double SpeedFactor{};             // knots to the display speed unit
    FixedText<20> SpeedUnitLabel;     // "nós" or "km/h"
    FixedText<20> CourseRefLabel;     // "T" or "M"
    double MagneticDeclination{};     // degrees, west positive, added to true courses for display
    bool GPSMagDecl{};                // take the magnetic variation from the GPS
    bool ExtItfEnabled{};             // external-application TCP interface on

    // ---- values given to new objects, alarm thresholds ([Defaults])
    double WptRadius{};      // arrival radius of new waypoints, nm
    bool ShowWptRadius{};    // new waypoints show their arrival circle
    bool ShowTargetName{};   // targets are drawn with their names
    bool VectorTarget{};     // targets drawn as true-scale hull outlines
    double WptXTE{};         // largest cross-track error of new waypoints, nm
    double MinPMA{};         // closest-approach alarm distance, nm
    double MinTPMA{};        // time-to-closest-approach alarm limit, minutes
    double CutSpeed{};       // speeds below this (knots) count as zero
    double MinDepth{};       // shallow-water alarm depth, m
    double DepthOffset{};    // transducer depth, m, added to the sounder's depth
    std::int32_t FontHeight{};  // height of chart label fonts
    double IcnSymbolZoom{};  // zoom of icon symbols

    // ---- coordinates ([Units])
    std::int32_t CoordinateFormat{};      // 0 degrees and decimal minutes, 1 degrees minutes seconds
    std::int32_t CoordinatesDecPlaces{};  // decimals of the minutes (0) or seconds (1); see CoordinateDecimals
    std::int32_t DistancesDecPlaces{};    // decimals of displayed distances
    FixedText<30> LatEditMask;            // input mask of latitude edits, built by BuildEditMasks
    FixedText<30> LonEditMask;            // input mask of longitude edits

    // ---- external interface and GPS options
    std::int32_t PortRx{};    // TCP port of the external-interface server
    std::int32_t PortTx{};    // local TCP port the external-interface client connects to
    bool DR{};                // dead reckoning when the GPS fails
    bool DatumWGS84{};        // the GPS datum is WGS-84 (always true once loaded)
    bool RestoreWorkArea{};   // save the open work areas at the end for the next start
    FixedText<255> AppPath;   // companion program of the external interface
    bool StartApp{};          // start the companion program at start-up

    // ---- track recording and routes from tracks ([Defaults])
    std::int32_t TrackColor{};         // colour of new tracks (red in the low byte)
    std::int32_t TrackSaveInterval{};  // seconds between recorded points
    std::int32_t TrackDeltaCOG{};      // course change, degrees, that records a point
    double TrackDeltaDistance{};       // distance run, nm, that records a point
    double TrackRouteWptDist{};        // waypoint spacing, nm, of a route made from a track
    std::int32_t TrackRouteWptVar{};   // course variation, degrees, that makes a route waypoint
    bool TrackANDLogic{};              // all recording criteria must hold

    // ---- display state
    bool NightMode{};         // night vision on
    float NightVisionCoef{};  // dimming of raster charts at night
    bool GridVisible{};       // latitude/longitude grid on the charts
    bool GridNoLatLines{};    // grid options set by chart printing
    bool GridLabelSide{};
    bool GridNoLonLines{};
    double DrawScale{};       // line-width multiplier while printing

    // ---- own-ship symbol, voice and alarm timing
    FixedText<3> VesselSymbol;            // section of symbols.ini with the own-ship symbol
    std::int32_t SpeakInterval{};         // seconds between spoken course announcements, 0 off
    std::int32_t AlarmInterval{};         // seconds before the same alarm sounds again
    std::int32_t VisualAlarmDuration{};   // seconds the alarm banner stays
    std::int32_t CourseDeviaSpeak{};      // course deviation, degrees, that speeds up announcements

    // ---- ports ([GPS], [AutoPilot])
    FixedText<15> GpsSerialPort;         // "COM1".."COM16", "TCPIP"/"EXT" (external interface), "NULL"
    FixedText<15> GpsSerialSpeed;        // baud rate as text
    FixedText<5> SerialThreadSleep;      // pause of the port's read thread, as text
    FixedText<15> AutoPilotSerialPort;   // "GPS", a COM port, "NULL" or empty = none
    FixedText<15> AutoPilotSerialSpeed;  // baud rate as text
    std::int32_t AutoPilotTimer{};       // sending period, milliseconds
    bool AutoPilotGPSOnly{};             // send only while the GPS has a valid fix

    // ---- chart switches shared by all chart windows ([Chart])
    bool ChartQuilt{};
    bool PickObjects{};
    bool PaintScale{};
    bool RelativeMove{};
    bool AutoChart{};
    bool AutoChartScroll{};
    bool BestChart{};
    bool Always1To1{};
    bool CourseUp{};
    bool AutoNavNextWpt{};   // continue to the next route waypoint without asking

    // ---- vector charts ([S57])
    bool ShowDeep{};
    bool ShowText{};
    bool VectorKernelReady{};   // the vector chart kernel was started at start-up
    bool ShowShallowDeep{};
    bool ShowTwoShades{};
    double SafetyDepth{};       // m
    double SafetyContour{};     // m
    double DeepContour{};       // m
    double ShallowContour{};    // m
    bool Overscale{};
    double DepthCorrection{};   // m, added to vector-chart depths; reset each run
    bool S57ShowGrid{};
    bool AntiGround{};          // dangers-ahead alarm of the guard zone
    bool TextOutline{};
    double TextSizeFactor{};
    bool VectorLayerVisible{};
    std::int32_t ColourScheme{};  // 0 day, 1 day light, 2 day dark, 3 dusk, 4 night
    double AntiGrndMinDist{};     // shortest guard-zone length ahead, nm
    double AntiGrndProf{};        // least guard-zone depth, m (kept equal to MinDepth)
    double AntiGrndAlt{};         // least guard-zone height, m
    std::int32_t AntiGrndAng{};   // guard-zone aperture, degrees
    bool ShowGuardZone{};
    std::int32_t ScreenWidth{};   // mm, for the vector chart scale
    std::int32_t ScreenHeight{};  // mm
};

// The settings record: zero-filled until its parts are loaded.
extern SettingsRecord Settings;

// The largest number of decimals the coordinate formatters and edit masks
// take: CoordinatesDecPlaces is clamped to 0..9 wherever it is used.
inline constexpr int kMaxCoordinatesDecPlaces = 9;

// CoordinatesDecPlaces clamped to 0..kMaxCoordinatesDecPlaces.
int CoordinateDecimals(const SettingsRecord& settings);

// Builds LatEditMask and LonEditMask from CoordinateFormat and the clamped
// CoordinatesDecPlaces.
void BuildEditMasks(SettingsRecord& settings);

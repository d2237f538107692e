#pragma once
// Target: another vessel on the chart, from AIS, a radar TTM, the external
// interface, the user's hand or a .trg file. It holds a short trail behind
// it, records its track through a recorder of its own, and keeps the AIS
// static, voyage and position data, each value with its available flag.
#include "geo/Geoobject.h"
#include "geo/Linkedlist.h"
#include "objects/Trackmanager.h"
#include "traffic/TargetHandle.h"

#include <QtGlobal>

#include <cstdint>
#include <deque>
#include <string>

class Target : public GeoObject
{
public:
    // Name "??", one point at 0, 0, no trail: files read back and the decoders' scratch target.
    Target();
    // Tag and prefix build the name; the symbol comes from the section of the
    // symbols file; course and speed are taken as given.
    Target(const QString& tag, const QString& symbolSection, const QString& symbolsFile, const QString& tagPrefix,
           double latitude, double longitude, double course, double speed, int trailPoints, int trailInterval,
           char visibility);
    // Closes and deletes the recording, which belongs to the target.
    ~Target() override;

    // The id windows keep instead of a pointer (see TargetHandle).
    TargetHandle Handle() const { return TargetHandle{handleId}; }

    bool IsAutonomous() const { return Autonomous; }
    // On: dead reckoning (position mode 2). Off leaves the mode.
    void SetAutonomous(bool on);
    bool TrailEnabled() const { return TrailOn; }
    void SetTrailEnabled(bool on) { TrailOn = on; }
    int TrailLength() const { return trailLength; }
    int TrailInterval() const { return trailInterval; }
    // Each empties the trail, but only when the value changes.
    void SetTrailLength(int points);
    void SetTrailInterval(int seconds);
    // 'N' visible, 'O' hidden, 'P' visible and blinking; others change nothing.
    void SetVisibilityCode(char code);
    bool IsBlinking() const { return Blinking; }
    // Whether the target shows at this monotonic time: blinking targets are
    // shown every other second. Drawing, picking and zone alarms all ask this,
    // so every window agrees and drawing changes nothing.
    bool IsShownAt(qint64 monotonicMs) const;

    TrackManager& Recorder() { return recorder; }
    Track* RecordedTrack() const { return recorder.AttachedTrack(); }

    // The hull centre from the reported antenna position: the heading when
    // it is valid, else the course over ground, else direction.
    bool ReferencePosition(GeoPoint* out, double direction) const;
    // The AIS estimated time of arrival as days (local date-time count);
    // false when a part is not available or the date does not exist.
    bool AisEta(double* days) const;
    // Both static length and beam known.
    bool HasStaticData() const { return LengthValid && BeamValid && Length > 0 && Beam > 0; }
    // Length and beam in metres, false until both are known.
    bool ScaledHull(double& length, double& beam) const;

    // ---- AIS reports into a listed target
    // Whether a report the decoder copied into a scratch target may create a
    // new target: only a position report that gives a position.
    static bool ReportCreatesTarget(const Target& report, int messageId);
    // Copies what a decoded report gave (the scratch target filled by
    // Ais::UpdateTarget) into this target: position reports their position,
    // time, motion, status and accuracy (a value not available clears its
    // flag and keeps the last valid one; a report without position changes
    // nothing); messages 5 and 24 the static data, and the name only when it
    // was given. True when the target changed.
    bool TakeAisReport(const Target& report, int messageId);
    // Monotonic time of the last position report taken; stale rules read it.
    qint64 LastReportMs() const { return lastReportMs; }
    void SetLastReportMs(qint64 ms) { lastReportMs = ms; }

    // ---- GeoObject
    int GetPointCount() const override;
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool EditProperties(int pointIndex) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;
    int GetTrailCount() const override;
    bool GetTrailPoint(int index, double& latitude, double& longitude) const override;
    // At every update, with the real seconds since the last one: offers the
    // recorder a "T" record and adds a trail point when the trail interval
    // has passed and the target moved and makes way (0.3 kn or more).
    int UpdateTrail(double elapsedSeconds) override;

    // ---- data written by the decoders and the update cycle
    double ActivateTime = 0.0; // days; 0 none
    FixedText<255> Identifier;
    int32_t Group = 0;
    bool VectorSymbol = false;
    double AntennaOffsetX = 0.0; // metres, positive to starboard
    double AntennaOffsetY = 0.0; // metres, positive forward
    bool IsTtm = false;
    bool IsClassB = false;
    bool IsAis = false;
    bool PositionValid = false;
    std::string AisName;
    std::string VendorId;
    bool VendorIdValid = false;
    std::uint32_t ShipType = 0;
    std::uint32_t Mmsi = 0;
    std::string CallSign;
    std::uint32_t ImoNumber = 0;
    std::uint32_t EtaYear = 0;
    std::uint32_t EtaMonth = 0;
    std::uint32_t EtaDay = 0;
    std::uint32_t EtaHour = 24;
    std::uint32_t EtaMinute = 60;
    double Draught = 0.0;
    std::string Destination;
    std::uint32_t Length = 0;
    std::uint32_t Beam = 0;
    bool CourseValid = true;
    bool SpeedValid = true;
    bool HeadingValid = false;
    double RateOfTurn = 0.0;
    bool RateOfTurnValid = false;
    std::uint32_t NavStatus = 15;
    bool NavStatusValid = false;
    std::uint32_t PositionAccuracy = 0;
    bool PositionAccuracyValid = false;
    bool AisNameValid = false;
    bool ShipTypeValid = false;
    bool EtaValid = false;
    bool DraughtValid = false;
    bool DestinationValid = false;
    bool BeamValid = false;
    bool LengthValid = false;
    std::uint32_t DimensionA = 0;
    std::uint32_t DimensionB = 0;
    std::uint32_t DimensionC = 0;
    std::uint32_t DimensionD = 0;
    bool ImoValid = false;
    bool CallSignValid = false;
    std::uint32_t EpfdType = 0;
    bool EpfdTypeValid = false;
    std::uint32_t Raim = 0;

    // Writers of the motion values the decoders fill (the GeoObject setters
    // refuse values out of range; these keep what was decoded).
    void SetReportedCourse(double degrees) { Course = degrees; }
    void SetReportedSpeed(double knots) { Speed = knots; }
    void SetReportedHeading(double degrees) { Heading = degrees; }
    double ReportedHeading() const { return Heading; }

private:
    void TakeDefaults();
    void TakeStaticData(const Target& report, int messageId);

    std::uint64_t handleId = RegisterTarget(this);
    std::deque<GeoPoint> trail;
    int trailLength = 0;
    int trailInterval = 0;
    double lastTrailTime = 0.0; // days
    qint64 lastTrailMs = 0;
    double lastTrailLatitude = 91.0;
    double lastTrailLongitude = 181.0;
    bool Blinking = false;
    TrackManager recorder;
    bool Autonomous = false;
    bool TrailOn = false;
    qint64 lastReportMs = 0;
};

// The targets, AIS and radar, shared by every chart window.
extern FastLinkedList<Target> TargetList;

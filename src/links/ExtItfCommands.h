#pragma once
// What the companion program's lines do: the own ship's fix, targets (also
// radar targets given as offsets from the own ship), track and waypoint
// files, zones, charts, and NMEA or AIS sentences passed through.
//
// Object lines never touch the NMEA fix block; sentences ("$" or "!") go to
// the NMEA input as received: AIS always, the rest only while the own ship
// takes its position from a GPS fed over the network. A NAVE fix counts as
// fresh data for the no-data watch.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class Nmea;
struct ExtItfFields;

// The chart window the lines act on. Names are the objects' names; the
// view decides what a name finds when there are several.
class ExtItfView
{
public:
    virtual ~ExtItfView() = default;
    virtual bool HasTarget(const std::string& name) = 0;
    virtual void AddTarget(const std::string& name, double latitude, double longitude, double course,
                           double speed) = 0;
    virtual void MoveTarget(const std::string& name, double latitude, double longitude) = 0;
    virtual void SetTargetTime(const std::string& name, const std::string& timeText) = 0;
    virtual void SetTargetSpeed(const std::string& name, double speed) = 0;
    virtual void SetTargetCourse(const std::string& name, double course) = 0;
    virtual void LoadTrack(const std::string& path) = 0;
    virtual void LoadWaypoints(const std::string& path) = 0;

    enum class ZoneKind { None, Polygon, Circle };
    virtual ZoneKind FindZone(const std::string& name, int& vertexCount) = 0;
    virtual bool AddBlankZone(const std::string& name, int vertexCount) = 0;
    virtual void SetZoneVertex(const std::string& name, int index, double latitude, double longitude) = 0;
    // Turns the zone into a circle when it is not one. Without a centre the
    // circle keeps its own; without a radius it keeps its own. Its rim point
    // lies radius / 60 degrees north of the centre and the zone is hatched.
    virtual void SetZoneCircle(const std::string& name, std::optional<std::pair<double, double>> centre,
                               std::optional<double> radius) = 0;
    virtual void OpenCatalogChart(const std::string& identifier) = 0;
    virtual void GoToPosition(double latitude, double longitude) = 0;
};

// The rest of the program as the lines see it.
class ExtItfHost
{
public:
    virtual ~ExtItfHost() = default;
    // GeoObject position modes; 4 is the GPS.
    virtual int OwnPositionMode() = 0;
    virtual void OwnPosition(double& latitude, double& longitude) = 0;
    // Dead reckoning after the GPS was lost.
    virtual bool GpsLossDeadReckoning() = 0;
    // What the line leaves out is passed as absent.
    virtual void ApplyGpsFix(bool valid, std::optional<std::pair<double, double>> position,
                             std::optional<double> speed, std::optional<double> course, double variation) = 0;
    virtual std::string GpsSerialPort() = 0;
    virtual Nmea* NmeaInput() = 0;
    // Null without an active chart window.
    virtual ExtItfView* ActiveView() = 0;
    virtual void RefreshChartWindows() = 0;
};

class ExtItfCommands
{
public:
    static constexpr int kGpsMode = 4;
    // A polygon asked for over the wire gets at most this many vertices.
    static constexpr int kMaxZoneVertices = 1500;

    explicit ExtItfCommands(ExtItfHost& host) : host_(host) {}

    // One received line, CR and LF already cut. complete: it ended in LF.
    void HandleLine(std::string_view line);
    // After the lines of one arrival.
    void Finish() { host_.RefreshChartWindows(); }

private:
    void Sentence(std::string_view line);
    void Own(const ExtItfFields& f);
    void Target(const ExtItfFields& f);
    void Zone(ExtItfView& view, const ExtItfFields& f);
    void CreateZone(ExtItfView& view, const ExtItfFields& f);
    bool NetworkGps();

    ExtItfHost& host_;
};

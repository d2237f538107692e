// The companion program's lines on a chart window that checks every call: a
// vertex index must name a vertex, a new zone's count must be bounded, every
// position must be on the earth. Sentences go to a real input object.
#include "links/ExtItfCommands.h"
#include "links/Nmea.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace {

// Aborts rather than using assert, so a broken rule stops the run even in a build with NDEBUG.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckPosition(double latitude, double longitude)
{
    // A NaN fails both comparisons and so aborts too, with no separate finiteness test.
    Check(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180);
}

// Keeps just enough state to judge the next call: the target names added so far, and each zone's
// vertex count and shape. Positions are checked and then dropped.
class CheckingView final : public ExtItfView
{
public:
    bool HasTarget(const std::string& name) override { return targets_.count(name) > 0; }
    void AddTarget(const std::string& name, double latitude, double longitude, double, double) override
    {
        CheckPosition(latitude, longitude);
        targets_[name] = true;
    }
    void MoveTarget(const std::string& name, double latitude, double longitude) override
    {
        // A target must have been added under this name before it can be moved or given a time,
        // speed or course.
        Check(HasTarget(name));
        CheckPosition(latitude, longitude);
    }
    void SetTargetTime(const std::string& name, const std::string& timeText) override
    {
        Check(HasTarget(name) && timeText.size() == 19);
    }
    void SetTargetSpeed(const std::string& name, double speed) override { Check(HasTarget(name) && std::isfinite(speed)); }
    void SetTargetCourse(const std::string& name, double course) override
    {
        Check(HasTarget(name) && std::isfinite(course));
    }
    void LoadTrack(const std::string& path) override { Check(!path.empty()); }
    void LoadWaypoints(const std::string& path) override { Check(!path.empty()); }
    ZoneKind FindZone(const std::string& name, int& vertexCount) override
    {
        const auto it = zones_.find(name);
        // vertexCount is left untouched for an unknown name, so it means something only when the
        // result is not None.
        if (it == zones_.end())
            return ZoneKind::None;
        vertexCount = it->second.count;
        return it->second.circle ? ZoneKind::Circle : ZoneKind::Polygon;
    }
    bool AddBlankZone(const std::string& name, int vertexCount) override
    {
        // A name may be added once only, and the count is bounded here because SetZoneVertex later
        // measures its indices against it.
        Check(!zones_.count(name) && vertexCount >= 1 && vertexCount <= ExtItfCommands::kMaxZoneVertices);
        zones_[name] = {vertexCount, false};
        return true;
    }
    void SetZoneVertex(const std::string& name, int index, double latitude, double longitude) override
    {
        const auto it = zones_.find(name);
        // With a count of 4, indices 0 to 3 pass and 4 aborts. The test against end() comes first,
        // so a missing zone is never dereferenced.
        Check(it != zones_.end() && index >= 0 && index < it->second.count);
        CheckPosition(latitude, longitude);
    }
    void SetZoneCircle(const std::string& name, std::optional<std::pair<double, double>> centre,
                       std::optional<double> radius) override
    {
        const auto it = zones_.find(name);
        Check(it != zones_.end() && it->second.count >= 1);
        if (centre)
            CheckPosition(centre->first, centre->second);
        // The comparison already rejects zero, negatives and NaN; isfinite is there for infinity.
        if (radius)
            Check(*radius > 0 && std::isfinite(*radius));
        // Nothing sets this back, so FindZone reports the zone as a circle from here on, with its
        // count unchanged.
        it->second.circle = true;
    }
    void OpenCatalogChart(const std::string& identifier) override { Check(!identifier.empty()); }
    void GoToPosition(double latitude, double longitude) override { CheckPosition(latitude, longitude); }

private:
    struct FakeZone {
        int count = 0;
        bool circle = false;
    };
    std::map<std::string, bool> targets_;
    std::map<std::string, FakeZone> zones_;
};

class Host final : public ExtItfHost
{
public:
    int OwnPositionMode() override { return ExtItfCommands::kGpsMode; }
    void OwnPosition(double& latitude, double& longitude) override
    {
        // Close to both limits on purpose: 0.2 degrees added to either value without wrapping
        // gives 90.1 or 180.1, which CheckPosition refuses.
        latitude = 89.9;
        longitude = 179.9;
    }
    bool GpsLossDeadReckoning() override { return false; }
    void ApplyGpsFix(bool, std::optional<std::pair<double, double>> position, std::optional<double>,
                     std::optional<double>, double) override
    {
        if (position)
            CheckPosition(position->first, position->second);
    }
    std::string GpsSerialPort() override { return "TCPIP"; }
    Nmea* NmeaInput() override { return &nmea; }
    ExtItfView* ActiveView() override { return &view; }
    void RefreshChartWindows() override {}

    Nmea nmea;
    CheckingView view;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared before the commands object that refers to it, so it is destroyed after it.
    Host host;
    ExtItfCommands commands(host);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        commands.HandleLine(text.substr(0, lf));
        // "a\n\nb" is handed over as "a", an empty line and "b", while a final line end adds no
        // extra line. A CR before the LF stays in the line.
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    }
    commands.Finish();
    return 0;
}

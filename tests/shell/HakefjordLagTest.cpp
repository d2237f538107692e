// A whole boat network on one wire (two GPS receivers, the instruments'
// echo of the position, AIS, route sentences: Hakefjord.log) replayed at the
// pace of its GPS clock through the input object, the NMEA events and the
// navigation cycle on the fake clock: after every update the ship shows a
// position that arrived less than 2 s before the last RMC received.
#include "CyclePortDouble.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "platform/Numbers.h"
#include "shell/NmeaEvents.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Fields(std::string_view line)
{
    const std::size_t star = line.find('*');
    if (star != std::string_view::npos)
        line = line.substr(0, star);
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        line = line.substr(comma + 1);
    }
}

// "ddmm.mmm" (width 2) or "dddmm.mmm" (width 3) with its hemisphere.
std::optional<double> Coordinate(std::string_view value, std::string_view hemisphere, int width)
{
    const auto w = static_cast<std::size_t>(width);
    double degrees = 0, minutes = 0;
    if (value.size() <= w || !ParseDecimal(value.substr(0, w), degrees) || !ParseDecimal(value.substr(w), minutes))
        return std::nullopt;
    const double v = degrees + minutes / 60.0;
    if (hemisphere == "S" || hemisphere == "W")
        return -v;
    if (hemisphere == "N" || hemisphere == "E")
        return v;
    return std::nullopt;
}

struct LogPosition
{
    double latitude = 0;
    double longitude = 0;
    bool rmc = false;
};

// The valid position a sentence carries: RMC with status A, GLL whose status
// (when present) is A, GGA of a quality above 0.
std::optional<LogPosition> PositionOf(const std::string& line)
{
    const std::vector<std::string_view> f = Fields(line);
    if (f.empty() || f[0].size() != 6)
        return std::nullopt;
    const std::string_view kind = f[0].substr(3);
    std::size_t lat = 0;
    if (kind == "RMC" && f.size() > 6 && f[2] == "A")
        lat = 3;
    else if (kind == "GLL" && f.size() > 4 && (f.size() <= 6 || f[6] == "A"))
        lat = 1;
    else if (kind == "GGA" && f.size() > 6 && !f[6].empty() && f[6] != "0")
        lat = 2;
    else
        return std::nullopt;
    const std::optional<double> la = Coordinate(f[lat], f[lat + 1], 2);
    const std::optional<double> lo = Coordinate(f[lat + 2], f[lat + 3], 3);
    if (!la || !lo)
        return std::nullopt;
    return LogPosition{*la, *lo, kind == "RMC"};
}

// Seconds of the day of the GPS receivers' own RMC ("$GP"), else none.
std::optional<double> GpsClockOf(const std::string& line)
{
    if (line.rfind("$GPRMC,", 0) != 0)
        return std::nullopt;
    const std::vector<std::string_view> f = Fields(line);
    double hhmmss = 0;
    if (f.size() < 2 || f[1].size() < 6 || !ParseDecimal(f[1], hhmmss))
        return std::nullopt;
    const double whole = std::floor(hhmmss / 100.0);
    return std::floor(whole / 100.0) * 3600 + std::fmod(whole, 100.0) * 60 + std::fmod(hhmmss, 100.0);
}

// The arrival time of each line in ms: the GPS clock's steps of up to 5 s are
// waited out, a step back or a longer jump costs nothing, and the lines
// between two GPS RMC are spread evenly over their interval.
std::vector<double> ArrivalMs(const std::vector<std::string>& lines)
{
    std::vector<std::size_t> marks;
    std::vector<double> at;
    std::optional<double> previous;
    double clock = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<double> t = GpsClockOf(lines[i]);
        if (!t)
            continue;
        if (previous && *t - *previous > 0 && *t - *previous <= 5)
            clock += (*t - *previous) * 1000;
        previous = t;
        marks.push_back(i);
        at.push_back(clock);
    }
    std::vector<double> arrival(lines.size(), marks.empty() ? 0 : at.back());
    for (std::size_t i = 0; i < lines.size() && !marks.empty() && i < marks.front(); ++i)
        arrival[i] = 0;
    for (std::size_t k = 0; k + 1 < marks.size(); ++k)
        for (std::size_t i = marks[k]; i < marks[k + 1]; ++i)
            arrival[i] = at[k] + (at[k + 1] - at[k]) * static_cast<double>(i - marks[k])
                                     / static_cast<double>(marks[k + 1] - marks[k]);
    return arrival;
}

class EventsPortDouble : public NmeaEventsPort
{
public:
    GeoCanvas* view = nullptr;
    GeoCanvas* ActiveCanvas() override { return view; }
    void MarkChartWindows() override {}
};

class HakefjordLag : public CycleFixture
{
};

TEST_F(HakefjordLag, ShipNeverLagsTheLastRmcByTwoSeconds)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const std::vector<std::string> lines = ReceiverLogLines(QDir(dir).filePath(QStringLiteral("Hakefjord.log")));
    ASSERT_GT(lines.size(), 100000u);
    const std::vector<double> arrival = ArrivalMs(lines);
    ASSERT_GT(arrival.back(), 600000.0);  // the log spans a long passage of GPS time

    ViewServices services;
    GeoCanvas view(services);
    port.views = {&view};
    EventsPortDouble eventsPort;
    eventsPort.view = &view;
    NmeaEvents events(nmea, eventsPort);
    nmea.SetHandler([&](int code, const SentenceEvent& record) { return events.OnNmeaEvent(code, record); });
    NavigationCycle cycle(port);

    struct Received
    {
        LogPosition position;
        double atMs = 0;
    };
    std::deque<Received> recent;  // the positions received, newest last
    std::optional<double> lastRmcMs;
    const double startMs = static_cast<double>(MonotonicMs());
    double tickedMs = 0;
    int updates = 0, checked = 0;
    double worstLagMs = 0;
    const auto tickUntil = [&](double ms) {
        while (tickedMs + NavigationCycle::kTickMs <= ms) {
            tickedMs += NavigationCycle::kTickMs;
            clock.Advance(NavigationCycle::kTickMs);
            if (!cycle.Timer2Timer())
                continue;
            ++updates;
            if (!lastRmcMs)
                continue;
            double lat = 0, lon = 0;
            ASSERT_TRUE(OwnVessel.GetPositionDegrees(lat, lon));
            // the newest position received that the ship shows
            auto shown = recent.rbegin();
            while (shown != recent.rend()
                   && (std::fabs(shown->position.latitude - lat) > 1e-7
                       || std::fabs(shown->position.longitude - lon) > 1e-7))
                ++shown;
            ASSERT_NE(shown, recent.rend()) << "update " << updates << ": the ship at " << lat << " " << lon
                                            << " shows no position received";
            const double lag = *lastRmcMs - shown->atMs;
            worstLagMs = std::max(worstLagMs, lag);
            ++checked;
            ASSERT_LT(lag, 2000.0) << "update " << updates << " at " << tickedMs << " ms";
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        tickUntil(arrival[i]);
        if (HasFatalFailure())
            break;
        FeedLine(nmea, lines[i]);
        if (const std::optional<LogPosition> p = PositionOf(lines[i])) {
            recent.push_back({*p, arrival[i]});
            while (recent.size() > 200)
                recent.pop_front();
            if (p->rmc)
                lastRmcMs = arrival[i];
        }
    }
    if (!HasFatalFailure())
        tickUntil(arrival.back() + 3000);
    nmea.SetHandler({});
    std::cout << "Hakefjord: " << updates << " updates, " << checked << " checked, worst lag behind the last RMC "
              << worstLagMs << " ms, " << TargetList.Count() << " targets; "
              << (static_cast<double>(MonotonicMs()) - startMs) / 1000 << " s of replay\n";
    EXPECT_GT(checked, 2000);
}

}  // namespace

// AIS sentences of arbitrary bytes through the whole chain a received line
// takes: recognised as the port does, assembled and decoded by the input
// object, and made into targets (or into reports of known ones) in the target
// list of a chart view. Every target that results keeps a position on the
// globe and a finite course and speed. Each input is a few sentences: the
// seeds are the real feeds of the test data cut into short pieces.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLines.h"
#include "shell/Globals.h"
#include "shell/NmeaEvents.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

namespace {

class FuzzWindow final : public NmeaEventsPort
{
public:
    explicit FuzzWindow(GeoCanvas* view) : view_(view) {}
    GeoCanvas* ActiveCanvas() override { return view_; }
    void MarkChartWindows() override {}

private:
    GeoCanvas* view_;
};

// A longer input costs no more than its first sentences.
constexpr int MaxLines = 24;

void CheckTargets()
{
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        double latitude = 0, longitude = 0;
        if (target->GetPositionDegrees(latitude, longitude)
            && (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0001
                || std::fabs(longitude) > 180.0001))
            std::abort();
        if (!std::isfinite(target->GetSpeed()) || !std::isfinite(target->GetCourse()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    static ViewServices services;
    GeoCanvas view{services};
    FuzzWindow window(&view);
    Nmea nmea;
    NmeaEvents events(nmea, window);
    nmea.SetHandler([&events](int code, const SentenceEvent& e) { return events.OnNmeaEvent(code, e); });
    nmea.Subscribe(NMEA_DATA);
    // twice: the first pass makes the targets, the second reports to them
    for (int pass = 0; pass < 2; ++pass) {
        std::size_t from = 0;
        for (int n = 0; n < MaxLines && from < all.size(); ++n) {
            std::string line = fuzzlines::NextLine(all, from);
            fuzzlines::HandOver(nmea, line);
        }
        CheckTargets();
    }
    TargetList.DeleteAll();
    return 0;
}

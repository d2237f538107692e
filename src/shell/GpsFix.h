#pragma once
// The own ship's GPS: applies each fix to the own ship, counts invalid fixes,
// falls back to dead reckoning when the fix is lost and the settings ask for
// it, and keeps the GPS state the glyph, the touch panel, the readouts and the
// autopilot read.
#include <QColor>

#include <cstdint>

#include "links/GarminPvtFix.h"
#include "shell/FixLook.h"
#include "shell/NavigationCyclePort.h"

// The colour of the GPS state's glyph, on the toolbar and the touch panel:
// grey not in GPS mode, red without a position, green a fix, orange invalid
// fixes, blue a differential fix; grey for any other state.
QColor GpsStateColour(int state);

class GpsFix
{
public:
    // The values a caller without them passes; each is compared exactly.
    static constexpr double kNoLatitude = 9999999;
    static constexpr double kNoLongitude = 99999999;
    static constexpr double kNoSpeed = 99999;
    static constexpr double kNoCourse = 9999;
    static constexpr std::int64_t kNoDataMs = 10000;

    explicit GpsFix(NavigationCyclePort& port);

    // One fix: valid (fixSeen) or invalid. Position in signed degrees, speed
    // in knots, course in degrees true, variation in degrees east negative.
    // True when a position was set on the own ship.
    bool ApplyGpsFix(bool fixSeen, double latitude, double longitude, double speed, double course,
                     double variation);

    // The GPS step of one update: source, fix, state upkeep, fix age, no-data
    // timeout and glyph. True when it started an alarm sound.
    bool GpsStep();

    // Whether a valid fix was applied since the last call: the track offers
    // record a GPS position only then.
    bool TakeFixApplied();

    // How the readouts show the own ship's position, speed and course now.
    FixLook Look() const;

    // 0 not in GPS mode, 1 GPS mode without a position, 2 valid fix,
    // 3 invalid fixes, 4 valid fix with a differential GGA quality.
    int GpsState = 0;
    int InvalidFixCount = 0;
    bool GpsLossDeadReckoning = false;
    GarminPvtFix GarminPvt;

private:
    // The options dialog's switches; all off before it exists.
    CycleOptions Options() const;
    NavigationCyclePort& port_;
    bool fixApplied_ = false;
    std::int64_t lastPlacedMs_ = -1;  // when a fix last placed the ship
};

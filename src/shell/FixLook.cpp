/*
 * LookOfFix sorts the own ship's state into one of three looks and StyleOf turns that look into a
 * colour and slant.
 */
#include "shell/FixLook.h"

namespace {

constexpr int kDeadReckoning = 2;
constexpr int kGps = 4;

}  // namespace

FixLook LookOfFix(const FixStatus& status, std::int64_t noDataMs)
{
    if (status.PositionMode == kDeadReckoning)
        return FixLook::DeadReckoned;
    if (status.PositionMode != kGps)
        return FixLook::Current;
    const bool fix = status.GpsState == 2 || status.GpsState == 4;
    // A limit of 10000 ms still accepts an age of 10000; 10001 is stale. The age -1, no fix placed
    // yet, is stale too.
    if (!fix || !status.InputHasFix || status.FixAgeMs < 0 || status.FixAgeMs > noDataMs)
        return FixLook::Stale;
    return FixLook::Current;
}

LookStyle StyleOf(FixLook look, const QColor& own)
{
    switch (look) {
    case FixLook::Stale: return {QColor(128, 128, 128), false};
    case FixLook::DeadReckoned: return {own, true};
    case FixLook::Current: break;
    }
    return {own, false};
}

#pragma once
// Whether the own ship's position, speed and course that the readouts show
// are the GPS's present fix, a position carried on by dead reckoning, or the
// last fix of a GPS that has since gone silent or lost it. Each is shown in
// its own way, so that a glance never takes an old position for the ship's.
#include <QColor>

#include <cstdint>

enum class FixLook
{
    Current,      // the GPS's fix, or a position the navigator fixed
    Stale,        // the last fix of a GPS that gives none now: dimmed
    DeadReckoned  // reckoned from the last course and speed
};

struct FixStatus
{
    int PositionMode = 0;        // the own ship's: 1 fixed, 2 dead reckoning, 4 GPS
    int GpsState = 0;            // 0 to 4, as the GPS step keeps it
    std::int64_t FixAgeMs = -1;  // since a fix last placed the ship; -1 when none has
    // The GPS input still holds a usable fix: false once its port failed or
    // fell silent, or the receiver said it has none.
    bool InputHasFix = true;
};

// A GPS fix is current while the input holds it, the GPS state says so and
// it is no older than the time without data after which the no-data alarm
// sounds.
FixLook LookOfFix(const FixStatus& status, std::int64_t noDataMs);

// How a value of a look is drawn: a current one in its own colour, a stale
// one dimmed to grey, a reckoned one in its own colour, leaning.
struct LookStyle
{
    QColor Colour;
    bool Italic = false;
};
LookStyle StyleOf(FixLook look, const QColor& own);

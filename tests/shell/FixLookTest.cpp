// Whether the readouts show the own ship's fix as current, stale or
// reckoned, and how each look is drawn.
#include "shell/FixLook.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kNoDataMs = 10000;

TEST(FixLookTest, GpsFixIsCurrentOnlyWhileTheStateHasOneAndItIsYoung)
{
    const struct
    {
        const char* name;
        FixStatus status;
        FixLook look;
    } cases[] = {
        {"fix", {4, 2, 900}, FixLook::Current},
        {"differential fix", {4, 4, 900}, FixLook::Current},
        {"fix as old as the no-data time", {4, 2, kNoDataMs}, FixLook::Current},
        // the update that sees the silence may come before the state drops
        {"fix older than the no-data time", {4, 2, kNoDataMs + 1}, FixLook::Stale},
        {"no data: the last fix stays where it was", {4, 1, 35000}, FixLook::Stale},
        {"third invalid fix", {4, 3, 3000}, FixLook::Stale},
        {"GPS mode before any fix: the stored position", {4, 1, -1}, FixLook::Stale},
        {"fix state but no fix placed the ship", {4, 2, -1}, FixLook::Stale},
        {"GPS mode, state not kept yet", {4, 0, 500}, FixLook::Stale},
        // the port died a moment ago: the state drops only at the no-data time
        {"young fix the input no longer holds", {4, 2, 900, false}, FixLook::Stale},
        {"dead reckoning after the loss", {2, 3, 40000, false}, FixLook::DeadReckoned},
        {"dead reckoning chosen by the navigator", {2, 0, -1}, FixLook::DeadReckoned},
        {"fixed position", {1, 0, -1, false}, FixLook::Current},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LookOfFix(c.status, kNoDataMs), c.look);
    }
}

TEST(FixLookTest, StaleIsDimmedReckonedLeansCurrentIsAsItWas)
{
    const QColor blue(0, 0, 255);
    const struct
    {
        FixLook look;
        QColor colour;
        bool italic;
    } cases[] = {
        {FixLook::Current, blue, false},
        {FixLook::Stale, QColor(128, 128, 128), false},
        {FixLook::DeadReckoned, blue, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.look));
        const LookStyle style = StyleOf(c.look, blue);
        EXPECT_EQ(style.Colour, c.colour);
        EXPECT_EQ(style.Italic, c.italic);
    }
}

}  // namespace

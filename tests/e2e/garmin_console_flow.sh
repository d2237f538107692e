#!/usr/bin/env bash
# The Garmin USB console under a real X server with a window manager, its
# position stream running from the in-memory receiver of the links tests:
# the window test runs on the X server and grabs the screen; the flow keeps
# that PNG and one of its own of the whole screen.
# Usage: garmin_console_flow.sh <test_links binary> <output folder>
set -euo pipefail
TESTS="$1"
OUT="$2"
mkdir -p "$OUT"
source "$(dirname "$0")/x_session.sh"
start_x_session
rm -f "$OUT/garmin_console_pvt_x.png"
QT_QPA_PLATFORM=xcb VELMORA_SHOT_DIR="$OUT" \
  "$TESTS" --gtest_filter='GarminUSBCtrlFormTest.PositionStreamShownAndPictured' >"$HOME_DIR/run.out" 2>&1 \
  || fail "the console test failed under X"
grep -q '\[  PASSED  \] 1 test' "$HOME_DIR/run.out" || fail "the console test did not run"
[ -s "$OUT/garmin_console_pvt_x.png" ] || fail "no screen picture of the console"
echo "saved $OUT/garmin_console_pvt_x.png"

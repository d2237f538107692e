#!/usr/bin/env bash
# The vector chart kernel in the main window under a real X server: a program
# folder whose settings load the kernel at the start ([S57]
# ActivateOnOpening=Y), list a folder of S-57 cells as the only chart folder
# and put the ship inside the cell US1AK90M. The start opens the cell at the
# ship; the chart window is zoomed out with its keys until the coast shows,
# a PNG by day; the options dialog's palette "noturna" (tab "Vetorial")
# switches night vision, a PNG at night. The colours of each picture tell a
# drawn cell from a blank one and day from night, and the ink of the night
# picture keeps 3:1 against the sea where the day picture has its dark ink.
# Usage: vector_chart_flow.sh <velmora binary> <source folder> <folder of S-57 cells> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
CELLS="$3"
OUT="$4"
source "$(dirname "$0")/us1ak90m_session.sh"
rm -f "$OUT/colours.txt"

# Waits until the chart has been repainted twice more than now.
settle() {
  local before
  before=$(paints | wc -l)
  for _ in $(seq 150); do
    [ "$(paints | wc -l)" -ge $((before + 2)) ] && break
    sleep 0.1
  done
  sleep 0.5
}

# The colours of a PNG's chart area (below the overview window, above the
# alarm banner): the share of each palette colour, of dark ink, the mean
# brightness. Checked against the expectations of its first argument.
check_colours() {
  local which="$1" picture="$2"
  convert "$picture" -crop 1280x530+0+220 +repage -depth 8 "$HOME_DIR/chart.ppm"
  python3 - "$which" "$HOME_DIR/chart.ppm" "$OUT/colours.txt" "$(dirname "$0")" <<'EOF'
import sys
sys.path.insert(0, sys.argv[4])
from ppm_picture import read_ppm
width, height, pixels = read_ppm(open(sys.argv[2], "rb").read())
counts = {}
total = 0
brightness = 0
dark = 0
for i in range(0, len(pixels), 3):
    rgb = (pixels[i], pixels[i + 1], pixels[i + 2])
    counts[rgb] = counts.get(rgb, 0) + 1
for rgb, n in counts.items():
    total += n
    brightness += n * sum(rgb) / 3
    if max(rgb) < 60:
        dark += n
def share(rgb):
    return counts.get(rgb, 0) / total
# the kernel's day colours, and the night scheme's areas (day x 18 %, 15 %, 13 %)
day_land = (201, 185, 122)
day_depths = [(115, 182, 239), (152, 197, 242), (186, 213, 225), (212, 234, 238)]
night = lambda c: (c[0] * 18 // 100, c[1] * 15 // 100, c[2] * 13 // 100)
# at night the inks turn light, as bright as the darkest level allows
night_ink, night_grey_ink = (120, 120, 120), (110, 121, 124)
night_land = night(day_land)
night_depths = [night(c) for c in day_depths]
ink = counts.get((7, 7, 7), 0) + counts.get(night_ink, 0)
grey_ink = counts.get((125, 137, 140), 0) + counts.get(night_grey_ink, 0)
mean = brightness / total
which = sys.argv[1]
report = "%s: land %.1f %%, depth areas %s %%, night land %.1f %%, night depth areas %s %%, ink %d px, dark %d px, grey ink %d px, mean %.1f" % (
    which, 100 * share(day_land), " ".join("%.1f" % (100 * share(c)) for c in day_depths),
    100 * share(night_land), " ".join("%.1f" % (100 * share(c)) for c in night_depths), ink, dark, grey_ink, mean)
print(report)
with open(sys.argv[3], "a") as f:
    f.write(report + "\n")
problems = []
if which == "day":
    if share(day_land) < 0.10:
        problems.append("less than 10 % land")
    if sum(1 for c in day_depths if share(c) >= 0.02) < 2:
        problems.append("fewer than two depth-area shades")
    # shallow soundings and danger marks in black ink (smoothed: mostly
    # dark rather than black), deep soundings and contours in grey
    if dark < 300 or grey_ink < 300:
        problems.append("no soundings")
    if share(night_land) + sum(share(c) for c in night_depths) > 0.001:
        problems.append("night colours by day")
else:
    if share(night_land) < 0.10:
        problems.append("less than 10 % land at night")
    if sum(1 for c in night_depths if share(c) >= 0.02) < 2:
        problems.append("fewer than two night depth-area shades")
    if share(day_land) + sum(share(c) for c in day_depths) > 0.001:
        problems.append("day colours at night")
    # the soundings in their night inks
    if counts.get(night_ink, 0) < 100 or counts.get(night_grey_ink, 0) < 300:
        problems.append("no soundings at night")
    if dark < 0.9 * total:
        problems.append("less than 90 % of the chart dark at night")
    with open(sys.argv[3]) as f:
        day_mean = float(f.readline().rsplit(" ", 1)[1])
    if mean > 0.35 * day_mean:
        problems.append("night not darker than a third of the day (%.1f vs %.1f)" % (mean, day_mean))
if problems:
    sys.exit("; ".join(problems))
EOF
}

start_main_window
grep -a -q 'Ativar recursos vetoriais : S' "$HOME_DIR/log.txt" || fail "the kernel was not asked for"
grep -a -q '^ActivateOnOpening=N' "$HOME_DIR/redov.ini" && fail "the kernel did not load"
grep -a -q 'EcDictionaryReadModule' "$HOME_DIR/log.txt" && fail "the kernel has no dictionary"

# 1. the start opens US1AK90M at the ship
await_start_chart US1AK90M
ship=$(paints | tail -1 | cut -d' ' -f4,5)
echo "US1AK90M shown, the ship at ${ship#navio=}"

# 2. zoomed out around the centre, seven halvings of the scale (Ctrl and the
# keypad's minus), until the coast, the depth areas and the soundings show
xdotool windowactivate --sync "$WINDOW" 2>/dev/null || true
for _ in $(seq 7); do
  xdotool key --clearmodifiers ctrl+KP_Subtract
  sleep 0.3
done
settle
shot 01-vector-day
check_colours day "$OUT/01-vector-day.png" || fail "the cell is not drawn by day"

# 3. night vision from the options dialog: tab "Vetorial", palette
# "noturna", Ok
# "Exibir", "Opções" (Alt+E, S)
xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+e sleep 0.5 key s
DIALOG=$(program_window '^Op' 100)
[ -n "$DIALOG" ] || { shot 02-no-options; fail "no options dialog"; }
sleep 0.3
xdotool windowactivate --sync "$DIALOG" key --clearmodifiers ctrl+Tab
sleep 0.5
DX=$(xwininfo -id "$DIALOG" | sed -n 's/.*Absolute upper-left X: *//p')
DY=$(xwininfo -id "$DIALOG" | sed -n 's/.*Absolute upper-left Y: *//p')
# the palette's last button, "noturna", at (330, 307) of the dialog's client area
xdotool mousemove $((DX + 345)) $((DY + 307)) click 1
sleep 0.5
shot 02-options-night-palette
xdotool windowactivate --sync "$DIALOG" key --clearmodifiers Return
for _ in $(seq 50); do
  xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Op' >/dev/null 2>&1 || break
  sleep 0.1
done
settle
shot 03-vector-night
check_colours night "$OUT/03-vector-night.png" || fail "the cell is not drawn at night"
# the soundings, danger marks and texts drawn in black by day, found again at
# night: their contrast against the area about them (WCAG), at least 3:1
for which in day night; do
  picture="$OUT/01-vector-day.png"
  [ "$which" = night ] && picture="$OUT/03-vector-night.png"
  convert "$picture" -depth 8 "$HOME_DIR/$which.ppm"
done
read -r INKS MEDIAN LOW SHIFT < <(python3 "$(dirname "$0")/screen_contrast.py" inks "$HOME_DIR/day.ppm" "$HOME_DIR/night.ppm")
echo "ink pixels $INKS (night picture shifted $SHIFT rows), night contrast median $MEDIAN:1, 10th percentile $LOW:1" \
  | tee -a "$OUT/colours.txt"
[ "$INKS" -ge 100 ] || fail "no dark ink by day to follow ($INKS pixels)"
python3 -c "import sys; sys.exit(float('$MEDIAN') < 3.0)" || fail "the night ink has $MEDIAN:1 against the sea (less than 3:1)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"

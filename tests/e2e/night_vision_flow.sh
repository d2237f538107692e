#!/usr/bin/env bash
# Night vision under a real X server with a window manager, on the demo with
# two chart windows (two work areas of the autoload folder): each press of
# "Brilho" goes one level darker, the main window loses its menu and
# caption and its chrome turns dark, the other chart window is activated
# between two levels, and the fourth press brings the day back with the
# chrome as it was and every chart window with its caption. A PNG per step;
# on each, no large area is brighter than the level's ink allows and the
# instrument readouts keep 3:1 against their windows; at night a toolbar
# button down stands apart from one up as much as those readouts from their
# windows, and the toolbar's glyphs are no lighter than the level's ink.
#
# Back by day, the NMEA monitor is opened from "Opções", "Interfaces" (it
# stays open over the main window), and at night level 3 its "grava no log"
# box ticked and then empty differ as much as the level's readouts from their
# windows.
#
# Then the same levels in the touch layout (Screen/Mode=1), pressing the
# touch panel's own "Brilho": at each level "Rastro" up and then down
# differ as much as the panel's readouts from their boxes, and the panel's
# glyphs (the GPS state's among them) are no lighter than the level's ink.
# Usage: night_vision_flow.sh <velmora binary> <source folder> <output folder> [touch]
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
MODE="${4:-desk}"
if [ "$MODE" = desk ]; then
  bash "$0" "$VELMORA" "$SOURCE" "$OUT/touch" touch
fi
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

mkdir -p "$HOME_DIR/Data/autoload"
# one centred where the demo's ship sails, one a little south-west, so that
# the shots tell them apart
for area in "a 28.9891 -89.1341" "b 28.9750 -89.1500"; do
  set -- $area
  printf '[Chart]\r\nFileName=%s\r\nLatitude=%s\r\nLongitude=%s\r\n' "$HOME_DIR/Cartas/11361_3.KAP" "$2" "$3" \
    > "$HOME_DIR/Data/autoload/$1.wka"
done

# The mean grey (0-255) of a rectangle of a PNG: width height x y.
mean_grey() {
  convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:int(mean*255)]' info:
}

# The client area's upper-left corner on the screen.
origin() {
  local info
  info=$(xwininfo -id "$WINDOW")
  CX=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  CY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  CW=$(sed -n 's/.*Width: *//p' <<<"$info")
}

# "Brilho", the fifth button of the toolbar's left group, at the given
# height in the client area (below the menu bar by day).
press() {
  origin
  xdotool mousemove $((CX + $(bar_x SpeedButton13))) $((CY + $1)) click 1
  # the pointer off the toolbar, so that no hover lights a button in the shot
  xdotool mousemove $((CX + CW / 2)) $((CY + 400))
  sleep 1.5
}

# Measured on a screenshot: the mean luminance of its brightest 64 x 64
# square (but for the overview's title bar, the window manager's), and the contrast of the instrument column's readouts (six rows of
# the column at the main window's right edge) against their windows.
measure() {
  local name="$1" level="$2" limit="$3"
  convert "$OUT/$name.png" -depth 8 "$HOME_DIR/$name.ppm"
  local bright rows frames=""
  # the window manager draws the tool windows' frames in the desktop's colours
  if [ -n "$OVERVIEW" ]; then
    local info
    info=$(xwininfo -id "$OVERVIEW" 2>/dev/null || true)
    local ox oy ow
    ox=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    oy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    ow=$(sed -n 's/.*Width: *//p' <<<"$info")
    [ -n "$ox" ] && frames="$((ox - 8)) $((oy - 32)) $((ow + 16)) 32"
  fi
  bright=$(python3 "$(dirname "$0")/screen_contrast.py" brightest "$HOME_DIR/$name.ppm" $frames)
  origin
  rows=$(python3 "$(dirname "$0")/screen_contrast.py" blocks "$HOME_DIR/$name.ppm" \
           $((CX + CW - 208)) $((CY + 100)) 200 640 6)
  echo "level $level: brightest square $bright (at most $limit), readout contrast $rows" | tee -a "$OUT/measures.txt"
  # At night, on the toolbar (the menu gone, at the client area's top): "Brilho"
  # is down and "Rastro" up (nothing records), and no glyph nor caption is
  # lighter than the level's ink, the GPS state's glyph among them.
  local states="0 - -" lightest=0
  if [ "$level" -gt 0 ]; then
    local l t w h l2 t2 w2 h2
    read -r l t w h <<<"$(bar_place SpeedButton13)"
    read -r l2 t2 w2 h2 <<<"$(bar_place SpeedButton30)"
    states=$(python3 "$(dirname "$0")/screen_contrast.py" faces "$HOME_DIR/$name.ppm" \
               $((CX + l)) $((CY + t)) "$w" "$h" "$HOME_DIR/$name.ppm" $((CX + l2)) $((CY + t2)) "$w2" "$h2")
    lightest=$(python3 "$(dirname "$0")/screen_contrast.py" lightest "$HOME_DIR/$name.ppm" "$CX" "$CY" "$CW" $((t + h)))
    echo "level $level: toolbar button down against up $states (faces), toolbar's lightest pixel $lightest" \
      | tee -a "$OUT/measures.txt"
  fi
  python3 - "$bright" "$limit" "$level" "$lightest" ${states%% *} $rows <<'EOF'
import sys
bright, limit, level, lightest, states = map(float, sys.argv[1:6])
rows = [float(r) for r in sys.argv[6:]]
problems = []
if bright > limit:
    problems.append("a bright area (%.3f) above the level's %.3f" % (bright, limit))
if min(rows) < 3.0:
    problems.append("readouts at %.2f:1" % min(rows))
# a button down differs from one up at least as much as the level's readouts from their windows
if level > 0 and states < max(rows) - 0.02:
    problems.append("a button down and one up at %.2f:1, the readouts at %.2f:1" % (states, max(rows)))
if level > 0 and lightest > limit:
    problems.append("a toolbar pixel (%.3f) lighter than the level's ink %.3f" % (lightest, limit))
sys.exit("; ".join(problems) or None)
EOF
}

# The overview where the navigator expects it at this level: shown, over the
# main window in the window manager's stacking, on the screen, its frame below
# the toolbar (whose buttons' middle is at the given height in the client
# area) and right of the object bar.
overview_placed() {
  local name="$1" middle="$2" ov info ox oy ow oh top stacking main_at ov_at
  ov=$(program_window "$OVERVIEW_NAME" 20)
  [ -n "$ov" ] || { echo "$name: no overview shown"; return 1; }
  info=$(xwininfo -id "$ov")
  ox=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  oy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  ow=$(sed -n 's/.*Width: *//p' <<<"$info")
  oh=$(sed -n 's/.*Height: *//p' <<<"$info")
  top=$(xprop -id "$ov" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  top=$((oy - ${top:-0}))
  origin
  stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g')
  main_at=$(tr ' ' '\n' <<<"$stacking" | grep -n -x "$(printf '0x%x' "$WINDOW")" | cut -d: -f1)
  ov_at=$(tr ' ' '\n' <<<"$stacking" | grep -n -x "$(printf '0x%x' "$ov")" | cut -d: -f1)
  echo "$name: overview frame top $top, client $ox,$oy ${ow}x$oh; toolbar foot $((CY + middle + 22)); stacked $ov_at over main $main_at" \
    | tee -a "$OUT/measures.txt"
  local screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  [ -n "$main_at" ] && [ -n "$ov_at" ] && [ "$ov_at" -gt "$main_at" ] || { echo "$name: the overview is under the main window"; return 1; }
  [ "$top" -ge $((CY + middle + 22)) ] || { echo "$name: the overview covers the toolbar"; return 1; }
  [ "$ox" -ge $((CX + 46)) ] || { echo "$name: the overview covers the object bar"; return 1; }
  [ "$ox" -ge 0 ] && [ "$top" -ge 0 ] && [ $((ox + ow)) -le "$screen_w" ] && [ $((oy + oh)) -le "$screen_h" ] \
    || { echo "$name: the overview is off the screen"; return 1; }
}

# The touch layout's levels: see the head of this file.
touch_levels() {
  start_main_window
  await_start_chart ""
  # the panel's position rows wait 2 s after it shows; the feed fills them
  sleep 4
  local line top height px py pw ph row
  line=$(grep -a 'Painel de toque.*comandos=' "$HOME_DIR/log.txt" | tail -1 | tr -d '\r')
  [ -n "$line" ] || fail "the touch panel never laid out"
  height=$(sed 's/.*Painel de toque [0-9]*x\([0-9]*\).*/\1/' <<<"$line")
  top=$(( $(sed 's/.*fundo=\([0-9]*\).*/\1/' <<<"$line") - height ))
  read -r px py pw ph <<<"$(sed 's/.*comandos=//' <<<"$line")"
  # sixteen rows above the command buttons, 2 pixels in; the own ship's six readouts below the "GPS" header
  row=$(( (py - top - 2) / 16 ))
  echo "touch panel at $px,$top: rows of $row, command buttons of ${pw}x$ph from $py" | tee -a "$OUT/measures.txt"
  # command button n (0 to 11, three to a row): "Brilho" 6, "Rastro" 8
  local bx=$((px + (8 % 3) * pw)) by=$((py + (8 / 3) * ph))
  local level limit limits=(0 0.528 0.306 0.189)
  for level in 1 2 3; do
    xdotool mousemove $((px + (6 % 3) * pw + pw / 2)) $((py + (6 / 3) * ph + ph / 2)) click 1
    xdotool mousemove 700 400
    sleep 1.5
    shot "touch-$level-up"
    # "Rastro" down: a recording starts, with its notice
    xdotool mousemove $((bx + pw / 2)) $((by + ph / 2)) click 1
    xdotool mousemove 700 400
    sleep 1.5
    shot "touch-$level-down"
    # up again, the recording stopped, before the next level
    xdotool mousemove $((bx + pw / 2)) $((by + ph / 2)) click 1
    xdotool mousemove 700 400
    sleep 1
    local up="$HOME_DIR/up.ppm" down="$HOME_DIR/down.ppm" rows states lightest
    convert "$OUT/touch-$level-up.png" -depth 8 "$up"
    convert "$OUT/touch-$level-down.png" -depth 8 "$down"
    rows=$(python3 "$(dirname "$0")/screen_contrast.py" blocks "$up" $((px + 86)) $((top + 2 + row)) 100 $((6 * row)) 6)
    # the faces inside the buttons' frames
    states=$(python3 "$(dirname "$0")/screen_contrast.py" faces "$up" $((bx + 2)) $((by + 2)) $((pw - 4)) $((ph - 4)) \
               "$down" $((bx + 2)) $((by + 2)) $((pw - 4)) $((ph - 4)))
    lightest=$(python3 "$(dirname "$0")/screen_contrast.py" lightest "$up" "$px" "$py" $((3 * pw)) $((4 * ph)))
    limit=${limits[$level]}
    echo "touch level $level: readout contrast $rows; \"Rastro\" up against down $states (faces); the buttons' lightest pixel $lightest (at most $limit)" \
      | tee -a "$OUT/measures.txt"
    python3 - "$limit" "$lightest" ${states%% *} $rows <<'EOF' || fail "the touch panel at night level $level measures wrong"
import sys
limit, lightest, states = map(float, sys.argv[1:4])
rows = [float(r) for r in sys.argv[4:]]
problems = []
if min(rows) < 3.0:
    problems.append("readouts at %.2f:1" % min(rows))
if states < max(rows) - 0.02:
    problems.append("\"Rastro\" up and down at %.2f:1, the readouts at %.2f:1" % (states, max(rows)))
if lightest > limit:
    problems.append("a button's pixel (%.3f) lighter than the level's ink %.3f" % (lightest, limit))
sys.exit("; ".join(problems) or None)
EOF
  done
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
  echo "all touch steps done"
}

rm -f "$OUT/measures.txt"
if [ "$MODE" = touch ]; then
  printf '[Screen]\r\nMode=1\r\n' >> "$HOME_DIR/orvodef.ini"
  touch_levels
  exit 0
fi

start_main_window
# the work areas' windows name the chart by its own header's id: any repaint will do
await_start_chart ""
sleep 2
origin
xdotool mousemove $((CX + CW / 2)) $((CY + 400))
sleep 0.5
shot 01-day
OVERVIEW_NAME='^RadaDore$'
OVERVIEW=$(program_window "$OVERVIEW_NAME" 20)
[ -n "$OVERVIEW" ] || echo "no overview window by day"
measure 01-day 0 1.01 || fail "the day screen measures wrong"
overview_placed 01-day 40 || fail "the overview is out of place by day"
DAY_CHROME=$(mean_grey "$OUT/01-day.png" "$CW" 50 "$CX" "$CY")
echo "day chrome $DAY_CHROME"
[ "$DAY_CHROME" -gt 128 ] || fail "the day chrome is dark ($DAY_CHROME)"

# "Volta tela normal" where the program placed it on the toolbar: over none
# of the toolbar's shown buttons
return_button_clear() {
  local fl ft fw fh l t w h b
  read -r fl ft fw fh <<<"$(bar_place FSButton)"
  [ -n "$fh" ] || { echo "no place of the return button on the toolbar"; return 1; }
  echo "return button at $fl,$ft ${fw}x$fh on the toolbar"
  for b in 1 2 3 4 13 30 31 29 5 7 25 21 22 11 12 23; do
    read -r l t w h <<<"$(bar_place "SpeedButton$b")"
    if [ "$fl" -lt $((l + w)) ] && [ "$l" -lt $((fl + fw)) ] && [ "$ft" -lt $((t + h)) ] && [ "$t" -lt $((ft + fh)) ]; then
      echo "the return button covers SpeedButton$b ($l,$t ${w}x$h)"
      return 1
    fi
  done
}

# the menu bar is about 25 px high by day; the toolbar's button below it
press 40
shot 02-night-1
return_button_clear || fail "the return button hides a toolbar button"
measure 02-night-1 1 0.528 || fail "night level 1 measures wrong"
overview_placed 02-night-1 19 || fail "the overview is out of place at night level 1"
origin
NIGHT_CHROME=$(mean_grey "$OUT/02-night-1.png" "$CW" 30 "$CX" "$CY")
echo "night chrome $NIGHT_CHROME"
[ "$NIGHT_CHROME" -lt 64 ] || fail "the chrome is not dark at night ($NIGHT_CHROME)"

press 19
shot 03-night-2
measure 03-night-2 2 0.306 || fail "night level 2 measures wrong"
overview_placed 03-night-2 19 || fail "the overview is out of place at night level 2"
# the other chart window activated between two levels
xdotool key --clearmodifiers ctrl+Tab
sleep 1
shot 04-other-window
press 19
shot 05-night-3
measure 05-night-3 3 0.189 || fail "night level 3 measures wrong"
overview_placed 05-night-3 19 || fail "the overview is out of place at night level 3"
press 19
shot 06-day-again
overview_placed 06-day-again 40 || fail "the overview is out of place back by day"
origin
AGAIN=$(mean_grey "$OUT/06-day-again.png" "$CW" 50 "$CX" "$CY")
echo "day chrome again $AGAIN"
# the menu bar and the toolbar right of the overview window (which opens
# beside the object bar, and which the window manager may place elsewhere)
# pixel for pixel as by day
region="$((CW - 300))x50+$((CX + 300))+$CY"
convert "$OUT/01-day.png" -crop "$region" +repage "$HOME_DIR/day.png"
convert "$OUT/06-day-again.png" -crop "$region" +repage "$HOME_DIR/again.png"
DIFFERENT=$(compare -metric AE "$HOME_DIR/day.png" "$HOME_DIR/again.png" null: 2>&1 || true)
echo "chrome pixels changed: $DIFFERENT"
[ "$DIFFERENT" = 0 ] || fail "the day chrome differs after four presses ($DIFFERENT pixels)"

# the options dialog's "Interfaces" tab and its "Testa NMEA" button; the
# monitor's "grava no log" box (its text) and, about its box, the strip below
# the monitor's lines between the "Clipboard" button and the text (DejaVu
# Sans, as scripts/setup installs it)
xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+e sleep 0.5 key s
OPTIONS=$(program_window '^Op.*es$' 100)
[ -n "$OPTIONS" ] || { shot 07-no-options; fail "no options dialog"; }
sleep 0.5
click_at "$OPTIONS" 320 17
click_at "$OPTIONS" 52 290
MONITOR=$(program_window '^Teste da interface dados$' 100)
[ -n "$MONITOR" ] || { shot 07-no-monitor; fail "the button showed no monitor"; }
xdotool windowactivate --sync "$OPTIONS" key --clearmodifiers Escape 2>/dev/null || true
window_gone '^Op.*es$' || fail "the options dialog stayed open"
press 40
press 19
press 19
# ticked, then empty: both with the box's focus from the first click
click_at "$MONITOR" 240 298
xdotool mousemove $((CX + CW - 100)) $((CY + 60))
sleep 0.7
shot 07-box-ticked
click_at "$MONITOR" 240 298
xdotool mousemove $((CX + CW - 100)) $((CY + 60))
sleep 0.7
shot 08-box-empty
read -r MX MY <<<"$(corner "$MONITOR")"
convert "$OUT/07-box-ticked.png" -depth 8 "$HOME_DIR/ticked.ppm"
convert "$OUT/08-box-empty.png" -depth 8 "$HOME_DIR/empty.ppm"
BOX=$(python3 "$(dirname "$0")/screen_contrast.py" toggled "$HOME_DIR/ticked.ppm" "$HOME_DIR/empty.ppm" \
        $((MX + 180)) $((MY + 286)) 56 24)
origin
ROWS=$(python3 "$(dirname "$0")/screen_contrast.py" blocks "$HOME_DIR/empty.ppm" \
         $((CX + CW - 208)) $((CY + 100)) 200 640 6)
echo "level 3: \"grava no log\" ticked against empty $BOX (changed pixels), readout contrast $ROWS" \
  | tee -a "$OUT/measures.txt"
python3 - $BOX -- $ROWS <<'EOF' || fail "the monitor's box at night level 3 measures wrong"
import sys
args = sys.argv[1:]
box, changed = float(args[0]), int(args[1])
rows = [float(r) for r in args[args.index("--") + 1:]]
if changed < 10:
    sys.exit("the box looks the same ticked and empty (%d pixels changed)" % changed)
if box < max(rows) - 0.02:
    sys.exit("the box ticked and empty at %.2f:1, the readouts at %.2f:1" % (box, max(rows)))
EOF
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"

#!/usr/bin/env bash
# The arrival question under a real X server, over the whole program on the
# demo with its feed: a work area opened at start holds a route of three
# waypoints, the first with an arrival radius of 2 M around the ship; the
# route list's "Navega" starts it, with the black box and a track recording.
# The question "Você atingiu o raio de chegada ..." comes and is left open
# for 30 s, in which the position the program shows moves on, the own ship
# is drawn elsewhere, the black-box file grows and the track gets records;
# then Yes goes on to the second waypoint: the destination readout changes,
# and the lines the close logs name 002 of R. A PNG of the screen each step.
# Usage: arrival_question_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
source "$(dirname "$0")/program_close.sh"
export VELMORA_TRACE_PAINT=1

# the black box on, a record every 5 s, in the program folder
sed -i 's/^Enabled=N/Enabled=Y/' "$HOME_DIR/orvodef.ini"
printf '[BlackBox]\r\nSaveInterval=5\r\n' >>"$HOME_DIR/orvodef.ini"
grep -q '^Enabled=Y' "$HOME_DIR/orvodef.ini" || fail "the black box could not be switched on"
mkdir -p "$HOME_DIR/Data/Tracks" "$HOME_DIR/Data/autoload" "$HOME_DIR/Data/rota"
# the demo's ship starts at 28°59.34'N 089°08.10'W heading ENE at 5 knots
wpt() {
  printf '[Waypoint]\r\nName=%s\r\nLatitude=%s\r\nLongitude=%s\r\nRadius=%s\r\n' "$1" "$2" "$3" "$4" \
    >"$HOME_DIR/Data/rota/$1.wpt"
}
wpt 001 28.990000 -89.130000 2
wpt 002 28.995000 -89.110000 0.05
wpt 003 29.000000 -89.090000 0.05
printf '[Route]\r\nName=R\r\nWp0=%s\r\nWp1=%s\r\nWp2=%s\r\n' "$HOME_DIR/Data/rota/001.wpt" \
  "$HOME_DIR/Data/rota/002.wpt" "$HOME_DIR/Data/rota/003.wpt" >"$HOME_DIR/Data/rota/R.rte"
printf '[Chart]\r\nFileName=%s\r\nLatitude=28.9900\r\nLongitude=-89.1300\r\n[Routes]\r\nRt0=%s\r\n' \
  "$HOME_DIR/Cartas/11361_3.KAP" "$HOME_DIR/Data/rota/R.rte" >"$HOME_DIR/Data/autoload/rota.wka"

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 3
shot 01-start

# 1. a track: "Rastro", "Grava"; its properties: a record at least every
# second ("Intervalo maior que", its third field), "Ok"
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+r sleep 0.5 key g
PROPS=$(program_window '^Propriedades do Rastro' 100)
[ -n "$PROPS" ] || { shot 02-no-track; fail "no track properties"; }
sleep 0.5
xdotool mousemove --window "$PROPS" 234 165 sleep 0.2 click --repeat 3 1 sleep 0.2 type 1
sleep 0.3
shot 02-track
xdotool key Return
window_gone '^Propriedades do Rastro' || fail "the track properties did not close on Ok"
TRACK=$(ls -t "$HOME_DIR"/Data/Tracks/*.trk 2>/dev/null | head -1 || true)
[ -n "$TRACK" ] || fail "no track recording"
echo "track $TRACK"

# 2. the route list ("Objetos", "Listar", "Rotas": "r" stops on the first of
# two items with the letter), its first row, "Navega"
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key l sleep 0.5 key r sleep 0.3 key Return
LIST=$(program_window '^Lista de rotas' 100)
[ -n "$LIST" ] || { shot 03-no-list; fail "no route list"; }
sleep 0.5
xdotool mousemove --window "$LIST" 60 40 sleep 0.2 click 1
sleep 0.3
shot 03-route-list
# "Navega": the third button of the second row under the grid
eval "$(xdotool getwindowgeometry --shell "$LIST")"
xdotool mousemove --window "$LIST" $(( WIDTH / 2 )) $(( HEIGHT - 18 )) sleep 0.2 click 1
window_gone '^Lista de rotas' || { shot 04-list-stays; fail "the route list did not close on Navega"; }

# 3. the arrival question comes and is left open
ASK=$(program_window '^Atenção$' 100)
[ -n "$ASK" ] || { shot 04-no-question; fail "no arrival question"; }
sleep 0.5
shot 04-question
# the black box's file, named by its start time, in the log folder
BOX=$(find "$HOME_DIR" -regextype egrep -regex '.*/[0-9]{6}_[0-9]{6}\.trk' | head -1)
[ -n "$BOX" ] || fail "no black-box file"
echo "black box $BOX"
last_paint() { paints | grep '^carta=11361_3 fix=[-0-9]' | tail -1; }
records() { grep -c '^[GEF],' "$1" || true; }
# the Lat/Lon readout, the first instrument at the right edge of a 1280 x 800 screen
readout() { convert "$OUT/$1.png" -crop 200x50+1075+140 +repage "$OUT/$1-latlon.png"; md5sum <"$OUT/$1-latlon.png"; }
# the destination readout (WPT), the eighth of the same column
destination() { convert "$OUT/$1.png" -crop 200x40+1075+458 +repage "$OUT/$1-destination.png"; md5sum <"$OUT/$1-destination.png"; }
P0=$(last_paint)
R0=$(readout 04-question)
B0=$(stat -c %s "$BOX")
T0=$(records "$TRACK")
echo "at the question: $P0; black box $B0 bytes; track $T0 records"
sleep 15
shot 05-question-15s
sleep 15
shot 06-question-30s
P1=$(last_paint)
R1=$(readout 06-question-30s)
B1=$(stat -c %s "$BOX")
T1=$(records "$TRACK")
echo "30 s later:      $P1; black box $B1 bytes; track $T1 records"
xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Atenção$' >/dev/null 2>&1 \
  || fail "the question closed by itself"
read -r _ FIX0 LON0 SHIP0 SHIPY0 _ <<<"$P0"
read -r _ FIX1 LON1 SHIP1 SHIPY1 _ <<<"$P1"
[ "$FIX0 $LON0" != "$FIX1 $LON1" ] || fail "the position stayed at $FIX0 $LON0 while the question was open"
[ "$SHIP0 $SHIPY0" != "$SHIP1 $SHIPY1" ] || fail "the own ship stayed at $SHIP0 $SHIPY0 while the question was open"
[ "$R0" != "$R1" ] || fail "the Lat/Lon readout did not change while the question was open"
[ "$B1" -gt "$B0" ] || fail "the black box did not grow while the question was open"
[ "$T1" -ge $(( T0 + 5 )) ] || fail "the track got $((T1 - T0)) records in 30 s while the question was open"

# 4. Yes: on to the second waypoint; the question goes, the updates go on,
# the destination readout changes from the first waypoint to the second
xdotool windowactivate --sync "$ASK" key --clearmodifiers Return
window_gone '^Atenção$' || { shot 07-question-stays; fail "the question did not close on Yes"; }
sleep 3
shot 07-after-yes
P2=$(last_paint)
[ "$P2" != "$P1" ] || fail "no update after the answer"
D1=$(destination 06-question-30s)
D2=$(destination 07-after-yes)
[ "$D1" != "$D2" ] || fail "the destination readout did not change on Yes"

# 5. the program, closed through its own question, names the second
# waypoint of the route as its destination in the lines it logs
close_program keep 08
AT_CLOSE=$(grep -a ' Nave lat=' "$HOME_DIR/log.txt" | tail -1 | tr -d '\r')
echo "at the close: $AT_CLOSE"
[[ "$AT_CLOSE" == *" wpt=002 rte=R" ]] || fail "after Yes the destination is not 002 of R: $AT_CLOSE"
echo "all steps done"

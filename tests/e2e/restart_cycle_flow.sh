#!/usr/bin/env bash
# Twenty starts and closes of the real program with the close question's box
# ticked, on the demo with its feed: the first start opens objects of every
# kind (three waypoints, a route out and back over them, a zone, a text, an
# icon, an estimated position, a track being recorded), each close saves
# them and the next start opens them again. After the first close the data
# folder's list of files stays the same (the auto-load copies, named by the
# time of each close, are counted instead), every object comes back with the
# same name and position, the route with the same legs over the same three
# waypoint files, and the track records on in its own file.
# Usage: restart_cycle_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
CYCLES=${RESTART_CYCLES:-20}
source "$(dirname "$0")/demo_session.sh"
# shellcheck source=program_close.sh
source "$(dirname "$0")/program_close.sh"
export VELMORA_TRACE_PAINT=1
hide_instrument_windows "$HOME_DIR/orvodef.ini"
python3 "$SOURCE/tests/e2e/restart_objects.py" seed "$HOME_DIR/Data" "$HOME_DIR/Cartas/11361_3.KAP" 28.989 -89.135

data_files() {
  (cd "$HOME_DIR/Data" && find . -type f ! -path './autoload/*' | sort)
}
objects() {
  python3 "$SOURCE/tests/e2e/restart_objects.py" state "$HOME_DIR/Data"
}

objects >"$OUT/objects-seed.txt" || fail "the seed names missing files"
first_files=""
first_objects=""
for cycle in $(seq "$CYCLES"); do
  : >"$HOME_DIR/log.txt"
  start
  for _ in $(seq 200); do paints | grep -q '^carta=11361_3' && break; sleep 0.1; done
  paints | grep -q '^carta=11361_3' || { shot "cycle-$cycle-no-chart"; fail "start $cycle shows no 11361_3"; }
  grep -a -q ' Autoload .*\.wka' "$HOME_DIR/log.txt" || fail "start $cycle opened no saved work area"
  # the feed adds records to the recording track meanwhile
  sleep 2
  [ "$cycle" -eq 1 ] || [ "$cycle" -eq "$CYCLES" ] && shot "cycle-$cycle"
  close_program keep "cycle-$cycle"
  areas=$(find "$HOME_DIR/Data/autoload" -maxdepth 1 -iname '*.wka' | wc -l)
  [ "$areas" -eq 1 ] || fail "after close $cycle the autoload folder holds $areas work areas"
  files=$(data_files)
  now=$(objects) || fail "after close $cycle the work area names missing files"
  if [ "$cycle" -eq 1 ]; then
    first_files="$files"
    first_objects="$now"
    echo "$files" >"$OUT/files-after-first-close.txt"
    echo "$now" >"$OUT/objects-after-first-close.txt"
    echo "$now" | grep -q '^Route Vai e volta Ida A.wpt Ida B.wpt Ida C.wpt Ida B.wpt Ida A.wpt$' \
      || fail "the route out and back does not come back over its three waypoint files: $now"
    echo "$now" | grep -q '^Track gravando.trk Y$' || fail "the recording track is not saved as recording: $now"
    [ "$(echo "$now" | grep -c '^Waypoints ')" -eq 3 ] || fail "not three waypoints: $now"
    for kind in Areas Anotas Icones EPos; do
      echo "$now" | grep -q "^$kind " || fail "no $kind object saved: $now"
    done
  else
    [ "$files" = "$first_files" ] || { diff <(echo "$first_files") <(echo "$files") || true; \
      fail "close $cycle changed the data folder's files"; }
    [ "$now" = "$first_objects" ] || { diff <(echo "$first_objects") <(echo "$now") || true; \
      fail "close $cycle changed the objects"; }
  fi
  echo "cycle $cycle: $(echo "$files" | wc -l) files, $(echo "$now" | wc -l) objects"
done
# the seed's objects, kept by name and position
diff <(sed 's/ $//' "$OUT/objects-seed.txt" | grep -v '^Route\|^Track' | sed 's/^\([A-Za-z]*\) \([^0-9-]*\) .*/\1 \2/' | sort) \
     <(echo "$first_objects" | grep -v '^Route\|^Track' | sed 's/^\([A-Za-z]*\) \([^0-9-]*\) .*/\1 \2/' | sort) \
  || fail "the objects saved are not the seed's"
records=$(wc -l <"$HOME_DIR/Data/Tracks/gravando.trk")
[ "$records" -ge 1 ] || fail "the recording track holds no record after $CYCLES starts"
echo "$CYCLES starts and closes: the same $(echo "$first_files" | wc -l) files, the same objects;" \
     "the recording track holds $records records"

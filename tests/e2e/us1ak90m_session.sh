# Sourced by the flows that run the whole program on the S-57 cell US1AK90M:
# a program folder whose settings load the vector kernel at the start, list
# the folder of cells as the only chart folder and put the ship inside the
# cell off Prudhoe Bay by dead reckoning, without a GPS; a real X server with
# a window manager. Expects SOURCE, CELLS and OUT; gives what x_session.sh
# gives. Exits 77 (skipped) when the cell is not there.
if [ -z "$(find "$CELLS" -iname 'US1AK90M.000' 2>/dev/null | head -1)" ]; then
  echo "no US1AK90M under $CELLS: skipped"
  exit 77
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png
# shellcheck source=x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# The ship's outline comes from the shipped symbols.
printf '[Vessel]\r\nMode=2\r\nLatitude=70.4000\r\nLongitude=-148.5000\r\n[GPS]\r\nSerialPort=NULL\r\n[Term]\r\nShow=N\r\n[Chart]\r\nRestoreWorkArea=N\r\n[BlackBox]\r\nEnabled=N\r\n[S57]\r\nActivateOnOpening=Y\r\n[ChartDirectories]\r\npath0=%s\r\n' \
  "$CELLS" >"$HOME_DIR/orvodef.ini"
# the instrument windows would cover the cell's right part in the pictures
hide_instrument_windows "$HOME_DIR/orvodef.ini"
mkdir -p "$HOME_DIR/Cartas"
cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
export VELMORA_HOME="$HOME_DIR"
export VELMORA_TRACE_PAINT=1
start_x_session

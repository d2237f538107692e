#!/usr/bin/env bash
# The terrain flow over a chart folder that holds raster charts and the S-57
# cell side by side: the window the start opens over the cell must show the
# cell, not the base grid, so that the vector chart's properties, their
# terrain and the 3-D view are reached from its popup as in a folder of
# cells alone.
# Usage: mixed_folder_terrain_flow.sh <velmora binary> <source folder> <data folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
DATA="$3"
OUT="$4"
CELL=$(find "$DATA/s57" -iname 'US1AK90M.000' 2>/dev/null | head -1)
if [ -z "$CELL" ] || [ -z "$(find "$DATA/kap" -maxdepth 1 -iname '*.kap' 2>/dev/null | head -1)" ]; then
  echo "no US1AK90M or no raster charts under $DATA: skipped"
  exit 77
fi
MIXED="$(mktemp -d)"
trap 'rm -rf "$MIXED"' EXIT
cp "$DATA"/kap/*.KAP "$DATA"/kap/*.kap "$MIXED/" 2>/dev/null || true
cp "$(dirname "$CELL")"/US1AK90M.* "$MIXED/"
ls "$MIXED"
# a child, not exec: the folder goes when the flow ends
bash "$(dirname "$0")/terrain_view_flow.sh" "$VELMORA" "$SOURCE" "$MIXED" "$OUT"

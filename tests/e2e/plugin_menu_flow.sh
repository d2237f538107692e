#!/usr/bin/env bash
# A plug-in from the "Plugins" menu under a real X server, on the demo: the
# plug-in (a script in a folder with blanks in its name) gets the ship's
# position as its two arguments, runs in the plugins folder with /dev/null
# for its streams and none of the plotter's files, finds pos.ini written,
# and keeps running after the plotter ends; the plotter starts again while
# it runs. A PNG per step.
# Usage: plugin_menu_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

PLUGINS="$HOME_DIR/plugins"
mkdir -p "$PLUGINS"
printf '[Plugin]\r\nTitle=Maré de bordo\r\n' > "$PLUGINS/maré de bordo.pli"
cat > "$PLUGINS/maré de bordo.plg" <<'PLUGIN'
#!/bin/sh
# the shell's own descriptors, listed by a child so that no pipe of ours shows
find /proc/$$/fd -mindepth 1 -fprintf fds.tmp '%f %l\n'
printf '%s %s\n' "$1" "$2" > args.tmp
cp pos.ini seen-pos.ini 2>/dev/null || true
echo $$ > pid.tmp
mv fds.tmp fds.txt; mv pid.tmp pid.txt; mv args.tmp args.txt
exec sleep 600
PLUGIN
chmod +x "$PLUGINS/maré de bordo.plg"
PLUGIN_PID=""
stop_plugin() { if [ -n "$PLUGIN_PID" ]; then kill "$PLUGIN_PID" 2>/dev/null || true; fi; }
trap 'stop_plugin; cleanup' EXIT

start_main_window
await_start_chart 11361_3
sleep 2
# the position file follows the ship once the menu is built
for _ in $(seq 100); do [ -f "$PLUGINS/pos.ini" ] && break; sleep 0.1; done
[ -f "$PLUGINS/pos.ini" ] || { shot 01-no-position-file; fail "no pos.ini"; }
grep -q '^latitude=[0-9]\{7\}[NS]' "$PLUGINS/pos.ini" || fail "pos.ini: $(cat "$PLUGINS/pos.ini")"
shot 01-started

# "Plugins" (Alt+P) opens on its first item, the plug-in
xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+p
sleep 1
shot 02-plugins-menu
xdotool key --clearmodifiers Return
for _ in $(seq 100); do [ -f "$PLUGINS/args.txt" ] && break; sleep 0.1; done
shot 03-after-the-item
[ -f "$PLUGINS/args.txt" ] || fail "the plug-in did not run"
PLUGIN_PID=$(cat "$PLUGINS/pid.txt")
echo "arguments: $(cat "$PLUGINS/args.txt")"
grep -q '^[0-9]\{7\}[NS] [0-9]\{8\}[EW]$' "$PLUGINS/args.txt" || fail "arguments: $(cat "$PLUGINS/args.txt")"
[ -f "$PLUGINS/seen-pos.ini" ] || fail "the plug-in found no pos.ini"
echo "descriptors of the plug-in:"; cat "$PLUGINS/fds.txt"
while read -r fd target; do
  if [ "$fd" -le 2 ] && [ "$target" != /dev/null ]; then fail "descriptor $fd is $target"; fi
  case "$target" in
    "$HOME_DIR"/*) [ "$target" = "$PLUGINS/maré de bordo.plg" ] || fail "the plug-in holds $target" ;;
    socket:*|pipe:*|anon_inode:*) [ "$fd" -gt 2 ] && fail "the plug-in holds $target of the plotter" ;;
  esac
done < "$PLUGINS/fds.txt"
[ "$(awk '{print $4}' "/proc/$PLUGIN_PID/stat")" != "$APP_PID" ] || fail "the plug-in is the plotter's child"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

# the plotter ends; the plug-in keeps running, and the plotter starts again beside it
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
kill -0 "$PLUGIN_PID" 2>/dev/null || fail "the plug-in ended with the plotter"
rm -f "$HOME_DIR/log.txt"
start_main_window
await_start_chart 11361_3
sleep 1
shot 04-restarted
kill -0 "$PLUGIN_PID" 2>/dev/null || fail "the plug-in ended"
echo "all steps done"

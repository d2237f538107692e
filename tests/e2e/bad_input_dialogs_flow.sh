#!/usr/bin/env bash
# Dialogs given bad input under a real X server, over the whole program on the
# demo: "Opções" with "Raio Wpt." -1, "Rota por coordenadas" with no name and
# no waypoint, the sharing window's "Adicionar" with the address 999.1.1.1,
# and the own ship's properties with a new contact beside a circle radius
# "abc". Each Ok is refused with a message on top that names the field and
# says what is wrong, the dialog stays open, and once the user gives up
# nothing has changed: after the program's close (work area kept) the
# settings file holds the radius, the contact and the server list it had, and
# the data folder no route. A PNG of the screen at each step.
# Usage: bad_input_dialogs_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
# shellcheck source=program_close.sh
source "$(dirname "$0")/program_close.sh"
export VELMORA_TRACE_PAINT=1
hide_instrument_windows "$HOME_DIR/orvodef.ini"

# Where the flow clicks, in each window's client area (DejaVu Sans, as
# scripts/setup installs it): the options dialog's "Limites" and "Rede" tabs,
# its "Cliente/Servidor" button; the sharing window's "Adicionar" on its
# "Cliente" page; the toolbar's "GPS"; the ship's properties' "Contato",
# "Círculo 1 (raio)" and "Ok".
TAB_LIMITES_X=258 TAB_REDE_X=384 TAB_Y=17
SHARING_BUTTON_X=69 SHARING_BUTTON_Y=384
ADD_X=86 ADD_Y=189
GPS_BUTTON_X=1255 GPS_BUTTON_Y=55
CONTACT_X=458 CONTACT_Y=273 CIRCLE_X=458 CIRCLE_Y=189 VESSEL_OK_X=423 VESSEL_OK_Y=342
# "Opções" and "Atenção": xdotool's reading of a title outside ASCII depends on its locale
OPTIONS_PATTERN='^Op.*es$'

# The number of the program's visible windows whose title matches.
count_windows() {
  xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | wc -l
}
# The program's window on top of every other, as the window manager stacks them.
top_window() {
  local id
  id=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g' | tr ' ' '\n' | tail -1)
  printf '%d' "$id"
}
# The window on top is one of the title, other than the window given (the
# dialog that asked): a message or a question hidden behind another window
# leaves the user before a program that no longer answers.
on_top() {
  local pattern="$1" other="$2" what="$3" top
  top=$(top_window)
  [ "$top" != "$other" ] && xdotool getwindowname "$top" 2>/dev/null | grep -Eq "$pattern" \
    || fail "$what is not on top: $(xdotool getwindowname "$top" 2>/dev/null)"
}
# Waits up to 5 s for a second window of the title (the message box, which
# takes its dialog's caption) and answers it with Return; the dialog must
# still show after it.
refused() {
  local pattern="$1" step="$2" what="$3" dialog="$4"
  for _ in $(seq 50); do [ "$(count_windows "$pattern")" -ge 2 ] && break; sleep 0.1; done
  [ "$(count_windows "$pattern")" -ge 2 ] || { shot "$step-no-message"; fail "$what: Ok showed no message"; }
  sleep 0.5
  shot "$step"
  on_top "$pattern" "$dialog" "$what: the message"
  xdotool key --clearmodifiers Return
  sleep 0.7
  [ "$(count_windows "$pattern")" -eq 1 ] || { shot "$step-after"; fail "$what: the dialog did not stay open alone"; }
  shot "$step-dialog-stays"
}

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 2
shot 01-main

# 1. "Opções" (Alt+E, S), "Limites": "Raio Wpt." is the page's first field
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key s
OPTIONS=$(program_window "$OPTIONS_PATTERN" 100)
[ -n "$OPTIONS" ] || { shot 02-no-options; fail "no options dialog"; }
sleep 0.5
click_at "$OPTIONS" "$TAB_LIMITES_X" "$TAB_Y"
xdotool key Tab sleep 0.2 key ctrl+a type -- "-1"
sleep 0.3
shot 02-radius-typed
xdotool key Return
refused "$OPTIONS_PATTERN" 03-radius-refused "Raio Wpt. -1" "$OPTIONS"
xdotool windowactivate --sync "$OPTIONS" key --clearmodifiers Escape
window_gone "$OPTIONS_PATTERN" || { shot 03-options-stay; fail "Esc left the options dialog open"; }

# 2. "Rota por coordenadas" (Alt+O, C, the fourth item) with no name and no
# waypoint: its "Ok" is refused on the name
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key c sleep 0.5 \
  key --delay 150 Down Down Down Return
EDITOR=$(program_window '^Edita rota$' 100)
[ -n "$EDITOR" ] || { shot 04-no-editor; fail "no route editor"; }
sleep 0.7
shot 04-route-editor
eval "$(xdotool getwindowgeometry --shell "$EDITOR")"
click_at "$EDITOR" $((WIDTH - 150)) $((HEIGHT - 20))
refused '^Edita rota$' 05-route-refused "Rota por coordenadas without a name" "$EDITOR"
xdotool windowactivate --sync "$EDITOR" key --clearmodifiers Escape
window_gone '^Edita rota$' || { shot 05-editor-stays; fail "Esc left the route editor open"; }

# 3. the sharing window from "Opções", "Rede"; its "Cliente" page's
# "Adicionar" asked 999.1.1.1: refused and asked again, then given up
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key s
OPTIONS=$(program_window "$OPTIONS_PATTERN" 100)
[ -n "$OPTIONS" ] || { shot 06-no-options; fail "no options dialog the second time"; }
sleep 0.5
click_at "$OPTIONS" "$TAB_REDE_X" "$TAB_Y"
click_at "$OPTIONS" "$SHARING_BUTTON_X" "$SHARING_BUTTON_Y"
SHARING=$(program_window '^Cliente/Servidor$' 100)
[ -n "$SHARING" ] || { shot 06-no-sharing; fail "the button showed no sharing window"; }
sleep 0.5
xdotool windowactivate --sync "$SHARING" key --clearmodifiers ctrl+Tab
sleep 0.7
shot 06-sharing-client
click_at "$SHARING" "$ADD_X" "$ADD_Y"
QUERY=$(program_window '^Novo servidor$' 50)
[ -n "$QUERY" ] || { shot 07-no-query; fail "\"Adicionar\" asked nothing"; }
xdotool windowactivate --sync "$QUERY" key ctrl+a type "999.1.1.1"
shot 07-address-typed
xdotool key Return
# the question closes, the message (with the same caption) says what is wrong,
# then the question comes again with the address as typed
sleep 1
[ -n "$(program_window '^Novo servidor$' 50)" ] || { shot 08-no-message; fail "999.1.1.1: no message"; }
shot 08-address-refused
on_top '^Novo servidor$' "$SHARING" "999.1.1.1: the message"
xdotool key --clearmodifiers Return
sleep 1
[ -n "$(program_window '^Novo servidor$' 50)" ] || { shot 09-not-asked-again; fail "999.1.1.1: not asked again"; }
shot 09-address-asked-again
on_top '^Novo servidor$' "$SHARING" "999.1.1.1: the question asked again"
xdotool key --clearmodifiers Escape
window_gone '^Novo servidor$' || { shot 09-query-stays; fail "Esc left the question open"; }
xdotool windowactivate --sync "$SHARING" key --clearmodifiers Escape 2>/dev/null || true
window_gone '^Cliente/Servidor$' || xdotool windowactivate --sync "$SHARING" key --clearmodifiers alt+F4
xdotool windowactivate --sync "$OPTIONS" key --clearmodifiers Escape 2>/dev/null || true
window_gone "$OPTIONS_PATTERN" || fail "the options dialog does not close"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

# 4. the own ship's properties ("GPS" on the toolbar): a new contact typed
# beside a circle radius "abc"; Ok is refused on the radius, and the contact
# is not kept once the dialog is given up
click_at "$MAIN" "$GPS_BUTTON_X" "$GPS_BUTTON_Y"
VESSEL=$(program_window '^Propriedades da Nave$' 100)
[ -n "$VESSEL" ] || { shot 10-no-vessel; fail "\"GPS\" showed no ship's properties"; }
sleep 0.7
shot 10-vessel
click_at "$VESSEL" "$CONTACT_X" "$CONTACT_Y"
xdotool key ctrl+a type "TESTE"
click_at "$VESSEL" "$CIRCLE_X" "$CIRCLE_Y"
xdotool key ctrl+a type "abc"
shot 11-vessel-typed
click_at "$VESSEL" "$VESSEL_OK_X" "$VESSEL_OK_Y"
refused '^Propriedades da Nave$' 12-vessel-refused "Círculo 1 abc" "$VESSEL"
xdotool windowactivate --sync "$VESSEL" key --clearmodifiers Escape
window_gone '^Propriedades da Nave$' || { shot 12-vessel-stays; fail "Esc left the ship's properties open"; }

# 5. the close, with the work area kept: the settings and the data folder are
# as the start left them
close_program toggle 10
INI="$HOME_DIR/orvo.ini"
key() { sed -n "/^\[$1\]/,/^\[/p" "$INI" | sed -n "s/^$2=//p" | tr -d '\r'; }
radius=$(key Defaults WptRadius)
echo "WptRadius=$radius"
[ "$radius" = "0.050000" ] || fail "the waypoint radius changed to \"$radius\""
contact=$(key Vessel Contact)
echo "Contact=$contact"
[ "$contact" != "TESTE" ] || fail "the ship's contact was kept from a refused Ok"
servers=$(sed -n 's/^Srv[0-9]*=//p' "$INI" | tr -d '\r' | grep -c . || true)
[ "$servers" -eq 0 ] || fail "the server list holds $servers rows: $(grep '^Srv' "$INI")"
routes=$(find "$HOME_DIR/Data" -iname '*.rte' | wc -l)
[ "$routes" -eq 0 ] || fail "a route was made: $(find "$HOME_DIR/Data" -iname '*.rte')"
python3 "$SOURCE/tests/e2e/restart_objects.py" state "$HOME_DIR/Data" >"$OUT/objects.txt" || true
grep -qi '^route' "$OUT/objects.txt" && fail "the work area holds a route: $(cat "$OUT/objects.txt")"
echo "all steps done"

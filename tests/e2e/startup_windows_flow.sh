#!/usr/bin/env bash
# The start's own windows under a real X server with a window manager:
# restricted mode's prompt, the terms and the splash. A start with "-r" and
# the wrong word stays restricted (no menus, the terms without their reset),
# is accepted and runs; a start with the word after "-r" leaves restricted
# mode; refusing the terms ends the program at once with the working
# settings stored as orvo.ini. A PNG of the screen after each step.
# Usage: startup_windows_flow.sh <velmora binary> <output folder>
set -euo pipefail
VELMORA="$1"
OUT="$2"
mkdir -p "$OUT"
rm -f "$OUT"/*.png
source "$(dirname "$0")/x_session.sh"
export VELMORA_HOME="$HOME_DIR"
start_x_session

mkdir -p "$HOME_DIR/Cartas"
SETTINGS='[GPS]\r\nSerialPort=NULL\r\n[Term]\r\nShow=Y\r\n[Chart]\r\nRestoreWorkArea=N\r\n[S57]\r\nActivateOnOpening=N\r\n'
printf "$SETTINGS"'[ChartDirectories]\r\npath0=%s\r\n' "$HOME_DIR/Cartas" >"$HOME_DIR/orvodef.ini"
printf "$SETTINGS"'[Marca]\r\nDoUsuario=1\r\n[ChartDirectories]\r\npath0=%s\r\n' "$HOME_DIR/Cartas" >"$HOME_DIR/orvo.ini"

# Starts the program with the given arguments and answers its prompt.
start_with_word() {
  "$VELMORA" "$@" >"$HOME_DIR/run.out" 2>&1 &
  APP_PID=$!
  local prompt
  prompt=$(program_window '^Velmora - Verifica.*o de modo$' 300)
  [ -n "$prompt" ] || { shot "no-prompt"; fail "no password prompt"; }
  sleep 0.3
  shot "$STEP-prompt"
  xdotool windowactivate --sync "$prompt" type --delay 20 "$WORD"
  xdotool key --clearmodifiers Return
}

terms_window() {
  TERMS=$(program_window '^Termo de Aceita.*o$' 300)
  [ -n "$TERMS" ] || { shot "$STEP-no-terms"; fail "no terms after the prompt"; }
  sleep 0.5
  shot "$STEP-terms"
}

# 1. the wrong word: restricted mode stays; accepting starts the touch layout
STEP=01 WORD=errado start_with_word -r segredo
STEP=01 terms_window
xdotool windowactivate --sync "$TERMS" key --clearmodifiers Return
WINDOW=$(program_window '^VELMORA$' 300)
[ -n "$WINDOW" ] || { shot 01-no-main; fail "no main window after the terms were accepted"; }
sleep 1.5
shot 01-restricted-main-window
for _ in $(seq 50); do ls "$HOME_DIR"/Log/*.trk >/dev/null 2>&1 && break; sleep 0.1; done
ls "$HOME_DIR"/Log/*.trk >/dev/null 2>&1 || fail "the black box made no file in the log folder"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

# 2. the word after -r leaves restricted mode; "Não Aceito" ends the run at
#    once and stores the working copy
cp "$HOME_DIR/orvo.ini" "$OUT/orvo-before.ini"
STEP=02 WORD=segredo start_with_word -r segredo
STEP=02 terms_window
xdotool windowactivate --sync "$TERMS" key --clearmodifiers Tab space
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$APP_PID" 2>/dev/null; then shot 02-still-running; fail "refusing the terms did not end the program"; fi
status=0
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 0 ] || fail "refusing the terms ended with status $status"
[ ! -e "$HOME_DIR/redov.ini" ] || fail "the working copy stayed after the terms were refused"
grep -q 'DoUsuario=1' "$HOME_DIR/orvo.ini" || fail "orvo.ini lost the user's settings"
grep -a -q 'Caixa-preta\|Tot. alvs' "$HOME_DIR/log.txt" && fail "the main window ran after the terms were refused"
echo "startup windows flow: ok"

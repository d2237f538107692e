#!/usr/bin/env bash
# Every window the menus give an entry, opened from its entry as a user does
# with the keyboard, under a real X server over the whole program on the demo:
# Alt and the menu's letter, then the item's letter or the arrow keys; each
# window must show with its title (read back from X), and Escape, or the
# window manager's close, must take it away again. Last, the restore button
# of the maximised chart window leaves the chart showing in a normal window.
# A PNG of the screen per window.
# Usage: every_window_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
hide_instrument_windows "$HOME_DIR/orvodef.ini"

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 2
shot 00-start

# The title as a pattern: letters outside ASCII match any character, since
# whether xdotool reads them depends on its locale.
title_pattern() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[].[*^$\\]/\\&/g' | LC_ALL=C sed 's/[\x80-\xff]\+/.*/g')"
}

STEP=0
# opens <title> <menu letter> <keys...>: the keys after Alt+letter reach the
# item; the window must show with the title, then close.
opens() {
  local title="$1" menu="$2"
  shift 2
  STEP=$((STEP + 1))
  local pattern
  pattern=$(title_pattern "$title")
  # a tool window the start shows (the overview) is hidden by its item first
  if [ -n "$(program_window "$pattern" 1)" ]; then
    xdotool windowactivate --sync "$MAIN" key --clearmodifiers "alt+$menu"
    sleep 0.5
    xdotool key --delay 150 "$@"
    window_gone "$pattern" || { shot "$(printf '%02d' "$STEP")-not-hidden"; fail "its item did not hide \"$title\""; }
  fi
  xdotool windowactivate --sync "$MAIN" key --clearmodifiers "alt+$menu"
  sleep 0.5
  xdotool key --delay 150 "$@"
  local w
  w=$(program_window "$pattern" 100)
  [ -n "$w" ] || { shot "$(printf '%02d' "$STEP")-no-window"; fail "no window \"$title\" after Alt+$menu $*"; }
  echo "shown: \"$(xdotool getwindowname "$w")\" (Alt+$menu $*)"
  sleep 0.7
  shot "$(printf '%02d' "$STEP")-$(printf '%s' "$title" | LC_ALL=C tr -c 'A-Za-z0-9' '_')"
  xdotool windowactivate --sync "$w" key Escape 2>/dev/null || true
  if ! window_gone "$pattern"; then
    xdotool windowactivate --sync "$w" key --clearmodifiers alt+F4 2>/dev/null || true
    window_gone "$pattern" || { shot "$(printf '%02d' "$STEP")-stays"; fail "\"$title\" does not close"; }
  fi
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after \"$title\""
  sleep 0.3
}

# Arquivo: Abrir Carta, Abrir Grid Mercator, Carregar Camada Vetorial, Abrir
# Bases de Consulta Vetorial, Abrir VorovAzezi, Salvar Como VorovAzezi, the
# export and import items, the GPS transfers, Garmin USB, the password, Sair
opens "Carta" a a
opens "Salvar Área de Trabalho" a s
opens "Exporta para XLS" a Down Down Down Down Down Down Down Down Return
opens "Importa Objetos exportados" a Down Down Down Down Down Down Down Down Down Return
opens "Converte .MAP em .KAP" a Down Down Down Down Down Down Down Down Down Down Down Down Return
opens "Envio de wpts e rotas para o GPS" a Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return
opens "Recepção de wpts e rotas do GPS" a Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return
opens "Garmin USB" a Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Return

# Exibir: Alarmes, Alarmes - história, Tela inteira, Controles da Navegação,
# Controle do PMA, Rastreador, Grid, RadaDore, Posição XY, Cursor em UTM,
# Tábua de Marés (the demo's vector kernel is on), the bars, Opções
opens "História de alarmes" e Down Return
opens "Controle do PMA" e p
opens "Radar" e Down Down Down Down Down Return
opens "RadaDore" e r
opens "Prop. do Pto de Referência" e x
opens "Tábua de Marés" e Down Down Down Down Down Down Down Down Down Down Return
opens "Opções" e s

# Objetos, Listar: Alvos, Rotas, Ícones, Marcações, Posições Estimadas,
# Rastros, Textos, Áreas, Waypoints
opens "Lista de Alvos" o l a
opens "Lista de rotas" o l Down Return
opens "Lista de Ícones" o l c
opens "Lista de Marcações" o l m
opens "Lista de Fixos de Posições Visuais" o l e
opens "Lista de Textos" o l t
opens "Lista de Áreas" o l Down Down Down Down Down Down Down Return
opens "Lista de Waypoints" o l w
# Objetos, Criar: Alvo, Rota, Rota Grande Círculo, Rota por coordenadas, Menor
# Caminho Vetorial, Ícone, Marcação, Posição Estimada, Texto, Área Circular,
# Área Poligonal, Área Poligonal por Coordenadas, Waypoint, Waypoint UTM
opens "Cálculo da rota no Grande Círculo" o c Down Down Return
opens "Edita rota" o c Down Down Down Return
opens "Edita Poligonal" o c Down Down Down Down Down Down Down Down Down Down Down Return
opens "Cria waypoint em UTM" o c Down Down Down Down Down Down Down Down Down Down Down Down Down Return
# Objetos: Listar, Criar, Limpar, Rota Grande Círculo, Super Browser, Matriz
opens "Super Browser" o Down Down Down Down Return
opens "Matriz de Objetos" o Down Down Down Down Down Return

# Rastro: Grava, Termina, Evento, Listar Rastros, Carregar Rastro
opens "Propriedades do Rastro" r g
opens "Lista de Rastros" r l

# The maximised chart window's restore button, the middle one of the three
# at the right of the menu bar: the chart window stays, at three quarters of
# the room, with the area's bare background in the room's far corner.
read -r MX MY <<<"$(corner "$MAIN")"
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
xdotool mousemove $((MX + WIDTH - 31)) $((MY + 10)) sleep 0.3 click 1
sleep 1.5
shot 98-restored
pixel() { convert "$OUT/98-restored.png" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }
read -r R G B <<<"$(pixel $((MX + WIDTH - 20)) $((MY + HEIGHT - 40)))"
echo "the room's far corner after restore: $R $G $B"
[ "$R" = "$G" ] && [ "$G" = "$B" ] && [ "$R" -lt 200 ] || fail "no bare area in the room's corner after restore"
# and the chart, not the bare area, within the window's part of the room
read -r R2 G2 B2 <<<"$(pixel $((MX + WIDTH / 4)) $((MY + HEIGHT / 3)))"
echo "inside the restored window: $R2 $G2 $B2"
[ "$R2 $G2 $B2" != "$R $G $B" ] || fail "the chart window is gone after restore"
before=$(paints | wc -l)
for _ in $(seq 50); do [ "$(paints | wc -l)" -gt "$before" ] && break; sleep 0.1; done
[ "$(paints | wc -l)" -gt "$before" ] || fail "the restored chart window no longer paints"
shot 99-end
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all $STEP windows shown and closed"

#!/usr/bin/env bash
# Runs tests of a test program that need a real X display (OpenGL windows,
# screen grabs) on a private X server of their own, on Qt's xcb platform.
# Usage: xvfb_gtest.sh [--gl] <test program> [its arguments]
set -euo pipefail
gl=0
if [ "${1:-}" = --gl ]; then gl=1; shift; fi
if [ -n "${ASAN_OPTIONS:-}" ]; then
  # libxkbcommon-x11 reads the server's keymap names with strndup past their
  # end: the sanitizer's strict string checks would stop the program before
  # its window shows. The X library's read is not ours to mend.
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
  # Mesa's software renderer leaves blocks allocated from code that is gone
  # by the exit check, so the leak report names no module a suppression could
  # match; the view's own code is leak-checked by its headless tests.
  if [ "$gl" = 1 ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

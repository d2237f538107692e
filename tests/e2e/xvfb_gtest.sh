#!/usr/bin/env bash
# Runs tests of a test program that need a real X display (OpenGL windows) on
# a private X server of their own, on Qt's xcb platform.
# Usage: xvfb_gtest.sh <test program> [its arguments]
set -euo pipefail
# libxkbcommon-x11 reads the server's keymap names with strndup past their
# end: the sanitizer's strict string checks would stop the program before
# its window shows. The X library's read is not ours to mend.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"

#!/bin/sh
# The window at 120 and 144 pixels per inch on a real X server: Xvfb with
# openbox, the density set as desktops set it (Xft.dpi in the root window's
# resources). The program's own layout rule scales the window, and nothing
# else does: the client area is the one the rule gives, and the text boxes
# have the height their font needs with two-pixel bevels on every side (the
# toolkit's own scaling would give 293 x 268 at 120 ppi, with bevels of
# three pixels on two sides).
#
#   dpi_check.sh PROGRAM CHECKER
# Exit status 77: tools missing.
set -u
program=$1
checker=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox xdotool xprop xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "dpi_check: $tool is missing; skipped" >&2
    exit 77
  fi
done
. "$here/../../support/x11_session.sh"
pid=""
trap x11_end_program EXIT INT TERM
x11_start 1024x768 || exit 1
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
failures=0

# check PPI WIDTH HEIGHT X EDIT-TOP EDIT-HEIGHT: with the text "0" of Mona
# (the face the layout is drawn for) 16 pixels high at 15 pixels and 19 at
# 18, the rule scales by 16/12 and 19/12: Edit1's top edge is 72 scaled, its
# height the "0" plus 8; X is a column through it.
check() {
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1
"
  "$program" >"$x11_session_dir/program.log" 2>&1 &
  pid=$!
  if ! window=$(x11_window "$pid"); then
    echo "FAIL $1 ppi: no window"
    failures=$((failures + 1))
    return
  fi
  sleep 0.5
  size=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  if [ "$size" = "$2x$3" ]; then
    echo "ok   $1 ppi: client area $size"
  else
    echo "FAIL $1 ppi: client area $size, wanted $2x$3"
    failures=$((failures + 1))
  fi
  if "$checker" --edit-bevel "$window" "$4" "$5" "$6"; then
    echo "ok   $1 ppi: Edit1 $6 pixels high from $5, a bevel of two pixels"
  else
    echo "FAIL $1 ppi: Edit1 not $6 pixels high from $5 with a bevel of two pixels"
    failures=$((failures + 1))
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
}
check 120 312 285 190 96 24
check 144 371 339 240 114 27

[ $failures -eq 0 ] || { echo "dpi_check: $failures failed"; exit 1; }
echo "dpi_check: all passed"

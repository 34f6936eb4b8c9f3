#!/bin/sh
# The labels at every pixel density, read from the real window through
# AT-SPI: the program on a private X display (Xvfb with openbox), the
# density set as desktops set it (Xft.dpi in the root window's resources;
# the program turns the toolkit's own scale settings off, so they would
# show nothing), in a D-Bus session of its own with its own accessibility
# bus. At each density label_check.py checks that no label overlaps another
# control and that each lies inside its parent, and prints the rectangles.
# Leaves OUTDIR/labels-192.png, the window at 192 pixels per inch.
#
# Usage: label_check.sh QUELVAN CHECKER OUTDIR [PPI...]
# (CHECKER: screenshot_check, which grabs the window.) Exit status 77
# (skipped) where a tool is missing.
set -u
quelvan=$1
checker=$2
outdir=$3
here=$(cd "$(dirname "$0")" && pwd)
# The system's Python: it has gi and pyatspi, another on the PATH may not.
python=/usr/bin/python3

. "$here/../../support/atspi_session.sh"
atspi_enter_session label_check "$python" "$0" "$@"

# From here on inside the private session bus.
shift 3
densities=${*:-96 120 144 168 192 216 288}
. "$here/../../support/x11_session.sh"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  atspi_bus_stop
  x11_stop
}
trap cleanup EXIT INT TERM
mkdir -p "$outdir"
x11_start 1280x1024 || exit 1
atspi_bus_start "$x11_session_dir/launcher.log" || exit 1
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

failures=0
for ppi in $densities; do
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$ppi
"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$quelvan" >"$x11_session_dir/quelvan.log" 2>&1 &
  pid=$!
  if ! window=$(x11_window "$pid"); then
    echo "FAIL $ppi ppi: no window"
    failures=$((failures + 1))
  else
    "$python" "$here/label_check.py" "$pid" "$ppi" || failures=$((failures + 1))
    if [ "$ppi" = 192 ]; then
      "$checker" --grab "$window" "$outdir/labels-192.png" && echo "     the window at 192 ppi: $outdir/labels-192.png"
    fi
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
done
[ $failures -eq 0 ] || { echo "label_check: $failures densities failed"; exit 1; }
echo "label_check: all passed"

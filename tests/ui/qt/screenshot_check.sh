#!/bin/sh
# Runs the window program on a private Xvfb display under openbox and checks
# it as a user would meet it: the client area and a few of its pixels, the
# centring of the framed window, the worked example typed in and copied out
# of the result box, and the Exit button ending the program with status 0.
#
#   screenshot_check.sh PROGRAM CHECKER OUTDIR
# Leaves OUTDIR/screenshot.png (first display) and OUTDIR/screenshot-root.png
# (the whole screen with the result). Exit status 77: tools missing.
set -u
program=$1
checker=$2
outdir=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/layout_positions.sh"
screen_width=1024
screen_height=768

for tool in Xvfb openbox xdotool xprop xwininfo xclip; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "screenshot_check: $tool is missing; skipped" >&2
    exit 77
  fi
done
layout_positions_for "$program" || exit 1
mkdir -p "$outdir"
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
stop() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null; done
  for pid in $app_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "FAILED: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
  done
  exit 1
}
# Polls a command up to about ten seconds.
wait_for() {
  tries=0
  until "$@" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -ge 100 ] && return 1
    sleep 0.1
  done
}

# Xvfb picks a free display itself and reports its number.
Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
# The number arrives with a newline once the server listens.
wait_for grep -q '^[0-9][0-9]*$' "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/display")
export DISPLAY
wait_for xprop -root || fail "no connection to $DISPLAY"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
"$checker" --wait-for-wm || fail "openbox did not start"

"$program" >"$work/program.log" 2>&1 &
app_pid=$!
# Searched afresh each time: a search fails when a window vanishes under it.
window=""
tries=0
while [ -z "$window" ] && [ "$tries" -lt 300 ]; do
  window=$(xdotool search --onlyvisible --name '^Quelvan$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || sleep 0.1
  tries=$((tries + 1))
done
if [ -z "$window" ]; then
  kill -0 "$app_pid" 2>/dev/null || echo "the program has ended" >&2
  xwininfo -root -tree >&2
  fail "no window titled Quelvan"
fi
wait_for sh -c "[ \"\$(xdotool getactivewindow)\" = $window ]" || fail "window not activated"
sleep 0.5

"$checker" "$window" "$outdir/screenshot.png" || fail "pixel checks"

# Centred on the screen from its outer size, frame included (the window may
# still be taking its place when the frame arrives).
centred() {
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  set -- $extents
  [ $# -eq 4 ] || return 1
  client_x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  client_y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  expected_x=$(((screen_width - (234 + $1 + $2)) / 2 + $1))
  expected_y=$(((screen_height - (214 + $3 + $4)) / 2 + $3))
  echo "client at $client_x,$client_y; centred: $expected_x,$expected_y (frame $extents)"
  [ "$client_x" = "$expected_x" ] && [ "$client_y" = "$expected_y" ]
}
tries=0
until centred >"$work/centred"; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && fail "not centred: $(cat "$work/centred")"
  sleep 0.1
done
cat "$work/centred"

# The worked example from the keyboard; Tab into the result box selects it,
# Ctrl+C copies it.
xdotool type --delay 30 30
xdotool key Tab
xdotool type --delay 30 50
xdotool key Tab
xdotool type --delay 30 40
xdotool key Return Tab ctrl+c
sleep 0.3
"$checker" --screen "$outdir/screenshot-root.png" || fail "screen grab"
copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
echo "result box: $copied"
[ "$copied" = "25.4163690552232" ] || fail "result box holds '$copied'"

# Exit ends the program with status 0.
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(control_centre Button2) click 1
tries=0
while kill -0 "$app_pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -ge 100 ] && fail "Exit did not end the program"
  sleep 0.1
done
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: all checks"

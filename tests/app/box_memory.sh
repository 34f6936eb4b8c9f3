#!/bin/sh
# Memory per error box: the real quelvan under Xvfb with openbox, "abc" in
# the volume box, then BOXES failing calculations, each box opened by Enter
# and closed by Enter as a user would, in batches. Prints the resident size
# after the first 100 boxes and after all of them, and the growth between.
#
# Usage: box_memory.sh QUELVAN [BOXES [LIMIT-KiB]]
# With LIMIT-KiB, fails when the growth after the first 100 boxes exceeds it.
set -u
quelvan=$1
boxes=${2:-10000}
limit=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x11_session.sh"
pid=""
trap x11_end_program EXIT INT TERM
x11_start 1024x768 || exit 1

"$quelvan" >"$x11_session_dir/out" 2>&1 &
pid=$!
main=$(x11_window "$pid") || { echo "box_memory: no window"; exit 1; }
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; do sleep 0.1; done
sleep 0.3
xdotool type --delay 30 abc; xdotool key Tab; xdotool type --delay 30 50
xdotool key Tab; xdotool type --delay 30 40
sleep 0.3

resident() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }
open_boxes() { xdotool search --onlyvisible --pid "$pid" --name '^Quelvan$' 2>/dev/null | grep -vxc "$main"; }
batch=50
# run N: N more boxes, each opened and closed, then none left open.
run() {
  left=$1
  while [ "$left" -gt 0 ]; do
    n=$batch
    [ "$left" -lt $n ] && n=$left
    # shellcheck disable=SC2046
    xdotool key --delay 4 $(yes Return | head -n $((2 * n)))
    left=$((left - n))
    i=0
    while [ "$(open_boxes)" -gt 0 ]; do
      i=$((i + 1))
      [ $i -gt 50 ] && { echo "box_memory: a box stays open"; exit 1; }
      sleep 0.1
    done
  done
  sleep 0.5
}
run 100
before=$(resident)
run $((boxes - 100))
after=$(resident)
kill -0 "$pid" 2>/dev/null || { echo "box_memory: the program ended"; exit 1; }
growth=$((after - before))
echo "box_memory: resident $before KiB after 100 boxes, $after KiB after $boxes: growth $growth KiB"
if [ -n "$limit" ] && [ "$growth" -gt "$limit" ]; then
  echo "box_memory: FAIL, more than $limit KiB"
  exit 1
fi

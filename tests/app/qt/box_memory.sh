#!/bin/sh
# Memory per error box: the real quelvan under Xvfb with openbox, "abc" in
# the volume box, then BOXES failing calculations, each box opened by Enter
# and closed by Enter as a user would, one after the other. Prints the
# resident size after the first 100 boxes and after all of them, and the
# growth between.
#
# Usage: box_memory.sh QUELVAN [BOXES [LIMIT-KiB]]
# With LIMIT-KiB, fails when the growth after the first 100 boxes exceeds it.
set -u
quelvan=$1
boxes=${2:-10000}
limit=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/x11_session.sh"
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
# One box at a time, as a user works: Enter opens it, Enter closes it, and
# the next Enter waits until it has gone. Keys sent faster than the program
# takes them would queue in the program, and the queue's high-water mark
# would show as heap growth that has nothing to do with the boxes.
wait_boxes() {  # COUNT: wait until COUNT boxes are open
  i=0
  while [ "$(open_boxes)" -ne "$1" ]; do
    i=$((i + 1))
    [ $i -gt 500 ] && { echo "box_memory: expected $1 open box(es)"; exit 1; }
    sleep 0.01
  done
}
# run N: N more boxes, each opened and closed.
run() {
  left=$1
  while [ "$left" -gt 0 ]; do
    xdotool key Return
    wait_boxes 1
    xdotool key Return
    wait_boxes 0
    left=$((left - 1))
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

#!/bin/sh
# Leak check: the real quelvan under valgrind, under Xvfb with openbox, in a
# scripted run (the worked example, a few failing calculations with their
# error boxes, CE, Exit). Fails on any block definitely or indirectly lost,
# or on an exit code other than 0.
#
# Usage: leak_check.sh QUELVAN
set -u
quelvan=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/x11_session.sh"
. "$here/../../support/layout_positions.sh"
layout_positions_for "$quelvan" || exit 1
pid=""
trap x11_end_program EXIT INT TERM
x11_start 1024x768 || exit 1
vglog=$x11_session_dir/valgrind.log
leak_exit=99

valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=$leak_exit \
  --suppressions="$here/valgrind.supp" \
  --log-file="$vglog" "$quelvan" >"$x11_session_dir/out" 2>&1 &
pid=$!
main=$(x11_window "$pid" 600) || { echo "leak_check: no window"; exit 1; }
sleep 2
key() { xdotool key --clearmodifiers --delay 100 "$@"; sleep 0.7; }
xdotool type --delay 100 30; key Tab; xdotool type --delay 100 50; key Tab
xdotool type --delay 100 40; key Return
key shift+Tab shift+Tab
xdotool type --delay 100 x
n=0
while [ $n -lt 5 ]; do
  key Return  # the error box
  sleep 1.5
  key Return  # closes it
  n=$((n + 1))
done
# shellcheck disable=SC2046
xdotool mousemove --window "$main" $(control_centre Button3) click 1  # CE
sleep 1
# shellcheck disable=SC2046
xdotool mousemove --window "$main" $(control_centre Button2) click 1  # Exit
i=0
while kill -0 "$pid" 2>/dev/null; do
  i=$((i + 1))
  if [ $i -gt 600 ]; then echo "leak_check: program did not end"; exit 1; fi
  sleep 0.1
done
wait "$pid"
code=$?
pid=""
cat "$vglog"
case $code in
  0) echo "leak_check: no leak, exit code 0" ;;
  $leak_exit) echo "leak_check: FAIL, leaks (above)"; exit 1 ;;
  *) echo "leak_check: FAIL, exit code $code"; cat "$x11_session_dir/out"; exit 1 ;;
esac

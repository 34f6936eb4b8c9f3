# A private X session for the end-to-end tests and the start-up benchmark:
# Xvfb on a free display with openbox as the window manager. Source it, call
# x11_start, and x11_stop when done (also from a trap). Each service is
# stopped by its own process id.
#   x11_start [WIDTHxHEIGHT]   exports DISPLAY and XDG_RUNTIME_DIR
#   x11_window PID [TRIES]     prints the id of PID's window "Quelvan"
#   x11_largest_window NAME    prints the id of the largest window NAME
#   x11_end_program            a trap: ends the program $pid, then x11_stop

x11_session_dir=""
x11_xvfb_pid=""
x11_wm_pid=""

x11_start() {
  geometry=${1:-1024x768}
  x11_session_dir=$(mktemp -d "${TMPDIR:-/tmp}/quelvan-x11.XXXXXX")
  chmod 700 "$x11_session_dir"
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset \
    3>"$x11_session_dir/display" >"$x11_session_dir/xvfb.log" 2>&1 &
  x11_xvfb_pid=$!
  i=0
  while [ ! -s "$x11_session_dir/display" ]; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$x11_xvfb_pid" 2>/dev/null; then
      echo "x11_session: Xvfb did not start" >&2
      cat "$x11_session_dir/xvfb.log" >&2
      return 1
    fi
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$x11_session_dir/display")
  XDG_RUNTIME_DIR=$x11_session_dir
  export DISPLAY XDG_RUNTIME_DIR
  openbox --sm-disable >"$x11_session_dir/openbox.log" 2>&1 &
  x11_wm_pid=$!
  i=0
  # openbox names its theme on the root window late in its start-up; a
  # window mapped before it manages windows would go unframed.
  until xprop -root _OB_THEME 2>/dev/null | grep -q '= "'; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$x11_wm_pid" 2>/dev/null; then
      echo "x11_session: openbox did not start" >&2
      cat "$x11_session_dir/openbox.log" >&2
      return 1
    fi
    sleep 0.1
  done
  sleep 0.3
}

x11_stop() {
  for x11_pid in $x11_wm_pid $x11_xvfb_pid; do
    kill "$x11_pid" 2>/dev/null || true
    wait "$x11_pid" 2>/dev/null || true
  done
  x11_wm_pid=""
  x11_xvfb_pid=""
  [ -n "$x11_session_dir" ] && rm -rf "$x11_session_dir"
  x11_session_dir=""
}

# The first visible window titled "Quelvan" of process PID, polled every
# 0.1 s up to TRIES times (100 unless given): prints its id, or fails.
x11_window() {
  x11_tries=0
  while [ "$x11_tries" -lt "${2:-100}" ]; do
    x11_tries=$((x11_tries + 1))
    sleep 0.1
    x11_found=$(xdotool search --onlyvisible --pid "$1" --name '^Quelvan$' 2>/dev/null | head -n 1)
    if [ -n "$x11_found" ]; then
      echo "$x11_found"
      return 0
    fi
  done
  return 1
}

# The largest visible window titled NAME, exactly: a Wine program's main
# window, beside its application window, which has no extent. Prints its
# id, or nothing.
x11_largest_window() {
  for x11_id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    echo "$(xwininfo -id "$x11_id" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w * h }') $x11_id"
  done | sort -n | tail -n 1 | cut -d' ' -f2
}

# For `trap x11_end_program EXIT INT TERM` in a script that keeps the id of
# the program it started in $pid (empty when none is running).
x11_end_program() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  x11_stop
}

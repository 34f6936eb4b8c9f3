# Sourced by the AT-SPI checks. atspi_enter_session runs the check again
# inside a private session bus (dbus-run-session); there atspi_bus_start
# starts the accessibility bus of that session and waits until it owns its
# name, and atspi_bus_stop ends it (also from a trap).
#   atspi_enter_session NAME PYTHON SCRIPT [ARG...]
#   atspi_bus_start LOGFILE
#   atspi_bus_stop
atspi_launcher=/usr/libexec/at-spi-bus-launcher
atspi_launcher_pid=""

# Outside the private bus: checks the tools the checks use, exits 77
# (skipped) naming the first one missing, and replaces the shell with SCRIPT
# run inside a new session bus. Inside that bus (QUELVAN_ATSPI_SESSION set)
# it returns at once.
atspi_enter_session() {
  [ -n "${QUELVAN_ATSPI_SESSION:-}" ] && return 0
  atspi_name=$1
  atspi_python=$2
  shift 2
  for atspi_tool in Xvfb openbox xdotool xprop dbus-run-session dbus-send; do
    command -v "$atspi_tool" >/dev/null 2>&1 || atspi_skip "$atspi_tool"
  done
  [ -x "$atspi_launcher" ] || atspi_skip "$atspi_launcher"
  "$atspi_python" -c 'import pyatspi' 2>/dev/null || atspi_skip "pyatspi for $atspi_python"
  QUELVAN_ATSPI_SESSION=1 exec dbus-run-session -- sh "$@"
}

atspi_skip() {
  echo "$atspi_name: skipped, $1 missing"
  exit 77
}

atspi_bus_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

atspi_bus_start() {
  "$atspi_launcher" --launch-immediately >"$1" 2>&1 &
  atspi_launcher_pid=$!
  atspi_tries=0
  until atspi_bus_owned; do
    atspi_tries=$((atspi_tries + 1))
    if [ $atspi_tries -gt 100 ]; then
      echo "the accessibility bus did not start" >&2
      cat "$1" >&2
      return 1
    fi
    sleep 0.1
  done
}

atspi_bus_stop() {
  if [ -n "$atspi_launcher_pid" ]; then
    kill "$atspi_launcher_pid" 2>/dev/null
    wait "$atspi_launcher_pid" 2>/dev/null
  fi
  atspi_launcher_pid=""
}

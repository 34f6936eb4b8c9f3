# Sourced by the AT-SPI checks, already inside a private session bus
# (dbus-run-session): starts the accessibility bus of that session and
# waits until it owns its name. atspi_bus_stop ends it (also from a trap).
#   atspi_bus_start LOGFILE
#   atspi_bus_stop
atspi_launcher=/usr/libexec/at-spi-bus-launcher
atspi_launcher_pid=""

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

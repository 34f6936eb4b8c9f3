# The random-input soak (tests/support/soak.py) on both windows, for a
# bounded run: the Qt window under Xvfb with openbox, read back through
# AT-SPI (tests/app/qt/soak.sh), and the Win32 window under Wine on its own
# Xvfb, read back by probe.exe (tests/app/win32/soak.sh), in a Wine prefix
# of this step's own. A fixed seed, so that a failure replays with the seed
# printed; docs/tests.md has the pace and the longer manual run. Then both
# again under load, as on a slow machine: each soak with everything it starts
# (X server, window manager, Wine, the program, the driver) pinned to two of
# the step's cores, with four busy processes pinned beside it, a shorter run
# bounded in time.
set -eu
. .ci/lib.sh
scripts/install-deps app gui a11y windows
native=${QUELVAN_BUILD_DIR:-build/release}
build=build/windows
jobs=$ci_jobs
seed=${QUELVAN_SOAK_SEED:-20261221}
load_events=${QUELVAN_SOAK_LOAD_EVENTS:-1000}
load_limit=${QUELVAN_SOAK_LOAD_LIMIT:-600}  # seconds, each loaded soak
busy=${QUELVAN_SOAK_BUSY:-4}
# The first two cores this step may run on (one on a machine of one).
cpus=${QUELVAN_SOAK_CPUS:-$(/usr/bin/python3 -c \
  'import os; print(",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:2]))')}

busy_pids=""
stop_busy() {
  for busy_pid in $busy_pids; do kill "$busy_pid" 2>/dev/null || true; done
  for busy_pid in $busy_pids; do wait "$busy_pid" 2>/dev/null || true; done
  busy_pids=""
}
ci_at_exit stop_busy
# under_load WHAT COMMAND...: the command pinned to $cpus beside $busy busy
# processes on the same cores, ended after $load_limit seconds.
under_load() {
  what=$1
  shift
  i=0
  while [ "$i" -lt "$busy" ]; do
    taskset -c "$cpus" sh -c 'while :; do :; done' &
    busy_pids="$busy_pids $!"
    i=$((i + 1))
  done
  echo "-- $what under load: pinned to CPUs $cpus with $busy busy processes, at most $load_limit s"
  started=$(date +%s)
  status=0
  QUELVAN_SOAK_FOCUS_WAIT_S=${QUELVAN_SOAK_FOCUS_WAIT_S:-30} \
    timeout --kill-after=10 "$load_limit" taskset -c "$cpus" "$@" || status=$?
  stop_busy
  echo "-- $what under load: $(($(date +%s) - started)) s, exit status $status"
  [ "$status" -ne 124 ] || echo "$what under load: not done in $load_limit s" >&2
  return "$status"
}

cmake --build "$native" --parallel "$jobs" --target quelvan quelvan-calc layout_positions
sh tests/app/qt/soak.sh "$native/app/quelvan" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "${QUELVAN_SOAK_EVENTS:-2000}"
under_load "the Qt soak" sh tests/app/qt/soak.sh "$native/app/quelvan" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "$load_events"

ci_work
ci_wine_prefix "$work/prefix"
cmake --preset windows >/dev/null
cmake --build "$build" --parallel "$jobs" --target quelvan probe
sh tests/app/win32/soak.sh cmake/wine-run.sh "$build/app/quelvan.exe" \
  "$build/tests/app/win32/probe.exe" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "${QUELVAN_SOAK_EVENTS:-1500}"
under_load "the Win32 soak" sh tests/app/win32/soak.sh cmake/wine-run.sh "$build/app/quelvan.exe" \
  "$build/tests/app/win32/probe.exe" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "$load_events"

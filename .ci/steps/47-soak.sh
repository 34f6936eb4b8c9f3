# The random-input soak (tests/support/soak.py) on both windows, for a
# bounded run: the Qt window under Xvfb with openbox, read back through
# AT-SPI (tests/app/qt/soak.sh), and the Win32 window under Wine on its own
# Xvfb, read back by probe.exe (tests/app/win32/soak.sh), in a Wine prefix
# of this step's own. A fixed seed, so that a failure replays with the seed
# printed; docs/tests.md has the pace and the longer manual run.
set -eu
scripts/install-deps app gui a11y windows
native=${QUELVAN_BUILD_DIR:-build/release}
build=build/windows
jobs=${QUELVAN_JOBS:-$(nproc)}
seed=${QUELVAN_SOAK_SEED:-20261221}

cmake --build "$native" --parallel "$jobs" --target quelvan quelvan-calc layout_positions
sh tests/app/qt/soak.sh "$native/app/quelvan" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "${QUELVAN_SOAK_EVENTS:-2000}"

work=$(mktemp -d)
QUELVAN_WINEPREFIX=$work/prefix
export QUELVAN_WINEPREFIX
cleanup() {
  WINEPREFIX=$QUELVAN_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" --toolchain cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DQUELVAN_WERROR=ON
fi
cmake --build "$build" --parallel "$jobs" --target quelvan probe
sh tests/app/win32/soak.sh cmake/wine-run.sh "$build/app/quelvan.exe" \
  "$build/tests/app/win32/probe.exe" "$native/cli/quelvan-calc" \
  --seed "$seed" --events "${QUELVAN_SOAK_EVENTS:-1500}"

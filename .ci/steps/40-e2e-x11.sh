# The window program end to end under Xvfb with openbox (tests/app/qt/e2e_x11.sh),
# the memory per error box over a thousand boxes after the first hundred
# (tests/app/qt/box_memory.sh; the growth must stay under 100 KiB), and the
# leak check of a scripted run under valgrind (tests/app/qt/leak_check.sh), on
# the build of ./test.
set -eu
. .ci/lib.sh
build=${QUELVAN_BUILD_DIR:-build/release}
sh tests/app/qt/e2e_x11.sh "$build/app/quelvan"
sh tests/app/qt/box_memory.sh "$build/app/quelvan" 1100 100
sh tests/app/qt/leak_check.sh "$build/app/quelvan"

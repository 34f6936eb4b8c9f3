# The window program end to end under Xvfb with openbox (app/tests/e2e_x11.sh),
# and the leak check of a scripted run under valgrind
# (app/tests/leak_check.sh), on the build of ./test.
set -eu
build=${QUELVAN_BUILD_DIR:-build/release}
sh app/tests/e2e_x11.sh "$build/app/quelvan"
sh app/tests/leak_check.sh "$build/app/quelvan"

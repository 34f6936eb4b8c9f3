# The window as a screen reader reads it, through AT-SPI (tests/ui/qt/atspi_check.sh),
# on the build of ./test. Here a missing tool fails the run instead of
# skipping the check.
set -eu
. .ci/lib.sh
build=${QUELVAN_BUILD_DIR:-build/release}
sh tests/ui/qt/atspi_check.sh "$build/app/quelvan"

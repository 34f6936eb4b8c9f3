# The core and command-line tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the window is left to the optimised build).
set -eu
. .ci/lib.sh
build=build/sanitizers
cmake --preset sanitizers
cmake --build "$build" --parallel "$ci_jobs"
LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$build" --output-on-failure --parallel "$ci_jobs" -LE ui

# The portable arithmetic on other processors: aarch64 and s390x (big
# endian) cross builds of the core, quelvan-calc and the core's tests, run
# under qemu-user. The tests pass there, and quelvan-calc writes byte for
# byte what the x86-64 build writes on the batch corpus of the Windows
# comparison: LF, CRLF, and commas under a German locale (compiled for the
# guest's byte order). Uses the optimised build of ./test for x86-64.
set -eu
. .ci/lib.sh
scripts/install-deps cross
release=${QUELVAN_BUILD_DIR:-build/release}
ci_work
ci_batch_inputs "$work" 2000 big-endian
ci_batch_run "$work" native locales-le "$release/cli/quelvan-calc"

for arch in aarch64 s390x; do
  build=build/$arch
  echo "-- $arch"
  cmake --preset "$arch"
  cmake --build "$build" --parallel "$ci_jobs" --target quelvan-calc core_tests
  ctest --test-dir "$build" --output-on-failure --parallel "$ci_jobs" -L core
  locales=locales-le
  [ "$arch" = s390x ] && locales=locales-be
  ci_batch_run "$work" "$arch" "$locales" "qemu-$arch" -L "/usr/$arch-linux-gnu" "$build/cli/quelvan-calc"
  ci_batch_same "$work" native "$arch" "$arch"
done

# The two arithmetics side by side on x86-64, where the default build
# (build/release) computes in integers (portable):
# - the default build holds no x87 arithmetic instruction;
# - the core's tests pass with the x87 arithmetic too;
# - quelvan-calc gives byte-identical output with either arithmetic on the
#   batch corpus of the Windows comparison (LF, CRLF, German commas).
set -eu
. .ci/lib.sh
release=${QUELVAN_BUILD_DIR:-build/release}
x87=build/x87
scripts/check-no-x87 "$release/cli/quelvan-calc"
cmake --preset x87
cmake --build "$x87" --parallel "$ci_jobs" --target quelvan-calc core_tests arithmetic_tests quelvan_bench
ctest --test-dir "$x87" --output-on-failure --parallel "$ci_jobs" -L core
ci_work
ci_batch_inputs "$work" 20000
ci_batch_run "$work" portable locales-le "$release/cli/quelvan-calc"
ci_batch_run "$work" x87 locales-le "$x87/cli/quelvan-calc"
ci_batch_same "$work" portable x87 "quelvan-calc with the x87 arithmetic"

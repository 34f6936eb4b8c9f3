# Robustness and speed of the numeric core:
# - the exhaustive checks in full (tests/proof and the integer arithmetic
#   against the x87 unit, a million operands per operation; a few minutes),
#   unless QUELVAN_PROOF_FULL=0: the one switch of the full run, which
#   tests/support/proof_full.h reads;
# - each fuzz target for about 60 s under AddressSanitizer and
#   UndefinedBehaviorSanitizer (clang 14); any finding fails the run;
# - valgrind memcheck of quelvan-calc's batch mode over a few thousand mixed
#   lines, raised errors and malformed lines included: no leak, no invalid
#   access;
# - the benchmark figures, printed (never asserted).
# Uses the optimised build of ./test (build/release).
set -eu
. .ci/lib.sh
release=${QUELVAN_BUILD_DIR:-build/release}

if [ "${QUELVAN_PROOF_FULL:-1}" = 1 ]; then
  echo "== the exhaustive checks in full (QUELVAN_PROOF_FULL=1)"
  start=$(date +%s)
  QUELVAN_PROOF_FULL=1 "$release/tests/proof/proof_tests" --gtest_brief=1
  QUELVAN_PROOF_FULL=1 "$release/tests/calc/arithmetic_tests" --gtest_brief=1
  echo "== full run in $(($(date +%s) - start)) s"
else
  echo "== the exhaustive checks in full: skipped (QUELVAN_PROOF_FULL=$QUELVAN_PROOF_FULL)"
fi

fuzz/run "${QUELVAN_FUZZ_SECONDS:-60}"

echo "== valgrind memcheck, quelvan-calc batch mode"
input=$release/valgrind-batch.tsv
"$release/bench/quelvan_batch_input" 5000 --malformed >"$input"
set +e
valgrind --error-exitcode=1 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all --quiet \
  "$release/cli/quelvan-calc" <"$input" >"$release/valgrind-batch.out"
status=$?
set -e
# 2 is quelvan-calc's own status for the malformed lines; 1 is valgrind's.
if [ "$status" -ne 2 ]; then
  echo "valgrind or quelvan-calc failed: status $status" >&2
  exit 1
fi
lines_in=$(wc -l <"$input")
lines_out=$(wc -l <"$release/valgrind-batch.out")
if [ "$lines_in" -ne "$lines_out" ]; then
  echo "batch mode wrote $lines_out lines for $lines_in" >&2
  exit 1
fi
echo "memcheck clean over $lines_in lines"

echo "== benchmarks (figures only)"
echo "-- portable arithmetic (the default)"
bench/ratios "$release/bench/quelvan_bench"
echo "-- x87 arithmetic"
cmake --preset x87 >/dev/null
cmake --build build/x87 --parallel "$ci_jobs" --target quelvan_bench
bench/ratios build/x87/bench/quelvan_bench
"$release/bench/quelvan_batch_bench" "$release/cli/quelvan-calc" 100000 1000000

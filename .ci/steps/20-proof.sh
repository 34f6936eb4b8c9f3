# Robustness and speed of the numeric core:
# - each fuzz target for about 60 s under AddressSanitizer and
#   UndefinedBehaviorSanitizer (clang 14); any finding fails the run;
# - valgrind memcheck of quelvan-calc's batch mode over a few thousand mixed
#   lines, raised errors and malformed lines included: no leak, no invalid
#   access;
# - the benchmark figures, printed (never asserted).
# Uses the optimised build of ./test (build/release).
set -eu
release=${QUELVAN_BUILD_DIR:-build/release}

echo "== the integer arithmetic against the x87 unit, a million operands per operation"
QUELVAN_PROOF_FULL=1 "$release/tests/calc/arithmetic_tests" --gtest_brief=1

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
bench/ratios "$release/bench/quelvan_bench" || true
echo "-- x87 arithmetic"
bench/ratios build/x87/bench/quelvan_bench || true
"$release/bench/quelvan_batch_bench" "$release/cli/quelvan-calc" 100000 1000000

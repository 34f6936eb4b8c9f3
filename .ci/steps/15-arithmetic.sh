# The two arithmetics side by side on x86-64, where the default build
# (build/release) computes in integers (portable):
# - the default build holds no x87 arithmetic instruction;
# - the core's tests pass with the x87 arithmetic too;
# - quelvan-calc gives byte-identical output with either arithmetic on the
#   batch corpus of the Windows comparison.
set -eu
release=${QUELVAN_BUILD_DIR:-build/release}
x87=build/x87
scripts/check-no-x87 "$release/cli/quelvan-calc"
cmake --preset x87
cmake --build "$x87" --parallel "$(nproc)" --target quelvan-calc core_tests arithmetic_tests quelvan_bench
ctest --test-dir "$x87" --output-on-failure --parallel "$(nproc)" -L core
corpus=$x87/batch-corpus.tsv
sh .ci/windows/batch-corpus.sh 20000 >"$corpus"
"$release/cli/quelvan-calc" <"$corpus" >"$x87/portable.out" 2>&1 || true
"$x87/cli/quelvan-calc" <"$corpus" >"$x87/x87.out" 2>&1 || true
cmp "$x87/portable.out" "$x87/x87.out"
echo "portable and x87 agree on $(wc -l <"$corpus") batch lines"

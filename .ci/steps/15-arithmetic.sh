# The two arithmetics side by side on x86-64, where the default build
# (build/release) computes on the x87 unit:
# - the core's tests pass with the portable arithmetic too;
# - the portable build holds no x87 arithmetic instruction;
# - quelvan-calc gives byte-identical output with either arithmetic on the
#   batch corpus of the Windows comparison.
set -eu
release=${QUELVAN_BUILD_DIR:-build/release}
portable=build/portable
cmake -S . -B "$portable" -DCMAKE_BUILD_TYPE=Release -DQUELVAN_WERROR=ON -DQUELVAN_BUILD_GUI=OFF \
  -DQUELVAN_ARITHMETIC=portable
cmake --build "$portable" --parallel "$(nproc)" --target quelvan-calc core_tests arithmetic_tests quelvan_bench
scripts/check-no-x87 "$portable/cli/quelvan-calc"
ctest --test-dir "$portable" --output-on-failure --parallel "$(nproc)" -L core
corpus=$portable/batch-corpus.tsv
sh .ci/windows/batch-corpus.sh 20000 >"$corpus"
"$portable/cli/quelvan-calc" <"$corpus" >"$portable/portable.out" 2>&1 || true
"$release/cli/quelvan-calc" <"$corpus" >"$portable/x87.out" 2>&1 || true
cmp "$portable/portable.out" "$portable/x87.out"
echo "portable and x87 agree on $(wc -l <"$corpus") batch lines"

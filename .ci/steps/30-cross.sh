# The portable arithmetic on other processors: aarch64 and s390x (big
# endian) cross builds of the core, quelvan-calc and the core's tests, run
# under qemu-user. The tests pass there, and quelvan-calc writes byte for
# byte what the x86-64 build writes on the batch corpus of the Windows
# comparison: LF, CRLF, and commas under a German locale (compiled for the
# guest's byte order). Uses the optimised build of ./test for x86-64.
set -eu
scripts/install-deps cross
release=${QUELVAN_BUILD_DIR:-build/release}
jobs=${QUELVAN_JOBS:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh .ci/windows/batch-corpus.sh 2000 >"$work/lf.txt"
sed 's/$/\r/' "$work/lf.txt" >"$work/crlf.txt"
sed 's/\./,/g' "$work/lf.txt" >"$work/comma.txt"
mkdir "$work/locales-le" "$work/locales-be"
localedef -c -i de_DE -f UTF-8 "$work/locales-le/de_DE.UTF-8"
localedef -c --big-endian -i de_DE -f UTF-8 "$work/locales-be/de_DE.UTF-8"

# run OUT LOCALES PROGRAM...: the three inputs through PROGRAM.
run() {
  out=$1 locales=$2
  shift 2
  for input in lf crlf; do
    "$@" <"$work/$input.txt" >"$work/$out.$input" 2>&1 || echo "exit $?" >>"$work/$out.$input"
  done
  (
    unset LC_ALL LC_NUMERIC
    export LANG=de_DE.UTF-8 LOCPATH="$work/$locales"
    "$@" <"$work/comma.txt" >"$work/$out.comma" 2>&1 || echo "exit $?" >>"$work/$out.comma"
  )
}
run native locales-le "$release/cli/quelvan-calc"
grep -q '^25,4163690552232$' "$work/native.comma" || { echo "no comma in the German output" >&2; exit 1; }

for arch in aarch64 s390x; do
  build=build/$arch
  echo "-- $arch"
  cmake --preset "$arch"
  cmake --build "$build" --parallel "$jobs" --target quelvan-calc core_tests
  ctest --test-dir "$build" --output-on-failure --parallel "$jobs" -L core
  locales=locales-le
  [ "$arch" = s390x ] && locales=locales-be
  run "$arch" "$locales" "qemu-$arch" -L "/usr/$arch-linux-gnu" "$build/cli/quelvan-calc"
  for input in lf crlf comma; do
    cmp "$work/native.$input" "$work/$arch.$input" ||
      { echo "$arch output differs from x86-64 ($input)" >&2; exit 1; }
  done
  echo "-- $arch: $(wc -l <"$work/lf.txt") lines LF, CRLF and comma, identical to x86-64"
done

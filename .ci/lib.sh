# What the steps of .ci/steps/ share, sourced by each (". .ci/lib.sh", from
# the top of the source tree; the steps are POSIX sh scripts):
# - the locale: C.UTF-8 whatever the machine sets, so that a step runs the
#   same on a pristine system with no LANG (Wine passes arguments and paths,
#   "30·0" or "C:\Tools\日本語", through the locale's character set);
# - ci_jobs: the build and test parallelism (QUELVAN_JOBS, or every CPU);
# - ci_at_exit and ci_work: clean-up run when the step ends, however it ends,
#   and the step's temporary folder;
# - ci_wine_prefix: a fresh Wine prefix of the step's own, its server ended
#   at exit;
# - ci_batch_inputs, ci_batch_run, ci_batch_same: the batch comparison, the
#   one corpus (.ci/windows/batch-corpus.sh) as LF, CRLF and German commas,
#   each program's output and exit status per input, compared byte for byte.
# A pipe's status is its last command's (sh has no pipefail): the steps
# capture a command's output before filtering it wherever its failure
# matters.

unset LC_ALL LC_CTYPE LC_NUMERIC LC_MESSAGES LANGUAGE
LANG=C.UTF-8
export LANG

ci_jobs=${QUELVAN_JOBS:-$(nproc)}

# ci_at_exit COMMAND: COMMAND (one word: a function or a program) is run when
# the step exits, before the ones registered earlier; a failing one does
# not stop the others. INT and TERM end the step through the same path.
ci_exit_hooks=""
ci_run_exit_hooks() {
  for ci_hook in $ci_exit_hooks; do "$ci_hook" || true; done
  ci_exit_hooks=""
}
ci_at_exit() {
  ci_exit_hooks="$1 $ci_exit_hooks"
}
trap ci_run_exit_hooks EXIT
trap 'exit 1' INT TERM

# ci_work: makes the step's temporary folder, $work, removed at exit.
ci_remove_work() { rm -rf "$work"; }
ci_work() {
  work=$(mktemp -d)
  ci_at_exit ci_remove_work
}

# ci_wine_prefix DIR [VARIABLE]: DIR becomes a Wine prefix of this step's own,
# exported as VARIABLE (QUELVAN_WINEPREFIX, which cmake/wine-run.sh and the
# tests' scripts use, unless told), created on its first Wine run; its
# Wine server is ended at exit (before $work is removed, when DIR is in it).
ci_wine_prefixes=""
ci_stop_wine() {
  for ci_prefix in $ci_wine_prefixes; do
    WINEPREFIX=$ci_prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
  done
}
ci_wine_prefix() {
  case "$1" in *[[:space:]]*) echo "ci_wine_prefix: no spaces in '$1'" >&2; exit 1 ;; esac
  eval "${2:-QUELVAN_WINEPREFIX}=\$1"
  export "${2:-QUELVAN_WINEPREFIX}"
  [ -n "$ci_wine_prefixes" ] || ci_at_exit ci_stop_wine
  ci_wine_prefixes="$ci_wine_prefixes $1"
}

# ci_batch_inputs DIR LINES [big-endian]: writes into DIR the batch corpus
# of LINES lines as lf.txt, crlf.txt (CR before every LF) and comma.txt
# (every "." a ","), and the German locale the comma input is read under,
# compiled into DIR/locales-le (and DIR/locales-be for a big-endian guest).
ci_batch_inputs() {
  sh .ci/windows/batch-corpus.sh "$2" >"$1/lf.txt"
  sed 's/$/\r/' "$1/lf.txt" >"$1/crlf.txt"
  sed 's/\./,/g' "$1/lf.txt" >"$1/comma.txt"
  mkdir -p "$1/locales-le"
  localedef -c -i de_DE -f UTF-8 "$1/locales-le/de_DE.UTF-8"
  if [ "${3:-}" = big-endian ]; then
    mkdir -p "$1/locales-be"
    localedef -c --big-endian -i de_DE -f UTF-8 "$1/locales-be/de_DE.UTF-8"
  fi
}

# ci_batch_run DIR NAME LOCALES PROGRAM...: the three inputs of DIR through
# PROGRAM, each into DIR/NAME.lf, .crlf and .comma: standard output and
# error, then "exit N" when the exit status N is not 0 (the form the page's
# batch test reads too, tests/web/page_test.py). The comma input runs under
# LANG=de_DE.UTF-8 from DIR/LOCALES (locales-le or locales-be), the others
# under the step's locale.
ci_batch_run() {
  ci_dir=$1 ci_name=$2 ci_locales=$3
  shift 3
  for ci_input in lf crlf comma; do
    (
      if [ "$ci_input" = comma ]; then
        unset LC_ALL LC_NUMERIC
        LANG=de_DE.UTF-8 LOCPATH="$ci_dir/$ci_locales"
        export LANG LOCPATH
      fi
      "$@" <"$ci_dir/$ci_input.txt" >"$ci_dir/$ci_name.$ci_input" 2>&1 ||
        echo "exit $?" >>"$ci_dir/$ci_name.$ci_input"
    )
  done
}

# ci_batch_same DIR EXPECTED ACTUAL WHAT: fails the step unless the runs
# EXPECTED and ACTUAL of ci_batch_run wrote the same bytes and exited alike
# on every input, and the German run wrote commas. WHAT names ACTUAL.
ci_batch_same() {
  for ci_input in lf crlf comma; do
    if ! cmp "$1/$2.$ci_input" "$1/$3.$ci_input"; then
      diff "$1/$2.$ci_input" "$1/$3.$ci_input" | head -20 >&2
      echo "$4 differs from $2 ($ci_input)" >&2
      exit 1
    fi
  done
  grep -q '^25,4163690552232$' "$1/$3.comma" || { echo "$4: no comma in the German output" >&2; exit 1; }
  echo "-- $4: $(awk 'END { print NR }' "$1/lf.txt") lines LF, CRLF and comma, the same as $2"
}

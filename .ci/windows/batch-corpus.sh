#!/bin/sh
# Writes a deterministic batch input for quelvan-calc to standard output:
# about LINES lines (default 4000) of VOLUME<TAB>AREA<TAB>FREQUENCY mixing
# worked examples, "Error" cases, raised errors (invalid texts, overflow,
# negative area), long texts at the message-length boundary, random numbers
# over many magnitudes, and malformed lines. The last line has no LF.
# Usage: batch-corpus.sh [LINES]
set -eu
exec awk -v lines="${1:-4000}" '
function rnd(n) {  # Park-Miller; every product is exact in a double
  seed = (seed * 16807) % 2147483647
  return seed % n
}
function pick(list, count) { return list[rnd(count) + 1] }
function digits(n,   s, i) {
  s = ""
  for (i = 0; i < n; i++) s = s rnd(10)
  return s
}
function number(   s, d, p) {
  s = pick(signs, nsigns)
  d = digits(1 + rnd(20))
  if (rnd(3) > 0) {
    p = rnd(length(d) + 1)
    d = substr(d, 1, p) "." substr(d, p + 1)
  }
  s = s d
  if (rnd(2) == 0) s = s pick(letters, 2) pick(esigns, 3) (rnd(46))
  return s
}
function repeat(c, n,   s) {
  s = ""
  while (n-- > 0) s = s c
  return s
}
function text(list, count) { return rnd(2) == 0 ? number() : pick(list, count) }
BEGIN {
  seed = 20240613
  nv = split("30|-30|20|50|100|0|0.0|-0|.|1E-40|1E39|abc|   ||1e3|  12  |+12|5.|.5|-.5|1E-30|0.1|1,5|%s%d%n|１２|1E4932|1E-4999|1E5000|12345.678|2.5E2|1e|1E+|-1E-|0x10|INF|NAN|1.2E4932|999999999999999999999|3.3333333333333333333|1E-", vols, "|")
  na = split("50|-50|20|100|80|0||   |1|1E-5|1E38|1.7E38|2.9E-39|3E-39|abc|7.5|0.001|1E30|123.456| 50|-0|1 000|1.2.3|.", areas, "|")
  nf = split("40|-40|50|35|30|0||1E-5|1E-20|1E19|20.5|x|40 |1E-19|55|1e-3|-.|+-1|\"40\"", freqs, "|")
  nsigns = split("||-|+| |  ", signs, "|")
  split("E|e", letters, "|")
  split("|-|+", esigns, "|")

  # The worked examples first.
  print "30\t50\t40"; print "-30\t50\t40"; print "30\t50\t-40"
  print "20\t20\t50"; print "50\t100\t35"; print "100\t80\t30"
  print "30\t-50\t40"; print "1E39\t50\t40"; print "1E-30\t1\t1E-5"
  # Invalid texts around the message-length boundary (4051 and 4052 bytes).
  print repeat("x", 4051) "\t50\t40"
  print repeat("x", 4052) "\t50\t40"
  print "30\t" repeat("9", 4933) "\t40"
  print "30\t50\t" repeat("9", 4932)

  for (i = 13; i < lines - 1; i++) {
    r = rnd(100)
    if (r == 0) print ""                                  # no TAB at all
    else if (r == 1) print text(vols, nv) "\t" text(areas, na)   # two fields
    else if (r == 2) print text(vols, nv) "\t" text(areas, na) "\t" text(freqs, nf) "\t1"
    else if (r == 3) print "\t\t\t"
    else print text(vols, nv) "\t" text(areas, na) "\t" text(freqs, nf)
  }
  printf "%s\t%s\t%s", "30", "50", "40"                   # last line, no LF
}'

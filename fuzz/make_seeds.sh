#!/bin/sh
# Writes the seed corpus: the tricky texts and values, each behind the
# four-byte header of fuzz_support.h. Run from anywhere; rewrites corpus/.
set -eu
cd "$(dirname "$0")"
rm -rf corpus
mkdir -p corpus/parse corpus/format corpus/duct
n=0
# seed DIR HEADER BODY: HEADER and BODY are printf formats.
seed() {
  n=$((n + 1))
  printf "$2$3" > "corpus/$1/seed-$(printf %03d $n)"
}
dot='\000\000\000\000'         # mark ".", clean start-up environment
comma='\200\000\000\000'       # mark ","
dirty='\000\000\077\016'       # ".", every masked flag pending, other rounding
for t in '12' '  12  ' '+12' '-12' '1.5' '5.' '.5' '-.5' '.' '-.' '-0' '.E5' \
         '1e3' '1E+3' '1E3  ' '2.5E2' '1E-3' '1e' '1E+' '1E-' '1E0500' '1E4932' \
         '1.1E4932' '1.2E4932' '1E4933' '1E04999' '1E-4999' '1E-04999' '1E5000' \
         '1E-5000' '1E9999' '' '   ' '+' '-' '+-1' '--1' '- 1' 'E5' 'e5' '1,5' \
         '1 000' '1.2.3' '1 E5' '1E 5' '1E+-5' '1E5.5' '0x10' 'INF' 'NAN' 'abc' \
         '\t1' '1\t' '\357\274\221\357\274\222' '  x  ' '%%s%%n' '25.4163690552232' \
         '18446744073709551615' '18446744073709551616' '0.0825' '1E-40' '1E39'; do
  seed parse "$dot" "$t"
done
seed parse "$comma" '1,5'
seed parse "$comma" '1.5'
seed parse "$dirty" '0.1'
seed parse "$dirty" '1E-4950'
seed parse '\300,\000\000' '1,5E2'
seed parse "$dot" "0.$(printf '%0130d' 0)1E-4999"
seed parse "$dot" "$(printf '%04932d' 0 | tr 0 9)"
seed parse "$dot" "$(printf '%04933d' 0 | tr 0 9)"
seed parse "$dot" "$(printf '%04051d' 0 | tr 0 x)"
seed parse "$dot" "$(printf '%04052d' 0 | tr 0 x)"

# Extended patterns, significand first (little endian), then sign/exponent.
for v in '\000\000\000\000\000\000\000\200\377\077' \
         '\000\000\000\000\000\000\000\200\377\277' \
         '\000\000\000\000\000\000\000\000\000\000' \
         '\000\000\000\000\000\000\000\000\000\200' \
         '\001\000\000\000\000\000\000\000\000\000' \
         '\000\000\000\000\000\000\000\200\377\177' \
         '\000\000\000\000\000\000\000\300\377\377' \
         '\000\000\000\000\000\000\000\100\377\077' \
         '\315\314\314\314\314\314\314\314\373\077' \
         '\000\000\000\000\000\000\000\240\037\100' \
         '\000\000\000\000\000\000\000\200\377\067' \
         '\377\377\377\377\377\377\377\377\376\177' \
         '\000\000\000\000\000\000\000\200\001\000' \
         '\000\000\000\000\000\000\000\200\100\100' \
         '\000\370\377\377\377\377\377\377\062\100' \
         '\255\113\132\345\275\124\314\313\003\100'; do
  seed format "$dot" "$v"
  seed format "$comma" "$v"
done
# Six-byte values in the first six bytes: 0.1, 1 + 2^-39, 2^-128, the largest.
for r in '\175\315\314\314\314\114' '\201\001\000\000\000\000' '\001\000\000\000\000\000' \
         '\377\377\377\377\377\177' '\203\136\270\351\312\113'; do
  seed format "$dirty" "$r"
done

for t in '30\n50\n40' '-30\n50\n40' '30\n50\n-40' '20\n20\n50' '50\n100\n35' '100\n80\n30' \
         '\n50\n40' '30\n\n40' '30\n50\n' '0\n50\n40' '0.0\n50\n40' '-0\n50\n40' '.\n50\n40' \
         '1E-40\n50\n40' 'abc\n50\n40' '30\n50\n   ' '30\n-50\n40' '1E39\n50\n40' \
         '1E-30\n1\n1E-5' '30\nabc\n0' '0\nabc\n40' '  30  \n+50\n40.' '1E4932\n50\n40'; do
  seed duct "$dot" "$t"
done
seed duct "$comma" '30,5\n50\n40'
seed duct "$dirty" '30\n-50\n40'
seed duct "$dirty" '30\n50\n40'

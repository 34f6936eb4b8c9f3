// The process-wide decimal mark set for one scope, and the one before put
// back at its end: for the tests of what reads that mark (the forms without
// a NumberFormat, the locale refresh), so that no other test sees it.
#pragma once

#include "numtext/decimal_mark.h"
#include "numtext/mark_text.h"

namespace quelvan::test {

class ScopedDecimalMark {
 public:
  // Keeps the mark as it is, to put it back after a refresh.
  ScopedDecimalMark() : before_(MarkSpelling::Current()) {}
  explicit ScopedDecimalMark(char mark) : ScopedDecimalMark() { detail::SetDecimalMark(mark); }
  ~ScopedDecimalMark() { detail::SetDecimalMark(before_.Mark(), before_.Spelling()); }
  ScopedDecimalMark(const ScopedDecimalMark&) = delete;
  ScopedDecimalMark& operator=(const ScopedDecimalMark&) = delete;

 private:
  MarkSpelling before_;
};

}  // namespace quelvan::test

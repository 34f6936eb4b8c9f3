/*
 * Keeps the process-wide mark and its UTF-8 spelling in one object and replaces both in a single
 * assignment, from the system's locale or from a caller's values.
 */
#include "numtext/decimal_mark.h"

#include "numtext/system_locale.h"

namespace quelvan {

static_assert(platform::kMaxSpelling == MarkSpelling::kMaxSize);

// Constant-initialised: "." before any code runs, whatever the order in
// which the program's globals are made.
constinit MarkSpelling detail::g_current_mark('.');

// The view points into the global, so a later refresh or set changes the bytes under it; Current()
// returns a copy instead.
std::string_view DecimalMarkSpelling() noexcept { return detail::g_current_mark.Spelling(); }

MarkSpelling MarkSpelling::Current() noexcept { return detail::g_current_mark; }

void RefreshDecimalMark() noexcept {
  const char mark = platform::SystemDecimalSeparator().value_or('.');
  char spelling[platform::kMaxSpelling];
  const std::size_t size = platform::SpellDecimalSeparator(mark, spelling);
  detail::SetDecimalMark(mark, std::string_view(spelling, size));
}

void detail::SetDecimalMark(char mark) noexcept { g_current_mark = MarkSpelling(mark); }

void detail::SetDecimalMark(char mark, std::string_view spelling) noexcept {
  g_current_mark = MarkSpelling(mark, spelling);
}

}  // namespace quelvan

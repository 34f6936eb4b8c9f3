#include "numtext/decimal_mark.h"

#include "numtext/mark_text.h"
#include "numtext/system_locale.h"

namespace quelvan {
namespace {
static_assert(platform::kMaxSpelling == MarkSpelling::kMaxSize);

// Written only by RefreshDecimalMark (and the test hook); everything runs on
// the user-interface thread, so no lock is needed.
constinit MarkSpelling g_mark('.');
}  // namespace

char DecimalMark() noexcept { return g_mark.Mark(); }

std::string_view DecimalMarkSpelling() noexcept { return g_mark.Spelling(); }

MarkSpelling MarkSpelling::Current() noexcept { return g_mark; }

void RefreshDecimalMark() noexcept {
  const char mark = platform::SystemDecimalSeparator().value_or('.');
  char spelling[platform::kMaxSpelling];
  const std::size_t size = platform::SpellDecimalSeparator(mark, spelling);
  detail::SetDecimalMark(mark, std::string_view(spelling, size));
}

void detail::SetDecimalMark(char mark) noexcept { g_mark = MarkSpelling(mark); }

void detail::SetDecimalMark(char mark, std::string_view spelling) noexcept {
  g_mark = MarkSpelling(mark, spelling);
}

}  // namespace quelvan

#include "numtext/decimal_mark.h"

#include <algorithm>

#include "numtext/system_locale.h"

namespace quelvan {
namespace {
// Written only by RefreshDecimalMark (and the test hook); everything runs on
// the user-interface thread, so no lock is needed.
char g_decimal_mark = '.';
char g_spelling[platform::kMaxSpelling] = {'.'};
std::size_t g_spelling_size = 1;
}  // namespace

char DecimalMark() noexcept { return g_decimal_mark; }

std::string_view DecimalMarkSpelling() noexcept { return {g_spelling, g_spelling_size}; }

void RefreshDecimalMark() noexcept {
  const char mark = platform::SystemDecimalSeparator().value_or('.');
  char spelling[platform::kMaxSpelling];
  const std::size_t size = platform::SpellDecimalSeparator(mark, spelling);
  detail::SetDecimalMark(mark, std::string_view(spelling, size));
}

void detail::SetDecimalMark(char mark) noexcept { SetDecimalMark(mark, {&mark, 1}); }

void detail::SetDecimalMark(char mark, std::string_view spelling) noexcept {
  g_decimal_mark = mark;
  if (spelling.empty() || spelling.size() > platform::kMaxSpelling) spelling = {&mark, 1};
  g_spelling_size = spelling.size();
  std::copy(spelling.begin(), spelling.end(), g_spelling);
}

}  // namespace quelvan

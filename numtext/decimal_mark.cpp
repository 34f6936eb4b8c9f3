#include "numtext/decimal_mark.h"

#include "numtext/system_locale.h"

namespace quelvan {
namespace {
// Written only by RefreshDecimalMark (and the test hook); everything runs on
// the user-interface thread, so no lock is needed.
char g_decimal_mark = '.';
}  // namespace

char DecimalMark() noexcept { return g_decimal_mark; }

void RefreshDecimalMark() noexcept {
  g_decimal_mark = platform::SystemDecimalSeparator().value_or('.');
}

void detail::SetDecimalMark(char mark) noexcept { g_decimal_mark = mark; }

}  // namespace quelvan

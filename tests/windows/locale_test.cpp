// The Windows locale layer against the real system locale. Wine takes the
// system locale from LANG when the program starts, so ctest runs this program
// once per locale (tests/windows/CMakeLists.txt); a case whose locale is not
// the one in force is skipped, and ctest counts that skip as a failure.
#include <gtest/gtest.h>
#include <windows.h>

#include "calc/errors.h"
#include "numtext/decimal_mark.h"
#include "numtext/format.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

constexpr LCID kEnglishUS = 0x0409;  // what Wine makes of LANG=C.UTF-8
constexpr LCID kGerman = 0x0407;     // LANG=de_DE.UTF-8

void ExpectReadsAndWrites(char mark) {
  const char ok[] = {'1', mark, '5', '\0'};
  const char bad[] = {'1', mark == '.' ? ',' : '.', '5', '\0'};
  EXPECT_EQ(ParseNumber(ok), 1.5L) << ok;
  EXPECT_THROW(ParseNumber(bad), EConvertError) << bad;
  const char written[] = {'3', '1', mark, '2', '5', '\0'};
  EXPECT_EQ(FormatNumber(31.25L), written);
}

TEST(WindowsLocale, CLocaleGivesPoint) {
  if (GetSystemDefaultLCID() != kEnglishUS) GTEST_SKIP() << "needs LANG=C.UTF-8 under Wine";
  detail::SetDecimalMark(',');  // so that the refresh has to change it
  RefreshDecimalMark();
  EXPECT_EQ(DecimalMark(), '.');
  ExpectReadsAndWrites('.');
}

TEST(WindowsLocale, GermanLocaleGivesComma) {
  if (GetSystemDefaultLCID() != kGerman) GTEST_SKIP() << "needs LANG=de_DE.UTF-8 under Wine";
  detail::SetDecimalMark('.');
  RefreshDecimalMark();
  EXPECT_EQ(DecimalMark(), ',');
  ExpectReadsAndWrites(',');
}

}  // namespace
}  // namespace quelvan

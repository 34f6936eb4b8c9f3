// The Windows locale layer against the real system locale. Wine takes the
// system locale from LANG when the program starts, so ctest runs this program
// once per locale (tests/numtext/CMakeLists.txt); a case whose locale is not
// the one in force is skipped, and ctest counts that skip as a failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "calc/errors.h"
#include "numtext/decimal_mark.h"
#include "numtext/format.h"
#include "calc/extended.h"
#include "numtext/parse.h"

namespace quelvan {
namespace {

constexpr LCID kEnglishUS = 0x0409;  // what Wine makes of LANG=C.UTF-8
constexpr LCID kGerman = 0x0407;     // LANG=de_DE.UTF-8

void ExpectReadsAndWrites(char mark) {
  const char ok[] = {'1', mark, '5', '\0'};
  const char bad[] = {'1', mark == '.' ? ',' : '.', '5', '\0'};
  EXPECT_EQ(ParseNumber(ok), FromDouble(1.5)) << ok;
  EXPECT_THROW(ParseNumber(bad), EConvertError) << bad;
  const char written[] = {'3', '1', mark, '2', '5', '\0'};
  EXPECT_EQ(FormatNumber(FromDouble(31.25)), written);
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

// The regional settings can override the locale's separator. Under Wine the
// system default locale is the user's, so an override set here is what the
// system default query returns, and RefreshDecimalMark must take it at once,
// without a restart. The override lives in the (test) Wine prefix; the fixture
// puts the previous one back. Never on a real Windows: it would change the
// user's settings.
class WindowsLocaleOverride : public ::testing::Test {
 protected:
  void SetUp() override {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr)
      GTEST_SKIP() << "changes the regional settings: runs under Wine only";
    if (GetSystemDefaultLCID() != GetUserDefaultLCID())
      GTEST_SKIP() << "the override applies to the user locale only";
    wchar_t previous[16] = {};
    ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, previous, 16), 0);
    previous_ = previous;
    saved_ = true;
  }
  void TearDown() override {
    if (saved_) {
      EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, previous_.c_str()));
    }
  }

 private:
  std::wstring previous_;
  bool saved_ = false;
};

TEST_F(WindowsLocaleOverride, SeparatorFromTheRegionalSettings) {
  struct Case {
    const wchar_t* separator;  // as the regional settings keep it
    char mark;
    const char* spelling;  // UTF-8
    const char* reason;
  };
  const Case cases[] = {
      {L";", ';', ";", "any single byte is taken, at the next refresh"},
      {L",", ',', ",", "the comma of many locales"},
      {L"\u00B7", '\xB7', "\u00B7", "one byte outside ASCII, spelled as its character"},
      {L"\u20AC", '\x80', "\u20AC", "the euro sign: a byte of the code page that is not Latin-1"},
      {L"\u066B", '.', ".", "the Arabic decimal separator: not in the code page"},
      {L"\u060C", '.', ".", "the Arabic comma: not in the code page"},
      {L"\u3001", '.', ".", "the ideographic comma: not in the code page"},
      {L"\uFF0C", '.', ".", "the full-width comma: a best fit (\",\") is no representation"},
      {L"\U0001D7CE", '.', ".", "one character outside the BMP: two UTF-16 units, none in the code page"},
      {L"<>", '.', ".", "two bytes: the query fails, though it has filled the buffer"},
      {L"", '.', ".", "empty: the end of a text is never the mark"},
      {L".", '.', ".", "back to the point"},
  };
  ASSERT_EQ(GetACP(), 1252u) << "the cases are in code page 1252";
  for (const Case& c : cases) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, c.separator)) << c.reason;
    detail::SetDecimalMark('#');
    RefreshDecimalMark();
    EXPECT_EQ(DecimalMark(), c.mark) << c.reason;
    EXPECT_EQ(DecimalMarkSpelling(), c.spelling) << c.reason;
  }
}

}  // namespace
}  // namespace quelvan

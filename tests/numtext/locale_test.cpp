// The decimal mark from the environment's numeric locale, with a comma
// locale compiled into a temporary folder by localedef (LOCPATH).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calc/errors.h"
#include "numtext/decimal_mark.h"
#include "numtext/parse.h"
#include "tests/support/exact.h"
#include "tests/support/scoped_mark.h"

namespace quelvan {
namespace {

class EnvironmentLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/quelvan-locale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // The locale files take the target's byte order (a big-endian guest
    // under qemu reads no little-endian locale).
    const std::string command =
        "localedef " QUELVAN_LOCALEDEF_OPTIONS " -c -i de_DE -f UTF-8 " + folder_ + "/de_DE.UTF-8";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void TearDownTestSuite() {
    (void)std::system(("rm -rf " + folder_).c_str());
  }
  void SetUp() override {
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) unsetenv(var);
    setenv("LOCPATH", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("LOCPATH");
    unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    unsetenv("LANG");
    RefreshDecimalMark();
  }
  static std::string folder_;
  const test::ScopedDecimalMark mark_;  // the mark before the test, put back after it
};
std::string EnvironmentLocale::folder_;

TEST_F(EnvironmentLocale, CommaLocaleMakesTheCommaTheMark) {
  setenv("LANG", "de_DE.UTF-8", 1);
  RefreshDecimalMark();
  EXPECT_EQ(DecimalMark(), ',');
  EXPECT_EQ(ParseNumber("1,5"), test::Near("1.5"));
  // The point is refused, not taken as a second spelling.
  EXPECT_THROW((void)ParseNumber("1.5"), EConvertError);
}

// A null pointer leaves the variable unset, whereas "" sets it to an empty value; the two are
// different cases.
struct Precedence {
  const char *lc_all, *lc_numeric, *lang;
  char mark;
  const char* reason;
};

TEST_F(EnvironmentLocale, WhichVariableCounts) {
  const Precedence cases[] = {
      {nullptr, nullptr, nullptr, '.', "nothing set: the C locale"},
      {nullptr, "de_DE.UTF-8", "C", ',', "LC_NUMERIC before LANG"},
      {"C", "de_DE.UTF-8", nullptr, '.', "LC_ALL before LC_NUMERIC"},
      {"", "de_DE.UTF-8", nullptr, ',', "an empty LC_ALL does not count"},
      {nullptr, nullptr, "xx_NOWHERE.UTF-8", '.', "a locale that cannot be opened"},
  };
  for (const Precedence& c : cases) {
    const std::pair<const char*, const char*> vars[] = {
        {"LC_ALL", c.lc_all}, {"LC_NUMERIC", c.lc_numeric}, {"LANG", c.lang}};
    for (const auto& [name, value] : vars) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    // No case expects this mark, so a refresh that changed nothing would be noticed even where the
    // point is expected.
    detail::SetDecimalMark('#');
    RefreshDecimalMark();
    EXPECT_EQ(DecimalMark(), c.mark) << c.reason;
  }
}

}  // namespace
}  // namespace quelvan

/*
 * Follows one duct calculation from three input texts to the printed digits of its result.
 */
#include <gtest/gtest.h>

#include "calc/duct.h"
#include "numtext/format.h"

namespace quelvan {
namespace {

TEST(CalculateDuctLength, WorkedExample) {
  const auto z = CalculateDuctLength("30", "50", "40");
  ASSERT_TRUE(z.has_value());
  EXPECT_EQ(FormatNumber(FromReal6(*z)), "25.4163690552232");
}

}  // namespace
}  // namespace quelvan

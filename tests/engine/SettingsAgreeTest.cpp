#include <gtest/gtest.h>

#include <cmath>

#include "ScenarioRender.h"

namespace {

TEST(PlatformArithmetic, BothSettingsAgreeWithinSinglePrecision) {
  const std::vector<double> a = renderScenarioDoubleSum();
  const std::vector<double> b = renderScenarioSingleSum();
  ASSERT_EQ(a.size(), b.size());
  double peak = 0, worst = 0, differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << i;
    peak = std::max(peak, std::fabs(a[i]));
    worst = std::max(worst, std::fabs(a[i] - b[i]));
    if (a[i] != b[i]) ++differing;
  }
  EXPECT_GT(peak, 0.2);
  // Rounding of a few float steps per sample, accumulated through the echo.
  EXPECT_LT(worst, 2e-5 * peak);
  EXPECT_GT(differing, 0) << "the two settings should not be bit-identical";
}

}  // namespace

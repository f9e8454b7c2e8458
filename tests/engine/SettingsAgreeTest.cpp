#include <gtest/gtest.h>

#include <cmath>

#include "ScenarioRender.h"

namespace {

// The DSF sum is one evaluation on both deliverables, and the scenario uses
// no random LFO phase: the two settings' engines render the same samples.
TEST(PlatformArithmetic, BothSettingsRenderTheSameSamples) {
  const std::vector<double> a = renderScenarioMacSetting();
  const std::vector<double> b = renderScenarioWindowsSetting();
  ASSERT_EQ(a.size(), b.size());
  double peak = 0;
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(std::isfinite(a[i]) && std::isfinite(b[i])) << i;
    peak = std::max(peak, std::fabs(a[i]));
    if (a[i] != b[i]) ++differing;
  }
  EXPECT_GT(peak, 0.2);
  EXPECT_EQ(differing, 0u);
}

}  // namespace

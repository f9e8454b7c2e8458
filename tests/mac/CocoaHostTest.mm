// The test plug-in's editor opened in a Cocoa window by the test host, as a
// DAW on macOS opens it: drawing through the redraw timer, mouse, key and
// wheel events, text entry, popup menus and closing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CocoaHost.h"
#include "MacTestLayout.h"
#include "Vst24.h"

using namespace MacTestLayout;

namespace {

constexpr NSUInteger kShift = 1u << 17, kControl = 1u << 18, kOption = 1u << 19, kCommand = 1u << 20;

class CocoaHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Load(QD_MAC_TEST_PLUGIN)) << host.Driver().Error();
    ASSERT_TRUE(host.OpenEditor());
    ASSERT_NE(host.EditorView(), nil);
    host.Pump(0.2);
  }

  int Round(double v) { return static_cast<int>(std::lround(v)); }
  int ProbeX() { return Round(host.Param(kProbeX, 1000.0)); }
  int ProbeY() { return Round(host.Param(kProbeY, 1000.0)); }
  int ProbeEvent() { return Round(host.Param(kProbeEvent, 4095.0)); }
  int ProbeValue() { return Round(host.Param(kProbeValue, 1000.0)); }
  void ClearProbe() {
    host.Driver().SetParameter(kProbeEvent, 0.0f);
    host.Driver().SetParameter(kProbeValue, 0.0f);
  }
  // Posts an event and runs the loop until the probe reports.
  bool Settle() {
    return host.PumpUntil([&] { return ProbeEvent() != 0; }, 2.0);
  }
  NSTextField* OpenField() {
    NSArray* views = [host.EditorView() subviews];
    for (NSUInteger i = 0; i < [views count]; ++i) {
      NSView* v = [views objectAtIndex:i];
      if ([v isKindOfClass:[NSTextField class]]) return static_cast<NSTextField*>(v);
    }
    return nil;
  }
  void Type(const std::string& text) {
    for (char c : text) host.PostKey(std::string(1, c), 0);
    host.Pump(0.2);
  }

  ScopedPool pool;
  CocoaHost host;
};

bool Near(const CocoaHost::Pixel& p, int r, int g, int b) {
  return std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1;
}

TEST_F(CocoaHostTest, EditorViewShowsTheBackBufferAndRedrawsOnTheTimer) {
  NSView* view = host.EditorView();
  EXPECT_EQ([view frame].size.width, kWidth);
  EXPECT_EQ([view frame].size.height, kHeight);

  struct Expect {
    int x, y, r, g, b;
  } cases[] = {
      {5, 5, 40, 40, 40},                                  // panel background
      {50, 250, 30, 60, 200},                              // probe
      {70, 40, 128, 128, 128},                             // Gain 50 % as grey
      {kSwatch[0] + 1, kSwatch[1] + 1, 255, 0, 0},         // bundle image, left half red
      {kSwatch[0] + 6, kSwatch[1] + 6, 0, 0, 255},         // right half blue
  };
  for (const Expect& e : cases) {
    const CocoaHost::Pixel p = host.ReadPixel(e.x, e.y);
    EXPECT_TRUE(Near(p, e.r, e.g, e.b)) << e.x << "," << e.y << " is " << p.r << " " << p.g << " " << p.b;
  }

  // A value from the host reaches the control; the timer marks it and the
  // system's drawing pass shows it.
  host.Driver().SetParameter(kGain, 1.0f);
  EXPECT_TRUE(host.PumpUntil([&] { return Near(host.ReadPixel(70, 40), 255, 255, 255); }));
}

}  // namespace

// Gradient panels and the LFO shape rows: the additive gradient, button
// geometry, presses to shape values, and the drawn buttons and icons.

#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "GradientPanel.h"
#include "LFOShapesButtonGroup.h"

namespace {

// The layout's colours of an LFO row.
const IColor kOrange(255, 246, 133, 25), kRed(255, 232, 30, 39), kPurple(255, 155, 22, 94);
const IColor kButton(255, 11, 11, 51);

TEST(GradientPanel, AddsItsGradientOntoWhatLiesBelow) {
  const IColor start(255, 100, 0, 10), across(255, 200, 0, 10), down(255, 100, 200, 250);
  const IRECT r(10, 10, 110, 60);
  GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    g->AttachControl(new GradientPanel(p, r, &start, &across, &down));
  });
  IGraphicsHeadless* g = plug.Editor();
  g->RedrawAll();
  const int w = r.W(), h = r.H();
  const struct { int col, row; } points[] = {{0, 0}, {99, 0}, {0, 49}, {99, 49}, {50, 25}};
  for (const auto& p : points) {
    const IColor px = g->GetPoint(r.L + p.col, r.T + p.row);
    EXPECT_EQ(px.R, Saturated(127, GradientByte(start.R, across.R, down.R, w, h, p.col, p.row))) << p.col;
    EXPECT_EQ(px.G, Saturated(127, GradientByte(start.G, across.G, down.G, w, h, p.col, p.row))) << p.col;
    EXPECT_EQ(px.B, Saturated(127, GradientByte(start.B, across.B, down.B, w, h, p.col, p.row))) << p.col;
  }
  // The right edge saturates: 127 + almost 200.
  EXPECT_EQ(g->GetPoint(r.R - 1, r.T).R, 255);
  EXPECT_EQ(g->GetPoint(r.R, r.T), COLOR_GRAY);  // nothing outside
  // A pass over part of the panel keeps to it: the gradient is not added
  // twice where the pass does not reach.
  IRECT part(10, 10, 30, 20);
  g->Draw(&part);
  EXPECT_EQ(g->GetPoint(50, 35).R, Saturated(127, GradientByte(start.R, across.R, down.R, w, h, 40, 25)));
}

struct LFORig {
  LFOShapesButtonGroup* group = nullptr;
  GraphicsTestPlugin plug;
  // The 900 x 720 layout's row of the tremolo shape: {99, 665, 184, 687}.
  explicit LFORig(int pad = 1, IRECT r = IRECT(99, 665, 184, 687))
      : plug([&, pad, r](GraphicsTestPlugin* p, IGraphics* g) {
          g->AttachPanelBackground(&COLOR_BLACK);
          group = new LFOShapesButtonGroup(p, r, kWave, &kOrange, &kRed, &kPurple, &kButton, pad);
          g->AttachControl(group);
        }, 300, 720) {
    HostRecorder::Get().Clear();
  }
  IGraphicsHeadless* g() { return plug.Editor(); }
};

TEST(LFOShapesButtonGroup, ButtonsOfTheLayout) {
  LFORig rig;
  EXPECT_EQ(rig.group->ButtonWidth(), 20);
  const IRECT expected[4] = {IRECT(100, 666, 120, 686), IRECT(121, 666, 141, 686), IRECT(142, 666, 162, 686),
                             IRECT(163, 666, 183, 686)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.group->ButtonRect(i), expected[i]) << i;
  // The instrument's default shape of this parameter is pushed at attach.
  EXPECT_DOUBLE_EQ(rig.group->GetDefaultValue(), 1.0 / 3.0);
}

TEST(LFOShapesButtonGroup, PressesSelectShapesAndAlwaysReport) {
  // Pad 2: buttons 22 wide with one-pixel gaps at L + 24, 46, 68.
  const IRECT r(10, 100, 10 + 100, 130);
  const struct { int x, y; IMouseMod mod; int selected; double value; } cases[] = {
      {12, 110, IMouseMod(true), 0, 0.0},
      {34, 110, IMouseMod(true), 0, 0.0},  // on button 0's right edge
      {36, 110, IMouseMod(true), 1, 0.3333333432674408},
      {60, 110, IMouseMod(true), 2, 0.6666666865348816},
      {100, 110, IMouseMod(true), 3, 1.0},
      {35, 110, IMouseMod(true), -1, 1.0 / 3.0},   // in the gap: nothing selected
      {60, 101, IMouseMod(true), -1, 1.0 / 3.0},   // above the buttons
      {60, 110, IMouseMod(false, true), -1, 1.0 / 3.0},  // right button
  };
  for (const auto& c : cases) {
    LFORig rig(2, r);
    IMouseMod mod = c.mod;
    rig.g()->OnMouseDown(c.x, c.y, &mod);
    rig.g()->OnMouseUp(c.x, c.y, &mod);
    EXPECT_EQ(rig.group->GetValue(), c.value) << c.x << "," << c.y;
    if (c.selected >= 0) {
      EXPECT_EQ(rig.group->Selected(), c.selected);
    }
    // Every press reports a value, even one that selects nothing.
    ASSERT_EQ(CountHost(audioMasterAutomate), 1) << c.x;
    EXPECT_EQ(HostRecorder::Get().Events()[1].value, static_cast<float>(c.value));
    EXPECT_EQ(rig.plug.GetParam(kWave)->Int(), c.selected >= 0 ? c.selected : 1);
  }
}

TEST(LFOShapesButtonGroup, DoubleClickReturnsToTheShapeOfTheBuild) {
  LFORig rig;
  IMouseMod left(true);
  rig.g()->OnMouseDown(170, 675, &left);  // square
  rig.g()->OnMouseUp(170, 675, &left);
  EXPECT_EQ(rig.plug.GetParam(kWave)->Int(), 3);
  rig.g()->OnMouseDown(105, 675, &left);  // the first press of a double click on sine
  rig.g()->OnMouseUp(105, 675, &left);
  EXPECT_EQ(rig.plug.GetParam(kWave)->Int(), 0);
  rig.g()->OnMouseDblClick(105, 675, &left);
  EXPECT_EQ(rig.plug.GetParam(kWave)->Int(), 1);  // ramp down, as built
}

TEST(LFOShapesButtonGroup, DrawsTheSelectedButtonOpenAndTheIconsInTheirColours) {
  LFORig rig;
  EXPECT_EQ(rig.group->IconColor(1), IColor(255, 236, 64, 34));
  EXPECT_EQ(rig.group->IconColor(3), IColor(255, 232, 33, 141));
  for (double value : {0.6666666865348816, 2.0 / 3.0, 0.0, 1.0}) {
    rig.group->SetValueFromPlug(value);
    rig.g()->RedrawAll();
    const int selected = static_cast<int>(3 * value);
    EXPECT_EQ(rig.group->Selected(), selected);
    for (int i = 0; i < 4; ++i) {
      const IRECT b = rig.group->ButtonRect(i);
      // A corner pixel of the button, away from its icon.
      const IColor corner = rig.g()->GetPoint(b.L, b.T);
      if (i == selected) {
        EXPECT_NE(corner, kButton) << i;
      }
      else EXPECT_EQ(corner, kButton) << i;
    }
    // m = 2 for 20-pixel buttons: the ramp-down icon's vertical edge fills
    // {L + 2, T + 4, L + 4, B - 2}; the square's middle stroke is centred.
    const IRECT b1 = rig.group->ButtonRect(1), b3 = rig.group->ButtonRect(3);
    EXPECT_EQ(rig.g()->GetPoint(b1.L + 2, b1.T + 8), selected == 1 ? kButton : IColor(255, 236, 64, 34));
    EXPECT_EQ(rig.g()->GetPoint(b3.L + 10, b3.T + 10), selected == 3 ? kButton : IColor(255, 232, 33, 141));
    // The sine starts rising from the centre line at the icon's left end.
    const IRECT b0 = rig.group->ButtonRect(0);
    EXPECT_EQ(rig.g()->GetPoint(b0.L + 2, b0.T + 10), selected == 0 ? kButton : kOrange);
  }
  rig.group->SetValueFromPlug(1.0 / 3.0);
  rig.g()->RedrawAll();
  EXPECT_TRUE(rig.g()->WritePNG(ArtifactPath("lfo_shapes.png").c_str()));
}

}  // namespace

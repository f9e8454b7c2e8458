// Faders and knobs: where the handle sits and is hit, how presses, drags
// and the wheel move the value, what each knob draws, and the host's
// gesture around a drag.

#include <cmath>

#include "IFaderControl.h"
#include "IKnobControls.h"
#include "StockFixture.h"

namespace {

using Faders = StockFixture;

// The handle is 10 tall on a track of 100, so its top travels 90 pixels, from y 20 at value 1 down
// to y 110 at value 0. The pointer holds the handle by its centre, which gives value = 1 - (y -
// 25) / 90, clamped to 0..1.
TEST_F(Faders, VerticalHandleFollowsThePointerAndIsClamped) {
  FrameImage handle(30, 10, 1);
  auto* fader = Make<IFaderControl>([&](IPluginBase* p) { return new IFaderControl(p, 10, 20, 100, kGain, &handle.bitmap); });
  EXPECT_EQ(*fader->GetRECT(), IRECT(10, 20, 40, 120));
  EXPECT_EQ(fader->GetHandleExtent(), 10);
  EXPECT_EQ(fader->GetHandleRECT(1.0), IRECT(10, 20, 40, 30));
  EXPECT_EQ(fader->GetHandleRECT(0.0), IRECT(10, 110, 40, 120));
  // Half of the 90 pixels of travel below the track's top at 20 puts the handle's top at 65.
  EXPECT_EQ(fader->GetHandleRECT(0.5), IRECT(10, 65, 40, 75));

  // For y 70 the centre is 45 pixels below its highest place at 25, so the value is 1 - 45 / 90 =
  // 0.5 and the handle's top is 20 + 45 = 65. The y values 0 and 200 lie beyond the track and stop
  // at its ends.
  const struct { int y; double value; int handleTop; } presses[] = {
      {25, 1.0, 20}, {200, 0.0, 110}, {70, 1.0 - 45.0 / 90.0, 65}, {0, 1.0, 20}, {115, 0.0, 110}};
  for (const auto& c : presses) {
    IMouseMod left(true);
    g->OnMouseDown(20, 60, &left);   // a press lands on the track...
    g->OnMouseDrag(20, c.y, &left);  // ...a drag goes anywhere
    g->OnMouseUp(20, c.y, &left);
    EXPECT_DOUBLE_EQ(fader->GetValue(), c.value) << c.y;
    g->RedrawAll();
    // The handle's first and last rows must show its frame, and the rows just above and below must
    // not. This catches a handle drawn one pixel off as well as one drawn at the wrong value.
    EXPECT_EQ(FrameAt(g, 25, c.handleTop), 1) << c.y;
    EXPECT_EQ(FrameAt(g, 25, c.handleTop + 9), 1) << c.y;
    EXPECT_EQ(FrameAt(g, 25, c.handleTop - 1), 0) << c.y;
    EXPECT_EQ(FrameAt(g, 25, c.handleTop + 10), 0) << c.y;
  }
}

// A handle 10 wide on a track of 110 has 100 pixels of travel, so value = (x - 5) / 100. Each
// value comes from the pointer's position and not from the distance moved, so the drag to x 300
// simply ends at 1.
TEST_F(Faders, DragIsOneGestureOfAbsolutePositions) {
  FrameImage handle(10, 20, 1);
  auto* fader = Make<IFaderControl>(
      [&](IPluginBase* p) { return new IFaderControl(p, 0, 0, 110, kGain, &handle.bitmap, kHorizontal); });
  EXPECT_EQ(*fader->GetRECT(), IRECT(0, 0, 110, 20));
  IMouseMod left(true);
  g->OnMouseDown(5, 10, &left);   // handle centred on 5: value 0
  g->OnMouseDrag(55, 10, &left);  // 50 of 100
  g->OnMouseDrag(55, 90, &left);  // only the vertical moved: still 0.5
  g->OnMouseDrag(300, 90, &left);
  g->OnMouseUp(300, 90, &left);
  // The press sends a value too, and a drag that leaves the value at 0.5 sends it again. That
  // makes four values between a single begin and a single end.
  EXPECT_EQ(Automated(), (std::vector<float>{0.0f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(Brackets(), "baaaae");
  g->RedrawAll();
  // At value 1 the handle's left edge is at x 100, so column 99 still belongs to the bare track.
  EXPECT_EQ(FrameAt(g, 100, 10), 1);
  EXPECT_EQ(FrameAt(g, 99, 10), 0);
}

TEST_F(Faders, WheelStepsFineWithShiftOrControlAndStopsAtTheEnds) {
  FrameImage handle(30, 10, 1);
  auto* fader = Make<IFaderControl>([&](IPluginBase* p) { return new IFaderControl(p, 10, 20, 100, kGain, &handle.bitmap); });
  const struct { double start; IMouseMod mod; int notches; double value; } cases[] = {
      {0.5, IMouseMod(), 1, 0.51},
      {0.5, IMouseMod(false, false, true), 1, 0.501},
      {0.5, IMouseMod(false, false, false, true), -3, 0.497},
      {0.5, IMouseMod(), -2, 0.48},
      {1.0, IMouseMod(), 1, 1.0},
      {0.0, IMouseMod(), -1, 0.0},
  };
  for (const auto& c : cases) {
    fader->SetValue(c.start);
    // Cleared after the start value is set, so that the list compared below holds what the wheel
    // sent and nothing older.
    HostRecorder::Get().Clear();
    IMouseMod mod = c.mod;
    g->OnMouseWheel(20, 60, &mod, c.notches);
    EXPECT_NEAR(fader->GetValue(), c.value, 1e-12) << c.start << " " << c.notches;
    EXPECT_EQ(Automated(), (std::vector<float>{static_cast<float>(c.value)}));
  }
  // The wheel needs no modifier set at all.
  fader->SetValue(0.5);
  fader->OnMouseWheel(0, 0, nullptr, 1);
  EXPECT_NEAR(fader->GetValue(), 0.51, 1e-12);
}

// The last constructor argument limits hits to the handle. At value 1 it covers x 10 to 39 and y
// 20 to 29, so (39, 29) is its last pixel and y 30 is already a miss although it is on the track.
TEST_F(Faders, HandleOnlyFadersAreHitOnTheHandle) {
  FrameImage handle(30, 10, 1);
  auto* fader = Make<IFaderControl>(
      [&](IPluginBase* p) { return new IFaderControl(p, 10, 20, 100, kGain, &handle.bitmap, kVertical, true); });
  // The value decides where the handle is, so it has to be set before the hits are tried.
  g->SetParameterFromPlug(kGain, 1.0, true);
  const struct { int x, y; bool hit; } cases[] = {{20, 20, true}, {39, 29, true}, {20, 30, false}, {20, 110, false}};
  for (const auto& c : cases) EXPECT_EQ(fader->IsHit(c.x, c.y), c.hit) << c.x << "," << c.y;
  Click(20, 70);  // misses the handle: the background takes it
  EXPECT_DOUBLE_EQ(fader->GetValue(), 1.0);
  EXPECT_TRUE(GestureEvents().empty());
}

// A track of 10 with a handle of 10 leaves no travel, so a pointer position cannot be turned into
// a value by dividing by it. The click must leave 0.3 alone, and the handle fills the track.
TEST_F(Faders, TrackNoLongerThanTheHandleKeepsTheValue) {
  FrameImage handle(30, 10, 1);
  auto* fader = Make<IFaderControl>([&](IPluginBase* p) { return new IFaderControl(p, 0, 0, 10, kGain, &handle.bitmap); });
  g->SetParameterFromPlug(kGain, 0.3, true);
  Click(5, 5);
  EXPECT_DOUBLE_EQ(fader->GetValue(), 0.3);
  EXPECT_EQ(fader->GetHandleRECT(), IRECT(0, 0, 30, 10));
}

using Knobs = StockFixture;

// The change in value is the distance divided by gearing times the knob's size along the drag.
// With gearing 4 and a height of 50, moving up 50 pixels gives 50 / 200 = 0.25, and a modifier
// divides that by ten. Sideways the width counts: 40 / (4 * 100) = 0.1. The cast direction behaves
// like the horizontal one, so -40 gives -0.1 and the 10 pixels down are ignored.
TEST_F(Knobs, DragCoversTheRangeInGearingTimesTheSize) {
  const struct {
    EDirection direction;
    IMouseMod mod;
    int dx, dy;
    double delta;
  } cases[] = {
      {kVertical, IMouseMod(true), 0, -50, 0.25},
      {kVertical, IMouseMod(true, false, false, true), 0, -50, 0.025},
      {kVertical, IMouseMod(true, false, true), 0, 20, -0.01},
      {kVertical, IMouseMod(true), 30, 0, 0.0},  // sideways does nothing
      {kHorizontal, IMouseMod(true), 40, 0, 0.1},
      {static_cast<EDirection>(3), IMouseMod(true), -40, 10, -0.1},
  };
  for (const auto& c : cases) {
    // The expected values are offsets from 0.5, the gain's default of 50 in a range of 0 to 100,
    // so every case needs a knob that no earlier drag has moved.
    auto* knob = Make<IKnobLineControl>([&](IPluginBase* p) {
      return new IKnobLineControl(p, IRECT(100, 50, 200, 100), kGain, &COLOR_RED, 0.0, 0.0, -2.5, 2.5, c.direction, 4.0);
    });
    IMouseMod mod = c.mod;
    g->OnMouseDown(150, 75, &mod);
    g->OnMouseDrag(150 + c.dx, 75 + c.dy, &mod);
    g->OnMouseUp(150 + c.dx, 75 + c.dy, &mod);
    EXPECT_NEAR(knob->GetValue(), 0.5 + c.delta, 1e-12) << c.dx << "," << c.dy;
    // The press sends nothing; a drag of no effect sends no value either.
    EXPECT_EQ(Brackets(), c.dx || c.dy ? "bae" : "be");
  }
}

// Two notches add 0.02, and one notch down with shift takes off 0.001, which leaves 0.519. The
// double click then returns to the default of 0.5.
TEST_F(Knobs, WheelRightPressAndDoubleClickKeepTheBaseBehaviour) {
  auto* knob = Make<IKnobLineControl>(
      [&](IPluginBase* p) { return new IKnobLineControl(p, IRECT(0, 0, 40, 40), kGain, &COLOR_RED); });
  IMouseMod none, shift(false, false, true), right(false, true);
  g->OnMouseWheel(20, 20, &none, 2);
  EXPECT_NEAR(knob->GetValue(), 0.52, 1e-12);
  g->OnMouseWheel(20, 20, &shift, -1);
  EXPECT_NEAR(knob->GetValue(), 0.519, 1e-12);
  g->OnMouseDblClick(20, 20, &none);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
  // The prompt has to be enabled before the right click, which then opens a text entry instead of
  // changing the value.
  knob->DisablePrompt(false);
  Click(20, 20, right);
  EXPECT_TRUE(g->PendingTextEntry().open);
  // The entry is 16 pixels high and centred on the knob's middle at y 20, hence 12 to 28.
  EXPECT_EQ(g->PendingTextEntry().rect, IRECT(0, 12, 40, 28));
}

// With no width, the divisor of a horizontal drag, gearing times size, is zero. A drag with dX 0
// would then compute 0 / 0, and the resulting NaN would replace the value.
TEST_F(Knobs, ZeroSizedKnobIgnoresDrags) {
  auto* knob = Make<IKnobLineControl>(
      [&](IPluginBase* p) { return new IKnobLineControl(p, IRECT(10, 10, 10, 40), kGain, &COLOR_RED, 0, 0, -2.5, 2.5, kHorizontal); });
  IMouseMod left(true);
  // Sent straight to the knob, because a rectangle from x 10 to x 10 has no column in which the
  // editor could find it.
  knob->OnMouseDrag(10, 10, 0, 5, &left);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.5);
}

// Pixels of a line knob: the line runs from the inner to the outer radius
// at the value's angle, 0 straight up and turning clockwise.
TEST_F(Knobs, LineKnobPointsAtTheValuesAngle) {
  auto* knob = Make<IKnobLineControl>([&](IPluginBase* p) {
    return new IKnobLineControl(p, IRECT(100, 50, 161, 111), kGain, &COLOR_RED, 10.0, 0.0, -2.5, 2.5);
  });
  EXPECT_EQ(knob->GetBlend()->mMethod, IChannelBlend::kBlendCopy);
  // The side of 61 is odd, so the centre falls in the middle of pixel (130, 80). The constructor
  // is given an outer radius of 0, and the line then reaches half the width.
  const float cx = 130.5f, cy = 80.5f, outer = 30.5f;  // half the width
  const struct { double value; } cases[] = {{0.5}, {1.0}, {0.0}, {0.25}};
  for (const auto& c : cases) {
    g->SetParameterFromPlug(kGain, c.value, true);
    g->RedrawAll();
    const double angle = -2.5 + 5.0 * c.value;
    const float s = static_cast<float>(std::sin(angle)), co = static_cast<float>(std::cos(angle));
    // Along the line: every sample point from 11 pixels to the outer radius is red
    // (at least partly: the line is antialiased).
    int red = 0, samples = 0;
    // Sampling starts one pixel beyond the inner radius of 10 and stops 1.5 short of the outer
    // one, which keeps it away from the blended ends of the line.
    for (float r = 11.0f; r <= outer - 1.5f; r += 1.0f, ++samples) {
      // Pixel i has its centre at i + 0.5, so half a pixel is taken off before rounding. Straight
      // up at r 11 this gives x 130 and y 80.5 - 11 - 0.5 = 69.
      const int x = static_cast<int>(std::lround(cx + s * r - 0.5f)), y = static_cast<int>(std::lround(cy - co * r - 0.5f));
      bool hit = false;
      for (int dx = -1; dx <= 1 && !hit; ++dx)
        for (int dy = -1; dy <= 1 && !hit; ++dy) {
          const IColor p = g->GetPoint(x + dx, y + dy);
          // Red blended onto white keeps R at 255 while G falls from 255 towards 0, so G below 200
          // means that a fair share of the pixel is covered. Bare white does not pass.
          hit = p.R == 255 && p.G < 200;
        }
      red += hit;
    }
    EXPECT_EQ(red, samples) << c.value;
    // Nothing inside the inner radius, nor on the opposite side.
    EXPECT_EQ(g->GetPoint(130, 80), COLOR_WHITE) << c.value;
    // The point mirrored through the centre at 20 pixels. A line drawn with the wrong sign, or
    // right across the knob, would colour it.
    const int ox = static_cast<int>(cx - s * 20.0f), oy = static_cast<int>(cy + co * 20.0f);
    EXPECT_EQ(g->GetPoint(ox, oy), COLOR_WHITE) << c.value;
  }
  // Value 0.5: straight up, in the column of the centre only.
  g->SetParameterFromPlug(kGain, 0.5, true);
  g->RedrawAll();
  // The vertical line spans y 50 to 70.5, and the rows tested lie fully inside that span and are
  // pure red. Row 75 is within the inner radius and stays white.
  for (int y = 52; y <= 70; ++y) EXPECT_EQ(g->GetPoint(130, y), COLOR_RED) << y;
  EXPECT_EQ(g->GetPoint(128, 60), COLOR_WHITE);
  EXPECT_EQ(g->GetPoint(132, 60), COLOR_WHITE);
  EXPECT_EQ(g->GetPoint(130, 75), COLOR_WHITE);
}

// Five frames leave four steps, so the frame is 1 plus value * 4 rounded to the nearest whole
// number. 0.124 gives 0.496 and frame 1, while 0.125 gives exactly 0.5, which rounds up to frame
// 2.
TEST_F(Knobs, MultiKnobShowsTheNearestFrame) {
  FrameImage strip(30, 30, 5);
  auto* knob = Make<IKnobMultiControl>([&](IPluginBase* p) { return new IKnobMultiControl(p, 20, 30, kGain, &strip.bitmap); });
  EXPECT_EQ(*knob->GetRECT(), IRECT(20, 30, 50, 60));
  const struct { double value; int frame; } cases[] = {{0.0, 1}, {0.124, 1}, {0.125, 2}, {0.5, 3}, {0.874, 4}, {0.875, 5}, {1.0, 5}};
  for (const auto& c : cases) {
    g->SetParameterFromPlug(kGain, c.value, true);
    g->RedrawAll();
    EXPECT_EQ(FrameAt(g, 20, 30), c.frame) << c.value;
    EXPECT_EQ(FrameAt(g, 49, 59), c.frame) << c.value;
    // The row just below the knob. The frames are stacked, so drawing more than one frame's height
    // would show the next frame here.
    EXPECT_EQ(FrameAt(g, 20, 60), 0) << c.value;
  }
}

// An image with a red mark at its top centre, blue elsewhere: the angle
// shows where the mark ends up.
struct MarkedImage {
  // Owns the pixels that bitmap refers to, so it has to live as long as anything draws the bitmap.
  std::unique_ptr<RasterMemBitmap> raster;
  IBitmap bitmap;
  MarkedImage(int size, RasterPixel rest, RasterPixel mark) {
    raster = std::make_unique<RasterMemBitmap>(size, size);
    RasterFillRect(raster.get(), 0, 0, size, size, rest, 1.0f, kRasterModeCopy);
    // For a size of 41 the mark covers columns 18 to 22 and rows 0 to 7, centred on the image's
    // middle column 20.
    RasterFillRect(raster.get(), size / 2 - 2, 0, 5, 8, mark, 1.0f, kRasterModeCopy);
    bitmap = IBitmap(raster.get(), size, size);
  }
};

// The limits are loose because turning an image can mix neighbouring pixels, so exact colours
// cannot be expected.
bool Reddish(const IColor& c) { return c.R > 200 && c.B < 100; }
bool Bluish(const IColor& c) { return c.B > 200 && c.R < 100; }

TEST_F(Knobs, RotaterTurnsItsImageAboutTheCentreInRadians) {
  MarkedImage image(41, RasterPack(0, 0, 255, 255), RasterPack(255, 0, 0, 255));
  const double pi = 3.14159265358979323846;
  auto* knob = Make<IKnobRotaterControl>(
      [&](IPluginBase* p) { return new IKnobRotaterControl(p, 50, 40, kGain, &image.bitmap, 0.0, pi); });
  EXPECT_EQ(*knob->GetRECT(), IRECT(50, 40, 91, 81));
  // The image's centre lands on (70, 60) and the tested spot of the mark is 17 pixels above it, at
  // y 43. Half a turn takes it 17 below, to y 77, and a quarter turn clockwise takes it 17 to the
  // right, to x 87.
  const struct { double value; int markX, markY; } cases[] = {{0.0, 70, 43}, {1.0, 70, 77}, {0.5, 87, 60}};
  for (const auto& c : cases) {
    g->SetParameterFromPlug(kGain, c.value, true);
    g->RedrawAll();
    EXPECT_TRUE(Reddish(g->GetPoint(c.markX, c.markY))) << c.value;
    EXPECT_TRUE(Bluish(g->GetPoint(70, 60))) << c.value;  // the centre stays
  }
  // Relies on the loop's last case, value 0.5, still being on screen.
  EXPECT_TRUE(Bluish(g->GetPoint(70, 43)));  // at a quarter turn the top is plain
}

TEST_F(Knobs, RotatingMaskTurnsMaskAndTopInDegreesOverAFixedBase) {
  // The base gives the colour, the (opaque black) mask gives it its alpha
  // without changing it, and the top carries the mark.
  MarkedImage base(41, RasterPack(0, 0, 255, 255), RasterPack(0, 0, 255, 255));
  MarkedImage mask(41, RasterPack(0, 0, 0, 255), RasterPack(0, 0, 0, 255));
  MarkedImage top(41, RasterPack(0, 0, 0, 0), RasterPack(255, 0, 0, 255));
  auto* knob = Make<IKnobRotatingMaskControl>([&](IPluginBase* p) {
    return new IKnobRotatingMaskControl(p, 50, 40, kGain, &base.bitmap, &mask.bitmap, &top.bitmap, 0.0, 180.0);
  });
  EXPECT_EQ(*knob->GetRECT(), IRECT(50, 40, 91, 81));
  // The range is 0 to 180 degrees, so the mark goes where half a turn in radians would take it.
  // The plain point is the one opposite the mark, 17 pixels on the other side of the centre, where
  // the blue base must show through the transparent top.
  const struct { double value; int markX, markY, plainX, plainY; } cases[] = {
      {0.0, 70, 43, 70, 77}, {1.0, 70, 77, 70, 43}, {0.5, 87, 60, 53, 60}};
  for (const auto& c : cases) {
    g->SetParameterFromPlug(kGain, c.value, true);
    g->RedrawAll();
    EXPECT_TRUE(Reddish(g->GetPoint(c.markX, c.markY))) << c.value;
    EXPECT_TRUE(Bluish(g->GetPoint(c.plainX, c.plainY))) << c.value;
    EXPECT_TRUE(Bluish(g->GetPoint(70, 60))) << c.value;
  }
}

}  // namespace

// The instrument's sliders and value boxes, driven through the editor of a
// plug-in: pointer, drag, wheel and double click to values, snapping,
// drawing, hover labels and the typed-value prompt.

#include <gtest/gtest.h>

#include <cmath>

#include "ControlsTestSupport.h"
#include "GradientSlider.h"
#include "ICaptionControl.h"
#include "TextEditBox.h"

namespace {

// Red differs at all three corners (200, 0, 60), while green changes only downwards (40, 40, 200)
// and blue only across (0, 200, 0), so a swapped corner or axis shows up in at least one channel.
const IColor kStart(255, 200, 40, 0), kAcross(255, 0, 40, 200), kDown(255, 60, 200, 0);
const IColor kOutline = COLOR_WHITE;

struct SliderRig {
  // The width of 799 makes the arithmetic round: over a real range of 0.01 to 8, one pixel is 7.99
  // / 799 = 0.01.
  static constexpr int L = 10, T = 50, W = 799, H = 20;
  // Must stay declared before plug. Members are initialised in declaration order and the lambda
  // given to plug assigns this pointer, so a null initialiser running afterwards would wipe it
  // out.
  GradientSlider* slider = nullptr;
  GraphicsTestPlugin plug;

  SliderRig(double threshold, double min, double max, double shape, const char* low = "low", const char* high = "high")
      : plug([&, threshold, min, max, shape, low, high](GraphicsTestPlugin* p, IGraphics* g) {
          g->AttachPanelBackground(&COLOR_BLACK);
          IText style(12, &COLOR_RED);
          slider = new GradientSlider(p, IRECT(L, T, L + W, T + H), kGain, &style, &kStart, &kAcross, &kDown,
                                      &kOutline, H / 2, low, high, threshold, min, max, shape);
          g->AttachControl(slider);
        }, 840, 120) {
    // Building the editor may already have reached the recorder. Clearing it last means that event
    // counts and indices in the tests start at the first action of the test.
    HostRecorder::Get().Clear();
  }
  IGraphicsHeadless* g() { return plug.Editor(); }
  // Sends down and up at the same x, five pixels below the top edge. The modifiers are taken by
  // value because the editor wants a pointer to a mutable object.
  void Press(int x, IMouseMod mod = IMouseMod(true)) {
    g()->OnMouseDown(x, T + 5, &mod);
    g()->OnMouseUp(x, T + 5, &mod);
  }
};

// Each case computes real = min + (max - min) * v^shape from v = k / 799, and snaps to the nearest
// whole number if that is within the threshold. For k = 203 the real value is 0.01 + 7.99 * 203 /
// 799 = 2.04, which is 0.04 from 2 and inside 0.07, so the slider must hold (2 - 0.01) / 7.99 and
// not 203 / 799.
TEST(GradientSlider, PointerPositionsSnapToWholeRealValues) {
  // The slider is 799 pixels wide, so pressing at L + k - 1 gives k / 799.
  const struct {
    double threshold, min, max, shape;
    int k;
    double expected;  // the value the press must set
  } cases[] = {
      // Waveform: real = 0.01 * (k + 1).
      {0.07, 0.01, 8, 1, 203, (2 - 0.01) / 7.99},  // 2.04 snaps down
      {0.07, 0.01, 8, 1, 294, (3 - 0.01) / 7.99},  // 2.95 snaps up
      {0.07, 0.01, 8, 1, 249, 249 / 799.0},        // 2.50 stays
      {0.0, 0.01, 8, 1, 203, 203 / 799.0},         // no threshold: never snaps
      {0.6, 0.01, 8, 1, 203, 203 / 799.0},         // above one half: never snaps
      {0.5, 0.01, 8, 1, 244, (2 - 0.01) / 7.99},   // one half snaps both ways
      {0.5, 0.01, 8, 1, 254, (3 - 0.01) / 7.99},
      // Rates: real = 0.1 + 9.9 v^3, snapped back through the cube root.
      {0.08, 0.1, 10, 3, 587, std::pow((4 - 0.1) / 9.9, 1.0 / 3.0)},  // 4.026
      {0.08, 0.1, 10, 3, 600, 600 / 799.0},                           // 4.29 stays
      // Unison: 0..25 cents.
      {0.5, 0, 25, 1, 400, 13 / 25.0},  // 12.52 rounds up
  };
  for (const auto& c : cases) {
    SliderRig rig(c.threshold, c.min, c.max, c.shape);
    rig.Press(SliderRig::L + c.k - 1);
    EXPECT_NEAR(rig.slider->GetValue(), c.expected, 1e-12) << c.threshold << " " << c.k;
    // The value went to the plug-in and, from there, to the host.
    EXPECT_NEAR(rig.plug.GetParam(kGain)->GetNormalized(), c.expected, 1e-3);
    ASSERT_EQ(CountHost(audioMasterAutomate), 2);  // the press and its drag step
    // The host receives single precision, hence the cast. Index 1 counts from the press, since the
    // rig emptied the recorder after building.
    EXPECT_FLOAT_EQ(HostRecorder::Get().Events()[1].value, static_cast<float>(c.expected));
  }
}

TEST(GradientSlider, PressDragWheelAndDoubleClick) {
  SliderRig rig(0, 0, 1, 1);
  const int L = SliderRig::L, R = SliderRig::L + SliderRig::W, y = SliderRig::T + 5;
  EXPECT_EQ(rig.slider->GetDefaultValue(), 0.5);  // the value pushed when the editor was built
  // Positions count from one: the leftmost pixel gives (0 + 1) / 799, and the last one, at offset
  // 798, gives exactly 1. Zero is therefore out of reach for a plain press and needs a drag beyond
  // the edge.
  rig.Press(L);
  EXPECT_DOUBLE_EQ(rig.slider->GetValue(), 1.0 / 799);  // not 0 at the left edge
  rig.Press(R - 1);
  EXPECT_DOUBLE_EQ(rig.slider->GetValue(), 1.0);

  IMouseMod left(true);
  rig.g()->OnMouseDown(L + 100, y, &left);
  // The drag still reaches the slider outside its rectangle because the press before it began
  // there. Offset -5 would map to -4 / 799 and offset 802 to 803 / 799, and both are clamped to
  // the range.
  rig.g()->OnMouseDrag(L - 5, y, &left);  // past the left edge
  EXPECT_EQ(rig.slider->GetValue(), 0.0);
  rig.g()->OnMouseDrag(R + 3, y, &left);  // past the right edge
  EXPECT_EQ(rig.slider->GetValue(), 1.0);
  rig.g()->OnMouseUp(R + 3, y, &left);

  IMouseMod right(false, true);  // a right press moves it like a left one
  rig.Press(L + 399, right);
  EXPECT_DOUBLE_EQ(rig.slider->GetValue(), 400.0 / 799);
  // A right press must not open the typed-value prompt either.
  EXPECT_FALSE(rig.g()->PendingTextEntry().open);

  // Wheel notches are 0.05 in single precision, whatever the modifiers.
  rig.slider->SetValueFromPlug(0.5);
  IMouseMod shift(false, false, true);
  rig.g()->OnMouseWheel(L + 5, y, &shift, 2);
  // Two notches of 0.05f add 0.10000000149011612, not 0.1. The comparison is exact, so computing
  // the step in double precision would fail here.
  EXPECT_EQ(rig.slider->GetValue(), 0.5 + 0.10000000149011612);
  rig.g()->OnMouseWheel(L + 5, y, &shift, 30);
  EXPECT_EQ(rig.slider->GetValue(), 1.0);  // clamped at the top
  // Sixty notches down from 1.0 would land near -2, so this covers the clamp at the bottom.
  rig.g()->OnMouseWheel(L + 5, y, &shift, -60);
  EXPECT_EQ(rig.slider->GetValue(), 0.0);

  // A double click returns to the value the editor was built with.
  HostRecorder::Get().Clear();
  rig.g()->OnMouseDblClick(L + 50, y, &left);
  EXPECT_EQ(rig.slider->GetValue(), 0.5);
  // The reset has to reach the parameter as well as the control: normalized 0.5 is 50 on its own
  // scale.
  EXPECT_DOUBLE_EQ(rig.plug.GetParam(kGain)->Value(), 50.0);
  EXPECT_EQ(CountHost(audioMasterAutomate), 1);

  // A slider that never received a value ignores double clicks.
  IText style;
  // This slider is never attached to the editor, so no parameter value is pushed into it. It is a
  // local object and ends with the test, unlike the attached ones created with new.
  GradientSlider fresh(&rig.plug, IRECT(0, 0, 100, 10), kGain, &style, &kStart, &kAcross, &kDown, &kOutline, 5, "",
                       "", 0, 0, 1, 1);
  // Setting the value directly does not count as receiving one from the plug-in, so there is no
  // default to go back to and 0.7 must survive.
  fresh.SetValue(0.7);
  fresh.OnMouseDblClick(5, 5, &left);
  EXPECT_EQ(fresh.GetValue(), 0.7);
}

TEST(GradientSlider, HoverMarksForRedrawWithoutReporting) {
  SliderRig rig(0, 0, 1, 1);
  IMouseMod none;
  const int y = SliderRig::T + 5;
  // Before the first draw the editor routes no mouse-over events.
  EXPECT_FALSE(rig.g()->OnMouseOver(SliderRig::L + 10, y, &none));
  EXPECT_FALSE(rig.slider->IsMouseOver());
  // The first draw is what switches mouse-over handling on, so any hover test has to draw before
  // it moves the pointer.
  rig.g()->RedrawAll();
  EXPECT_TRUE(rig.g()->GetHandleMouseOver());
  rig.g()->RedrawAll();
  // Drawing and attaching can leave the control dirty. Cleaning it first ensures that the dirty
  // flag seen below comes from the hover alone.
  rig.slider->SetClean();
  EXPECT_FALSE(rig.slider->IsDirty());
  rig.g()->OnMouseOver(SliderRig::L + 10, y, &none);
  EXPECT_TRUE(rig.slider->IsMouseOver());
  EXPECT_TRUE(rig.slider->IsDirty());
  rig.g()->OnMouseOver(SliderRig::L + 10, y + 40, &none);  // onto the background
  EXPECT_FALSE(rig.slider->IsMouseOver());
  // Hovering changes only the look: neither the host nor the parameter may hear of it.
  EXPECT_EQ(CountHost(audioMasterAutomate), 0);
  EXPECT_EQ(rig.plug.ParamChanges(), 0);
}

// Draws a 200 x 20 slider at (40, 60) over black with the given value.
struct DrawnSlider {
  // The margins in the 300 x 140 editor leave room for the border, which is sampled up to eight
  // pixels outside the slider.
  static constexpr int L = 40, T = 60, W = 200, H = 20;
  GradientSlider* slider = nullptr;
  GraphicsTestPlugin plug;
  explicit DrawnSlider(const char* low = "quiet", const char* high = "loud")
      : plug([&, low, high](GraphicsTestPlugin* p, IGraphics* g) {
          g->AttachPanelBackground(&COLOR_BLACK);
          IText style(12, &COLOR_YELLOW);
          slider = new GradientSlider(p, IRECT(L, T, L + W, T + H), kGain, &style, &kStart, &kAcross, &kDown,
                                      &kOutline, H / 2, low, high, 0, 0, 1, 1);
          g->AttachControl(slider);
        }, 300, 140) {}
  IGraphicsHeadless* g() { return plug.Editor(); }
};

TEST(GradientSlider, DrawsTheFilledAndUnfilledGradientsAndItsBorder) {
  for (double v : {0.0, 0.5, 1.0}) {
    DrawnSlider d;
    d.slider->SetValueFromPlug(v);
    d.g()->RedrawAll();
    // The fill ends at 200 * v, that is 0, 100 or 200. At v = 0.5 columns 20 and 80 are filled,
    // while 120 and 180 are not. The sampled columns stay 20 pixels or more from each of these
    // edges.
    const int wf = static_cast<int>(DrawnSlider::W * v);
    for (int col : {20, 80, 120, 180}) {
      const int row = 10;
      const bool filled = col < wf;
      const float b = filled ? 1.15f : 0.65f;
      // Each part counts columns from its own left edge: at v = 0.5 column 120 is column 20 of the
      // unfilled part, which starts at 100. The filled part is brightened by 1.15 and the other
      // dimmed to 0.65.
      const int c = filled ? col : col - wf, start = filled ? 0 : wf;
      const IColor px = d.g()->GetPoint(DrawnSlider::L + col, DrawnSlider::T + row);
      const int W = DrawnSlider::W, H = DrawnSlider::H;
      EXPECT_NEAR(px.R, GradientByte(kStart.R, kAcross.R, kDown.R, W, H, c, row, b, start), 1) << v << " " << col;
      EXPECT_NEAR(px.G, GradientByte(kStart.G, kAcross.G, kDown.G, W, H, c, row, b, start), 1) << v << " " << col;
      EXPECT_NEAR(px.B, GradientByte(kStart.B, kAcross.B, kDown.B, W, H, c, row, b, start), 1) << v << " " << col;
      EXPECT_EQ(px.A, 255);
    }
    // A soft white border about 5 pixels wide (2.5 x height outlines a tenth
    // of a pixel apart) grows outwards from the edges.
    const int mid = DrawnSlider::T + DrawnSlider::H / 2;
    // Both samples are the third pixel outside the slider. The right one uses + 2 because L + W is
    // already the first pixel outside; likewise - 8 and + 7 below are both the eighth.
    EXPECT_GT(d.g()->GetPoint(DrawnSlider::L - 3, mid).G, 200);
    EXPECT_GT(d.g()->GetPoint(DrawnSlider::L + DrawnSlider::W + 2, mid).G, 200);
    EXPECT_EQ(d.g()->GetPoint(DrawnSlider::L - 8, mid), COLOR_BLACK);
    EXPECT_EQ(d.g()->GetPoint(DrawnSlider::L + DrawnSlider::W + 7, mid), COLOR_BLACK);
    if (v == 0.5) {
      EXPECT_TRUE(d.g()->WritePNG(ArtifactPath("gradient_slider_half.png").c_str()));
    }
  }
}

// Compares the same coordinates in two editors, so both must be drawn already and have the same
// layout. Right and bottom edges are excluded, and an empty rectangle gives 0.
int PixelsThatDiffer(IGraphicsHeadless* a, IGraphicsHeadless* b, const IRECT& r) {
  int n = 0;
  for (int y = r.T; y < r.B; ++y)
    for (int x = r.L; x < r.R; ++x) n += a->GetPoint(x, y) != b->GetPoint(x, y);
  return n;
}

TEST(GradientSlider, HoverLabelsAtBothEnds) {
  const IRECT leftHalf(DrawnSlider::L, DrawnSlider::T, DrawnSlider::L + 100, DrawnSlider::T + DrawnSlider::H);
  const IRECT rightHalf(DrawnSlider::L + 100, DrawnSlider::T, DrawnSlider::L + 200, DrawnSlider::T + DrawnSlider::H);
  struct { const char* low; const char* high; bool leftText, rightText; } cases[] = {
      {"quiet", "loud", true, true}, {"", "", false, false}, {"off", "", true, false}};
  for (const auto& c : cases) {
    // Two sliders built alike, of which one is hovered, so a difference between them is due to the
    // hover. Checking the halves separately ties each label to its own end, and more than 10
    // changed pixels count as text.
    DrawnSlider plain(c.low, c.high), hovered(c.low, c.high);
    plain.g()->RedrawAll();
    hovered.g()->RedrawAll();
    IMouseMod none;
    hovered.g()->OnMouseOver(DrawnSlider::L + 5, DrawnSlider::T + 5, &none);
    hovered.g()->RedrawAll();
    EXPECT_EQ(PixelsThatDiffer(plain.g(), hovered.g(), leftHalf) > 10, c.leftText) << c.low;
    EXPECT_EQ(PixelsThatDiffer(plain.g(), hovered.g(), rightHalf) > 10, c.rightText) << c.high;
    // The labels are sized to the slider and left in its style.
    EXPECT_EQ(hovered.slider->GetText()->mSize, DrawnSlider::H - 2);
    if (c.leftText && c.rightText) {
      EXPECT_TRUE(hovered.g()->WritePNG(ArtifactPath("gradient_slider_hover.png").c_str()));
    }
  }
}

TEST(GradientSlider, WithoutWidthOrHeightNothingIsDividedByZero) {
  const IRECT rects[] = {IRECT(50, 50, 50, 70), IRECT(50, 50, 150, 50), IRECT(50, 50, 50, 50)};
  for (const IRECT& r : rects) {
    GradientSlider* slider = nullptr;
    GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
      g->AttachPanelBackground(&COLOR_BLACK);
      IText style;
      slider = new GradientSlider(p, r, kGain, &style, &kStart, &kAcross, &kDown, &kOutline, 5, "a", "b", 0.5, 0,
                                  100, 1);
      g->AttachControl(slider);
    });
    plug.Editor()->RedrawAll();
    EXPECT_EQ(plug.Editor()->GetPoint(r.L + 1, r.T + 1), COLOR_BLACK);  // no border, no gradient
    IMouseMod left(true);
    // Called on the slider itself, because an empty rectangle gives the editor no area to route a
    // press to.
    slider->OnMouseDown(r.L, r.T, &left);  // the pointer maps to no position
    // With no width there is nothing to divide by, so the value pushed at build time must remain.
    // The 100-pixel-wide rectangle without height is pressed too, but its value is not asserted.
    if (r.W() == 0) {
      EXPECT_EQ(slider->GetValue(), 0.5);
    }
  }
}

TEST(CaptionControl, ShowsTheDisplayValueWithOrWithoutTheLabel) {
  // A space joins value and label even when the label is empty, hence the trailing space in "Ramp
  // Down ". Parameter 99 does not exist and must give an empty text.
  const struct { int param; bool label; const char* shown; } cases[] = {
      {kFreq, true, "440.00 Hz"}, {kFreq, false, "440.00"}, {kWave, true, "Ramp Down "},
      {kGain, true, "50.0 %"},    {99, true, ""}};
  for (const auto& c : cases) {
    ICaptionControl* caption = nullptr;
    GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
      g->AttachPanelBackground(&COLOR_WHITE);
      IText style(12, &COLOR_BLACK);
      caption = new ICaptionControl(p, IRECT(10, 10, 200, 30), c.param, &style, c.label);
      g->AttachControl(caption);
    });
    plug.Editor()->RedrawAll();
    EXPECT_STREQ(caption->GetTextString(), c.shown);
    int inked = 0;
    for (int x = 10; x < 200; ++x)
      for (int y = 10; y < 30; ++y) inked += plug.Editor()->GetPoint(x, y) != COLOR_WHITE;
    // Pixels must change exactly when there is text to show, so the nonexistent parameter has to
    // leave the white background untouched.
    EXPECT_EQ(inked > 0, c.shown[0] != '\0') << c.param;
  }
}

TEST(CaptionControl, PromptsOnClicksOnlyOnceEnabled) {
  ICaptionControl* freq = nullptr;
  ICaptionControl* wave = nullptr;
  GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
    IText style;
    freq = new ICaptionControl(p, IRECT(100, 50, 151, 71), kFreq, &style, true);
    wave = new ICaptionControl(p, IRECT(10, 100, 90, 120), kWave, &style, true);
    g->AttachControl(freq);
    g->AttachControl(wave);
  });
  IGraphicsHeadless* g = plug.Editor();
  IMouseMod left(true), right(false, true), none;
  for (IMouseMod* mod : {&left, &right}) g->OnMouseDown(110, 60, mod);
  g->OnMouseDblClick(110, 60, &left);
  EXPECT_FALSE(g->PendingTextEntry().open);

  // The argument is negated: passing false enables the prompt.
  freq->DisablePrompt(false);
  wave->DisablePrompt(false);
  const struct { IMouseMod* mod; bool dbl; } clicks[] = {{&left, false}, {&right, false}, {&none, true}};
  for (const auto& c : clicks) {
    // Closes the entry left by the previous round; otherwise the check for an open entry could
    // pass without a new click having worked.
    g->ForceEndUserEdit();
    if (c.dbl) g->OnMouseDblClick(110, 60, c.mod);
    else g->OnMouseDown(110, 60, c.mod);
    ASSERT_TRUE(g->PendingTextEntry().open);
    // The caption spans 100 to 151 and 50 to 71, so its integer centre is (125, 60). Going 20 and
    // 8 pixels either way gives 105 to 145 and 52 to 68.
    EXPECT_EQ(g->PendingTextEntry().rect, IRECT(105, 52, 145, 68));  // 40 x 16 at the centre
    // The menu counter is a running total, so it is read just before the click and compared by
    // difference.
    const int menus = g->PopupMenusShown();
    if (c.dbl) g->OnMouseDblClick(20, 110, c.mod);
    else g->OnMouseDown(20, 110, c.mod);
    EXPECT_EQ(g->PopupMenusShown(), menus + 1);  // display texts: a menu over the caption
    EXPECT_EQ(g->LastMenuRect(), IRECT(10, 100, 90, 120));
  }
  g->ForceEndUserEdit();
  g->OnMouseDown(110, 60, &none);  // a press without a button
  EXPECT_FALSE(g->PendingTextEntry().open);
}

TEST(TextEditBox, TypedValuesThroughAFieldOverTheWholeBox) {
  TextEditBox* box = nullptr;
  GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
    IText style(12, &COLOR_BLACK, nullptr, kTextStyleNormal, kTextAlignRight);
    box = new TextEditBox(p, IRECT(142, 254, 207, 275), kFreq, &style);
    g->AttachControl(box);
  }, 300, 300);
  IGraphicsHeadless* g = plug.Editor();
  // In contrast to a plain caption, the box accepts typing without being enabled first.
  EXPECT_FALSE(box->IsPromptDisabled());
  IMouseMod right(false, true), left(true);
  // The last case types 5000 and expects 2000, the parameter's upper limit, so typed text is
  // clamped and not rejected.
  const struct { bool dbl; IMouseMod* mod; const char* typed; double value; } cases[] = {
      {false, &left, "1000", 1000.0}, {true, &left, "25.5", 25.5}, {false, &right, "5000", 2000.0}};
  for (const auto& c : cases) {
    HostRecorder::Get().Clear();
    if (c.dbl) g->OnMouseDblClick(150, 260, c.mod);
    else g->OnMouseDown(150, 260, c.mod);
    ASSERT_TRUE(g->PendingTextEntry().open);
    EXPECT_EQ(g->PendingTextEntry().rect, IRECT(142, 254, 207, 275));
    EXPECT_EQ(g->PendingTextEntry().param, plug.GetParam(kFreq));
    ASSERT_TRUE(g->CommitTextEntry(c.typed));
    EXPECT_NEAR(plug.GetParam(kFreq)->Value(), c.value, 1e-9) << c.typed;
    // The recorder is cleared in each round, so this means one report per committed entry; opening
    // the field reports nothing.
    EXPECT_EQ(CountHost(audioMasterAutomate), 1);
  }
  // The box must show the clamped 2000 from the last round, not the 5000 that was typed.
  g->RedrawAll();
  EXPECT_STREQ(box->GetTextString(), "2000.00 Hz");
}

}  // namespace

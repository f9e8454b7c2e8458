// Switches, contacts, overlays, the invisible toggle and radio buttons:
// the frames they draw, the values they send and the host's gesture
// brackets around each press.

#include "ISwitchControls.h"

#include "IRadioButtonsControl.h"
#include "StockFixture.h"

namespace {

using Switches = StockFixture;

TEST_F(Switches, SwitchStepsThroughItsFramesAndWraps) {
  FrameImage three(20, 10, 3), one(20, 10, 1);
  const struct {
    FrameImage* image;
    // The step is 1/(N-1): three frames go 0, 0.5, 1 and back to 0, drawn as frames 1, 2, 3 and 1.
    // A single frame has no such step, so the value flips between 0 and 1 while the picture stays
    // the same.
    std::vector<double> values;
    std::vector<int> frames;
  } cases[] = {
      {&three, {0.5, 1.0, 0.0, 0.5}, {2, 3, 1, 2}},
      {&one, {1.0, 0.0, 1.0}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image->bitmap.N);
    auto* sw = Make<ISwitchControl>([&](IPluginBase* p) { return new ISwitchControl(p, 30, 40, kGain, &c.image->bitmap); });
    EXPECT_EQ(*sw->GetRECT(), IRECT(30, 40, 50, 50));
    // The gain starts at 0.5, so it is set to 0 to make the first click land on the second frame.
    // The recorder is cleared afterwards, leaving only what the clicks send.
    g->SetParameterFromPlug(kGain, 0.0, true);
    HostRecorder::Get().Clear();
    std::vector<double> values;
    std::vector<int> frames;
    std::vector<float> sent;
    for (size_t i = 0; i < c.values.size(); ++i) {
      Click(35, 45);
      values.push_back(sw->GetValue());
      // The host is told floats, so the double is narrowed the same way before the two lists are
      // compared.
      sent.push_back(static_cast<float>(sw->GetValue()));
      // FrameAt reads what was last drawn, so the new value shows only after a redraw.
      g->RedrawAll();
      frames.push_back(FrameAt(g, 30, 40));
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Automated(), sent);
    // Each press is one gesture around one value.
    std::string brackets;
    for (size_t i = 0; i < c.values.size(); ++i) brackets += "bae";
    EXPECT_EQ(Brackets(), brackets);
  }
}

TEST_F(Switches, DoubleClickIsOneMoreStep) {
  FrameImage three(20, 10, 3);
  auto* sw = Make<ISwitchControl>([&](IPluginBase* p) { return new ISwitchControl(p, 0, 0, kGain, &three.bitmap); });
  g->SetParameterFromPlug(kGain, 0.0, true);
  IMouseMod left(true);
  // The click goes from 0 to 0.5 and the double click from there to 1.0. Starting at 0 keeps a
  // step distinct from a reset to the default.
  Click(5, 5);
  EXPECT_FALSE(g->OnMouseDblClick(5, 5, &left));
  EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0);  // not back to the default 0.5
}

TEST_F(Switches, FramesAreHitAreasAndTheLastPixelBelongsToNone) {
  FrameImage wide(100, 90, 1);            // an image 100 wide, 90 high
  // Only the copied bitmap's frame count and orientation change; the picture keeps its full 100 x
  // 90 size.
  IBitmap threeSideBySide = wide.bitmap;
  threeSideBySide.N = 3;
  threeSideBySide.mFramesAreHorizontal = true;
  // Made with the image of the example (100 x 90, 3 frames side by side):
  // one frame high, whole image wide.
  auto* sw = Make<ISwitchFramesControl>(
      [&](IPluginBase* p) { return new ISwitchFramesControl(p, 0, 0, kGain, &threeSideBySide, true); });
  EXPECT_EQ(*sw->GetRECT(), IRECT(0, 0, 100, 30));
  // 100 / 3 is cut to 33, so the areas end at 99. Right edges are exclusive, which leaves column
  // 99 in no area.
  EXPECT_EQ(sw->FrameRects(), (std::vector<IRECT>{{0, 0, 33, 30}, {33, 0, 66, 30}, {66, 0, 99, 30}}));
  EXPECT_FALSE(sw->IsPromptDisabled());

  // An area's value is its index over N-1, so x = 50 in the middle area gives 1/2. Pressing 99
  // after two different values shows that it keeps the current one and does not pick a fixed one.
  const struct { int x; double value; } presses[] = {{50, 0.5}, {99, 0.5}, {10, 0.0}, {70, 1.0}, {99, 1.0}};
  std::vector<float> expected;
  for (const auto& c : presses) {
    Click(c.x, 10);
    EXPECT_DOUBLE_EQ(sw->GetValue(), c.value) << c.x;
    expected.push_back(static_cast<float>(c.value));
  }
  // A press on no area still sends the unchanged value.
  EXPECT_EQ(Automated(), expected);

  // Stacked frames split the height the same way.
  FrameImage stacked(40, 10, 4);
  auto* tall = Make<ISwitchFramesControl>(
      [&](IPluginBase* p) { return new ISwitchFramesControl(p, 5, 5, kGain, &stacked.bitmap, false); });
  EXPECT_EQ(*tall->GetRECT(), IRECT(5, 5, 45, 15));
  // Each top is i * 10 / 4 cut to a whole number (0, 2, 5, 7) plus 5, and each area is 2 high.
  // Rows 9 and 14 therefore belong to no area.
  EXPECT_EQ(tall->FrameRects(), (std::vector<IRECT>{{5, 5, 45, 7}, {5, 7, 45, 9}, {5, 10, 45, 12}, {5, 12, 45, 14}}));
  // y = 10 is the top row of the third area, index 2 of 0 to 3, hence 2/3.
  Click(20, 10);
  EXPECT_DOUBLE_EQ(tall->GetValue(), 2.0 / 3.0);
}

TEST_F(Switches, ContactIsOnOnlyWhilePressed) {
  FrameImage two(20, 10, 2);
  Make<IContactControl>([&](IPluginBase* p) { return new IContactControl(p, 0, 0, kGain, &two.bitmap); });
  g->SetParameterFromPlug(kGain, 0.0, true);
  HostRecorder::Get().Clear();
  Press(5, 5);
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 5, 5), 2);
  // Released outside the control: the captured contact still opens.
  Release(200, 150);
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 5, 5), 1);
  EXPECT_EQ(Automated(), (std::vector<float>{1.0f, 0.0f}));
  // Press and release share one gesture: the begin comes with the press, the end only after the
  // release has sent its 0.
  EXPECT_EQ(Brackets(), "baae");
}

TEST_F(Switches, OverlayIsHitInItsOffAreaUntilShown) {
  FrameImage two(60, 40, 2);
  auto* overlay = Make<IBitmapOverlayControl>([&](IPluginBase* p) {
    return new IBitmapOverlayControl(p, 100, 100, kBypass, &two.bitmap, IRECT(10, 10, 20, 20));
  });
  // The hit area is set by drawing, so the control must be drawn before IsHit is asked.
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 130, 120), 0);  // off: nothing drawn
  // The second point lies inside the image's place but does not count while the overlay is off.
  // The third sits on the off area's right edge, which is exclusive.
  const struct { int x, y; bool hit; } off[] = {{15, 15, true}, {130, 120, false}, {20, 15, false}};
  for (const auto& c : off) EXPECT_EQ(overlay->IsHit(c.x, c.y), c.hit) << c.x << "," << c.y;

  Click(15, 15);  // turns it on
  EXPECT_DOUBLE_EQ(overlay->GetValue(), 1.0);
  EXPECT_TRUE(overlay->IsHit(15, 15));  // the hit area moves only when drawn
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 130, 120), 2);
  EXPECT_FALSE(overlay->IsHit(15, 15));
  // The image is 60 x 40 at (100, 100), so (159, 139) is its last pixel.
  EXPECT_TRUE(overlay->IsHit(159, 139));

  Click(150, 130);  // a press on the shown overlay turns it off
  EXPECT_DOUBLE_EQ(overlay->GetValue(), 0.0);
  // As with turning on, the small off area comes back only with this redraw.
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 130, 120), 0);
  EXPECT_TRUE(overlay->IsHit(15, 15));
  EXPECT_EQ(Automated(), (std::vector<float>{1.0f, 0.0f}));
}

TEST_F(Switches, InvisibleSwitchTogglesAndDoubleClickRestoresTheDefault) {
  auto* sw = Make<IInvisibleSwitchControl>(
      [&](IPluginBase* p) { return new IInvisibleSwitchControl(p, IRECT(10, 10, 50, 50), kGain); });
  EXPECT_EQ(sw->GetBlend()->mMethod, IChannelBlend::kBlendCopy);
  // Starts at the gain's 0.5: toggles to 0, 1, 0.
  std::vector<double> values;
  // 0.5 counts as on, so the first click goes to 0 and not to 1.
  for (int i = 0; i < 3; ++i) {
    Click(20, 20);
    values.push_back(sw->GetValue());
  }
  EXPECT_EQ(values, (std::vector<double>{0.0, 1.0, 0.0}));
  g->RedrawAll();
  EXPECT_EQ(g->GetPoint(20, 20), COLOR_WHITE);
  IMouseMod left(true);
  g->OnMouseDblClick(20, 20, &left);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 0.5);
  // The double click sends its restored value to the host as well, which is the fourth entry.
  EXPECT_EQ(Automated(), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.5f}));
}

TEST_F(Switches, PopUpSwitchPromptsOnlyWhenEnabledAndSendsEitherWay) {
  FrameImage four(20, 10, 4);
  auto* sw = Make<ISwitchPopUpControl>([&](IPluginBase* p) { return new ISwitchPopUpControl(p, 0, 0, kWave, &four.bitmap); });
  // Prompting is off until DisablePrompt(false), so this press opens no menu, yet the value still
  // goes to the host.
  Click(5, 5);
  EXPECT_EQ(g->PopupMenusShown(), 0);
  EXPECT_EQ(Automated(), (std::vector<float>{static_cast<float>(1.0 / 3.0)}));  // the unchanged "Ramp Down"

  HostRecorder::Get().Clear();
  sw->DisablePrompt(false);
  // Choices count from 0, so 3 is the last of the four items: 3/3 = 1.0, drawn as frame 4.
  g->SetPopupMenuChoice(3);
  Click(5, 5);
  EXPECT_EQ(g->PopupMenusShown(), 1);
  EXPECT_EQ(g->LastMenuShown().size(), 4u);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0);
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 5, 5), 4);
}

using RadioButtons = StockFixture;

TEST_F(RadioButtons, LayOutInARowOrAColumnFromEitherEnd) {
  FrameImage image(20, 20, 2);  // 20 wide, 40 high, 2 frames
  // A button is 20 x 20, as the 40 high image holds two frames. In 100 pixels three buttons leave
  // 40 over, so two gaps of 20 and a pitch of 40. In the 121 high column the gap of 20.5 is cut to
  // 20, and the spare pixel falls at the end opposite the first button. Reversing puts button 0 at
  // the far end.
  const struct {
    IRECT rect;
    EDirection direction;
    bool reverse;
    std::vector<IRECT> buttons;
  } cases[] = {
      {{0, 0, 100, 20}, kHorizontal, false, {{0, 0, 20, 20}, {40, 0, 60, 20}, {80, 0, 100, 20}}},
      {{0, 0, 100, 20}, kHorizontal, true, {{80, 0, 100, 20}, {40, 0, 60, 20}, {0, 0, 20, 20}}},
      {{10, 10, 30, 111}, kVertical, false, {{10, 10, 30, 30}, {10, 50, 30, 70}, {10, 90, 30, 110}}},
      {{10, 10, 30, 111}, kVertical, true, {{10, 91, 30, 111}, {10, 51, 30, 71}, {10, 11, 30, 31}}},
      // Any direction other than a row is a column.
      {{0, 0, 20, 100}, static_cast<EDirection>(7), false, {{0, 0, 20, 20}, {0, 40, 20, 60}, {0, 80, 20, 100}}},
  };
  for (const auto& c : cases) {
    // Layout needs neither a plug-in nor a parameter, so the control is built with null and -1.
    IRadioButtonsControl radio(nullptr, c.rect, -1, 3, &image.bitmap, c.direction, c.reverse);
    EXPECT_EQ(radio.ButtonRects(), c.buttons) << c.direction << " reverse " << c.reverse;
  }
}

TEST_F(RadioButtons, ValueLightsOneButtonAndPressesPickOne) {
  FrameImage image(20, 20, 2);
  auto* radio = Make<IRadioButtonsControl>([&](IPluginBase* p) {
    return new IRadioButtonsControl(p, IRECT(0, 0, 100, 20), kGain, 3, &image.bitmap, kHorizontal);
  });
  // The lit button is value * 2 rounded to the nearest: 0.74 gives 1.48 and lights the second,
  // 0.75 gives 1.5 and lights the third.
  const struct { double value; std::vector<int> frames; } lit[] = {
      {0.5, {1, 2, 1}}, {0.0, {2, 1, 1}}, {0.74, {1, 2, 1}}, {0.75, {1, 1, 2}}, {1.0, {1, 1, 2}}};
  for (const auto& c : lit) {
    g->SetParameterFromPlug(kGain, c.value, true);
    g->RedrawAll();
    EXPECT_EQ((std::vector<int>{FrameAt(g, 10, 10), FrameAt(g, 50, 10), FrameAt(g, 90, 10)}), c.frames) << c.value;
    EXPECT_EQ(FrameAt(g, 30, 10), 0);  // the gaps stay clear
  }
  HostRecorder::Get().Clear();
  // x = 30 falls in the gap between the first two buttons, so the value stays at 1.0 but is sent
  // again. x = 0 is the first button's inclusive left edge.
  const struct { int x; double value; } presses[] = {{45, 0.5}, {95, 1.0}, {30, 1.0}, {0, 0.0}};
  for (const auto& c : presses) {
    Click(c.x, 10);
    EXPECT_DOUBLE_EQ(radio->GetValue(), c.value) << c.x;
  }
  EXPECT_EQ(Automated(), (std::vector<float>{0.5f, 1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(Brackets(), "baebaebaebae");

  // A right press only prompts (here: prompting is off, so nothing at all).
  HostRecorder::Get().Clear();
  Click(45, 10, IMouseMod(false, true));
  EXPECT_DOUBLE_EQ(radio->GetValue(), 0.0);
  // The gesture is still opened and closed around the press, with no value in between.
  EXPECT_EQ(Brackets(), "be");
}

TEST_F(RadioButtons, RightPressOpensThePromptOfTheParameter) {
  FrameImage image(20, 20, 2);
  auto* radio = Make<IRadioButtonsControl>([&](IPluginBase* p) {
    return new IRadioButtonsControl(p, IRECT(0, 0, 20, 140), kWave, 4, &image.bitmap);
  });
  radio->DisablePrompt(false);
  g->SetPopupMenuChoice(2);
  Click(10, 10, IMouseMod(false, true));
  EXPECT_EQ(g->PopupMenusShown(), 1);
  // The menu is placed against the whole control's rectangle, not the button that was pressed.
  EXPECT_EQ(g->LastMenuRect(), IRECT(0, 0, 20, 140));
  // The value comes from the menu choice, 2 of 0 to 3, although the press was on the first button.
  EXPECT_DOUBLE_EQ(radio->GetValue(), 2.0 / 3.0);
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 10, 90), 2);  // third of four buttons, 40 apart
  EXPECT_EQ(FrameAt(g, 10, 10), 1);
}

TEST_F(RadioButtons, OneButtonOrNoneNeverDividesByZero) {
  FrameImage image(20, 20, 2);
  auto* one = Make<IRadioButtonsControl>([&](IPluginBase* p) {
    return new IRadioButtonsControl(p, IRECT(0, 0, 100, 20), kGain, 1, &image.bitmap, kHorizontal);
  });
  // With one button there is no gap to share out, so it sits at the start of the rectangle.
  EXPECT_EQ(one->ButtonRects(), (std::vector<IRECT>{{0, 0, 20, 20}}));
  Click(10, 10);
  // Index over N-1 would be 0/0 here; the value must be a plain 0, moved from the gain's starting
  // 0.5.
  EXPECT_DOUBLE_EQ(one->GetValue(), 0.0);
  g->RedrawAll();
  EXPECT_EQ(FrameAt(g, 10, 10), 2);
  // With no buttons the layout is an empty list, and drawing must still report success.
  IRadioButtonsControl none(nullptr, IRECT(0, 0, 100, 20), -1, 0, &image.bitmap, kHorizontal);
  EXPECT_TRUE(none.ButtonRects().empty());
  EXPECT_TRUE(none.Draw(g));
}

}  // namespace

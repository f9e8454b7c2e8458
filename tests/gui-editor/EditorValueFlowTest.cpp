// Values between the instrument and its editor's controls: changes from the
// host, presets, the reset and the randomize button move exactly the bound
// controls; a control the user moves reaches the host as automation inside
// an edit gesture.
#include "InstrumentEditorFixture.h"

namespace {

class EditorValueFlow : public InstrumentEditor {
 protected:
  std::vector<double> AllValues() {
    std::vector<double> v;
    for (int i = 0; i < Editor()->GetNControls(); ++i) v.push_back(Control(i)->GetValue());
    return v;
  }
  std::vector<RecordingHost::Call> CallsOf(std::initializer_list<VstInt32> opcodes) {
    std::vector<RecordingHost::Call> calls;
    for (const auto& c : host.mCalls)
      for (VstInt32 op : opcodes)
        if (c.opcode == op) calls.push_back(c);
    return calls;
  }
};

TEST_F(EditorValueFlow, AHostChangeMovesOnlyTheControlsOfItsParameter) {
  const struct {
    int param;
    float value;
    size_t bound;  // slider and value box, or an LFO row alone
  } cases[] = {{0, 0.9f, 2}, {3, 0.0f, 2}, {7, 1.0f, 1}, {16, 0.625f, 2}, {22, 2.0f / 3.0f, 1},
               {26, 0.5f, 2}, {29, 1.0f, 2},  {30, 0.2f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("parameter " + std::to_string(c.param));
    const std::vector<double> before = AllValues();
    host.Effect()->setParameter(host.Effect(), c.param, c.value);
    const std::vector<int> bound = BoundTo(c.param);
    EXPECT_EQ(bound.size(), c.bound);
    const double shown = host.Plug()->GetParam(c.param)->GetNormalized();
    EXPECT_NEAR(shown, c.value, 1e-6);
    const std::vector<double> after = AllValues();
    for (int i = 0; i < Editor()->GetNControls(); ++i) {
      const bool isBound = Control(i)->ParamIdx() == c.param;
      if (isBound) {
        EXPECT_DOUBLE_EQ(after[i], shown) << "control " << i;
      } else {
        EXPECT_EQ(after[i], before[i]) << "control " << i << " of parameter " << Control(i)->ParamIdx();
      }
    }
  }
}

TEST_F(EditorValueFlow, PresetsResetsAndTheRandomizeButtonReachEveryControl) {
  // A factory preset chosen by the host.
  host.Dispatch(effSetProgram, 0, 6);  // "Overlord"
  EXPECT_DOUBLE_EQ(Control(Find("slider", 0))->GetValue(), 0.25);
  EXPECT_DOUBLE_EQ(Control(Find("lfo", 7))->GetValue(), 1.0);
  ExpectControlsShowParameters(false);

  // A reset sends every value again, also to a control that lost its value.
  Control(Find("slider", 8))->SetValue(0.123);
  host.Start();
  ExpectControlsShowParameters(false);

  // A factory preset chosen in the editor's presets menu.
  Editor()->SetPopupMenuChoice(7);  // "Deep Dream"
  ClickCentre(Find("presets"));
  EXPECT_DOUBLE_EQ(Control(Find("slider", 0))->GetValue(), 0.7);
  ExpectControlsShowParameters(false);

  // The randomize button changes parameters 1 to 29 behind the host's back;
  // the controls follow each of them.
  const std::vector<double> before = AllValues();
  ClickCentre(Find("randomize"));
  ExpectControlsShowParameters(false);
  EXPECT_NE(AllValues(), before);
}

TEST_F(EditorValueFlow, MovingASliderIsAutomationInsideAGesture) {
  const int slider = Find("slider", 1);  // "Vol Env Atk"
  const IRECT r = Rect(slider);
  const int y = (r.T + r.B) / 2;
  host.ClearCalls();
  Press(r.L + 9, y);
  Drag(r.L + 64, y);
  Release(r.L + 64, y);

  // The gesture opens on the press and closes on the release; the press
  // reports its value, and so does the drag.
  const auto calls = CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
  for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
  for (const auto& c : calls) EXPECT_EQ(c.index, 1);
  // The position maps onto the slider's width, counting the pixel pressed.
  const double w = r.W();
  EXPECT_FLOAT_EQ(calls[1].opt, static_cast<float>(10.0 / w));
  EXPECT_FLOAT_EQ(calls[calls.size() - 2].opt, static_cast<float>(65.0 / w));
  EXPECT_DOUBLE_EQ(host.Plug()->GetParam(1)->GetNormalized(), 65.0 / w);
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 1), static_cast<float>(65.0 / w));
  // The value box of the same parameter follows the slider.
  EXPECT_DOUBLE_EQ(Control(slider + 2)->GetValue(), 65.0 / w);
}

TEST_F(EditorValueFlow, ShapeRowsAndValueBoxesReportToTheHost) {
  // The square button of the tremolo's shape row.
  const int row = Find("lfo", 7);
  const IRECT button = static_cast<LFOShapesButtonGroup*>(Control(row))->ButtonRect(3);
  host.ClearCalls();
  Press((button.L + button.R) / 2, (button.T + button.B) / 2);
  Release((button.L + button.R) / 2, (button.T + button.B) / 2);
  auto calls = CallsOf({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit});
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].index, 7);
  EXPECT_FLOAT_EQ(calls[1].opt, 1.0f);
  EXPECT_DOUBLE_EQ(host.Plug()->GetParam(7)->Value(), 3.0);

  // A value typed into the decay's value box, over the box itself.
  const int box = Find("valuebox", 2);
  host.ClearCalls();
  ClickCentre(box);
  ASSERT_TRUE(Editor()->PendingTextEntry().open);
  EXPECT_EQ(Editor()->PendingTextEntry().rect, Rect(box));
  ASSERT_TRUE(Editor()->CommitTextEntry("300"));
  EXPECT_DOUBLE_EQ(host.Plug()->GetParam(2)->Value(), 300.0);
  calls = CallsOf({audioMasterAutomate});
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().index, 2);
  EXPECT_DOUBLE_EQ(Control(Find("slider", 2))->GetValue(), host.Plug()->GetParam(2)->GetNormalized());
}

TEST_F(EditorValueFlow, ADoubleClickReturnsToTheValueTheEditorWasBuiltWith) {
  auto doubleClickVolume = [&](int pressOffset) {
    const IRECT r = Rect(Find("slider", 0));
    const int y = (r.T + r.B) / 2;
    Press(r.L + pressOffset, y);
    Release(r.L + pressOffset, y);
    IMouseMod left(true);
    Editor()->OnMouseDblClick(r.L + pressOffset, y, &left);
  };
  // The editor built by the constructor returns to the parameter's default.
  const double start = host.Plug()->GetParam(0)->GetNormalized();
  doubleClickVolume(5);
  EXPECT_DOUBLE_EQ(host.Plug()->GetParam(0)->GetNormalized(), start);

  // One rebuilt by a resize returns to the value at the resize.
  host.Effect()->setParameter(host.Effect(), 0, 0.3f);
  const double atResize = host.Plug()->GetParam(0)->GetNormalized();
  ChooseSize(2);
  doubleClickVolume(20);
  EXPECT_DOUBLE_EQ(host.Plug()->GetParam(0)->GetNormalized(), atResize);
  EXPECT_DOUBLE_EQ(Control(Find("slider", 0))->GetValue(), atResize);
}

}  // namespace

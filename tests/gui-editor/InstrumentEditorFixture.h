#pragma once
// The instrument created in-process as its entry point does, with the
// off-screen editor its constructor builds, and helpers to find its
// controls and to press, drag and release the mouse on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuiltInPresetsOnlyMenu.h"
#include "GradientPanel.h"
#include "GradientSlider.h"
#include "IBasicControls.h"
#include "IGraphicsHeadless.h"
#include "LFOShapesButtonGroup.h"
#include "OscilloscopeDisplay.h"
#include "QuillotoneDemo.h"
#include "QuillotoneRandomizerButton.h"
#include "RecordingHost.h"
#include "ResizeMenu.h"
#include "TextEditBox.h"

inline std::ostream& operator<<(std::ostream& os, const IRECT& r) {
  return os << "{" << r.L << ", " << r.T << ", " << r.R << ", " << r.B << "}";
}

// What a control is, most derived class first.
inline std::string Kind(IControl* c) {
  if (dynamic_cast<OscilloscopeDisplay*>(c)) return "scope";
  if (dynamic_cast<GradientSlider*>(c)) return "slider";
  if (dynamic_cast<LFOShapesButtonGroup*>(c)) return "lfo";
  if (dynamic_cast<TextEditBox*>(c)) return "valuebox";
  if (dynamic_cast<ITextControl*>(c)) return "text";
  if (dynamic_cast<BuiltInPresetsOnlyMenu*>(c)) return "presets";
  if (dynamic_cast<QuillotoneRandomizerButton*>(c)) return "randomize";
  if (dynamic_cast<ResizeMenu*>(c)) return "resize";
  if (dynamic_cast<GradientPanel*>(c)) return "gradient";
  if (dynamic_cast<IBitmapControl*>(c)) return "bitmap";
  if (dynamic_cast<IPanelControl*>(c)) return "panel";
  return "?";
}

class InstrumentEditor : public ::testing::Test {
 protected:
  static constexpr int kControls = 114;

  QuillotoneDemo* Instrument() { return static_cast<QuillotoneDemo*>(host.Plug()); }
  IGraphicsHeadless* Editor() { return dynamic_cast<IGraphicsHeadless*>(host.Plug()->GetGUI()); }
  IControl* Control(int idx) { return Editor()->GetControl(idx); }
  IRECT Rect(int idx) { return *Control(idx)->GetRECT(); }

  // Index of the first control of the kind bound to the parameter, -1 none.
  int Find(const std::string& kind, int param = -1) {
    for (int i = 0; i < Editor()->GetNControls(); ++i)
      if (Kind(Control(i)) == kind && (param < 0 || Control(i)->ParamIdx() == param)) return i;
    return -1;
  }
  std::vector<int> BoundTo(int param) {
    std::vector<int> found;
    for (int i = 0; i < Editor()->GetNControls(); ++i)
      if (Control(i)->ParamIdx() == param) found.push_back(i);
    return found;
  }

  void Press(int x, int y) {
    IMouseMod left(true);
    Editor()->OnMouseDown(x, y, &left);
  }
  void Drag(int x, int y) {
    IMouseMod left(true);
    Editor()->OnMouseDrag(x, y, &left);
  }
  void Release(int x, int y) {
    IMouseMod left(true);
    Editor()->OnMouseUp(x, y, &left);
  }
  void ClickCentre(int idx) {
    const IRECT r = Rect(idx);
    const int x = (r.L + r.R) / 2, y = (r.T + r.B) / 2;
    Press(x, y);
    Release(x, y);
  }
  // Chooses a size in the resize menu, as a user does.
  void ChooseSize(int sizeIdx) {
    Editor()->SetPopupMenuChoice(sizeIdx);
    ClickCentre(Find("resize"));
    Editor()->SetPopupMenuChoice(-1);
  }
  // Every control bound to a parameter shows the parameter's value.
  void ExpectControlsShowParameters(bool andTakeThemAsDefault) {
    for (int i = 0; i < Editor()->GetNControls(); ++i) {
      IControl* c = Control(i);
      if (c->ParamIdx() < 0) continue;
      const double v = host.Plug()->GetParam(c->ParamIdx())->GetNormalized();
      EXPECT_DOUBLE_EQ(c->GetValue(), v) << "control " << i << " (" << Kind(c) << ") of parameter " << c->ParamIdx();
      if (andTakeThemAsDefault) {
        EXPECT_DOUBLE_EQ(c->GetDefaultValue(), v) << "control " << i;
      }
    }
  }

  RecordingHost host;
};

// Parameter indices that name no parameter of the plug-in: nothing reaches
// the host for them, and they select no control of the editor.

#include <gtest/gtest.h>

#include <functional>

#include "GraphicsTestPlugin.h"

namespace {

struct UnknownIndices : testing::Test {
  // Lies well past the parameter table, so it is invalid without being negative. Line by line the
  // tests pair it with -1, and both must be rejected by range.
  static constexpr int kNoSuchParam = kNumTestParams + 7;
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;
  RecordingControl* orphan = nullptr;  // bound to a parameter that does not exist
  RecordingControl* free = nullptr;    // unbound
  RecordingControl* gain = nullptr;
  IMouseMod left{true};

  void SetUp() override {
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      // The background is attached before the controls, which is what makes it control 0 in the
      // second test.
      editor->AttachPanelBackground(&COLOR_GRAY);
      orphan = new RecordingControl(p, IRECT(10, 10, 60, 60), kNoSuchParam);
      free = new RecordingControl(p, IRECT(70, 10, 120, 60));
      gain = new RecordingControl(p, IRECT(130, 10, 180, 60), kGain);
      editor->AttachControl(orphan);
      editor->AttachControl(free);
      editor->AttachControl(gain);
    });
    g = plug->Editor();
    // Building the editor may itself produce host calls, and the recorder is one shared instance,
    // so it is emptied to leave just what the test body causes.
    HostRecorder::Get().Clear();
  }
  void TearDown() override { delete plug; }
};

TEST_F(UnknownIndices, AControlBoundToNoParameterSendsTheHostNothing) {
  const struct { const char* name; std::function<void(UnknownIndices&)> run; } cases[] = {
      {"press and release",
       [](UnknownIndices& f) {
         f.g->OnMouseDown(20, 20, &f.left);
         f.g->OnMouseUp(20, 20, &f.left);
       }},
      {"double click taken as a press",
       [](UnknownIndices& f) {
         f.orphan->SetDblAsSingleClick(true);
         f.g->OnMouseDblClick(20, 20, &f.left);
         f.g->OnMouseUp(20, 20, &f.left);
       }},
      {"a value the user makes",
       [](UnknownIndices& f) {
         // SetValue followed by SetDirty(true) is how a control passes on its own change. On a
         // bound control this pair sends one audioMasterAutomate.
         f.orphan->SetValue(0.5);
         f.orphan->SetDirty(true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRecorder::Get().Clear();
    c.run(*this);
    EXPECT_TRUE(GestureEvents().empty());
    EXPECT_EQ(g->GetOpenGestureParam(), -1);
  }
  // The press still reached the control itself.
  ASSERT_FALSE(orphan->mEvents.empty());
  // mEvents is not cleared between the cases, so its front is still the press of the first case at
  // (20, 20), inside the orphan's rectangle.
  EXPECT_EQ(orphan->mEvents.front().kind, 'd');
}

TEST_F(UnknownIndices, IndicesOfNoParameterSelectNoControl) {
  IControl* background = g->GetControl(0);
  // kNoSuchParam is exactly the index the orphan carries, and -1 can mark a control without a
  // parameter. Comparing indices without a range check first would therefore match real controls
  // here.
  for (int idx : {-1, kNoSuchParam, -1000}) {
    SCOPED_TRACE(idx);
    g->HideControl(idx, true);
    g->GrayOutControl(idx, true);
    g->ClampControl(idx, 0.25, 0.5, true);
    g->SetParameterFromGUI(idx, 0.9);
    g->SetParameterFromPlug(idx, 0.8, true);
    // These are the untouched starting values: visible, not grayed, clamp 0 to 1, value 0.
    // Checking inside the loop ties a change to the index that caused it.
    for (IControl* c : {background, static_cast<IControl*>(free), static_cast<IControl*>(orphan)}) {
      EXPECT_FALSE(c->IsHidden());
      EXPECT_FALSE(c->IsGrayed());
      EXPECT_EQ(c->GetClampLo(), 0.0);
      EXPECT_EQ(c->GetClampHi(), 1.0);
      EXPECT_EQ(c->GetValue(), 0.0);
    }
  }
  EXPECT_TRUE(GestureEvents().empty());
  // A parameter that exists still reaches its control.
  g->HideControl(kGain, true);
  EXPECT_TRUE(gain->IsHidden());
}

}  // namespace

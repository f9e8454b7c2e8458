// The dirty-rectangle union and the draw pass with its two-pass flags.

#include <gtest/gtest.h>

#include "GraphicsTestPlugin.h"

namespace {

// SetUp's callback fills in a and b, which lie diagonally apart with a gap between them. TearDown
// deletes only the plug-in, so a, b and g must not be used after it.
struct Redraw : testing::Test {
  RecordingControl* a = nullptr;
  RecordingControl* b = nullptr;
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;

  void SetUp() override {
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      a = new RecordingControl(p, IRECT(0, 0, 10, 10), kGain);
      b = new RecordingControl(p, IRECT(20, 20, 30, 30), kWave);
      editor->AttachControl(a);
      editor->AttachControl(b);
    });
    g = plug->Editor();
  }
  void TearDown() override { delete plug; }

  // Two passes are needed because some changes, such as hiding a control, leave it dirty after the
  // first draw.
  void CleanAll() {
    IRECT all(0, 0, g->Width(), g->Height());
    g->Draw(&all);
    g->Draw(&all);
  }
};

TEST_F(Redraw, DirtyUnionCoversDirtyControlsOnly) {
  IRECT r;
  EXPECT_TRUE(g->IsDirty(&r));  // new controls are dirty
  // The union of (0,0,10,10) and (20,20,30,30) is one bounding box, so it takes in the gap between
  // them too.
  EXPECT_EQ(r, IRECT(0, 0, 30, 30));
  IRECT again;
  EXPECT_TRUE(g->IsDirty(&again));  // asking clears nothing
  EXPECT_EQ(again, r);

  CleanAll();
  IRECT none;
  EXPECT_FALSE(g->IsDirty(&none));
  EXPECT_EQ(none, IRECT());

  b->Hide(true);  // hidden controls still count
  IRECT hidden;
  EXPECT_TRUE(g->IsDirty(&hidden));
  EXPECT_EQ(hidden, IRECT(20, 20, 30, 30));
}

TEST_F(Redraw, TwoPassFlagsAfterPlugValueOnePassAfterGrayOut) {
  CleanAll();
  IRECT all(0, 0, g->Width(), g->Height());
  // Entry i is the flag just before pass i, so {true, true, false} means that the first draw
  // leaves the control dirty and the second cleans it.
  const struct { const char* what; std::function<void()> change; std::vector<bool> dirtyBeforePass; } cases[] = {
      {"value from the plug-in", [&] { g->SetParameterFromPlug(kGain, 0.9, true); }, {true, true, false}},
      {"gray out", [&] { a->GrayOut(true); }, {true, false, false}},
      {"set dirty alone", [&] { a->SetDirty(false); }, {true, false, false}},
      {"hide", [&] { a->Hide(true); }, {true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (size_t pass = 0; pass < c.dirtyBeforePass.size(); ++pass) {
      EXPECT_EQ(a->IsDirty(), c.dirtyBeforePass[pass]) << "pass " << pass;
      g->Draw(&all);
    }
    // Only the hiding is undone, whereas the gray-out stays on for later rows. The cleaning gives
    // the next row a clean start.
    a->Hide(false);
    CleanAll();
  }
}

TEST_F(Redraw, PassDrawsVisibleControlsMeetingTheRectangle) {
  CleanAll();
  const struct { IRECT r; int drawsA, drawsB; } cases[] = {
      {{0, 0, 0, 0}, 0, 0},        // nothing drawn, all set clean, screen still updated
      {{10, 0, 15, 5}, 0, 0},      // a's right edge on the rectangle's left edge: not drawn
      {{0, 15, 20, 25}, 0, 1},     // b's left edge on the rectangle's right edge: drawn
      {{5, 5, 25, 25}, 1, 1},
      {{100, 100, 200, 200}, 0, 0},
  };
  for (const auto& c : cases) {
    a->mDraws = b->mDraws = 0;
    // Dirtying a for each row shows that a pass also cleans controls it did not draw, since a is
    // drawn in just one row.
    a->SetDirty(false);
    const int screens = g->DrawScreenCalls();
    IRECT r = c.r;
    EXPECT_TRUE(g->Draw(&r));
    EXPECT_EQ(a->mDraws, c.drawsA) << c.r.L << "," << c.r.T;
    EXPECT_EQ(b->mDraws, c.drawsB) << c.r.L << "," << c.r.T;
    EXPECT_FALSE(a->IsDirty());
    EXPECT_EQ(g->DrawScreenCalls(), screens + 1);
    EXPECT_EQ(g->LastScreenRect(), c.r);
  }
  // b lies wholly inside the rectangle below, so only its hidden state can keep it from being
  // drawn.
  b->Hide(true);
  b->mDraws = 0;
  IRECT r(0, 0, 100, 100);
  g->Draw(&r);
  EXPECT_EQ(b->mDraws, 0);
}

TEST_F(Redraw, EmptyEditorDrawsWithoutScreen) {
  GraphicsTestPlugin empty;
  IRECT r(0, 0, 10, 10);
  EXPECT_TRUE(empty.Editor()->Draw(&r));
  EXPECT_EQ(empty.Editor()->DrawScreenCalls(), 0);
  IMouseMod left(true);
  // Cleared here so that the events checked below can only come from the press and release, which
  // find no control.
  HostRecorder::Get().Clear();
  empty.Editor()->OnMouseDown(1, 1, &left);
  empty.Editor()->OnMouseUp(1, 1, &left);
  EXPECT_TRUE(GestureEvents().empty());
}

TEST_F(Redraw, LooseDrawingRedrawsAroundEachDirtyControl) {
  g->SetStrictDrawing(false);
  EXPECT_TRUE(a->IsDirty() && b->IsDirty());
  CleanAll();
  a->mDraws = b->mDraws = 0;
  b->SetDirty(false);
  // This rectangle touches only a, which is clean, while the dirty b lies outside it. With strict
  // drawing off, the dirty flag decides and not the rectangle.
  IRECT r(0, 0, 1, 1);
  g->Draw(&r);
  EXPECT_EQ(a->mDraws, 0);
  EXPECT_EQ(b->mDraws, 1);
  EXPECT_FALSE(b->IsDirty());
}

}  // namespace

// The representative editor drawn off-screen and written to a PNG file that
// a person can look at; small redraws show exactly what a full one would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DemoEditor.h"
#include "GraphicsTestPlugin.h"

namespace {

// Counts differing pixels. Bitmaps of unequal size give -1, which can't pass for the 0 of a match
// and keeps the loops within both bitmaps.
int CountDifferences(const RasterBitmap* a, const RasterBitmap* b) {
  if (a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return -1;
  int differ = 0;
  for (int y = 0; y < a->getHeight(); ++y)
    for (int x = 0; x < a->getWidth(); ++x) differ += RasterGetPixel(a, x, y) != RasterGetPixel(b, x, y);
  return differ;
}

TEST(EditorSnapshot, DrawsAndWritesAPNGThatReadsBackExactly) {
  GraphicsTestPlugin plug(BuildDemoEditor, 900, 720);
  IGraphicsHeadless* g = plug.Editor();
  // Nothing has been drawn yet, so this first dirty pass has to cover the whole editor.
  ASSERT_TRUE(g->RedrawDirty());
  EXPECT_EQ(g->LastScreenRect(), IRECT(0, 0, 900, 720));
  const std::string path = std::string(QD_GRAPHICS_ARTIFACTS) + "/demo_editor_900x720.png";
  ASSERT_TRUE(g->WritePNG(path.c_str()));

  std::unique_ptr<RasterMemBitmap> back(RasterLoadPNG(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(CountDifferences(back.get(), g->GetDrawBitmap()), 0);

  // Background plus gradient in an empty corner, the level bar at the Gain
  // parameter's 50 %, opaque everywhere.
  const IColor corner = g->GetPoint(0, 0);
  // The first outline starts at (18, 8), so this pixel holds only the panel plus the gradient's
  // start colour: (44, 56, 92).
  EXPECT_EQ(corner, IColor(255, 24 + 20, 26 + 30, 32 + 60));
  const IColor bar(255, 250, 170, 40);
  // The bar spans x 225 to 675 and is filled up to 450 at half value: 325 lies inside the fill,
  // 525 beyond it.
  EXPECT_EQ(g->GetPoint(225 + 100, 690), bar);
  EXPECT_NE(g->GetPoint(225 + 300, 690), bar);
  EXPECT_EQ(g->GetPoint(450, 400).A, 255);

  EXPECT_FALSE(g->WritePNG((std::string(QD_GRAPHICS_ARTIFACTS) + "/no/such/folder/x.png").c_str()));
}

TEST(EditorSnapshot, ADirtyRedrawShowsWhatAFullRedrawShows) {
  // The values lie on both sides of the default 50 %, so the bar both grows and shrinks, and
  // 750x600 exercises the rounding in the layout.
  const struct { double gain; int w, h; } cases[] = {{0.9, 900, 720}, {0.1, 900, 720}, {0.33, 750, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    GraphicsTestPlugin edited(BuildDemoEditor, c.w, c.h);
    // Clears the initial full-size dirty area, so that what is dirty afterwards comes from the
    // parameter change alone.
    edited.Editor()->RedrawAll();
    edited.GetAEffect()->setParameter(edited.GetAEffect(), kGain, static_cast<float>(c.gain));
    IRECT dirty;
    ASSERT_TRUE(edited.Editor()->IsDirty(&dirty));
    // The bar is half the editor wide: 450 of 900, or 187 to 562, which is 375 of 750.
    EXPECT_LT(dirty.W(), c.w / 2 + 1);  // only the level bar
    ASSERT_TRUE(edited.Editor()->RedrawDirty());

    // This editor gets the value before its first draw, so it holds no trace of an earlier bar to
    // compare against.
    GraphicsTestPlugin fresh(BuildDemoEditor, c.w, c.h);
    fresh.GetAEffect()->setParameter(fresh.GetAEffect(), kGain, static_cast<float>(c.gain));
    fresh.Editor()->RedrawAll();
    EXPECT_EQ(CountDifferences(edited.Editor()->GetDrawBitmap(), fresh.Editor()->GetDrawBitmap()), 0);
  }
  // Twice the width and height of the first snapshot; only the writing is checked here, not the
  // pixels.
  GraphicsTestPlugin big(BuildDemoEditor, 1800, 1440);
  big.Editor()->RedrawAll();
  EXPECT_TRUE(big.Editor()->WritePNG((std::string(QD_GRAPHICS_ARTIFACTS) + "/demo_editor_1800x1440.png").c_str()));
}

}  // namespace

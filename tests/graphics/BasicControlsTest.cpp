// The plain controls the drawing surface makes: background panel, bitmap
// frames chosen by value, text.

#include <gtest/gtest.h>

#include "GraphicsTestPlugin.h"
#include "IBasicControls.h"

namespace {

TEST(BasicControls, BitmapControlCoversOneFrameAndPicksTheNearest) {
  RasterMemBitmap raster(60, 90);
  IBitmap bmp(&raster, 60, 90, 3);
  IBitmapControl control(nullptr, 10, 20, -1, &bmp);
  EXPECT_EQ(*control.GetRECT(), IRECT(10, 20, 70, 50));
  const struct { double value; int frame; } cases[] = {
      {0.0, 1}, {0.24, 1}, {0.25, 2}, {0.74, 2}, {0.75, 3}, {1.0, 3}, {-3.0, 1}, {7.0, 3}};
  for (const auto& c : cases) {
    control.SetValue(c.value);
    EXPECT_EQ(control.FrameForValue(), c.frame) << c.value;
  }
  IBitmap none;  // an image that failed to load
  IBitmapControl empty(nullptr, 10, 20, -1, &none);
  EXPECT_EQ(empty.FrameForValue(), 1);
}

TEST(BasicControls, BackgroundsGoUnderEverythingAttachedEarlier) {
  GraphicsTestPlugin plug([](GraphicsTestPlugin* p, IGraphics* g) {
    g->AttachControl(new RecordingControl(p, IRECT(0, 0, 10, 10)));
    g->AttachPanelBackground(&COLOR_GREEN);
  });
  IGraphicsHeadless* g = plug.Editor();
  ASSERT_EQ(g->GetNControls(), 2);
  EXPECT_EQ(*g->GetControl(0)->GetRECT(), IRECT(0, 0, 300, 200));
  EXPECT_NE(dynamic_cast<IPanelControl*>(g->GetControl(0)), nullptr);
  // A grayed panel fills at a quarter of its weight (over the fresh, black
  // back buffer).
  g->GetControl(0)->GrayOut(true);
  g->RedrawAll();
  EXPECT_NEAR(g->GetPoint(150, 150).G, 64, 1);
  g->GetControl(0)->GrayOut(false);
  g->RedrawAll();
  EXPECT_EQ(g->GetPoint(150, 150), COLOR_GREEN);
  EXPECT_EQ(g->GetPoint(5, 5), COLOR_BLUE);
}

TEST(BasicControls, TextControlDrawsOnlyWithText) {
  GraphicsTestPlugin plug;
  IText style(12, &COLOR_BLACK, "Verdana");
  ITextControl text(&plug, IRECT(0, 0, 100, 20), &style, nullptr);
  EXPECT_STREQ(text.GetTextString(), "");
  EXPECT_TRUE(text.Draw(plug.Editor()));
  text.SetClean();
  text.SetTextFromPlug(nullptr);  // the same empty text
  EXPECT_FALSE(text.IsDirty());
  text.SetTextFromPlug("Hz");
  EXPECT_TRUE(text.IsDirty());
  EXPECT_STREQ(text.GetTextString(), "Hz");
}

}  // namespace

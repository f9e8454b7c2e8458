// The macOS layer's services and conversions, driven in-process on an
// editor object of the test plug-in.

#include <gtest/gtest.h>

#include "IGraphicsMac.h"

TEST(MacLayer, EditorRectanglesBecomeViewRectanglesOnePointLarger) {
  IGraphicsMac g(nullptr, 900, 720, 25);
  const IGraphicsMac::ViewRect r = g.ToViewRect(IRECT(10, 20, 30, 40));
  EXPECT_EQ(r.x, 10);
  EXPECT_EQ(r.y, 679);
  EXPECT_EQ(r.w, 21);
  EXPECT_EQ(r.h, 21);
}

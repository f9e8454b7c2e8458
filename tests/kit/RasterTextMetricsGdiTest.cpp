// Windows: widths and heights measured by the kit against what GDI itself
// reports for the same font.
#include <windows.h>
#include <gtest/gtest.h>

#include "Raster.h"

namespace {

TEST(RasterTextMetrics, MatchGdisOwnMeasurements) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  for (const char* face : {"Verdana", "Ebrima"}) {
    for (int size : {10, 12, 14, 20}) {
      // A positive height asks GDI for the cell height, ascent plus descent, rather than the
      // character height, so tmHeight can be compared with size directly.
      HFONT h = RasterCreateFont(size, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 4, 0, face);
      ASSERT_NE(h, nullptr);
      HGDIOBJ old = SelectObject(dc, h);
      TEXTMETRICA tm{};
      ASSERT_TRUE(GetTextMetricsA(dc, &tm));
      EXPECT_EQ(tm.tmHeight, size) << face;
      const char* text = "Volume Envelope 0123";
      SIZE extent{};
      ASSERT_TRUE(GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent));
      // The font has to leave the DC before RasterCachedFont takes ownership of the handle through
      // kOwnsHandle, since GDI does not delete a font that is still selected into a DC.
      SelectObject(dc, old);
      RasterCachedFont font;
      ASSERT_TRUE(font.SetFromHFont(h, RasterCachedFont::kOwnsHandle));
      EXPECT_EQ(font.GetLineHeight(), tm.tmHeight) << face << " " << size;
      RasterRect r;
      font.DrawText(nullptr, text, -1, &r, kRasterTextCalcRect);
      EXPECT_EQ(r.right, extent.cx) << face << " " << size;
      EXPECT_EQ(r.bottom, tm.tmHeight) << face << " " << size;
    }
  }
  DeleteDC(dc);
}

}  // namespace

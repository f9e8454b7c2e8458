// Linux: widths measured by the kit against the advance widths stored in the
// DejaVu font files, read here straight from FreeType without scaling.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Raster.h"

namespace {

TEST(RasterTextMetrics, EachGlyphAdvancesByItsScaledWidth) {
  struct Case {
    const char* face;
    const char* file;
  };
  const Case cases[] = {
      {"Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Futura", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Ebrima", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Monaco", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
  };
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  for (const Case& c : cases) {
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, c.file, 0, &face), 0) << c.file;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    const double cell = static_cast<double>(os2->usWinAscent) + os2->usWinDescent;
    for (int size : {10, 12, 14, 20}) {
      RasterCachedFont font;
      ASSERT_TRUE(font.SetFromHFont(RasterCreateFont(size, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 4, 0, c.face),
                                    RasterCachedFont::kOwnsHandle));
      const char* text = "Volume Envelope 0123";
      int total = 0;
      for (const char* p = text; *p; ++p) {
        ASSERT_EQ(FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_NO_SCALE), 0);
        const double scaled = face->glyph->advance.x * size / cell;  // font units to pixels at this cell height
        RasterRect r;
        font.DrawText(nullptr, p, 1, &r, kRasterTextCalcRect);
        EXPECT_NEAR(r.right, scaled, 1.0) << c.face << " " << size << " '" << *p << "'";
        total += r.right;
      }
      RasterRect whole;
      font.DrawText(nullptr, text, -1, &whole, kRasterTextCalcRect);
      EXPECT_EQ(whole.right, total) << c.face << " " << size;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
}

TEST(RasterTextMetrics, FacesMapToTheirDejaVuFamily) {
  auto make = [](const char* face, int weight) {
    RasterCachedFont* f = new RasterCachedFont;
    f->SetFromHFont(RasterCreateFont(12, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 4, 0, face), RasterCachedFont::kOwnsHandle);
    return std::unique_ptr<RasterCachedFont>(f);
  };
  auto width = [](RasterCachedFont& f, const char* t) {
    RasterRect r;
    f.DrawText(nullptr, t, -1, &r, kRasterTextCalcRect);
    return r.right;
  };
  // Monaco becomes the monospaced face: every letter advances the same.
  auto mono = make("Monaco", 400);
  EXPECT_EQ(width(*mono, "iiii"), width(*mono, "MMMM"));
  // The others become the proportional sans face, the same for all three.
  auto futura = make("Futura", 400), verdana = make("Verdana", 400), ebrima = make("Ebrima", 400);
  EXPECT_NE(width(*futura, "iiii"), width(*futura, "MMMM"));
  EXPECT_EQ(width(*futura, "Panorama"), width(*verdana, "Panorama"));
  EXPECT_EQ(width(*ebrima, "Panorama"), width(*verdana, "Panorama"));
  EXPECT_GT(width(*make("Verdana", 700), "Panorama"), width(*verdana, "Panorama"));
}

}  // namespace

// Linux: the font file each face the editor names is drawn with, and the
// widths measured by the kit against the advance widths stored in those
// files, read here straight from FreeType without scaling.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

TEST(RasterTextMetrics, EachGlyphAdvancesByItsScaledWidth) {
  struct Case {
    const char* face;
    const char* file;
  };
  const Case cases[] = {
      {"Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"Futura", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Medium.otf"},
      {"Ebrima", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf"},
      {"Monaco", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
      {"futura", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Medium.otf"},
      {"Arial", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},  // not one of ours: the sans face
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

TEST(RasterTextMetrics, BoldAndMonospacedFacesKeepTheirKind) {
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
  // Monaco becomes a monospaced face: every letter advances the same.
  auto mono = make("Monaco", 400);
  EXPECT_EQ(width(*mono, "iiii"), width(*mono, "MMMM"));
  EXPECT_EQ(width(*make("Menlo", 400), "Panorama"), width(*mono, "Panorama"));
  // Each of the other faces is proportional, and its bold lays down more ink.
  auto ink = [](RasterCachedFont& f) {
    auto bmp = rt::Filled(120, 20, RasterPack(0, 0, 0, 255));
    RasterRect r{0, 0, 120, 20};
    f.SetTextColor(RasterPack(255, 255, 255, 255));
    f.DrawText(bmp.get(), "Panorama", -1, &r, 0);
    long sum = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 120; ++x) sum += RasterPixelG(rt::At(*bmp, x, y));
    return sum;
  };
  for (const char* face : {"Futura", "Verdana", "Ebrima"}) {
    auto regular = make(face, 400);
    EXPECT_NE(width(*regular, "iiii"), width(*regular, "MMMM")) << face;
    EXPECT_GT(ink(*make(face, 700)), ink(*regular) * 5 / 4) << face;
  }
}

}  // namespace

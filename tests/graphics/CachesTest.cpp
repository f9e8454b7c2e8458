// The process-wide image and font caches, shared by every editor.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "BitmapPNGWriter.h"
#include "GraphicsCaches.h"
#include "GraphicsTestPlugin.h"
#include "IBasicControls.h"

namespace {

// Writes a small PNG of one colour into the test's artifact folder.
std::string MakePNG(const char* name, int w, int h, IColor c) {
  RasterMemBitmap bmp(w, h);
  RasterFillRect(&bmp, 0, 0, w, h, RasterPack(c.R, c.G, c.B, c.A), 1.0f, kRasterModeCopy);
  const std::string path = std::string(QD_GRAPHICS_ARTIFACTS) + "/" + name;
  EXPECT_TRUE(WriteBitmapPNG(&bmp, path.c_str()));
  return name;
}

struct Caches : testing::Test {
  void SetUp() override {
    red = MakePNG("cache_red_60x90.png", 60, 90, COLOR_RED);
    blue = MakePNG("cache_blue_10x10.png", 10, 10, COLOR_BLUE);
  }
  std::string red, blue;
};

TEST_F(Caches, ImagesLoadOncePerProcessAcrossEditorsAndResizes) {
  GraphicsTestPlugin first, second;
  IGraphicsHeadless* a = first.Editor();
  IGraphicsHeadless* b = second.Editor();
  a->SetResourceFolder(QD_GRAPHICS_ARTIFACTS);
  b->SetResourceFolder(QD_GRAPHICS_ARTIFACTS);

  const IBitmap one = a->LoadIBitmap(9101, red.c_str(), 3);
  ASSERT_NE(one.mData, nullptr);
  EXPECT_EQ(one.W, 60);
  EXPECT_EQ(one.H, 90);  // the whole image; frames are derived when drawing
  EXPECT_EQ(one.N, 3);
  EXPECT_EQ(a->OSLoadBitmapCalls(), 1);

  const IBitmap again = b->LoadIBitmap(9101, red.c_str());
  a->Resize(310, 210);
  const IBitmap afterResize = a->LoadIBitmap(9101, red.c_str());
  const IBitmap otherName = a->LoadIBitmap(9101, blue.c_str());  // the id is the key
  for (const IBitmap* bm : {&again, &afterResize, &otherName}) {
    EXPECT_EQ(bm->mData, one.mData);
    EXPECT_EQ(bm->W, 60);
  }
  EXPECT_EQ(a->OSLoadBitmapCalls(), 1);
  EXPECT_EQ(b->OSLoadBitmapCalls(), 0);
}

TEST_F(Caches, AnImageThatCannotBeLoadedIsEmptyUncachedAndDrawsNothing) {
  GraphicsTestPlugin plug;
  IGraphicsHeadless* g = plug.Editor();
  g->SetResourceFolder(QD_GRAPHICS_ARTIFACTS);
  const int entries = s_bitmapCache.Count();
  IBitmap missing = g->LoadIBitmap(9102, "no_such_image.png");
  EXPECT_EQ(missing.mData, nullptr);
  EXPECT_EQ(missing.W, 0);
  EXPECT_EQ(missing.H, 0);
  EXPECT_EQ(s_bitmapCache.Count(), entries);
  g->LoadIBitmap(9102, "no_such_image.png");
  EXPECT_EQ(g->OSLoadBitmapCalls(), 2);  // tried again, nothing was remembered

  // Drawn as a background or directly, it leaves the back buffer alone.
  g->AttachBackground(9102, "no_such_image.png");
  IRECT all(0, 0, g->Width(), g->Height());
  g->Draw(&all);
  IRECT dest(0, 0, 50, 50);
  EXPECT_TRUE(g->DrawBitmap(&missing, &dest, 2));
  EXPECT_EQ(g->GetPoint(10, 10), COLOR_TRANSPARENT);
  // A file that exists but is not an image is just as missing.
  const std::string junk = std::string(QD_GRAPHICS_ARTIFACTS) + "/not_a_png.png";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not an image", f);
  std::fclose(f);
  EXPECT_EQ(g->LoadIBitmap(9103, "not_a_png.png").mData, nullptr);
}

TEST_F(Caches, RetainedScaledAndCroppedImagesLiveInTheCache) {
  GraphicsTestPlugin plug;
  IGraphicsHeadless* g = plug.Editor();
  g->SetResourceFolder(QD_GRAPHICS_ARTIFACTS);
  IBitmap source = g->LoadIBitmap(9104, red.c_str(), 3);
  IBitmap scaled = g->ScaleBitmap(&source, 30, 45);
  EXPECT_EQ(scaled.W, 30);
  EXPECT_EQ(scaled.H, 45);
  EXPECT_EQ(scaled.N, 3);
  IRECT crop(10, 20, 30, 50);
  IBitmap cropped = g->CropBitmap(&source, &crop);
  EXPECT_EQ(cropped.W, 20);
  EXPECT_EQ(cropped.H, 30);
  EXPECT_EQ(RasterPixelR(RasterGetPixel(cropped.mData, 5, 5)), 255);
  // Id -1 finds the first raster added under it, whichever that was.
  EXPECT_NE(g->LoadIBitmap(-1, "").mData, nullptr);

  const int entries = s_bitmapCache.Count();
  g->ReleaseBitmap(&cropped);
  EXPECT_EQ(s_bitmapCache.Count(), entries - 1);
  g->ReleaseBitmap(&cropped);  // no longer held: nothing happens
  EXPECT_EQ(s_bitmapCache.Count(), entries - 1);
  RasterMemBitmap* mine = new RasterMemBitmap(4, 4);
  IBitmap retained(mine, 4, 4, 1);
  g->RetainBitmap(&retained);
  EXPECT_EQ(s_bitmapCache.Count(), entries);
}

TEST_F(Caches, FontsAreSharedByKeyAcrossEditors) {
  GraphicsTestPlugin first, second;
  IText a(13, &COLOR_BLACK, "Futura", kTextStyleBold, kTextAlignLeft, 0, kTextQualityAntialias);
  IText sameKeyOtherLook(13, &COLOR_RED, "Futura", kTextStyleBold, kTextAlignRight, 0, kTextQualityClearType);
  IText otherFace(13, &COLOR_BLACK, "futura", kTextStyleBold);
  IText otherSize(14, &COLOR_BLACK, "Futura", kTextStyleBold);
  IText otherStyle(13, &COLOR_BLACK, "Futura", kTextStyleItalic);

  RasterFont* font = first.Editor()->CacheFont(&a);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(a.mCached, font);
  const int entries = s_fontCache.Count();
  EXPECT_EQ(second.Editor()->CacheFont(&sameKeyOtherLook), font);
  EXPECT_EQ(s_fontCache.Count(), entries);
  for (IText* t : {&otherFace, &otherSize, &otherStyle}) EXPECT_NE(second.Editor()->CacheFont(t), font);
  EXPECT_EQ(s_fontCache.Count(), entries + 3);
  // A copy made after drawing shares the pointer without a lookup.
  IText copy = a;
  EXPECT_EQ(copy.mCached, font);
}

TEST_F(Caches, TwoEditorsOnTwoThreadsShareFontsAndImages) {
  // Two editors draw at once on two threads, each making the fonts it needs
  // in the shared cache as it goes, with colours of its own; what each draws
  // is what it draws alone.
  auto build = [this](const IColor* colour) {
    return [this, colour](GraphicsTestPlugin* p, IGraphics* g) {
      static_cast<IGraphicsHeadless*>(g)->SetResourceFolder(QD_GRAPHICS_ARTIFACTS);
      g->AttachBackground(9105, red.c_str());
      g->AttachPanelBackground(&COLOR_GRAY);  // under the image, so every pass starts afresh
      for (int i = 0; i < 12; ++i) {
        IText style(19 + i % 3, colour, i % 2 ? "Ebrima" : "Monaco", kTextStyleItalic, kTextAlignLeft);
        g->AttachControl(new ITextControl(p, IRECT(0, 15 * i, 300, 15 * i + 15), &style, "Shared glyphs 0123"));
      }
    };
  };
  GraphicsTestPlugin a(build(&COLOR_BLACK)), b(build(&COLOR_WHITE)), aAlone(build(&COLOR_BLACK));
  std::thread ta([&] {
    for (int i = 0; i < 20; ++i) a.Editor()->RedrawAll();
  });
  std::thread tb([&] {
    for (int i = 0; i < 20; ++i) b.Editor()->RedrawAll();
  });
  ta.join();
  tb.join();
  aAlone.Editor()->RedrawAll();
  auto differences = [](const RasterBitmap* x, const RasterBitmap* y) {
    int differ = 0;
    for (int j = 0; j < x->getHeight(); ++j)
      for (int i = 0; i < x->getWidth(); ++i) differ += RasterGetPixel(x, i, j) != RasterGetPixel(y, i, j);
    return differ;
  };
  EXPECT_EQ(differences(a.Editor()->GetDrawBitmap(), aAlone.Editor()->GetDrawBitmap()), 0);
  EXPECT_GT(differences(a.Editor()->GetDrawBitmap(), b.Editor()->GetDrawBitmap()), 500);  // the text colours
}

}  // namespace

// The editor as a host meets it in the built plug-in library: every
// instance has one from its creation, at the start size, without a window
// until a host gives it a parent; and the library carries the logo images
// the editor shows (beside it on Linux, as resources in the Windows DLL).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EffectDriver.h"
#include "Raster.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

TEST(EditorInTheLibrary, EveryInstanceHasAnEditorAtTheStartSize) {
  EffectDriver first, second;
  ASSERT_TRUE(first.Load(QD_PLUGIN_PATH)) << first.Error();
  ASSERT_TRUE(second.Load(QD_PLUGIN_PATH)) << second.Error();
  for (EffectDriver* d : {&first, &second}) {
    d->Start(48000.0, 256);
    EXPECT_TRUE(d->Effect()->flags & effFlagsHasEditor);
    ERect* rect = nullptr;
    ASSERT_EQ(d->Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 720);
    EXPECT_EQ(rect->right, 900);
    // No parent window: nothing opens, and a close after it is harmless.
    EXPECT_EQ(d->Dispatch(effEditOpen, 0, 0, nullptr), 0);
    d->Dispatch(effEditClose);
  }
  // Parameter changes and notes go on with the editors attached (their
  // controls follow every value).
  const float untouched = second.GetParameter(0);
  first.SetParameter(0, 0.25f);
  EXPECT_FLOAT_EQ(first.GetParameter(0), 0.25f);
  EXPECT_FLOAT_EQ(second.GetParameter(0), untouched);
  first.SendMidi({{0, 0x90, 60, 100}});
  std::vector<float> left(256), right(256);
  float* outputs[2] = {left.data(), right.data()};
  first.Effect()->processReplacing(first.Effect(), nullptr, outputs, 256);
  float peak = 0.0f;
  for (float s : left) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.0f);
}

std::unique_ptr<RasterMemBitmap> LoadLogo(int id, const std::string& name) {
#if defined(_WIN32)
  (void)name;
  HMODULE module = LoadLibraryA(HostNativePath(QD_PLUGIN_PATH).c_str());
  if (!module) return nullptr;
  std::unique_ptr<RasterMemBitmap> image(RasterLoadPNGFromResource(module, id));
  FreeLibrary(module);
  return image;
#else
  (void)id;
  const std::string library = QD_PLUGIN_PATH;
  const std::string folder = library.substr(0, library.find_last_of('/'));
  return std::unique_ptr<RasterMemBitmap>(RasterLoadPNG((folder + "/" + name).c_str()));
#endif
}

TEST(EditorInTheLibrary, TheLibraryCarriesTheLogosOfEverySize) {
  const struct {
    int id;
    const char* name;
    int w, h;
  } logos[] = {
      {101, "resources/img/logo_BrassLantern_183x50.png", 183, 50},
      {102, "resources/img/logo_QuillotoneVersion2_183x50.png", 183, 50},
      {103, "resources/img/logo_BrassLantern_220x60.png", 220, 60},
      {104, "resources/img/logo_QuillotoneVersion2_220x60.png", 220, 60},
      {105, "resources/img/logo_BrassLantern_281x76.png", 281, 76},
      {106, "resources/img/logo_QuillotoneVersion2_281x76.png", 281, 76},
      {107, "resources/img/logo_BrassLantern_440x120.png", 440, 120},
      {108, "resources/img/logo_QuillotoneVersion2_440x120.png", 440, 120},
  };
  for (const auto& logo : logos) {
    SCOPED_TRACE(logo.name);
    const std::unique_ptr<RasterMemBitmap> image = LoadLogo(logo.id, logo.name);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), logo.w);
    EXPECT_EQ(image->getHeight(), logo.h);
  }
}

}  // namespace

// The instrument's editor drawn at each size, compared pixel for pixel with
// the pictures committed under tests/fixtures/editor/<setting>/, so that any
// change which alters what the editor draws is seen. A picture that differs
// is written beside the test (artifacts/) to be looked at.
//
// After a change that is meant to alter the drawing, look at the new
// pictures and re-make the fixtures from the Linux build:
//   QD_REMAKE_EDITOR_FIXTURES=1 ctest --preset linux -R gui_editor_snapshots
// which writes them into the source tree instead of comparing.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "InstrumentEditorFixture.h"

namespace {

bool Remaking() {
  const char* remake = std::getenv("QD_REMAKE_EDITOR_FIXTURES");
  return remake && *remake && std::string(remake) != "0";
}

// Where two drawings differ: how many pixels, and the box around them.
std::string Differences(const RasterBitmap* drawn, const RasterBitmap* fixture) {
  if (drawn->getWidth() != fixture->getWidth() || drawn->getHeight() != fixture->getHeight())
    return "sizes differ: drawn " + std::to_string(drawn->getWidth()) + " x " + std::to_string(drawn->getHeight()) +
           ", fixture " + std::to_string(fixture->getWidth()) + " x " + std::to_string(fixture->getHeight());
  int count = 0, l = drawn->getWidth(), t = drawn->getHeight(), r = -1, b = -1;
  for (int y = 0; y < drawn->getHeight(); ++y)
    for (int x = 0; x < drawn->getWidth(); ++x) {
      if (RasterGetPixel(drawn, x, y) == RasterGetPixel(fixture, x, y)) continue;
      ++count;
      l = std::min(l, x);
      t = std::min(t, y);
      r = std::max(r, x);
      b = std::max(b, y);
    }
  if (count == 0) return "";
  std::ostringstream what;
  what << count << " pixels differ, inside {" << l << ", " << t << ", " << r + 1 << ", " << b + 1 << "}";
  return what.str();
}

class EditorSnapshotFixture : public InstrumentEditor {
 protected:
  // The editor at the size, with a few values away from their defaults and
  // the pointer over the Waveform slider, which shows its hover labels.
  void DrawAtSize(int sizeIdx) {
    const struct {
      int param;
      float value;
    } set[] = {{0, 0.8f}, {1, 0.3f}, {7, 1.0f}, {16, 0.5f}, {27, 0.25f}, {30, 0.75f}};
    for (const auto& s : set) host.Effect()->setParameter(host.Effect(), s.param, s.value);
    ChooseSize(sizeIdx);
    ASSERT_TRUE(Editor()->RedrawAll());  // the sliders switch mouse-over routing on when first drawn
    const IRECT waveform = Rect(Find("slider", 16));
    IMouseMod none;
    Editor()->OnMouseOver((waveform.L + waveform.R) / 2, (waveform.T + waveform.B) / 2, &none);
    ASSERT_TRUE(Editor()->RedrawAll());
  }
};

TEST_F(EditorSnapshotFixture, EachSizeDrawsExactlyItsCommittedPicture) {
  const std::filesystem::path fixtures(QD_EDITOR_FIXTURE_DIR), artifacts(QD_ARTIFACT_DIR);
  for (int sizeIdx : {0, 1, 2, 3}) {
    DrawAtSize(sizeIdx);
    const std::string name = "editor_" + std::to_string(Editor()->Width()) + "x" +
                             std::to_string(Editor()->Height()) + ".png";
    SCOPED_TRACE(name);
    if (Remaking()) {
      std::filesystem::create_directories(fixtures);
      ASSERT_TRUE(Editor()->WritePNG((fixtures / name).string().c_str()));
      std::cout << "wrote " << (fixtures / name).string() << "\n";
      continue;
    }
    std::unique_ptr<RasterMemBitmap> fixture(RasterLoadPNG((fixtures / name).string().c_str()));
    ASSERT_TRUE(fixture) << "no fixture " << (fixtures / name).string();
    const std::string differences = Differences(Editor()->GetDrawBitmap(), fixture.get());
    if (!differences.empty()) {
      std::filesystem::create_directories(artifacts);
      Editor()->WritePNG((artifacts / name).string().c_str());
    }
    EXPECT_EQ(differences, "") << "the drawing is written to " << (artifacts / name).string();
  }
}

}  // namespace

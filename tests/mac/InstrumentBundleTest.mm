// The instrument's macOS bundle, loaded by the Cocoa test host through its
// entry point as a DAW on macOS loads it: the editor drawn through the Cocoa
// layer with the logos found through the bundle identifier, a slider, a
// value box and the resize menu driven by the mouse and keys, closing and
// reopening, a snapshot of each size, and the host's info report.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CocoaHost.h"
#include "InfoReport.h"
#include "Vst24.h"

namespace {

constexpr int kVolume = 0;

struct Rect {
  int L, T, R, B;
};

// Each editor size: its menu index, the places of the two logos (margin,
// top and size of the logo images) and the middle of the resize menu, all
// from the layout of that size.
struct EditorSize {
  int index, w, h;
  int margin, logoTop, logoW, logoH;
  int resizeX, resizeY;
  const char* snapshot;

  Rect LeftLogo() const { return {margin, logoTop, margin + logoW, logoTop + logoH}; }
  Rect RightLogo() const { return {w - margin - logoW, logoTop, w - margin, logoTop + logoH}; }
  Rect BetweenLogos() const { return {margin + logoW + 20, logoTop, w - margin - logoW - 20, logoTop + logoH}; }
};
const EditorSize kSmall{0, 750, 600, 31, 11, 183, 50, 668, 84, "editor_750x600.png"};
const EditorSize kMedium{1, 900, 720, 37, 13, 220, 60, 804, 100, "editor_900x720.png"};
const EditorSize kLarge{2, 1150, 920, 47, 17, 281, 76, 1026, 128, "editor_1150x920.png"};
const EditorSize kHuge{3, 1800, 1440, 75, 27, 440, 120, 1603, 200, "editor_1800x1440.png"};

bool IsBackground(const CocoaHost::Pixel& p) {
  return std::abs(p.r - 11) <= 1 && std::abs(p.g - 11) <= 1 && std::abs(p.b - 51) <= 1;
}

double ShareNotBackground(const CocoaHost::Snapshot& s, const Rect& r) {
  int differing = 0;
  for (int y = r.T; y < r.B; ++y)
    for (int x = r.L; x < r.R; ++x) differing += !IsBackground(s.At(x, y));
  return static_cast<double>(differing) / ((r.R - r.L) * (r.B - r.T));
}

class InstrumentBundle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.LoadBundle(QD_INSTRUMENT_BUNDLE)) << host.Driver().Error();
    ASSERT_TRUE(host.OpenEditor());
    ASSERT_NE(host.EditorView(), nil);
    host.Pump(0.2);
  }

  // A mouse event where the editor receives exactly (x, y): the view reports
  // positions 2 to the left of and 3 below the window point, and the host
  // posts at pixel centres.
  void Mouse(NSEventType type, int x, int y) {
    const NSPoint p = host.ToWindow(x + 2, y + 2);
    host.PostMouse(type, p.x, p.y);
  }
  void Click(int x, int y) {
    Mouse(NSLeftMouseDown, x, y);
    Mouse(NSLeftMouseUp, x, y);
  }
  float Volume() { return host.Driver().GetParameter(kVolume); }

  NSTextField* OpenField() { return host.OpenTextField(); }

  // Chooses a size in the resize menu of the editor now shown at `from`.
  bool ChooseSize(const EditorSize& from, const EditorSize& to) {
    host.ChooseInNextMenu(to.index);
    Mouse(NSLeftMouseDown, from.resizeX, from.resizeY);
    // Generous: the largest size takes a while to build and draw.
    const bool resized = host.PumpUntil([&] { return [host.EditorView() frame].size.width == to.w; }, 10.0);
    Mouse(NSLeftMouseUp, from.resizeX, from.resizeY);
    host.Pump(0.05);
    return resized;
  }

  ScopedPool pool;
  CocoaHost host;
};

TEST_F(InstrumentBundle, TheEditorOpensInTheHostsViewWithBothLogosAndTheGrid) {
  NSView* view = host.EditorView();
  EXPECT_EQ([view frame].size.width, 900);
  EXPECT_EQ([view frame].size.height, 720);
  EXPECT_EQ(host.Width(), 900);
  EXPECT_EQ(host.Height(), 720);

  const auto shot = host.Capture();
  ASSERT_EQ(shot->Width(), 900);
  // Both logos are images of the bundle, found through its identifier; the
  // header between them is background.
  EXPECT_GT(ShareNotBackground(*shot, kMedium.LeftLogo()), 0.08);
  EXPECT_GT(ShareNotBackground(*shot, kMedium.RightLogo()), 0.08);
  EXPECT_EQ(ShareNotBackground(*shot, kMedium.BetweenLogos()), 0.0);

  // The grid: cells in the background colour, the header gradient in the
  // 2-pixel gutters between them and in the strip above the top bar.
  struct Point {
    int x, y;
    bool background;
  } grid[] = {
      {41, 114, true},    // volume cell, top-left corner
      {241, 197, true},   // its bottom-right corner
      {244, 150, false},  // gutter between columns 1 and 2
      {450, 200, false},  // gutter between the waveform and wave sweep cells
      {655, 600, false},  // gutter between columns 3 and 4
      {450, 87, false},   // above the top bar
      {450, 95, true},    // the top bar
      {450, 710, true},   // the footer
  };
  for (const Point& p : grid) {
    const CocoaHost::Pixel px = shot->At(p.x, p.y);
    EXPECT_EQ(IsBackground(px), p.background) << p.x << "," << p.y << " is " << px.r << " " << px.g << " " << px.b;
  }
  // The snapshot reads what the window shows.
  const CocoaHost::Pixel one = host.ReadPixel(244, 150), same = shot->At(244, 150);
  EXPECT_EQ(one.r, same.r);
  EXPECT_EQ(one.g, same.g);
  EXPECT_EQ(one.b, same.b);
}

TEST_F(InstrumentBundle, AClickAndADragOnASliderSetItsParameterInOneHostGesture) {
  // The Volume slider spans x 71 to 214 at this size; a press moves it to
  // the pointer, a drag follows it (a step short of the slider's end, which
  // a drag reaches by its step beyond the pointer).
  TestHost& h = host.Driver().Host();
  const int begins = h.mBeginEditCount, ends = h.mEndEditCount, automations = h.mAutomateCount;
  const int y = 165;
  Mouse(NSLeftMouseDown, 99, y);
  ASSERT_TRUE(host.PumpUntil([&] { return std::abs(Volume() - 29.0f / 143.0f) < 0.01f; })) << Volume();
  EXPECT_EQ(h.mBeginEditCount, begins + 1);
  Mouse(NSLeftMouseDragged, 120, y);
  ASSERT_TRUE(host.PumpUntil([&] { return std::abs(Volume() - 50.0f / 143.0f) < 0.01f; })) << Volume();
  Mouse(NSLeftMouseUp, 120, y);
  ASSERT_TRUE(host.PumpUntil([&] { return h.mEndEditCount == ends + 1; }));
  EXPECT_EQ(h.mBeginEditCount, begins + 1);
  EXPECT_GE(h.mAutomateCount, automations + 2);
  ASSERT_FALSE(h.mAutomations.empty());
  EXPECT_EQ(h.mAutomations.back().index, kVolume);
  EXPECT_FLOAT_EQ(h.mAutomations.back().value, Volume());
}

TEST_F(InstrumentBundle, AClickOnAValueBoxOpensATextFieldOverItAndTypedTextSetsTheValue) {
  // The Volume value box is {178, 126, 214, 156}.
  Click(196, 141);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() != nil; }));
  NSTextField* field = OpenField();
  // Over the box, one point larger, in view coordinates.
  EXPECT_EQ([field frame].origin.x, 178);
  EXPECT_EQ([field frame].origin.y, 720 - 1 - 156);
  EXPECT_EQ([field frame].size.width, 37);
  EXPECT_EQ([field frame].size.height, 31);
  EXPECT_STREQ([[field stringValue] UTF8String], "50");

  [field setStringValue:@""];
  [[field currentEditor] setString:@""];
  host.Type("75");
  host.PostKey("\r", 36);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() == nil; }));
  EXPECT_NEAR(Volume(), 0.75f, 1e-6f);
}

TEST_F(InstrumentBundle, TheResizeMenuRebuildsTheEditorAtEachSizeAndTheHostsViewFollows) {
  const std::filesystem::path artifacts(QD_ARTIFACT_DIR);
  std::filesystem::create_directories(artifacts);
  host.Driver().SetParameter(kVolume, 0.3f);

  const EditorSize* from = &kMedium;
  for (const EditorSize* to : {&kSmall, &kLarge, &kHuge, &kMedium}) {
    SCOPED_TRACE(to->snapshot);
    ASSERT_TRUE(ChooseSize(*from, *to));
    from = to;
    EXPECT_EQ([host.EditorView() frame].size.height, to->h);
    EXPECT_EQ([[host.ContentView() subviews] count], 1u);
    ERect* rect = nullptr;
    ASSERT_EQ(host.Driver().Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, to->w);
    EXPECT_EQ(rect->bottom, to->h);

    host.FollowEditorSize();
    host.Pump(0.2);
    const auto shot = host.Capture();
    ASSERT_EQ(shot->Width(), to->w);
    ASSERT_EQ(shot->Height(), to->h);
    EXPECT_TRUE(shot->WritePNG((artifacts / to->snapshot).string()));
    // The logos of this size, and the footer in the background colour.
    EXPECT_GT(ShareNotBackground(*shot, to->LeftLogo()), 0.08);
    EXPECT_GT(ShareNotBackground(*shot, to->RightLogo()), 0.08);
    EXPECT_EQ(ShareNotBackground(*shot, to->BetweenLogos()), 0.0);
    EXPECT_TRUE(IsBackground(shot->At(to->w / 2, to->h - 2)));
    // The rebuilt controls keep the parameters' values.
    EXPECT_FLOAT_EQ(Volume(), 0.3f);
  }
}

TEST_F(InstrumentBundle, ThirtyClosesAndOpensLeaveOneViewThatStillDraws) {
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(host.Driver().Dispatch(effEditClose), 1);
    ASSERT_EQ(host.Driver().Dispatch(effEditOpen, 0, 0, host.ContentView()), 1);
  }
  host.Pump(0.2);
  EXPECT_EQ([[host.ContentView() subviews] count], 1u);
  const auto shot = host.Capture();
  EXPECT_GT(ShareNotBackground(*shot, kMedium.LeftLogo()), 0.08);
  EXPECT_TRUE(IsBackground(shot->At(450, 95)));
  ASSERT_EQ(host.Driver().Dispatch(effEditClose), 1);
  host.Pump(0.05);
  EXPECT_EQ(host.EditorView(), nil);
}

TEST(InstrumentBundleInfo, TheBundleAnswersTheHostAsTheLinuxLibraryWithTheMacSettingDoes) {
  ScopedPool pool;
  CocoaHost host;
  ASSERT_TRUE(host.LoadBundle(QD_INSTRUMENT_BUNDLE)) << host.Driver().Error();
  std::ifstream golden(QD_INFO_FIXTURE);
  ASSERT_TRUE(golden.good());
  std::stringstream expected;
  expected << golden.rdbuf();
  EXPECT_EQ(InfoReport(host.Driver()), expected.str());
}

}  // namespace

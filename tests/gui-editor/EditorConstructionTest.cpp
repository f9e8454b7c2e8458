// The instrument's editor as its constructor builds it and as every resize
// rebuilds it: the kinds, order and bindings of all controls, their
// rectangles against the design's metrics, the logos of each size, the
// values kept across a rebuild, and a snapshot of each size for a person
// to look at.
#include <filesystem>

#include "InstrumentEditorFixture.h"

using namespace quillotone;

namespace {

// The labelled sliders and LFO rows in creation order: parameter and name
// (null for an LFO row).
struct Entry {
  int param;
  const char* name;
};
const Entry kEntries[] = {
    {0, "Volume"},  {1, "Attack"},  {2, "Decay"},   {3, "Sustain"}, {4, "Release"}, {5, "Amount"},
    {6, "Rate"},    {7, nullptr},   {8, "Timbre"},  {16, "Waveform"}, {17, "Amount"}, {18, "Rate"},
    {19, nullptr},  {9, "Attack"},  {10, "Decay"},  {11, "Sustain"}, {12, "Release"}, {13, "Amount"},
    {14, "Rate"},   {15, nullptr},  {26, "Tempo"},  {20, "Amount"}, {21, "Rate"},    {22, nullptr},
    {23, "Amount"}, {24, "Rate"},   {25, nullptr},  {28, "Feedback"}, {27, "Time"},  {29, "Unison"},
};
const char* const kTitles[] = {"Volume Envelope", "Tremolo", "Timbre Envelope", "Timbre Sweep",
                               "Wave Sweep",      "Delay",   "Panorama",        "Vibrato"};
constexpr int kFirstCell = 4;   // the top bar, then the 14 cells
constexpr int kCells = 15;
constexpr int kFirstTitle = 25;
constexpr int kFirstEntry = 33;

struct Described {
  std::string kind;
  int param;
  std::string text;  // of plain text controls
};

std::vector<Described> ExpectedControls() {
  std::vector<Described> c = {{"panel", -1, ""}, {"bitmap", -1, ""}, {"bitmap", -1, ""}, {"gradient", -1, ""}};
  for (int i = 0; i < kCells; ++i) c.push_back({"panel", -1, ""});
  c.push_back({"presets", -1, ""});
  c.push_back({"randomize", -1, ""});
  c.push_back({"resize", -1, ""});
  c.push_back({"text", -1, "Tuning A="});
  c.push_back({"valuebox", 30, ""});
  c.push_back({"slider", 30, ""});
  for (const char* t : kTitles) c.push_back({"text", -1, t});
  for (const Entry& e : kEntries) {
    if (!e.name) {
      c.push_back({"lfo", e.param, ""});
      continue;
    }
    c.push_back({"slider", e.param, ""});
    c.push_back({"text", -1, e.name});
    c.push_back({"valuebox", e.param, ""});
  }
  c.push_back({"scope", -1, ""});
  return c;
}

bool Inside(const IRECT& inner, const IRECT& outer) {
  return inner.L >= outer.L && inner.T >= outer.T && inner.R <= outer.R && inner.B <= outer.B;
}

class EditorConstruction : public InstrumentEditor {
 protected:
  void ExpectEveryControlInOrder() {
    const std::vector<Described> expected = ExpectedControls();
    ASSERT_EQ(Editor()->GetNControls(), kControls);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kControls));
    for (int i = 0; i < kControls; ++i) {
      SCOPED_TRACE("control " + std::to_string(i));
      EXPECT_EQ(Kind(Control(i)), expected[i].kind);
      EXPECT_EQ(Control(i)->ParamIdx(), expected[i].param);
      if (expected[i].kind == "text") {
        EXPECT_STREQ(static_cast<ITextControl*>(Control(i))->GetTextString(), expected[i].text.c_str());
      }
    }
  }

  // Whatever the size: every control lies in the editor; every labelled
  // slider (name, value box and slider), LFO row and title lies inside one
  // cell; the cells and the top bar lie inside the header gradient.
  void ExpectEverythingInItsCell(const IRECT& editor) {
    const IRECT gradient = Rect(3);
    for (int i = 0; i < kControls; ++i) EXPECT_TRUE(Inside(Rect(i), editor)) << "control " << i << " " << Rect(i);
    for (int c = kFirstCell; c < kFirstCell + kCells; ++c) EXPECT_TRUE(Inside(Rect(c), gradient)) << Rect(c);
    auto inSomeCell = [&](const IRECT& r) {
      for (int c = kFirstCell + 1; c < kFirstCell + kCells; ++c)
        if (Inside(r, Rect(c))) return true;
      return false;
    };
    for (int i = kFirstTitle; i < kFirstEntry; ++i) EXPECT_TRUE(inSomeCell(Rect(i))) << "title " << i << Rect(i);
    for (int i = kFirstEntry; i < kControls - 1;) {
      if (Kind(Control(i)) == "lfo") {
        EXPECT_TRUE(inSomeCell(Rect(i))) << "LFO row " << i << Rect(i);
        ++i;
        continue;
      }
      const IRECT all = Rect(i).Union(Rect(i + 1)).Union(Rect(i + 2));
      EXPECT_TRUE(inSomeCell(all)) << "slider of parameter " << Control(i)->ParamIdx() << " " << all;
      // Name and value box share the label row; the slider is below it.
      EXPECT_EQ(Rect(i + 1).T, Rect(i + 2).T);
      EXPECT_EQ(Rect(i + 1).R, Rect(i + 2).L);
      EXPECT_GT(Rect(i).T, Rect(i + 1).T);
      i += 3;
    }
    // The oscilloscope fills its cell.
    EXPECT_EQ(Rect(kControls - 1), Rect(kFirstCell + kCells - 1));
  }

  // Share of the rectangle's pixels that differ from the colour.
  double ShareNotOfColor(const IRECT& r, const IColor& color) {
    int differing = 0;
    for (int y = r.T; y < r.B; ++y)
      for (int x = r.L; x < r.R; ++x) differing += Editor()->GetPoint(x, y) != color;
    return static_cast<double>(differing) / (r.W() * r.H());
  }

  void WriteSnapshot(const char* name) {
    const std::filesystem::path dir(QD_ARTIFACT_DIR);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(Editor()->RedrawAll());
    EXPECT_TRUE(Editor()->WritePNG((dir / name).string().c_str())) << name;
  }
};

TEST_F(EditorConstruction, TheConstructorBuildsEveryControlAtTheMediumSize) {
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(Editor()->Width(), 900);
  EXPECT_EQ(Editor()->Height(), 720);
  EXPECT_EQ(Editor()->FPS(), 25);
  EXPECT_EQ(Instrument()->GetSizeIdx(), 1);
  ExpectEveryControlInOrder();
  ExpectEverythingInItsCell(IRECT(0, 0, 900, 720));
  // Each value comes from the parameter's default and is the control's default.
  ExpectControlsShowParameters(true);
  // Value boxes take typed values, the other controls no prompt.
  for (int i = 0; i < kControls; ++i)
    EXPECT_EQ(Control(i)->IsPromptDisabled(), Kind(Control(i)) != "valuebox") << "control " << i;
}

TEST_F(EditorConstruction, RectanglesAtTheMediumSizeMatchTheDesign) {
  const int volume = Find("slider", 0), attack = Find("slider", 1);
  const struct {
    const char* what;
    int idx;
    IRECT rect;
  } cases[] = {
      {"left logo", 1, {37, 13, 257, 73}},
      {"right logo", 2, {643, 13, 863, 73}},
      {"header gradient", 3, {37, 86, 863, 700}},
      {"top bar", 4, {39, 88, 861, 110}},
      {"presets menu", Find("presets"), {74, 89, 126, 111}},
      {"randomize button", Find("randomize"), {550, 89, 602, 111}},
      {"resize menu", Find("resize"), {780, 89, 829, 111}},
      {"tuning label", 22, {251, 89, 313, 110}},
      {"tuning value box", Find("valuebox", 30), {313, 89, 381, 110}},
      {"tuning slider", Find("slider", 30), {379, 92, 445, 106}},
      {"volume slider", volume, {71, 152, 214, 178}},
      {"volume name", volume + 1, {72, 126, 178, 156}},
      {"volume value", volume + 2, {178, 126, 214, 156}},
      {"attack slider", attack, {77, 272, 207, 293}},
      {"attack name", attack + 1, {78, 254, 142, 275}},
      {"attack value", attack + 2, {142, 254, 207, 275}},
      {"tremolo shape row", Find("lfo", 7), {99, 665, 184, 687}},
      {"oscilloscope", Find("scope"), {245, 112, 449, 228}},
      {"volume envelope title", kFirstTitle, {76, 217, 206, 238}},
      {"vibrato title", kFirstTitle + 7, {451, 510, 655, 531}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rect(c.idx), c.rect) << c.what;

  // Each further envelope row lies 59 pixels lower; the name's share of
  // the label row is the row's own.
  for (int p = 2; p <= 4; ++p) {
    const int s = Find("slider", p), k = p - 1;
    IRECT shifted = Rect(attack);
    shifted.T += 59 * k;
    shifted.B += 59 * k;
    EXPECT_EQ(Rect(s), shifted) << "parameter " << p;
    for (int part = 1; part < 3; ++part) {
      EXPECT_EQ(Rect(s + part).T, Rect(attack + part).T + 59 * k) << "parameter " << p << " part " << part;
      EXPECT_EQ(Rect(s + part).B, Rect(attack + part).B + 59 * k) << "parameter " << p << " part " << part;
    }
  }
  EXPECT_EQ(Rect(Find("slider", 3) + 1).R, 174);  // "Sustain" takes three quarters
}

TEST_F(EditorConstruction, TheResizeMenuRebuildsAllControlsAtEachSizeKeepingValues) {
  // Values the user set before any resize, from the host's side.
  const struct {
    int param;
    float value;
  } set[] = {{0, 0.8f}, {1, 0.3f}, {7, 1.0f}, {16, 0.5f}, {27, 0.25f}, {30, 0.75f}};
  for (const auto& s : set) host.Effect()->setParameter(host.Effect(), s.param, s.value);

  const struct {
    int sizeIdx;
    int w, h;
    int logoW, logoH;
    const char* snapshot;
  } sizes[] = {{0, 750, 600, 183, 50, "editor_750x600.png"},
               {2, 1150, 920, 281, 76, "editor_1150x920.png"},
               {3, 1800, 1440, 440, 120, "editor_1800x1440.png"},
               {1, 900, 720, 220, 60, "editor_900x720.png"}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.snapshot);
    ChooseSize(s.sizeIdx);
    ASSERT_EQ(Editor()->Width(), s.w);
    ASSERT_EQ(Editor()->Height(), s.h);
    EXPECT_EQ(Instrument()->GetSizeIdx(), s.sizeIdx);
    // The host reads the new size; the metrics are those of the size.
    ERect* rect = nullptr;
    ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, s.w);
    EXPECT_EQ(rect->bottom, s.h);
    const EditorLayout expected = MakeEditorLayout(s.w, s.h);
    EXPECT_EQ(Instrument()->GetLayout().mSliderWidth, expected.mSliderWidth);
    EXPECT_EQ(Instrument()->GetLayout().mMiddleRowY, expected.mMiddleRowY);

    ExpectEveryControlInOrder();
    ExpectEverythingInItsCell(IRECT(0, 0, s.w, s.h));
    // Values are those at the resize, and so are the double-click defaults.
    ExpectControlsShowParameters(true);
    EXPECT_EQ(static_cast<ResizeMenu*>(Control(Find("resize")))->CurrentSize(), s.sizeIdx);

    // The logos of the size, from the images beside the binary.
    EXPECT_EQ(Rect(1), IRECT(expected.mMarginX, expected.mLogoTop, expected.mMarginX + s.logoW,
                             expected.mLogoTop + s.logoH));
    EXPECT_EQ(Rect(2), IRECT(s.w - expected.mMarginX - s.logoW, expected.mLogoTop, s.w - expected.mMarginX,
                             expected.mLogoTop + s.logoH));

    WriteSnapshot(s.snapshot);
    // The footer shows the background; the logos are drawn over it.
    const IColor background(255, 11, 11, 51);
    EXPECT_EQ(Editor()->GetPoint(s.w / 2, s.h - 2), background);
    EXPECT_EQ(Editor()->GetPoint(2, s.h / 2), background);
    EXPECT_GT(ShareNotOfColor(Rect(1), background), 0.08);
    EXPECT_GT(ShareNotOfColor(Rect(2), background), 0.08);
  }
}

TEST_F(EditorConstruction, OtherSizesPlaceTheirControlsByTheirOwnMetrics) {
  ChooseSize(0);
  EXPECT_EQ(Rect(Find("slider", 0)), IRECT(61, 126, 178, 147));
  ChooseSize(3);
  EXPECT_EQ(Rect(Find("scope")), IRECT(489, 223, 899, 457));
}

TEST_F(EditorConstruction, ChoosingTheSizeInUseKeepsTheControls) {
  IControl* first = Control(0);
  IControl* last = Control(kControls - 1);
  ChooseSize(1);
  EXPECT_EQ(Editor()->GetNControls(), kControls);
  EXPECT_EQ(Control(0), first);
  EXPECT_EQ(Control(kControls - 1), last);
}

TEST_F(EditorConstruction, ADismissedResizeMenuChangesNothing) {
  IControl* first = Control(0);
  ClickCentre(Find("resize"));  // no choice made
  EXPECT_EQ(Editor()->PopupMenusShown(), 1);
  EXPECT_EQ(Control(0), first);
  EXPECT_EQ(Editor()->Width(), 900);
}

TEST_F(EditorConstruction, AResizeTakesTheSizeByTheEditorsWidthAlone) {
  const struct {
    int w, h;
    int sizeIdx;
  } cases[] = {{751, 300, 1}, {901, 2000, 2}, {1151, 10, 3}, {700, 1440, 0}, {900, 720, 1}};
  for (const auto& c : cases) {
    Editor()->Resize(c.w, c.h);
    EXPECT_EQ(Instrument()->GetSizeIdx(), c.sizeIdx) << c.w << " x " << c.h;
    EXPECT_EQ(Editor()->GetNControls(), kControls);
    EXPECT_EQ(Instrument()->GetLayout().mGUIWidth, kEditorSizes[c.sizeIdx].width);
  }
}

// An editor that is not a drawing surface: nothing to build on.
class PlainEditor : public IGraphicsBase {
 public:
  void SetParameterFromPlug(int, double, bool) override {}
  void PrepDraw() override {}
  int Width() const override { return 1800; }
  int Height() const override { return 1440; }
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
};

TEST_F(EditorConstruction, WithoutADrawingSurfaceAResizeOnlyResetsTheSize) {
  ChooseSize(3);
  ASSERT_EQ(Instrument()->GetSizeIdx(), 3);
  host.Plug()->AttachGraphics(new PlainEditor);
  host.Plug()->ResizeGraphics(1800, 1440);
  EXPECT_EQ(Instrument()->GetSizeIdx(), 1);
}

}  // namespace

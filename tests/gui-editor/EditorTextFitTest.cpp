// The editor's texts fit the boxes the layout gives them, with the faces
// the Linux build draws them in: at every size, each labelled slider's name
// ends left of where its right-aligned value begins, the tuning label and
// value stay clear of each other and of the tuning slider, and each slider's
// two hover labels fit side by side inside it. Values are measured at each
// parameter's lowest, default and highest value, which between them give
// every value text its widest form.
#include <sstream>

#include "InstrumentEditorFixture.h"

using namespace quillotone;

namespace {

// The labelled sliders' hover labels, by parameter.
struct HoverLabels {
  int param;
  const char* low;
  const char* high;
};
const HoverLabels kHoverLabels[] = {
    {0, "quiet", "loud"},     {1, "sudden", "gradual"}, {2, "sudden", "gradual"}, {3, "quiet", "loud"},
    {4, "sudden", "gradual"}, {5, "off", "max"},        {6, "slow", "fast"},       {8, "mellow", "bright"},
    {16, "warm", "metallic"}, {17, "off", "max"},       {18, "slow", "fast"},      {9, "sudden", "gradual"},
    {10, "sudden", "gradual"}, {11, "mellow", "bright"}, {12, "sudden", "gradual"}, {13, "off", "max"},
    {14, "slow", "fast"},     {26, "slow", "fast"},     {20, "off", "max"},        {21, "slow", "fast"},
    {23, "off", "max"},       {24, "slow", "fast"},     {28, "brief", "continuous"}, {27, "bunched", "spaced"},
    {29, "sync", "detune"},
};

constexpr int kTuningParam = 30;

// A pair of texts and by how many pixels the first runs into the second:
// 0 or less when they stay at least one pixel apart.
struct Overlap {
  int sizeIdx;
  std::string what;
  int pixels;
};

class EditorTextFit : public InstrumentEditor {
 protected:
  // The extent of a text drawn in a control's style into its rectangle.
  IRECT Measured(IText style, const char* text, IRECT r) {
    EXPECT_TRUE(Editor()->MeasureIText(&style, text, &r)) << text;
    return r;
  }
  const char* Shown(int idx) { return static_cast<ITextControl*>(Control(idx))->GetTextString(); }

  void Check(int sizeIdx, const std::string& what, int leftEnd, int rightStart) {
    const int pixels = leftEnd - rightStart + 1;
    for (const Overlap& o : overlapping)
      if (o.sizeIdx == sizeIdx && o.what == what) return;  // the hover labels are the same at every value
    if (pixels > 0) overlapping.push_back({sizeIdx, what, pixels});
  }

  // Every text pair of the editor at its current size and values.
  void CheckTexts(int sizeIdx) {
    ASSERT_TRUE(Editor()->RedrawAll());  // value boxes take their texts from the parameters on drawing
    for (const HoverLabels& h : kHoverLabels) {
      const int slider = Find("slider", h.param), name = slider + 1, value = slider + 2;
      const std::string param = " of parameter " + std::to_string(h.param);
      const IRECT nameText = Measured(*Control(name)->GetText(), Shown(name), Rect(name));
      const IRECT valueText = Measured(*Control(value)->GetText(), Shown(value), Rect(value));
      Check(sizeIdx, std::string(Shown(name)) + " | " + Shown(value) + param, nameText.R, valueText.L);

      // The hover labels are drawn at the slider's height less two, inset
      // by a 25th of its width from either end.
      const IRECT r = Rect(slider);
      IText style = *Control(slider)->GetText();
      style.mSize = r.H() - 2;
      style.mAlign = kTextAlignLeft;
      const IRECT low = Measured(style, h.low, IRECT(r.L + r.W() / 25, r.T, r.R, r.B));
      style.mAlign = kTextAlignRight;
      const IRECT high = Measured(style, h.high, IRECT(r.L, r.T, r.R - r.W() / 25, r.B));
      Check(sizeIdx, std::string("hover ") + h.low + " | " + h.high + param, low.R, high.L);
    }
    const int tuningSlider = Find("slider", kTuningParam), tuningValue = Find("valuebox", kTuningParam);
    const int tuningLabel = tuningValue - 1;
    const IRECT label = Measured(*Control(tuningLabel)->GetText(), Shown(tuningLabel), Rect(tuningLabel));
    const IRECT value = Measured(*Control(tuningValue)->GetText(), Shown(tuningValue), Rect(tuningValue));
    Check(sizeIdx, std::string(Shown(tuningLabel)) + " | " + Shown(tuningValue), label.R, value.L);
    Check(sizeIdx, std::string(Shown(tuningValue)) + " | tuning slider", value.R, Rect(tuningSlider).L);
  }

  enum class Values { kLowest, kDefaults, kHighest };
  void SetEveryParameter(Values values) {
    for (int p = 0; p < host.Plug()->NParams(); ++p) {
      IParam* param = host.Plug()->GetParam(p);
      const double v = values == Values::kLowest    ? 0.0
                       : values == Values::kHighest ? 1.0
                                                    : param->GetNormalized(param->GetDefault());
      host.Effect()->setParameter(host.Effect(), p, static_cast<float>(v));
    }
  }

  std::vector<Overlap> overlapping;
};

TEST_F(EditorTextFit, EveryTextStaysClearOfItsNeighbourAtEverySize) {
  for (int sizeIdx = 0; sizeIdx < 4; ++sizeIdx) {
    ChooseSize(sizeIdx);
    ASSERT_EQ(Instrument()->GetSizeIdx(), sizeIdx);
    for (Values values : {Values::kLowest, Values::kDefaults, Values::kHighest}) {
      SetEveryParameter(values);
      CheckTexts(sizeIdx);
    }
  }

  std::ostringstream report;
  for (const Overlap& o : overlapping)
    report << "  size " << o.sizeIdx << ": \"" << o.what << "\" overlaps by " << o.pixels << "\n";
  EXPECT_TRUE(overlapping.empty()) << report.str();
}

}  // namespace

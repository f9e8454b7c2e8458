// The labelled sliders and LFO shape rows of the instrument's editor: one
// table, in creation order, turned into controls by two builders.
#include "GradientSlider.h"
#include "IBasicControls.h"
#include "IGraphics.h"
#include "LFOShapesButtonGroup.h"
#include "QuillotoneDemo.h"
#include "QuillotoneDemoPalette.h"
#include "TextEditBox.h"

using namespace quillotone;
namespace pal = quillotone::palette;

namespace {

// Selects colours only, not a position: kTimbre, for one, is used in both columns 3 and 4.
enum class Group { kAmplitude, kTimbre, kModulation };
// Names the top of a cell, which RowY turns into a coordinate. kTempo and kUnison exist because
// those cells start at heights the three shared rows do not have.
enum class Row { kTop, kMiddle, kBottom, kTempo, kUnison };

// The member order differs from what GradientSlider takes: it wants the threshold first, and
// GUIMakeControl does the reordering.
struct Snap {
  double min, max, shape, threshold;
};
constexpr Snap kNoSnap{0.0, 1.0, 1.0, 0.0};  // never snaps
// The table is shared by all instances and cannot read the member mRateShape, so this marker holds
// its place until makeGUISliders swaps in the real value. It must differ from every shape an entry
// really uses.
constexpr double kRate = -1.0;               // shape placeholder: the instrument's rate shape

// A labelled slider, or an LFO shape row when name is null. A big slider
// sits at the cell's top (offset by the big-slider offset); the others are
// in slot 0..3 below the cell's title.
struct Entry {
  // Index of the parameter the controls are bound to. The table covers 0 to 29, once each; 30, the
  // tuning, is built in makeGUI.
  int param;
  const char* name;
  int column;
  Row row;
  int slot;  // -1: big slider at the cell's top
  // Share of the slider's width given to the name. The value box gets the rest, so the 0.25 of a
  // rate slider leaves three quarters for its value.
  double nameFraction;
  const char* low;
  const char* high;
  // Has no effect in an LFO shape row, whose colours are fixed in makeGUISliders.
  Group group;
  Snap snap;
};

constexpr Snap kRateSnap{0.1, 10.0, kRate, 0.08};

const Entry kEntries[] = {
    {0, "Volume", 1, Row::kTop, -1, 0.75, "quiet", "loud", Group::kAmplitude, kNoSnap},
    {1, "Attack", 1, Row::kMiddle, 0, 0.5, "sudden", "gradual", Group::kAmplitude, kNoSnap},
    {2, "Decay", 1, Row::kMiddle, 1, 0.5, "sudden", "gradual", Group::kAmplitude, kNoSnap},
    {3, "Sustain", 1, Row::kMiddle, 2, 0.75, "quiet", "loud", Group::kAmplitude, kNoSnap},
    {4, "Release", 1, Row::kMiddle, 3, 0.5, "sudden", "gradual", Group::kAmplitude, kNoSnap},
    {5, "Amount", 1, Row::kBottom, 0, 0.75, "off", "max", Group::kAmplitude, kNoSnap},
    {6, "Rate", 1, Row::kBottom, 1, 0.25, "slow", "fast", Group::kAmplitude, kRateSnap},
    {7, nullptr, 1, Row::kBottom, 2, 0, nullptr, nullptr, Group::kAmplitude, kNoSnap},
    {8, "Timbre", 4, Row::kTop, -1, 0.75, "mellow", "bright", Group::kTimbre, kNoSnap},
    {16, "Waveform", 3, Row::kTop, -1, 0.7, "warm", "metallic", Group::kTimbre, {0.01, 8.0, 1.0, 0.07}},
    {17, "Amount", 3, Row::kMiddle, 0, 0.75, "off", "max", Group::kTimbre, kNoSnap},
    {18, "Rate", 3, Row::kMiddle, 1, 0.25, "slow", "fast", Group::kTimbre, kRateSnap},
    {19, nullptr, 3, Row::kMiddle, 2, 0, nullptr, nullptr, Group::kTimbre, kNoSnap},
    {9, "Attack", 4, Row::kMiddle, 0, 0.5, "sudden", "gradual", Group::kTimbre, kNoSnap},
    {10, "Decay", 4, Row::kMiddle, 1, 0.5, "sudden", "gradual", Group::kTimbre, kNoSnap},
    {11, "Sustain", 4, Row::kMiddle, 2, 0.75, "mellow", "bright", Group::kTimbre, kNoSnap},
    {12, "Release", 4, Row::kMiddle, 3, 0.5, "sudden", "gradual", Group::kTimbre, kNoSnap},
    {13, "Amount", 4, Row::kBottom, 0, 0.75, "off", "max", Group::kTimbre, kNoSnap},
    {14, "Rate", 4, Row::kBottom, 1, 0.25, "slow", "fast", Group::kTimbre, kRateSnap},
    {15, nullptr, 4, Row::kBottom, 2, 0, nullptr, nullptr, Group::kTimbre, kNoSnap},
    {26, "Tempo", 3, Row::kTempo, -1, 0.5, "slow", "fast", Group::kModulation, kNoSnap},
    {20, "Amount", 3, Row::kBottom, 0, 0.75, "off", "max", Group::kModulation, kNoSnap},
    {21, "Rate", 3, Row::kBottom, 1, 0.25, "slow", "fast", Group::kModulation, kRateSnap},
    {22, nullptr, 3, Row::kBottom, 2, 0, nullptr, nullptr, Group::kModulation, kNoSnap},
    {23, "Amount", 2, Row::kBottom, 0, 0.75, "off", "max", Group::kModulation, kNoSnap},
    {24, "Rate", 2, Row::kBottom, 1, 0.25, "slow", "fast", Group::kModulation, kRateSnap},
    {25, nullptr, 2, Row::kBottom, 2, 0, nullptr, nullptr, Group::kModulation, kNoSnap},
    // The delay's two sliders sit in the lower slots of the middle row,
    // inside the delay cell.
    {28, "Feedback", 2, Row::kMiddle, 2, 0.75, "brief", "continuous", Group::kModulation, kNoSnap},
    {27, "Time", 2, Row::kMiddle, 3, 0.65, "bunched", "spaced", Group::kModulation, kNoSnap},
    {29, "Unison", 2, Row::kUnison, -1, 0.48, "sync", "detune", Group::kModulation, {0.0, 25.0, 1.0, 0.5}},
};

struct GroupColors {
  const IColor* start;  // also the across colour
  const IColor* down;
  const IColor* text;
};

GroupColors ColorsOf(Group group) {
  switch (group) {
    case Group::kAmplitude:
      return {&pal::kAmplitudeSlider, &pal::kAmplitudeSliderEnd, &pal::kOrange};
    case Group::kTimbre:
      return {&pal::kTimbreSlider, &pal::kTimbreSliderEnd, &pal::kTimbreText};
    case Group::kModulation:
    default:
      return {&pal::kModulationSlider, &pal::kModulationSliderEnd, &pal::kModulationText};
  }
}

int RowY(const EditorLayout& m, Row row) {
  switch (row) {
    case Row::kTop:
      return m.mTopRowY;
    case Row::kMiddle:
      return m.mMiddleRowY;
    case Row::kBottom:
      return m.mBottomRowY;
    case Row::kTempo:
      return m.mTempoCellY;
    case Row::kUnison:
    default:
      return m.mUnisonCellY;
  }
}

}  // namespace

// Reads mLayout, so recalcGUILayout must have run for the current size. The cell panels must
// already be attached, or they would cover these controls.
void QuillotoneDemo::makeGUISliders(IGraphics* g) {
  const EditorLayout& m = mLayout;
  const int step = m.mSliderHeight + m.mSliderGap;
  for (const Entry& e : kEntries) {
    const int column = m.ColumnX(e.column);
    const bool big = e.slot < 0;
    // Slots count down from the first slider's offset. With a slider height of 45, a gap of 13 and
    // a first offset of 56, slot 2 lies 56 + 2 * 58 = 172 below the row's top.
    const int y = RowY(m, e.row) + (big ? m.mBigSliderOffsetY : m.mFirstSliderOffsetY + e.slot * step);
    if (!e.name) {
      GUIMakeLFOButtonGroup(g, e.param, column + m.mLFOGroupOffsetX, y, &pal::kOrange, &pal::kRed, &pal::kPurple,
                            &pal::kBackground);
      continue;
    }
    const GroupColors colors = ColorsOf(e.group);
    // The big slider's offset already allows for its extra tenth of width, so it ends up centred
    // in the column; the others are inset by the margin.
    const int x = column + (big ? m.mBigSliderOffsetX : m.mMarginX);
    const double shape = e.snap.shape == kRate ? mRateShape : e.snap.shape;
    GUIMakeControl(g, e.param, x, y, m.mSliderWidth, m.mSliderHeight, colors.start, colors.start, colors.down,
                   &pal::kBackground, e.name, e.nameFraction, e.low, e.high, colors.text, big, e.snap.min,
                   e.snap.max, shape, e.snap.threshold);
  }
}

// Builds three controls for one parameter: the slider and the value box share paramIdx, while the
// name is plain text. The slider is attached first because the label row reaches slightly over its
// top edge and has to be drawn above it.
void QuillotoneDemo::GUIMakeControl(IGraphics* g, int paramIdx, int x, int y, int w, int h, const IColor* start,
                                    const IColor* across, const IColor* down, const IColor* outline,
                                    const char* name, double nameFraction, const char* lowLabel,
                                    const char* highLabel, const IColor* textColor, bool big, double snapMin,
                                    double snapMax, double snapShape, double snapThreshold) {
  // A big slider is a quarter taller and a tenth wider, with a taller name.
  const int hb = big ? static_cast<int>(h * 1.25) : h;
  // Must agree with the 11/10 in mBigSliderOffsetX, which centres this width: w = 137 gives 150 in
  // both places.
  const int wb = big ? static_cast<int>(w * 1.1) : w;
  const int sx = x + mLayout.mPadding / 2;
  // With h = 45, an ordinary slider has a label row of 22 and starts 19 below y. A big one has hb
  // = 56, a label row of 32 and starts 28 below y.
  const int labelHeight = big ? (7 * hb) / 12 : hb / 2;

  const IColor* nameColor = textColor ? textColor : &DEFAULT_TEXT_COLOR;
  IText nameStyle(fontSizeFromHeight(hb), nameColor, mFontName, kTextStyleNormal, kTextAlignLeft);
  IText valueStyle(fontSizeFromHeight(hb), nameColor, mFontName, kTextStyleNormal, kTextAlignRight);
  // Sized from h rather than hb, so a big slider gets the same font size here as an ordinary one.
  IText sliderStyle(fontSizeFromHeight(h), &pal::kBackground, mFontName, kTextStyleNormal, kTextAlignRight);

  // The slider starts at seven eighths of the label row's height.
  const int ty = y + (7 * labelHeight) / 8;
  g->AttachControl(new GradientSlider(this, IRECT(sx, ty, sx + wb, ty + hb / 2), paramIdx, &sliderStyle, start,
                                      across, down, outline, hb / 2, lowLabel, highLabel, snapThreshold, snapMin,
                                      snapMax, snapShape));
  // Name on the left of the label row, the value box from nameFraction on.
  const int nameR = static_cast<int>(wb * nameFraction + sx);
  // nameR ends the name and begins the value box, so the two meet without a gap: wb = 137 with a
  // fraction of 0.75 puts it at sx + 102.
  g->AttachControl(new ITextControl(this, IRECT(sx + 1, y, nameR, y + labelHeight), &nameStyle, name));
  g->AttachControl(new TextEditBox(this, IRECT(nameR, y, sx + wb, y + labelHeight), paramIdx, &valueStyle));
}

// The rectangle's size already includes the pads around the four buttons, so the control must be
// given the same mLFOPad that the layout used.
void QuillotoneDemo::GUIMakeLFOButtonGroup(IGraphics* g, int paramIdx, int x, int y, const IColor* start,
                                           const IColor* across, const IColor* down, const IColor* button) {
  g->AttachControl(new LFOShapesButtonGroup(this,
                                            IRECT(x, y, x + mLayout.mLFOGroupWidth, y + mLayout.mLFOGroupHeight),
                                            paramIdx, start, across, down, button, mLayout.mLFOPad));
}

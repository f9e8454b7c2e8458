// The instrument's editor: its build for the current size and its rebuild
// after a resize. Every position is a formula of the layout metrics; the
// controls are made anew at every size, never scaled.
#include "BuiltInPresetsOnlyMenu.h"
#include "GradientPanel.h"
#include "GradientSlider.h"
#include "IBasicControls.h"
#include "IGraphics.h"
#include "OscilloscopeDisplay.h"
#include "QuillotoneDemo.h"
#include "QuillotoneDemoPalette.h"
#include "QuillotoneRandomizerButton.h"
#include "ResizeMenu.h"
#include "TextEditBox.h"

using namespace quillotone;
namespace pal = quillotone::palette;

namespace {

// The one parameter the slider table leaves out: makeGUI builds its label, value box and slider
// itself, inside the top bar.
constexpr int kTuningParam = 30;

struct Logo {
  int id;
  const char* name;
};
// Maker's and product's logo for each editor size.
constexpr Logo kLogos[kNumEditorSizes][2] = {
    {{101, "resources/img/logo_BrassLantern_183x50.png"}, {102, "resources/img/logo_QuillotoneVersion2_183x50.png"}},
    {{103, "resources/img/logo_BrassLantern_220x60.png"}, {104, "resources/img/logo_QuillotoneVersion2_220x60.png"}},
    {{105, "resources/img/logo_BrassLantern_281x76.png"}, {106, "resources/img/logo_QuillotoneVersion2_281x76.png"}},
    {{107, "resources/img/logo_BrassLantern_440x120.png"},
     {108, "resources/img/logo_QuillotoneVersion2_440x120.png"}},
};

}  // namespace

// Has to run after mSizeIdx changes and before anything reads mLayout; makeGUI calls it first. The
// index is used unchecked, so it must stay within 0 to kNumEditorSizes - 1.
void QuillotoneDemo::recalcGUILayout() {
  const EditorSize& size = mEditorSizes[mSizeIdx];
  mLayout = MakeEditorLayout(size.width, size.height);
}

void QuillotoneDemo::OnWindowResize() {
  // The cast gives null both when there is no editor and when the GUI is not an IGraphics. The
  // index then goes back to the start size, and mLayout keeps its last metrics.
  IGraphics* g = dynamic_cast<IGraphics*>(GetGUI());
  if (!g) {
    mSizeIdx = kStartSizeIdx;
    return;
  }
  // The width alone selects the entry. The layout is then computed from that entry's width and
  // height, not from the window's.
  mSizeIdx = EditorSizeIndexForWidth(g->Width(), mEditorSizes);
  makeGUI(g);
}

// Attaches from back to front: background, logos, gradient, cell panels, then the bar's controls,
// titles, sliders and oscilloscope. A control attached before the panel it lies on would be
// covered by it. AttachGraphics comes last, once every control exists to take its value.
void QuillotoneDemo::makeGUI(IGraphics* g) {
  recalcGUILayout();
  const EditorLayout& m = mLayout;
  const int cw = m.mColumnWidth;
  const int X2 = m.ColumnX(2), X3 = m.ColumnX(3), X4 = m.ColumnX(4);
  const int W = m.mGUIWidth;

  g->AttachPanelBackground(&pal::kBackground);

  // Logos, left and right in the header.
  const int sizeIdx = (mSizeIdx == 0 || mSizeIdx == 2 || mSizeIdx == 3) ? mSizeIdx : 1;
  for (int side = 0; side < 2; ++side) {
    const Logo& logo = kLogos[sizeIdx][side];
    IBitmap bitmap = g->LoadIBitmap(logo.id, logo.name, 1, false);
    // The right logo's position depends on the width of the loaded bitmap: with W = 960, a margin
    // of 40 and a bitmap 220 wide, x = 960 - 40 - 220 = 700.
    const int x = side == 0 ? m.mMarginX : W - m.mMarginX - bitmap.W;
    g->AttachControl(new IBitmapControl(this, x, m.mLogoTop, -1, &bitmap, IChannelBlend::kBlendDefault));
  }

  // The header gradient spans the whole grid; the cell panels drawn over it
  // leave it showing in the gutters and above the top bar.
  g->AttachControl(new GradientPanel(
      this, IRECT(m.mMarginX, m.mTopBarTop - m.mPadding, 4 * cw + 10 + m.mMarginX, m.mBodyHeight + m.mHeaderHeight),
      &pal::kOrange, &pal::kRed, &pal::kPurple));
  makeGUIPanels(g, &pal::kBackground);

  // The top bar: presets, randomize and resize buttons, the tuning entry.
  IText button(fontSizeFromHeight(m.mSliderHeight) - 1, &pal::kTimbreText, mFontName, kTextStyleNormal,
               kTextAlignLeft);
  const int barT = m.mTopBarTop + 1;
  const int barB = m.mTopBarTop + 1 + m.mTopBarHeight;
  g->AttachControl(new BuiltInPresetsOnlyMenu(
      this, IRECT(2 * m.mMarginX, barT, static_cast<int>(cw / 3.9 + 2 * m.mMarginX), barB), &pal::kOrange, &button,
      "Presets"));
  const double randomizeL = (cw + X3) - 3.0 * (m.mMarginX - 2);
  g->AttachControl(new QuillotoneRandomizerButton(
      this, IRECT(static_cast<int>(randomizeL), barT, static_cast<int>(cw / 3.9 + randomizeL), barB), &pal::kOrange,
      &button, "Randomize", 1, 1, 0.5));
  const double resizeL = (cw + X4) - 2.3 * (m.mMarginX - 2);
  g->AttachControl(new ResizeMenu(
      this, IRECT(static_cast<int>(resizeL), barT, static_cast<int>(cw / 4.2 + resizeL), barB), &pal::kTimbreText,
      &button, "Resize", mSizeIdx, mEditorSizes));

  button.mColor = pal::kModulationText;
  // Label, value box and slider share column 2 roughly by thirds. With cw = 217 and a padding of
  // 2, the label runs from X2 + 6 to X2 + 72, the box on to X2 + 144, and the slider from X2 + 142
  // to X2 + 213.
  g->AttachControl(new ITextControl(
      this, IRECT(X2 + 3 * m.mPadding, barT, X2 + cw / 3, m.mTopBarTop + m.mTopBarHeight), &button, "Tuning A="));
  g->AttachControl(new TextEditBox(
      this, IRECT(X2 + cw / 3, barT, X2 + (2 * cw) / 3, m.mTopBarTop + m.mTopBarHeight), kTuningParam, &button));
  IText tuningSlider;
  // Bound to the same parameter as the box before it. The last four arguments are threshold,
  // minimum, maximum and shape, so it snaps with a threshold of 0.5 over 415 to 466.
  g->AttachControl(new GradientSlider(
      this,
      IRECT(X2 - m.mPadding + (2 * cw) / 3, m.mTopBarTop + (2 * m.mTopBarHeight) / 9, X2 + cw - 2 * m.mPadding,
            m.mTopBarTop + (7 * m.mTopBarHeight) / 9 + 1),
      kTuningParam, &tuningSlider, &pal::kModulationSlider, &pal::kModulationSlider, &pal::kModulationSliderEnd,
      &pal::kBackground, m.mTopBarHeight / 2, "", "", 0.5, 415.0, 466.0, 1.0));

  // Section titles.
  struct Title {
    const char* text;
    const IColor* color;
    int column;
    int top;
    bool inset;  // the envelope titles keep clear of the margins
  };
  // Cells with a big slider have no title, since the slider's own name serves as one; the
  // oscilloscope has none either.
  const Title titles[] = {
      {"Volume Envelope", &pal::kOrange, 1, m.mMiddleRowY, true},
      {"Tremolo", &pal::kOrange, 1, m.mBottomRowY, false},
      {"Timbre Envelope", &pal::kTimbreText, 4, m.mMiddleRowY, true},
      {"Timbre Sweep", &pal::kTimbreText, 4, m.mBottomRowY, false},
      {"Wave Sweep", &pal::kTimbreText, 3, m.mMiddleRowY, false},
      {"Delay", &pal::kModulationText, 2, m.mDelayCellY, false},
      {"Panorama", &pal::kModulationText, 2, m.mBottomRowY, false},
      {"Vibrato", &pal::kModulationText, 3, m.mBottomRowY, false},
  };
  IText title(fontSizeFromHeight(static_cast<int>(m.mSliderHeight * 1.25)), &pal::kOrange, mFontName,
              kTextStyleNormal, kTextAlignCenter);
  for (const Title& t : titles) {
    title.mColor = *t.color;
    const int x = m.ColumnX(t.column);
    // Taken off both sides, so the title stays centred in its column: a column of 217 with an
    // inset of 40 leaves 137.
    const int inset = t.inset ? m.mMarginX : 0;
    const int top = t.top + m.mTitleOffsetY;
    g->AttachControl(new ITextControl(this, IRECT(x + inset, top, x - inset + cw, top + m.mTitleHeight), &title,
                                      t.text));
  }

  makeGUISliders(g);

  // Covers the same rectangle as the last panel in makeGUIPanels. The display is given the address
  // of mScopeBuffer, the member the audio loop fills, so it reads live frames rather than a
  // snapshot.
  g->AttachControl(new OscilloscopeDisplay(this, IRECT(X2, m.mTopRowY, X2 + cw, m.mTopRowY + m.mRowHeight),
                                           &mScopeBuffer, &pal::kOrange, &pal::kPurple, &pal::kBackground,
                                           static_cast<float>(400.0 / cw)));

  // Hands the editor to the plug-in and pushes every value into the controls.
  AttachGraphics(g);
}

void QuillotoneDemo::makeGUIPanels(IGraphics* g, const IColor* color) {
  const EditorLayout& m = mLayout;
  const int cw = m.mColumnWidth;
  struct Cell {
    int column;
    int top;
    // Tempo and delay are one padding shorter than their metric so that they end above the bottom
    // row. With b = 500 in MakeEditorLayout, tempo starts 178 below the middle row's top and is 73
    // high, ending at 251, while the bottom row starts at 252; the full 75 would reach 253.
    int height;
  };
  // Top bar first (it spans all four columns), then the cells.
  const Cell cells[] = {
      {1, m.mTopRowY, m.mShortCellHeight},                     // volume
      {1, m.mMiddleRowY, m.mEnvCellHeight},                    // volume envelope
      {1, m.mBottomRowY, m.mLFOCellHeight},                    // tremolo
      {4, m.mTopRowY, m.mShortCellHeight},                     // timbre
      {4, m.mMiddleRowY, m.mEnvCellHeight},                    // timbre envelope
      {4, m.mBottomRowY, m.mLFOCellHeight},                    // timbre sweep
      {2, m.mBottomRowY, m.mLFOCellHeight},                    // panorama
      {3, m.mTempoCellY, m.mShortCellHeight - m.mPadding},     // tempo
      {2, m.mDelayCellY, m.mDelayCellHeight - m.mPadding},     // delay
      {3, m.mBottomRowY, m.mLFOCellHeight},                    // vibrato
      {3, m.mTopRowY, m.mShortCellHeight},                     // waveform
      {3, m.mMiddleRowY, m.mLFOCellHeight},                    // wave sweep
      {2, m.mUnisonCellY, m.mShortCellHeight},                 // unison
      {2, m.mTopRowY, m.mRowHeight},                           // oscilloscope
  };
  g->AttachControl(new IPanelControl(
      this, IRECT(m.ColumnX(1), m.mTopBarTop, m.ColumnX(4) + cw, m.mTopBarTop + m.mTopBarHeight), color));
  for (const Cell& c : cells) {
    const int x = m.ColumnX(c.column);
    g->AttachControl(new IPanelControl(this, IRECT(x, c.top, x + cw, c.top + c.height), color));
  }
}

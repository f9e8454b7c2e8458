/*
 * Shows a row of shape buttons and maps the pressed one to a normalized value. A press stores both
 * the index and the value, but Draw derives the index from mValue again, so the value decides what
 * is highlighted. Layout comes from ButtonWidth and ButtonRect, and the press test repeats the
 * same spacing, so the two must change together.
 */
#include "LFOShapesButtonGroup.h"

#include <cmath>

#include "GradientFill.h"
#include "IGraphics.h"

namespace {

enum EShapeButton { kSineButton = 0, kRampDownButton, kRampUpButton, kSquareButton };

// An icon's margin: q rounded up to an even number.
int EvenMargin(int q) { return q % 2 == 1 ? q + 1 : q; }

// Draws one full period as short line segments. A button 40 wide has a margin of 4 and a curve 32
// pixels long.
void DrawSineIcon(IGraphics* g, const IRECT& b, int bw, int bh, const IColor* color) {
  const int m = EvenMargin(bw / 10);
  const int W = bw - 2 * m;
  // A button narrower than 10 pixels has margin 0 and gets no curve; W is also a divisor below.
  if (m <= 0 || W <= 0) return;
  const float a = static_cast<float>(bh * 0.36);
  const int yc = b.T + bh / 2;
  const double twoPi = 6.283185307179586;
  // m copies one pixel apart make the curve m pixels thick.
  for (int c = 0; c < m; ++c) {
    for (int k = 1; k <= W; ++k) {
      const float p0 = static_cast<float>(k - 1) / static_cast<float>(W);
      const float p1 = static_cast<float>(k) / static_cast<float>(W);
      // Screen y grows downwards, so the sine is subtracted to make the curve rise first.
      const float y0 = static_cast<float>(yc - a * std::sin(twoPi * p0));
      const float y1 = static_cast<float>(yc - a * std::sin(twoPi * p1));
      g->DrawLine(color, static_cast<float>(b.L + m + c + k - 2), y0, static_cast<float>(b.L + m + c + k - 1), y1,
                  nullptr, false);
    }
  }
}

// A vertical stroke on the left, m wide, joined to a slanted band that falls to the bottom right
// corner.
void DrawRampDownIcon(IGraphics* g, const IRECT& b, int bw, const IColor* color) {
  const int m = EvenMargin(bw / 10);
  IRECT edge(b.L + m, b.T + 2 * m, b.L + 2 * m, b.B - m);
  g->FillIRect(color, &edge, nullptr);
  int x[4] = {b.L + m, b.L + m, b.R - m - 1, b.R - 2 * m};
  int y[4] = {b.T + 2 * m, b.T + m, b.B - m - 1, b.B - m - 1};
  g->FillIConvexPolygon(color, x, y, 4, nullptr);
}

// The falling ramp mirrored left to right, with the stroke on the right.
void DrawRampUpIcon(IGraphics* g, const IRECT& b, int bw, const IColor* color) {
  const int m = EvenMargin(bw / 10);
  IRECT edge(b.R - 2 * m, b.T + 2 * m, b.R - m, b.B - m);
  g->FillIRect(color, &edge, nullptr);
  int x[4] = {b.R - m - 1, b.R - m - 1, b.L + m, b.L + 2 * m};
  int y[4] = {b.T + 2 * m, b.T + m, b.B - m - 1, b.B - m - 1};
  g->FillIConvexPolygon(color, x, y, 4, nullptr);
}

void DrawSquareIcon(IGraphics* g, const IRECT& b, int bw, int bh, const IColor* color) {
  const int m = EvenMargin(bw / 9);
  // The margin is even, so h2 is exactly half a stroke and the middle stroke is centred on cx.
  const int cx = b.L + bw / 2, cy = b.T + bh / 2, h2 = m / 2;
  IRECT pieces[5] = {
      IRECT(b.L + m, b.T + m, b.L + 2 * m, cy),       // left upper stroke
      IRECT(b.L + m, b.T + m, cx + h2, b.T + 2 * m),  // top stroke
      IRECT(cx - h2, b.T + m, cx + h2, b.B - m),      // middle stroke
      IRECT(cx - h2, b.B - 2 * m, b.R - m, b.B - m),  // bottom stroke
      IRECT(b.R - 2 * m, cy, b.R - m, b.B - m),       // right lower stroke
  };
  for (IRECT& r : pieces) g->FillIRect(color, &r, nullptr);
}

}  // namespace

LFOShapesButtonGroup::LFOShapesButtonGroup(IPluginBase* plug, IRECT rect, int paramIdx, const IColor* start,
                                           const IColor* across, const IColor* down, const IColor* button, int pad)
    : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mButtonColor(*button),
      mStartColor(*start),
      mAcrossColor(*across),
      mDownColor(*down),
      mPad(pad) {}

// A width of 220 with a pad of 4 leaves 200 for the buttons, 50 each.
int LFOShapesButtonGroup::ButtonWidth() const {
  // Four buttons and five gaps, whatever the number of buttons.
  return static_cast<int>((mRect.R - mRect.L - 5 * mPad) * 0.25);
}

IRECT LFOShapesButtonGroup::ButtonRect(int i) const {
  const int p = mPad, bw = ButtonWidth();
  // Each step is a button plus a gap: with pad 4 and width 50, the buttons start 4, 58, 112 and
  // 166 pixels from the left.
  return IRECT(mRect.L + p + i * (p + bw), mRect.T + p, mRect.L + p + bw + i * (p + bw), mRect.B - p);
}

IColor LFOShapesButtonGroup::IconColor(int i) const {
  // The selected button has no fill of its own, so its icon takes the fill colour of the others to
  // stand out from the gradient.
  if (i == mSelected) return mButtonColor;
  const IColor& s = mStartColor;
  const IColor& a = mAcrossColor;
  const IColor& d = mDownColor;
  switch (i) {
    case kSineButton: return s;
    // One third start and two thirds across: channels 30 and 90 give 70.
    case kRampDownButton: return IColor(255, (s.R + 2 * a.R) / 3, (s.G + 2 * a.G) / 3, (s.B + 2 * a.B) / 3);
    case kRampUpButton: return a;
    default:
      return IColor(255, static_cast<int>(d.R * 1.5), static_cast<int>(d.G * 1.5), static_cast<int>(d.B * 1.5));
  }
}

void LFOShapesButtonGroup::OnMouseDown(int x, int y, IMouseMod* mod) {
  const int p = mPad, bw = ButtonWidth(), n = mNumButtons;
  if (mod && mod->L && !(y < mRect.T + p || y > mRect.B + p)) {
    for (int i = 0; i < n; ++i) {
      const int x0 = mRect.L + p + i * (p + bw);
      // Both ends count as inside. With a pad of 0 neighbours share an edge pixel, and the later
      // button wins because the loop runs on.
      if (x0 <= x && x <= x0 + bw) {
        mSelected = i;
        // Four buttons give 0, 1/3, 2/3 and 1. The division by n - 1 needs at least two buttons.
        mValue = static_cast<double>(static_cast<float>(i) / static_cast<float>(n - 1));
      }
    }
  }
  // Even a press that selects nothing reports the current value.
  SetDirty(true);
}

bool LFOShapesButtonGroup::Draw(IGraphics* g) {
  // Truncation recovers the index: as floats, 1/3 and 2/3 lie slightly above the exact thirds, so
  // three times them gives 1 and 2. Values in between select the lower button.
  mSelected = static_cast<int>((mNumButtons - 1) * mValue);
  drawGradientRect(g, mRect, mStartColor, mAcrossColor, mDownColor);
  const int bw = ButtonWidth();
  for (int i = 0; i < mNumButtons; ++i) {
    IRECT b = ButtonRect(i);
    const int bh = b.B - b.T;
    // The selected button is left unfilled: the gradient shows through.
    if (i != mSelected) g->FillIRect(&mButtonColor, &b, nullptr);
    // Only the first four buttons have an icon; further ones would get just their fill.
    if (i > kSquareButton) continue;
    const IColor color = IconColor(i);
    switch (i) {
      case kSineButton: DrawSineIcon(g, b, bw, bh, &color); break;
      case kRampDownButton: DrawRampDownIcon(g, b, bw, &color); break;
      case kRampUpButton: DrawRampUpIcon(g, b, bw, &color); break;
      default: DrawSquareIcon(g, b, bw, bh, &color); break;
    }
  }
  return true;
}

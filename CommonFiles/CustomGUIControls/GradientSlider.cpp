/*
 * Paints a slider in layers: two gradient parts split at the current value, then a stack of
 * outlines, then the end labels while the pointer is over it. The input side in the base class
 * supplies mValue and mMouseIsOver, which Draw reads afresh each time.
 */
#include "GradientSlider.h"

#include <algorithm>

#include "CustomControlsSettings.h"
#include "GradientFill.h"
#include "IGraphics.h"

GradientSlider::GradientSlider(IPluginBase* plug, IRECT rect, int paramIdx, IText* text, const IColor* start,
                               const IColor* across, const IColor* down, const IColor* outline, int cornerRadius,
                               const char* lowLabel, const char* highLabel, double snapThreshold, double snapMin,
                               double snapMax, double snapShape)
    : BLSlider(plug, rect, paramIdx, kHorizontal, snapThreshold, snapMin, snapMax, snapShape),
      mCornerRadius(cornerRadius),
      mStartColor(*start),
      mAcrossColor(*across),
      mDownColor(*down),
      mOutlineColor(*outline),
      mLowLabel(lowLabel),
      mHighLabel(highLabel) {
  if (text) mText = *text;
}

// Works out to about 2.5 times the shorter side: 200 x 20 gives 0.1 * 2.5 * 200 = 50. The result
// is truncated, so the rounding of the ratio can matter.
int GradientSlider::OutlineCount(int w, int h) {
  const int mn = std::min(w, h), mx = std::max(w, h);
  // A slider without extent has no border (the ratio would divide by zero).
  if (mx <= 0) return -1;
  float ratio;
  if (CustomControlsSettings::kOutlineRatioInDouble)
    ratio = static_cast<float>(static_cast<double>(static_cast<float>(mn) / static_cast<float>(mx)) * 2.5);
  else
    ratio = static_cast<float>(mn) / static_cast<float>(mx) * 2.5f;
  return static_cast<int>(ratio * static_cast<float>(mx));
}

namespace {

// The gradient's colour channels scaled by a brightness; alpha as it was.
GradientSteps Brightened(GradientSteps s, float factor) {
  // Start and steps are scaled alike, so every pixel's colour changes by the same factor.
  for (int k = 0; k < 3; ++k) {
    s.start[k] *= factor;
    s.across[k] *= factor;
    s.down[k] *= factor;
  }
  return s;
}

}  // namespace

bool GradientSlider::Draw(IGraphics* g) {
  g->HandleMouseOver(true);
  const int L = mRect.L, T = mRect.T, R = mRect.R, B = mRect.B;
  const int w = R - L, h = B - T;
  const double v = mValue;
  const GradientSteps base = MakeGradientSteps(w, h, mStartColor, mAcrossColor, mDownColor);

  if (mDirection == kHorizontal) {
    const int wf = static_cast<int>(w * v);
    const int wr = static_cast<int>((1.0 - v) * w);
    AddGradient(g, L, T, wf, h, Brightened(base, mFilledBrightness));
    // The unfilled part continues the gradient where the filled part ends;
    // its alpha starts again at the start colour's.
    GradientSteps rest = base;
    // With a red step of 0.01 per pixel and 40 filled pixels, the rest starts 0.4 above the start
    // colour, so only the brightness jumps at the split.
    for (int k = 0; k < 3; ++k) rest.start[k] = base.start[k] + base.across[k] * static_cast<float>(wf);
    AddGradient(g, L + wf, T, wr, h, Brightened(rest, mUnfilledBrightness));
  } else {
    // A vertical slider fills from the bottom, so the unfilled part comes first and the filled
    // part continues its gradient downwards.
    const int ht = static_cast<int>((1.0 - v) * h);
    AddGradient(g, L, T, w, ht, Brightened(base, mUnfilledBrightness));
    GradientSteps rest = base;
    for (int k = 0; k < 3; ++k) rest.start[k] = base.start[k] + base.down[k] * static_cast<float>(ht);
    AddGradient(g, L, T + ht, w, static_cast<int>(h * v), Brightened(rest, mFilledBrightness));
  }

  // Outlines growing by a tenth of a pixel each, antialiased: a soft border
  // about n / 10 pixels wide.
  const int n = OutlineCount(w, h);
  // Runs n + 1 times, and not at all when n is -1. For n = 50 the offset d goes from -0.1 to 4.9.
  // Coordinates are cut to whole pixels, so several outlines land on the same ones and build up
  // the edge; the radius grows with d to follow the corners.
  for (int k = -1; k <= n - 1; ++k) {
    const float d = static_cast<float>(k) * 0.1f;
    IRECT r(static_cast<int>(static_cast<float>(L) - d), static_cast<int>(static_cast<float>(T) - d),
            static_cast<int>(static_cast<float>(R) + d), static_cast<int>(static_cast<float>(B) + d));
    g->RoundRect(&mOutlineColor, &r, nullptr, static_cast<int>(static_cast<float>(mCornerRadius) + d), true);
  }

  if (mMouseIsOver) {
    mText.mSize = h - 2;
    mText.mAlign = kTextAlignLeft;
    // The labels are inset by 1/25 of the width, 8 pixels for a width of 200.
    IRECT low(L + w / 25, T, R, B);
    if (mLowLabel) g->DrawIText(&mText, mLowLabel, &low, false);
    mText.mAlign = kTextAlignRight;
    IRECT high(L, T, R - w / 25, B);
    if (mHighLabel) g->DrawIText(&mText, mHighLabel, &high, false);
  }
  return true;
}

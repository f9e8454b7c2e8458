#include "OscilloscopeDisplay.h"

#include "IGraphics.h"
#include "OscilloscopeBuffer.h"

OscilloscopeDisplay::OscilloscopeDisplay(IPluginBase* plug, IRECT rect, OscilloscopeBuffer* buffer,
                                         const IColor* left, const IColor* right, const IColor* background,
                                         float zoom)
    : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mBuffer(buffer),
      mLeftColor(*left),
      mRightColor(*right),
      mBackgroundColor(*background),
      mZoom(zoom) {}

bool OscilloscopeDisplay::Draw(IGraphics* g) {
  g->FillIRect(&mBackgroundColor, &mRect, nullptr);
  if (!mBuffer) return true;
  // One trigger for both channels; the audio thread may move it meanwhile.
  const int trigger = mBuffer->triggerIdx();
  Trace(g, true, trigger, &mRightColor);
  Trace(g, false, trigger, &mLeftColor);
  mBuffer->clearNewData();
  return true;
}

void OscilloscopeDisplay::Trace(IGraphics* g, bool rightChannel, int trigger, const IColor* color) {
  const int L = mRect.L, T = mRect.T, B = mRect.B;
  const int h = B - T;
  const float z = mZoom;
  const float span = static_cast<float>(mRect.R - L) * z;
  if (!(span > 0.0f)) return;
  const int length = mBuffer->length();
  // The buffer wraps every position it is asked for, so no index can leave
  // the rings, whatever the trigger holds.
  auto sample = [&](int i) { return rightChannel ? mBuffer->right(i) : mBuffer->left(i); };
  auto yOf = [&](double s) { return static_cast<float>(T + h * 0.5 + s * h * 0.5); };
  auto clamped = [&](float y) { return y < T ? static_cast<float>(T) : (y > B ? static_cast<float>(B) : y); };

  // The newest sample before the trigger sits at the left edge; older ones
  // follow to the right.
  int i = trigger > 0 ? trigger - 1 : length - 1;
  float px = static_cast<float>(L), py = yOf(sample(i));
  for (int j = 0; j == 0 || span > static_cast<float>(j); ++j) {
    const float x = static_cast<float>(L) + static_cast<float>(j) / z;
    const float y = clamped(yOf(sample(i)));
    g->DrawLine(color, px, py, x, y, nullptr, false);
    px = x;
    py = y;
    if (i <= 0) i = length;
    --i;
  }
}

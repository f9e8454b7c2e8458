/*
 * Draws a panel, an image frame or a text by passing the control's stored rectangle and style to
 * the drawing surface. A bitmap control fixes its size from the image when it is built, but picks
 * its frame from the current value at each draw.
 */
#include "IBasicControls.h"

#include "FrameForValue.h"
#include "IGraphics.h"

bool IPanelControl::Draw(IGraphics* graphics) { return graphics->FillIRect(&mColor, &mRect, &mBlend); }

static IRECT FrameRect(int x, int y, const IBitmap* bitmap) {
  if (!bitmap || bitmap->N < 1) return IRECT();
  // An image 40 wide and 300 high with 10 frames, placed at (5, 8), gives the rectangle (5, 8, 45,
  // 38).
  return IRECT(x, y, x + bitmap->W, y + bitmap->H / bitmap->N);
}

IBitmapControl::IBitmapControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                               IChannelBlend::EBlendMethod method)
    : IControl(plug, FrameRect(x, y, bitmap), paramIdx, IChannelBlend(method, 1.0f)),
      mBitmap(bitmap ? *bitmap : IBitmap()) {}

// The leading :: selects the free function, which this member's name would otherwise hide. With 11
// frames, a value of 0.5 selects frame 6.
int IBitmapControl::FrameForValue() const { return ::FrameForValue(mBitmap.N, mValue); }

bool IBitmapControl::Draw(IGraphics* graphics) {
  return graphics->DrawBitmap(&mBitmap, &mRect, FrameForValue(), &mBlend);
}

ITextControl::ITextControl(IPluginBase* plug, IRECT rect, IText* text, const char* str)
    : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)), mString(str ? str : "") {
  if (text) mText = *text;
}

bool ITextControl::Draw(IGraphics* graphics) {
  if (mString.empty()) return true;
  return graphics->DrawIText(&mText, mString.c_str(), &mRect);
}

void ITextControl::SetTextFromPlug(const char* str) {
  const char* text = str ? str : "";
  if (mString == text) return;
  SetDirty(false);
  mString = text;
}

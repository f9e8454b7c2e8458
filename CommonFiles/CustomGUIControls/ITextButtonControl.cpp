/*
 * Draws a label whose size and colour are set again on each draw, so they follow the control:
 * height 24 gives size 20.
 */
#include "ITextButtonControl.h"

#include "IGraphics.h"

ITextButtonControl::ITextButtonControl(IPluginBase* plug, IRECT rect, const IColor* color, IText* text,
                                       const char* label)
    : IPanelControl(plug, rect, color), mLabel(label) {
  if (text) mText = *text;
}

bool ITextButtonControl::Draw(IGraphics* g) {
  mText.mSize = (5 * mRect.H()) / 6;
  mText.mColor = mColor;
  g->DrawIText(&mText, mLabel, &mRect, false);
  return true;
}

#include "IBitmapMonoText.h"

#include <cstring>

#include "IGraphics.h"

void DrawBitmapedText(IGraphics* g, IBitmap* font, IRECT* rect, IText* text, IChannelBlend* blend, const char* str,
                      bool centreVertically, bool multiLine, int charWidth, int charHeight, int charSpacing) {
  if (!g || !font || !rect || !str || !*str) return;
  // Without a positive cell width nothing fits, and it would divide below.
  if (charWidth <= 0) return;
  const int n = static_cast<int>(std::strlen(str));
  const int width = rect->R - rect->L;
  const int textWidth = n * charWidth;

  int y0 = rect->T;
  if (centreVertically) y0 = rect->T + (rect->B - rect->T - charHeight) / 2;

  // The spacing is left out of the alignment, as it always has been.
  const int align = text ? text->mAlign : kTextAlignLeft;
  int x0 = rect->L;
  if (align == kTextAlignRight) x0 = rect->R - textWidth;
  else if (align == kTextAlignCenter) x0 = rect->L + (rect->R - rect->L - textWidth) / 2;

  int perLine = width / charWidth, lines = 1;
  if (multiLine && textWidth <= width) perLine = n;
  if (perLine <= 0) return;
  // Enough lines for every character: a rectangle whose width is not a
  // whole number of cells would otherwise lose the last ones.
  if (multiLine && textWidth > width) lines = (n + perLine - 1) / perLine;

  for (int k = 0; k < lines; ++k) {
    const int top = y0 + k * charHeight;
    for (int j = 0; j < perLine; ++j) {
      const int pos = k * perLine + j;
      if (pos >= n) return;
      int frame = static_cast<signed char>(str[pos]) - 31;
      if (frame > font->N) frame = 1;  // the font has no glyph for it
      const int left = x0 + j * (charWidth + charSpacing);
      IRECT cell(left, top, left + charWidth, top + charHeight);
      g->DrawBitmap(font, &cell, frame, blend);
    }
  }
}

IBitmapTextControl::IBitmapTextControl(IPluginBase* plug, IRECT rect, IBitmap* font, const char* str, IText* text,
                                       int charWidth, int charHeight, int charSpacing, bool multiLine,
                                       bool centreVertically)
    : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mString(str ? str : ""),
      mCharWidth(charWidth),
      mCharHeight(charHeight),
      mCharSpacing(charSpacing),
      mFontBitmap(font ? *font : IBitmap()),
      mMultiLine(multiLine),
      mCentreVertically(centreVertically) {
  if (text) mText = *text;
}

bool IBitmapTextControl::Draw(IGraphics* graphics) {
  if (!mString.empty())
    DrawBitmapedText(graphics, &mFontBitmap, &mRect, &mText, &mBlend, mString.c_str(), mCentreVertically,
                     mMultiLine, mCharWidth, mCharHeight, mCharSpacing);
  return true;
}

void IBitmapTextControl::SetTextFromPlug(const char* str) {
  const char* text = str ? str : "";
  if (mString == text) return;
  SetDirty(false);
  mString = text;
}

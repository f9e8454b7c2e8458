#include "IBitmapMonoText.h"

#include <cstring>

#include "IGraphics.h"

void DrawBitmapedText(IGraphics* g, IBitmap* font, IRECT* rect, IText* text, IChannelBlend* blend, const char* str,
                      bool centreVertically, bool multiLine, int charWidth, int charHeight, int charSpacing) {
  if (!g || !font || !rect || !str || !*str) return;
  // Without a positive cell width nothing fits, and it would divide below.
  if (charWidth <= 0) return;
  // Positions and widths are worked out in 64 bits: huge cells, long texts
  // or far-apart edges would overflow an int, and a cell that then lies
  // beyond the int range is nowhere on screen and is skipped.
  using I64 = long long;
  const I64 n = static_cast<I64>(std::strlen(str));
  const I64 width = static_cast<I64>(rect->R) - rect->L;
  const I64 textWidth = n * charWidth;

  I64 y0 = rect->T;
  if (centreVertically) y0 = rect->T + (static_cast<I64>(rect->B) - rect->T - charHeight) / 2;

  // The spacing is left out of the alignment, as it always has been.
  const int align = text ? text->mAlign : kTextAlignLeft;
  I64 x0 = rect->L;
  if (align == kTextAlignRight) x0 = rect->R - textWidth;
  else if (align == kTextAlignCenter) x0 = rect->L + (width - textWidth) / 2;

  I64 perLine = width / charWidth, lines = 1;
  if (multiLine && textWidth <= width) perLine = n;
  if (perLine <= 0) return;
  // Enough lines for every character: a rectangle whose width is not a
  // whole number of cells would otherwise lose the last ones.
  if (multiLine && textWidth > width) lines = (n + perLine - 1) / perLine;

  const auto fits = [](I64 v) { return SaturateToInt(v) == v; };
  for (I64 k = 0; k < lines; ++k) {
    const I64 top = y0 + k * charHeight;
    for (I64 j = 0; j < perLine; ++j) {
      const I64 pos = k * perLine + j;
      if (pos >= n) return;
      int frame = static_cast<signed char>(str[pos]) - 31;
      if (frame > font->N) frame = 1;  // the font has no glyph for it
      const I64 left = x0 + j * (static_cast<I64>(charWidth) + charSpacing);
      if (!fits(left) || !fits(top) || !fits(left + charWidth) || !fits(top + charHeight)) continue;
      IRECT cell(static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + charWidth),
                 static_cast<int>(top + charHeight));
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

#pragma once
// Text drawn with a fixed-width font stored as an image: frame f (from 1)
// holds the glyph of character code f + 31, so frame 1 is the space. Each
// character fills one cell of a given size; the text is laid out on one
// line or wrapped, aligned by a text style's alignment.

#include <string>

#include "IControl.h"

// Draws str in cells of charWidth x charHeight, charSpacing pixels apart,
// inside rect. One line shows the characters that fit; multiLine wraps
// onto as many lines as the text needs, each charHeight below the last.
// Codes below 33, bytes above 127 and codes past the font's last frame show
// the space glyph.
void DrawBitmapedText(IGraphics* g, IBitmap* font, IRECT* rect, IText* text, IChannelBlend* blend, const char* str,
                      bool centreVertically, bool multiLine, int charWidth, int charHeight, int charSpacing);

class IBitmapTextControl : public IControl {
 public:
  // Of the text style only the alignment is used.
  IBitmapTextControl(IPluginBase* plug, IRECT rect, IBitmap* font, const char* str, IText* text, int charWidth,
                     int charHeight, int charSpacing = 0, bool multiLine = false, bool centreVertically = false);

  bool Draw(IGraphics* graphics) override;
  // Replaces the text only when it differs, making the control dirty
  // without pushing anything to the plug-in.
  void SetTextFromPlug(const char* str);
  const char* GetTextString() const { return mString.c_str(); }

 protected:
  std::string mString;
  int mCharWidth, mCharHeight, mCharSpacing;
  IBitmap mFontBitmap;
  bool mMultiLine, mCentreVertically;
};

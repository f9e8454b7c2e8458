#pragma once
// The plain controls the drawing surface itself makes or links to: a colour
// panel (the editor background), a bitmap showing one frame chosen by its
// value, and a text.

#include <string>

#include "IControl.h"

class IPanelControl : public IControl {
 public:
  IPanelControl(IPluginBase* plug, IRECT rect, const IColor* color)
      : IControl(plug, rect, -1, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)), mColor(*color) {}
  bool Draw(IGraphics* graphics) override;

 protected:
  IColor mColor;
};

class IBitmapControl : public IControl {
 public:
  // One frame high and the whole image wide. An image that failed to load
  // (no frames) gives an empty rectangle instead of a division by zero.
  IBitmapControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                 IChannelBlend::EBlendMethod method = IChannelBlend::kBlendDefault);
  bool Draw(IGraphics* graphics) override;

  // The frame (counted from 1) that the current value selects.
  int FrameForValue() const;

 protected:
  IBitmap mBitmap;
};

class ITextControl : public IControl {
 public:
  ITextControl(IPluginBase* plug, IRECT rect, IText* text, const char* str = "");
  bool Draw(IGraphics* graphics) override;

  // Replaces the text only when it differs, making the control dirty
  // without pushing anything to the plug-in.
  void SetTextFromPlug(const char* str);
  const char* GetTextString() const { return mString.c_str(); }

 protected:
  std::string mString;
};

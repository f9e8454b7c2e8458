#pragma once
// Controls that step through the frames of a bitmap when pressed: the plain
// switch, one that opens the value prompt, one whose frames are hit areas, a
// momentary contact and an overlay that only shows when on; and an
// invisible toggle over any rectangle.

#include <vector>

#include "IBasicControls.h"

class ISwitchControl : public IBitmapControl {
 public:
  ISwitchControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                 IChannelBlend::EBlendMethod method = IChannelBlend::kBlendDefault)
      : IBitmapControl(plug, x, y, paramIdx, bitmap, method) {}

  // Any button steps to the next frame, wrapping after the last.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // A double click is one more press.
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override { OnMouseDown(x, y, mod); }
};

class ISwitchPopUpControl : public ISwitchControl {
 public:
  using ISwitchControl::ISwitchControl;
  // Opens the value prompt (when enabled), then sends the value.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
};

class ISwitchFramesControl : public ISwitchControl {
 public:
  ISwitchFramesControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, bool framesSideBySide = false,
                       IChannelBlend::EBlendMethod method = IChannelBlend::kBlendDefault);

  // The frame whose area is pressed becomes the value.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  const std::vector<IRECT>& FrameRects() const { return mFrameRects; }

 protected:
  std::vector<IRECT> mFrameRects;
};

class IContactControl : public ISwitchControl {
 public:
  using ISwitchControl::ISwitchControl;
  // Back to 0 on release.
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
};

class IBitmapOverlayControl : public ISwitchControl {
 public:
  // While off the overlay draws nothing and is hit only in offHitRect.
  IBitmapOverlayControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap, IRECT offHitRect,
                        IChannelBlend::EBlendMethod method = IChannelBlend::kBlendDefault)
      : ISwitchControl(plug, x, y, paramIdx, bitmap, method), mOffHitRect(offHitRect) {}

  // Also moves the hit area to follow the value.
  bool Draw(IGraphics* graphics) override;

 protected:
  IRECT mOffHitRect;
};

class IInvisibleSwitchControl : public IControl {
 public:
  IInvisibleSwitchControl(IPluginBase* plug, IRECT rect, int paramIdx);

  // Toggles between 0 and 1.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics*) override { return true; }
};

#pragma once
// A drop-down menu of the editor's four sizes; choosing one resizes the
// editor, which rebuilds every control (this one included).

#include "IDropDownMenu.h"

class ResizeMenu : public IDropDownMenu {
 public:
  static constexpr int kNumSizes = 4;
  struct Size {
    int width;
    int height;
  };

  ResizeMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label, int currentSize,
             const Size* sizes);
  // The size table in any layout of four {width, height} entries.
  template <class SizeEntry>
  ResizeMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label, int currentSize,
             const SizeEntry* sizes)
      : ResizeMenu(plug, rect, color, text, label, currentSize, static_cast<const Size*>(nullptr)) {
    for (int i = 0; i < kNumSizes; ++i) mSizes[i] = Size{sizes[i].width, sizes[i].height};
  }

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  int doPopupMenu() override;

  int CurrentSize() const { return mCurrentSize; }
  Size SizeAt(int i) const { return mSizes[i]; }

 protected:
  int mCurrentSize;
  Size mSizes[kNumSizes];
};

#pragma once
// The instrument's stereo output as a small oscilloscope: every editor
// frame paints the background and traces both channels backwards from the
// audio loop's trigger position. Not bound to a parameter; takes no input.

#include "IControl.h"

class OscilloscopeBuffer;

class OscilloscopeDisplay : public IControl {
 public:
  // zoom: samples per pixel. The buffer belongs to the instrument.
  OscilloscopeDisplay(IPluginBase* plug, IRECT rect, OscilloscopeBuffer* buffer, const IColor* left,
                      const IColor* right, const IColor* background, float zoom);

  // Always dirty: redrawn on every tick.
  bool IsDirty() override { return true; }
  bool Draw(IGraphics* g) override;

 protected:
  void Trace(IGraphics* g, bool rightChannel, int trigger, const IColor* color);

  OscilloscopeBuffer* mBuffer;  // not owned
  IColor mLeftColor;
  IColor mRightColor;
  IColor mBackgroundColor;
  float mZoom;
};

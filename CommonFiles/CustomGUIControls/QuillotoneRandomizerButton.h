#pragma once
// The instrument's randomize button: "Waveform" (parameter 16) becomes a
// whole number from 1 to 8 where other parameters return to their default.

#include "RandomizerButton.h"

class QuillotoneRandomizerButton : public RandomizerButton {
 public:
  static constexpr int kWaveformParam = 16;

  QuillotoneRandomizerButton(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label,
                             int firstParam, int paramsLeftAtEnd, double defaultProbability);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
};

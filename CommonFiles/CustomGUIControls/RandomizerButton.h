#pragma once
// A text button that sets a range of parameters, each to its default or to
// a random value in its range, and applies them to the sound. The host is
// not told (no automation) and no preset changes.

#include "ITextButtonControl.h"

class IParam;

class RandomizerButton : public ITextButtonControl {
 public:
  // Randomizes the parameters from firstParam up to, not including, the
  // last paramsLeftAtEnd; each takes its default with defaultProbability.
  // Seeds the standard random generator with the time.
  RandomizerButton(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label, int firstParam,
                   int paramsLeftAtEnd, double defaultProbability);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;

 protected:
  // One pass over the range. The parameter wholeDefaultParam, when it takes
  // the default branch, instead becomes a whole number 1..8.
  void Randomize(int wholeDefaultParam);

  int mFirstParam;
  int mParamsLeftAtEnd;
  double mDefaultProbability;
};

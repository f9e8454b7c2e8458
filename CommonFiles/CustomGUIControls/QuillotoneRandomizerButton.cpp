/*
 * Hands each click to the inherited Randomize pass, naming kWaveformParam where the base button
 * passes -1, so a single index of the range gets its own default rule.
 */
#include "QuillotoneRandomizerButton.h"

QuillotoneRandomizerButton::QuillotoneRandomizerButton(IPluginBase* plug, IRECT rect, const IColor* color,
                                                       IText* text, const char* label, int firstParam,
                                                       int paramsLeftAtEnd, double defaultProbability)
    : RandomizerButton(plug, rect, color, text, label, firstParam, paramsLeftAtEnd, defaultProbability) {}

void QuillotoneRandomizerButton::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  Randomize(kWaveformParam);
}

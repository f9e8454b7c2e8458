#pragma once
// How far one turn of the wheel moves a fader or a knob: a hundredth of the
// range per notch, a thousandth with control or shift held for fine work.

#include "IGraphicsStructs.h"

inline double WheelStep(const IMouseMod* mod, int notches) {
  const bool fine = mod && (mod->C || mod->S);
  return notches * (fine ? 0.001 : 0.01);
}

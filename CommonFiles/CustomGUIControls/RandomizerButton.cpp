/*
 * Sets a range of parameters in one pass per click, drawing a number for each to choose between
 * default and random value, then clamping, storing and applying it.
 */
#include "RandomizerButton.h"

#include <cstdlib>
#include <ctime>

#include "IParam.h"
#include "IPluginBase.h"
#include "KitMutex.h"

namespace {

// Both ends are possible, 0 and exactly 1, so a random value can land on either limit of its
// range.
double UnitRandom() { return static_cast<double>(std::rand()) / RAND_MAX; }

}  // namespace

RandomizerButton::RandomizerButton(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label,
                                   int firstParam, int paramsLeftAtEnd, double defaultProbability)
    : ITextButtonControl(plug, rect, color, text, label),
      mFirstParam(firstParam),
      mParamsLeftAtEnd(paramsLeftAtEnd),
      mDefaultProbability(defaultProbability) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void RandomizerButton::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  // No parameter has index -1, so here each default draw gives the parameter's own default.
  Randomize(-1);
}

void RandomizerButton::Randomize(int wholeDefaultParam) {
  if (!mPlug) return;
  for (int i = mFirstParam; i < mPlug->NParams() - mParamsLeftAtEnd; ++i) {
    IParam* param = mPlug->GetParam(i);
    if (!param) continue;
    const double lo = param->GetMin(), hi = param->GetMax();
    double v;
    if (mDefaultProbability > UnitRandom()) {
      v = i == wholeDefaultParam ? static_cast<double>(std::rand() % 8 + 1) : param->GetDefault();
    } else {
      v = (hi - lo) * UnitRandom() + lo;
    }
    // The whole number is drawn without regard to the range: with limits 1 and 4, a draw of 7 is
    // stored as 4.
    v = v < lo ? lo : (hi < v ? hi : v);
    {
      // Written under the instance lock, so a host thread reading the value
      // never sees it half-written; the sound follows in OnParamChange,
      // which takes the lock itself.
      KitMutexLock lock(mPlug->GetMutex());
      param->Set(v);
    }
    mPlug->OnParamChange(i);
  }
}

/*
 * Holds one value in its own units and converts it to and from a 0..1 scale and to text. An Init
 * call comes first, since range, step, shape and decimals all steer the later conversions. Values
 * enter through SetNormalized, which applies the shape curve and may snap, or through Set, which
 * only clamps. Display and label lookups then share one list of texts keyed by whole numbers.
 */
#include "IParam.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "KitText.h"

namespace {
constexpr int kDisplayRoom = kMaxParamTextLen + 1;

// Truncation toward zero that stays defined for values outside int's range.
int TruncToInt(double v) {
  // A NaN fails its own comparison and gives 0. The two limit tests must precede the cast, which
  // is undefined outside int's range.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

double Clamp01(double n) {
  if (!(n > 0.0)) return 0.0;  // also a NaN
  return n < 1.0 ? n : 1.0;
}
}  // namespace

// The character arrays have no default initializers, so without this the getters would read
// indeterminate bytes before an Init call.
IParam::IParam() {
  mName[0] = mLabel[0] = mGroup[0] = '\0';
}

IParam::~IParam() { mDisplayTexts.Empty(true); }

void IParam::InitCommon(EParamKind kind, const char* name, const char* label, const char* group) {
  // The first Init call fixes the kind; a later one replaces range and names but keeps it.
  if (mKind == kParamKindNone) mKind = kind;
  KitCopyBounded(mName, name);
  KitCopyBounded(mLabel, label);
  KitCopyBounded(mGroup, group);
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, const char* group) {
  InitCommon(kParamKindBool, name, label, group);
  mValue = mDefault = defaultVal ? 1.0 : 0.0;
  mMin = 0.0;
  mMax = 1.0;
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
  SetDisplayText(0, "off");
  SetDisplayText(1, "on");
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label,
                     const char* group) {
  InitCommon(kParamKindInt, name, label, group);
  mValue = mDefault = defaultVal;
  mMin = minVal;
  // Keeps the range at least 1 wide, so 5..5 becomes 5..6. Adding in double avoids int overflow at
  // INT_MAX.
  mMax = std::fmax(static_cast<double>(maxVal), mMin + 1.0);
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, const char* group) {
  InitCommon(kParamKindEnum, name, label, group);
  mValue = mDefault = defaultVal;
  mMin = 0.0;
  // Four entries give 0..3; one entry or none still gives 0..1, so the range is never empty.
  mMax = std::fmax(static_cast<double>(nEnums - 1), 1.0);
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, const char* group, double shape) {
  InitCommon(kParamKindDouble, name, label, group);
  mValue = mDefault = defaultVal;
  mMin = minVal;
  mMax = std::fmax(maxVal, minVal + step);
  mStep = step;
  // GetNormalized divides by the shape, so a zero is ignored and the former shape stays.
  if (shape != 0.0) mShape = shape;
  // As many decimals as the step needs to become a whole number, at most 6.
  int precision = 0;
  double x = step;
  // A step of 0.25 goes to 2.5 and then 25, which gives 2 decimals.
  while ((x != std::floor(x) || std::isnan(x)) && precision < 6) {
    ++precision;
    x *= 10.0;
  }
  mDisplayPrecision = precision;
}

// Entries are appended without a check for duplicates; lookups return the first match, so an
// earlier text for the same value wins.
void IParam::SetDisplayText(int value, const char* text) {
  DisplayText* dt = new DisplayText;
  dt->mValue = value;
  KitCopyBounded(dt->mText, text);
  mDisplayTexts.Add(dt);
}

void IParam::SetShape(double shape) {
  if (shape != 0.0) mShape = shape;
}

// With range 0..100 and shape 2, 0.5 gives 100 * 0.25 = 25; GetNormalized turns 25 back into 0.5.
double IParam::GetNonNormalized(double normalizedValue) const {
  return mMin + (mMax - mMin) * std::pow(Clamp01(normalizedValue), mShape);
}

void IParam::SetNormalized(double normalizedValue) {
  // Needed here because Clamp01 would turn a NaN into 0 and so move the value.
  if (std::isnan(normalizedValue)) return;
  double v = GetNonNormalized(normalizedValue);
  // Rounds to the nearest multiple of the step: in 0..10, an input of 0.26 gives 2.6 and is stored
  // as 3.
  if (mKind != kParamKindDouble) v = std::floor(v / mStep + 0.5) * mStep;
  if (v > mMax) v = mMax;
  if (!std::isnan(v)) mValue = v;
}

double IParam::GetNormalized() const { return GetNormalized(mValue); }

double IParam::GetNormalized(double v) const {
  const double range = mMax - mMin;
  if (!(range > 0.0)) return 0.0;
  if (!(v > mMin)) v = mMin;
  if (v > mMax) v = mMax;
  return std::pow((v - mMin) / range, 1.0 / mShape);
}

// Does not snap, so an int parameter can hold 2.7 after this call.
void IParam::Set(double value) {
  if (std::isnan(value)) return;
  if (value < mMin) value = mMin;
  if (value > mMax) value = mMax;
  mValue = value;
}

void IParam::GetDisplayForHost(double value, bool normalized, char* text, bool withDisplayTexts) const {
  if (!text) return;
  if (normalized) {
    value = GetNonNormalized(value);
  } else {
    if (!(value > mMin)) value = mMin;  // also a NaN
    if (value > mMax) value = mMax;
  }
  if (withDisplayTexts) {
    // The lookup drops the fraction, so 1.9 finds the text for 1. The sign is flipped only
    // afterwards, so texts are keyed by the stored value.
    const char* dt = GetDisplayText(TruncToInt(value));
    if (dt[0] != '\0') {
      KitCopyBounded(text, kDisplayRoom, dt);
      return;
    }
  }
  if (mNegateDisplay) value = -value;
  if (mDisplayPrecision == 0)
    std::snprintf(text, kDisplayRoom, "%d", TruncToInt(value));
  else
    std::snprintf(text, kDisplayRoom, "%.*f", mDisplayPrecision, value);
}

const char* IParam::GetDisplayText(int value) const {
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i) {
    const DisplayText* dt = mDisplayTexts.Get(i);
    if (dt->mValue == value) return dt->mText;
  }
  return "";
}

const char* IParam::GetLabelForHost() const {
  if (mDisplayTexts.GetSize() == 0) return mLabel;
  const char* dt = GetDisplayText(TruncToInt(mValue));
  // A value shown as text, such as "on", gets no unit label.
  return dt[0] != '\0' ? "" : mLabel;
}

const char* IParam::GetDisplayTextAtIdx(int idx, int* value) const {
  const DisplayText* dt = mDisplayTexts.Get(idx);
  if (!dt) return "";
  if (value) *value = dt->mValue;
  return dt->mText;
}

// Matches the whole text, case included. Without a match pValue is left untouched; with one it
// must not be null.
bool IParam::MapDisplayText(const char* str, int* pValue) const {
  if (!str) return false;
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i) {
    const DisplayText* dt = mDisplayTexts.Get(i);
    if (std::strcmp(dt->mText, str) == 0) {
      *pValue = dt->mValue;
      return true;
    }
  }
  return false;
}

// The factor equals ln(10) / 20, so the result is 10^(value / 20): 0 gives 1 and 20 gives about
// 10.
double IParam::DBToAmp() const { return std::exp(mValue * 0.1151292546497); }

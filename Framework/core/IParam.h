#pragma once
// One automatable parameter: its value in its own units, range, step and
// shape, and the texts that describe it to the host and the editor.
#include "KitPtrList.h"

enum EParamKind {
  kParamKindNone = 0,
  kParamKindBool = 1,
  kParamKindInt = 2,
  kParamKindEnum = 3,
  kParamKindDouble = 4,
};

constexpr int kMaxParamTextLen = 31;  // names, labels, groups, display texts

class IParam {
 public:
  struct DisplayText {
    int mValue;
    char mText[kMaxParamTextLen + 1];
  };

  IParam();
  ~IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitBool(const char* name, bool defaultVal, const char* label = "", const char* group = "");
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               const char* group = "");
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "",
                const char* group = "");
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", const char* group = "", double shape = 1.0);

  void SetDisplayText(int value, const char* text);
  void SetShape(double shape);

  // From a normalized value: clamped into 0..1 first; a NaN changes nothing.
  void SetNormalized(double normalizedValue);
  double GetNormalized() const;
  double GetNormalized(double nonNormalizedValue) const;
  double GetNonNormalized(double normalizedValue) const;
  // Assigns a value in own units, clamped into the range; a NaN changes nothing.
  void Set(double value);

  // Writes the display text of a value into text (32 bytes of room).
  void GetDisplayForHost(double value, bool normalized, char* text, bool withDisplayTexts = true) const;
  void GetDisplayForHost(char* text, bool withDisplayTexts = true) const {
    GetDisplayForHost(mValue, false, text, withDisplayTexts);
  }
  const char* GetDisplayText(int value) const;
  const char* GetNameForHost() const { return mName; }
  const char* GetLabelForHost() const;
  const char* GetParamGroupForHost() const { return mGroup; }
  int GetNDisplayTexts() const { return mDisplayTexts.GetSize(); }
  const char* GetDisplayTextAtIdx(int idx, int* value = nullptr) const;
  bool MapDisplayText(const char* str, int* pValue) const;
  void GetBounds(double* pMin, double* pMax) const {
    *pMin = mMin;
    *pMax = mMax;
  }
  double DBToAmp() const;

  EParamKind Type() const { return mKind; }
  double Value() const { return mValue; }
  int Int() const { return static_cast<int>(mValue); }
  bool Bool() const { return mValue >= 0.5; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetShape() const { return mShape; }
  double GetDefault() const { return mDefault; }
  int GetPrecision() const { return mDisplayPrecision; }
  bool GetNegateDisplay() const { return mNegateDisplay; }

 private:
  void InitCommon(EParamKind kind, const char* name, const char* label, const char* group);

  EParamKind mKind = kParamKindNone;
  double mValue = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  char mName[kMaxParamTextLen + 1];
  char mLabel[kMaxParamTextLen + 1];
  char mGroup[kMaxParamTextLen + 1];
  bool mNegateDisplay = false;
  KitPtrList<DisplayText> mDisplayTexts;
};

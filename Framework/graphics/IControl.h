#pragma once
// The base of every editor control: a rectangle, an optional bound
// parameter, a normalized value with clamp range and default, the flags of
// the two-pass redraw protocol, a text style and a blend.

#include <string>
#include <vector>

#include "ControlSharedState.h"
#include "IGraphicsStructs.h"

class IPluginBase;
class IParam;
class IGraphics;
class ITextControl;

class IControl {
 public:
  struct AuxParam {
    AtomicNumber<double> mValue{0.0};  // written by the host's thread
    int mParamIdx = -1;
    explicit AuxParam(int paramIdx) : mParamIdx(paramIdx) {}
  };

  IControl(IPluginBase* plug, IRECT rect, int paramIdx = -1, IChannelBlend blend = IChannelBlend());
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // Every hook runs on the editor's thread, except the two "FromPlug" ones.
  virtual void OnMouseDown(int x, int y, IMouseMod* mod);
  virtual void OnMouseUp(int x, int y, IMouseMod* mod) { (void)x, (void)y, (void)mod; }
  virtual void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) { (void)x, (void)y, (void)dX, (void)dY, (void)mod; }
  virtual void OnMouseDblClick(int x, int y, IMouseMod* mod);
  virtual void OnMouseWheel(int x, int y, IMouseMod* mod, int notches) { (void)x, (void)y, (void)mod, (void)notches; }
  virtual bool OnKeyDown(int x, int y, int key) { (void)x, (void)y, (void)key; return false; }
  virtual void OnMouseOver(int x, int y, IMouseMod* mod) { (void)x, (void)y, (void)mod; }
  virtual void OnMouseOut() {}
  virtual bool Draw(IGraphics* graphics) = 0;
  // Host's thread too (instance lock held): touches only value, default and redraw flags.
  virtual void SetValueFromPlug(double normalized);
  virtual void SetValueFromUserInput(double normalized);
  virtual void TextFromTextEntry(const char* text) { (void)text; }
  virtual void Hide(bool hide);
  virtual void GrayOut(bool gray);
  virtual bool IsHit(int x, int y) { return mHitRect.Contains(x, y); }
  virtual void SetDirty(bool pushParamToPlug = true);
  virtual void SetClean() { mFlags.Clean(); }
  virtual bool IsDirty() { return mFlags.Dirty(); }
  virtual void OnGUIIdle() {}
  // Host's thread too (instance lock held): touches only that binding's value and the redraw flags.
  virtual void SetAuxParamValueFromPlug(int auxIndex, double normalized);

  void PromptUserInput();
  void PromptUserInput(IRECT* rect);

  void AddAuxParam(int paramIdx);
  AuxParam* GetAuxParam(int auxIndex) { return &mAuxParams[auxIndex]; }
  int AuxParamIdx(int paramIdx) const;
  int NAuxParams() const { return static_cast<int>(mAuxParams.size()); }
  void SetAllAuxParamsFromGUI();

  // The bound parameter, null when the index names none of the plug-in's.
  IParam* GetBoundParam() const;

  IPluginBase* GetPlug() const { return mPlug; }
  IRECT* GetRECT() { return &mRect; }
  void SetRECT(IRECT rect) { mRect = rect; }
  IRECT* GetTargetRECT() { return &mHitRect; }
  void SetTargetRECT(IRECT rect) { mHitRect = rect; }
  int ParamIdx() const { return mParamIdx; }
  void SetParamIdx(int paramIdx) { mParamIdx = paramIdx; }
  double GetValue() const { return mValue; }
  void SetValue(double value) { mValue = value; }
  double GetDefaultValue() const { return mDefaultValue; }
  double GetClampLo() const { return mClampLo; }
  double GetClampHi() const { return mClampHi; }
  void Clamp(double lo, double hi) { mClampLo = lo; mClampHi = hi; }
  bool IsHidden() const { return mHidden; }
  bool IsGrayed() const { return mGrayed; }
  bool GetRedrawRequest() const { return mFlags.RedrawRequested(); }
  void Redraw() { mFlags.RequestRedraw(); }
  bool IsPromptDisabled() const { return mDisablePrompt; }
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool GetDblAsSingleClick() const { return mDblAsSingleClick; }
  void SetDblAsSingleClick(bool single) { mDblAsSingleClick = single; }
  bool GetMOWhenGrayed() const { return mMouseOverWhenGrayed; }
  void SetMOWhenGrayed(bool allow) { mMouseOverWhenGrayed = allow; }
  IText* GetText() { return &mText; }
  void SetText(const IText& text) { mText = text; }
  int GetTextEntryLength() const { return mTextEntryLength; }
  void SetTextEntryLength(int length) { mTextEntryLength = length; }
  IChannelBlend* GetBlend() { return &mBlend; }
  const char* GetTooltip() const { return mTooltip.c_str(); }
  void SetTooltip(const char* tooltip) { mTooltip = tooltip ? tooltip : ""; }
  void SetValDisplayControl(ITextControl* control) { mValueDisplay = control; }
  void SetNameDisplayControl(ITextControl* control) { mNameDisplay = control; }

 protected:
  int mTextEntryLength = 7;
  IText mText;
  IPluginBase* mPlug;
  IRECT mRect;
  IRECT mHitRect;
  int mParamIdx;
  std::vector<AuxParam> mAuxParams;
  // Value, default and the redraw flags are shared with the host's thread
  // (SetValueFromPlug); everything else belongs to the editor's thread.
  AtomicNumber<double> mValue{0.0};
  AtomicNumber<double> mDefaultValue{-1.0};
  double mClampLo = 0.0;
  double mClampHi = 1.0;
  RedrawFlags mFlags;
  bool mHidden = false;
  bool mGrayed = false;
  bool mDisablePrompt = true;
  bool mDblAsSingleClick = false;
  bool mMouseOverWhenGrayed = false;
  IChannelBlend mBlend;
  ITextControl* mValueDisplay = nullptr;  // not owned
  ITextControl* mNameDisplay = nullptr;   // not owned
  std::string mTooltip;
};

/*
 * Carries a normalized value between the plug-in, the user and the screen. Values from the plug-in
 * are stored and marked for redrawing without being sent back, while user changes go through
 * SetDirty(true), which clamps, pushes to the plug-in and refreshes the linked displays. Text
 * entry is handed to the plug-in's graphics object, together with the bound parameter.
 */
#include "IControl.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "IBasicControls.h"
#include "IGraphics.h"
#include "IParam.h"
#include "IPluginBase.h"

IControl::IControl(IPluginBase* plug, IRECT rect, int paramIdx, IChannelBlend blend)
    : mPlug(plug), mRect(rect), mHitRect(rect), mParamIdx(paramIdx), mBlend(blend) {}

IControl::~IControl() = default;

IParam* IControl::GetBoundParam() const {
  // Checked at each call, because SetParamIdx stores any index without a test.
  if (!mPlug || mParamIdx < 0 || mParamIdx >= mPlug->NParams()) return nullptr;
  return mPlug->GetParam(mParamIdx);
}

void IControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y;
  if (mod && mod->R) PromptUserInput();
}

void IControl::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  // A negative default means that no value has come from the plug-in yet, so there is nothing to
  // go back to.
  if (mDefaultValue >= 0.0) {
    mValue = mDefaultValue;
    SetDirty(true);
  }
}

void IControl::SetValueFromPlug(double normalized) {
  // The first value from the plug-in also becomes the double-click default. The comparison below
  // then finds both equal and returns without marking anything; a new control starts dirty, so it
  // is drawn anyway.
  if (mDefaultValue < 0.0) {
    mValue = normalized;
    mDefaultValue = normalized;
  }
  if (mValue == normalized) return;
  mValue = normalized;
  // False keeps the plug-in's own value from being pushed back to it; the call still applies the
  // clamp.
  SetDirty(false);
  // Raised together: a pass ending meanwhile on the editor's thread cannot
  // clear the change before it is drawn.
  mFlags.MarkDirtyAndRequestRedraw();
}

void IControl::SetValueFromUserInput(double normalized) {
  if (mValue == normalized) return;
  mValue = normalized;
  SetDirty(true);
  mFlags.RequestRedraw();
}

void IControl::Hide(bool hide) {
  mHidden = hide;
  mFlags.RequestRedraw();
  SetDirty(false);
}

void IControl::GrayOut(bool gray) {
  mGrayed = gray;
  mBlend.mWeight = gray ? 0.25f : 1.0f;
  SetDirty(false);
}

void IControl::SetDirty(bool pushParamToPlug) {
  // A value that is not a number never passes the clamp: it takes the low end.
  if (std::isnan(mValue) || mClampLo > mValue) mValue = mClampLo;
  else if (mValue > mClampHi) mValue = mClampHi;
  // The value is within the limits by now, so the plug-in receives the clamped number: with limits
  // 0 and 1, a value of 1.3 is pushed as 1.
  mFlags.MarkDirty();
  if (!pushParamToPlug || !mPlug || mParamIdx < 0) return;

  mPlug->SetParameterFromGUI(mParamIdx, mValue);

  // The displays are filled from the parameter, not from mValue, so this comes after the push.
  IParam* param = GetBoundParam();
  if (!param) return;
  if (mValueDisplay) {
    // Both parts are bounded to the size of the display buffer; a longer
    // number is cut rather than written past it.
    char display[32] = {0};
    param->GetDisplayForHost(param->Value(), false, display, true);
    display[sizeof(display) - 1] = '\0';
    // Room for two parts of 32 characters, the space between them and the terminator: 66 bytes.
    char text[2 * sizeof(display) + 2];
    std::snprintf(text, sizeof(text), "%.32s %.32s", display, param->GetLabelForHost());
    mValueDisplay->SetTextFromPlug(text);
  }
  if (mNameDisplay) mNameDisplay->SetTextFromPlug(param->GetNameForHost());
}

void IControl::SetAuxParamValueFromPlug(int auxIndex, double normalized) {
  if (auxIndex < 0 || auxIndex >= NAuxParams()) return;
  AuxParam& aux = mAuxParams[auxIndex];
  if (aux.mValue == normalized) return;
  aux.mValue = normalized;
  // This clamps the control's main value only; the auxiliary value stays as it was given.
  SetDirty(false);
  mFlags.MarkDirtyAndRequestRedraw();
}

void IControl::PromptUserInput() {
  if (mParamIdx < 0 || mDisablePrompt) return;
  IParam* param = GetBoundParam();
  IGraphics* graphics = mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (!param || !graphics) return;
  if (param->GetNDisplayTexts() > 0) {
    graphics->PromptUserInput(this, param, &mRect);
  } else {
    // The sums are halved in single precision and truncated, as the text
    // field has always been placed.
    const int cx = static_cast<int>(static_cast<float>(mRect.L + mRect.R) * 0.5f);
    const int cy = static_cast<int>(static_cast<float>(mRect.T + mRect.B) * 0.5f);
    // A box of 40 by 16 around the centre: the rectangle (10, 20, 60, 50) has its centre at (35,
    // 35) and gives (15, 27, 55, 43).
    IRECT box(cx - 20, cy - 8, cx + 20, cy + 8);
    graphics->PromptUserInput(this, param, &box);
  }
  Redraw();
}

void IControl::PromptUserInput(IRECT* rect) {
  if (mParamIdx < 0 || mDisablePrompt) return;
  IGraphics* graphics = mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (graphics) graphics->PromptUserInput(this, GetBoundParam(), rect);
  Redraw();
}

// Growing the list can move its elements, so a pointer from GetAuxParam must not be kept across
// this call.
void IControl::AddAuxParam(int paramIdx) { mAuxParams.emplace_back(paramIdx); }

int IControl::AuxParamIdx(int paramIdx) const {
  for (int i = 0; i < NAuxParams(); ++i)
    if (mAuxParams[i].mParamIdx == paramIdx) return i;
  return -1;
}

void IControl::SetAllAuxParamsFromGUI() {
  if (!mPlug) return;
  for (const AuxParam& aux : mAuxParams) mPlug->SetParameterFromGUI(aux.mParamIdx, aux.mValue);
}

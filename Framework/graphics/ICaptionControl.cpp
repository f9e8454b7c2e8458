/*
 * Formats the bound parameter afresh at each draw and lets the text control paint the result, so
 * the inherited string is only a buffer between the two. Clicks go to the base control's prompt.
 */
#include "ICaptionControl.h"

#include "IParam.h"

ICaptionControl::ICaptionControl(IPluginBase* plug, IRECT rect, int paramIdx, IText* text, bool showParamLabel)
    : ITextControl(plug, rect, text, ""), mShowLabel(showParamLabel) {
  // The text control's constructor passes -1 as the parameter index, so the binding has to be set
  // afterwards.
  mParamIdx = paramIdx;
}

void ICaptionControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y;
  if (mod && (mod->L || mod->R)) PromptUserInput();
}

void ICaptionControl::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  PromptUserInput();
}

bool ICaptionControl::Draw(IGraphics* graphics) {
  const IParam* param = GetBoundParam();
  if (!param) return true;
  char display[kMaxParamTextLen + 1] = {0};
  param->GetDisplayForHost(param->Value(), false, display, true);
  display[sizeof(display) - 1] = '\0';
  mString = display;
  if (mShowLabel) {
    mString += ' ';
    const char* label = param->GetLabelForHost();
    if (label) mString += label;
  }
  return ITextControl::Draw(graphics);
}

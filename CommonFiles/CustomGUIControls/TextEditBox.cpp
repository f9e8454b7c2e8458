/*
 * Single and double clicks both open the base class's value prompt, given this control's own
 * rectangle.
 */
#include "TextEditBox.h"

TextEditBox::TextEditBox(IPluginBase* plug, IRECT rect, int paramIdx, IText* text)
    : ICaptionControl(plug, rect, paramIdx, text, true) {
  // Assigned after the base constructor, so it replaces whatever that set.
  mDisablePrompt = false;
}

void TextEditBox::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  PromptUserInput(&mRect);
}

void TextEditBox::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  PromptUserInput(&mRect);
}

// The control list, the redraw cycle, mouse and key routing, the value flow
// between plug-in and controls and value prompts. Every entry point that
// runs control code opens an EventScope, so a rebuild asked for by that code
// waits until the entry point returns (IGraphicsResize.cpp).

#include <cstdio>
#include <cstring>

#include "IBasicControls.h"
#include "IGraphics.h"
#include "IParam.h"
#include "IPluginBase.h"
#include "ValueEntry.h"

// ---- Control list ----

int IGraphics::AttachControl(IControl* control) {
  // The return value is the control's place in the list, which is also its depth: later controls
  // draw over earlier ones and are hit first. The list takes ownership, as DeleteControls deletes
  // what it holds.
  mControls.Add(control);
  return mControls.GetSize() - 1;
}

// The panel goes to index 0, where the non-strict path of Draw expects the background. Controls
// already attached move up by one, so an index AttachControl returned earlier, say 3, then names
// the control before the one it named.
void IGraphics::AttachPanelBackground(const IColor* color) {
  mControls.Insert(0, new IPanelControl(mPlug, IRECT(0, 0, mWidth, mHeight), color));
}

void IGraphics::AttachBackground(int id, const char* name) {
  IBitmap bitmap = LoadIBitmap(id, name, 1, false);
  // Parameter index -1 binds the image to no parameter, because NamesParam rejects negatives. The
  // copy blend overwrites what was on the surface instead of mixing with it by alpha.
  mControls.Insert(0, new IBitmapControl(mPlug, 0, 0, -1, &bitmap, IChannelBlend::kBlendCopy));
}

// The key catcher is owned here but kept outside mControls, so DeleteControls leaves it alive
// through a rebuild. The comparison lets the same control be attached twice without deleting the
// object about to be stored.
void IGraphics::AttachKeyCatcher(IControl* control) {
  if (mKeyCatcher != control) delete mKeyCatcher;
  mKeyCatcher = control;
}

void IGraphics::DeleteControls() {
  // The controls are freed here, so the list afterwards only has to drop its pointers. Indices
  // held elsewhere go stale, which is why ApplyResize resets the capture and the hover index
  // before calling this.
  for (int i = mControls.GetSize() - 1; i >= 0; --i) delete mControls.Get(i);
  mControls.Empty(false);
}

// ---- Redraw ----

bool IGraphics::IsDirty(IRECT* rect) {
  // The rectangle grows from whatever the caller passes in, so it should start all-zero, which
  // Union treats as empty. Dirty controls at (10,10,50,50) and (40,0,80,30) then give
  // (10,0,80,50). The flags stay set until Draw clears them.
  EventScope scope(this);
  bool dirty = false;
  for (int i = 0; i < mControls.GetSize(); ++i) {
    IControl* control = mControls.Get(i);
    if (control->IsDirty()) {
      *rect = rect->Union(*control->GetRECT());
      dirty = true;
    }
  }
  return dirty;
}

bool IGraphics::Draw(IRECT* rect) {
  EventScope scope(this);
  const int n = mControls.GetSize();
  if (n == 0) return true;

  // Strict drawing repaints, in list order, each visible control that touches the rectangle. All
  // flags are cleared, even those of controls outside it, so the rectangle must cover every dirty
  // control, as the union built by IsDirty does.
  if (mStrictDrawing) {
    mDrawRect = *rect;
    for (int i = 0; i < n; ++i) {
      IControl* control = mControls.Get(i);
      if (!control->IsHidden() && rect->Intersects(*control->GetRECT())) control->Draw(this);
      control->SetClean();
    }
  } else {
    IControl* background = mControls.Get(0);
    // A repainted background wipes out what lay on it, so every visible control above it is drawn
    // again, dirty or not.
    if (background->IsDirty()) {
      mDrawRect = *background->GetRECT();
      background->Draw(this);
      background->SetClean();
      for (int i = 1; i < n; ++i) {
        IControl* control = mControls.Get(i);
        if (control->IsHidden()) continue;
        control->Draw(this);
        control->SetClean();
      }
    } else {
      // With a clean background, each dirty control gets its own pass: whatever overlaps its
      // rectangle is redrawn from the bottom up, so translucent layers mix over fresh pixels. A
      // dirty control that is hidden is skipped itself, but the pass repaints what lies in its
      // place.
      for (int i = 1; i < n; ++i) {
        IControl* dirty = mControls.Get(i);
        if (!dirty->IsDirty()) continue;
        mDrawRect = *dirty->GetRECT();
        for (int j = 0; j < n; ++j) {
          IControl* control = mControls.Get(j);
          if (control->IsHidden()) continue;
          const IRECT& r = *control->GetRECT();
          // Testing j == i first draws the dirty control even if its rectangle is empty. For a
          // dirty area starting at x = 100, a neighbour whose R is 100 is redrawn too, while one
          // whose L equals the area's right edge is not.
          if (j == i || (!r.Empty() && !mDrawRect.Empty() && r.Intersects(mDrawRect))) control->Draw(this);
        }
        dirty->SetClean();
      }
    }
  }
  return DrawScreen(rect);
}

void IGraphics::SetStrictDrawing(bool strict) {
  mStrictDrawing = strict;
  // The two modes repaint different sets of controls, so a switch starts from a full redraw.
  SetAllControlsDirty();
}

void IGraphics::SetAllControlsDirty() {
  EventScope scope(this);
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->SetDirty(false);
}

// ---- Mouse and keys ----

int IGraphics::GetMouseControlIdx(int x, int y, bool mo) {
  // The search runs from the top control down. Hidden and grayed controls let the point through to
  // what lies beneath; with mo set, a grayed control can still be found if it asks for that.
  for (int i = mControls.GetSize() - 1; i >= 0; --i) {
    IControl* control = mControls.Get(i);
    if (control->IsHidden()) continue;
    if (control->IsGrayed() && !(mo && control->GetMOWhenGrayed())) continue;
    if (control->IsHit(x, y)) return i;
  }
  return -1;
}

// This leaves an open gesture alone. If a rebuild drops the capture in mid-drag, the next release
// or the next BeginGesture still sends the host its end.
void IGraphics::ReleaseMouseCapture() {
  mMouseCapture = -1;
  mMouseX = -1;
  mMouseY = -1;
}

void IGraphics::BeginGesture(int paramIdx) {
  // A press that follows a lost release closes the gesture left open first,
  // so every begin the host sees is matched by one end.
  EndGesture();
  mGestureParam = paramIdx;
  mPlug->BeginInformHostOfParamChange(paramIdx);
}

void IGraphics::EndGesture() {
  if (mGestureParam < 0) return;
  const int paramIdx = mGestureParam;
  // Cleared before the host is called, so a call that comes back in here finds nothing open and
  // the end is sent once.
  mGestureParam = -1;
  mPlug->EndInformHostOfParamChange(paramIdx);
}

void IGraphics::OnMouseDown(int x, int y, IMouseMod* mod) {
  EventScope scope(this);
  ReleaseMouseCapture();
  const int c = GetMouseControlIdx(x, y);
  if (c < 0) return;
  mMouseCapture = c;
  mMouseX = x;
  mMouseY = y;
  IControl* control = mControls.Get(c);
  const int paramIdx = control->ParamIdx();
  // The Windows build lets a VST3 host show its own menu for a bound
  // parameter on a right press.
  if (GraphicsSettings::kWindowsBuild && mod && mod->R && NamesParam(paramIdx) && mPlug->GetAPI() == kApiVST3) {
    // The host's menu takes over this press: no gesture is opened and the control never sees it,
    // so later movement must not count as a drag.
    ReleaseMouseCapture();
    mPlug->PopupHostContextMenuForParam(paramIdx, x, y);
    return;
  }
  // The host has to hear the begin before the control's handler can change the value.
  if (NamesParam(paramIdx)) BeginGesture(paramIdx);
  control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(int x, int y, IMouseMod* mod) {
  EventScope scope(this);
  // A captured control gets the release even if the pointer has left it. The index must be read
  // before ReleaseMouseCapture resets it.
  const int c = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y);
  ReleaseMouseCapture();
  IControl* control = mControls.Get(c);
  if (control) control->OnMouseUp(x, y, mod);
  // The gesture that closes is the one a press opened, whichever control the
  // release reached.
  if (mPlug) EndGesture();
}

void IGraphics::OnMouseDrag(int x, int y, IMouseMod* mod) {
  EventScope scope(this);
  IControl* control = mControls.Get(mMouseCapture);
  if (!control) return;
  // Deltas count from the last position, not from the press: after a press at (100,50), a move to
  // (103,46) gives 3 and -4, and the next move is measured from there.
  const int dX = x - mMouseX, dY = y - mMouseY;
  if (dX == 0 && dY == 0) return;
  mMouseX = x;
  mMouseY = y;
  control->OnMouseDrag(x, y, dX, dY, mod);
}

bool IGraphics::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  EventScope scope(this);
  ReleaseMouseCapture();
  const int c = GetMouseControlIdx(x, y);
  if (c < 0) return false;
  IControl* control = mControls.Get(c);
  // Such a control gets a full press, with capture and gesture, and true is returned; the coming
  // release closes both. A real double click returns false, just as a miss does, and holds no
  // capture.
  if (control->GetDblAsSingleClick()) {
    mMouseCapture = c;
    mMouseX = x;
    mMouseY = y;
    const int paramIdx = control->ParamIdx();
    if (NamesParam(paramIdx)) BeginGesture(paramIdx);
    control->OnMouseDown(x, y, mod);
    return true;
  }
  control->OnMouseDblClick(x, y, mod);
  return false;
}

void IGraphics::OnMouseWheel(int x, int y, IMouseMod* mod, int notches) {
  EventScope scope(this);
  const int c = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y);
  IControl* control = mControls.Get(c);
  if (control) control->OnMouseWheel(x, y, mod, notches);
}

bool IGraphics::OnMouseOver(int x, int y, IMouseMod* mod) {
  EventScope scope(this);
  if (!mHandleMouseOver) return false;
  // Passing true lets grayed controls that want it react to hovering. The newly entered control
  // hears OnMouseOver before the previous one hears OnMouseOut.
  const int c = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y, true);
  IControl* control = mControls.Get(c);
  if (!control) return true;
  mMouseX = x;
  mMouseY = y;
  control->OnMouseOver(x, y, mod);
  // A remembered index beyond a rebuilt, shorter list names no control.
  if (mMouseOver >= 0 && mMouseOver != c) {
    IControl* previous = mControls.Get(mMouseOver);
    if (previous) previous->OnMouseOut();
  }
  mMouseOver = c;
  return true;
}

void IGraphics::OnMouseOut() {
  EventScope scope(this);
  // Every control is told, not just the hovered one, so a control's OnMouseOut must cope with
  // never having been entered.
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->OnMouseOut();
  mMouseOver = -1;
}

bool IGraphics::OnKeyDown(int x, int y, int key) {
  EventScope scope(this);
  // Index 0 is the background and gets no keys; they go to the key catcher instead. Once a control
  // has been asked, its answer is final: the catcher is not tried when it returns false.
  if (mMouseCapture > 0) {
    IControl* captured = mControls.Get(mMouseCapture);
    if (captured) return captured->OnKeyDown(x, y, key);
  } else if (mMouseCapture < 0) {
    const int c = GetMouseControlIdx(x, y);
    if (c > 0) return mControls.Get(c)->OnKeyDown(x, y, key);
  }
  return mKeyCatcher ? mKeyCatcher->OnKeyDown(x, y, key) : false;
}

// ---- Values between plug-in and controls ----

bool IGraphics::NamesParam(int paramIdx) const {
  return mPlug && paramIdx >= 0 && paramIdx < mPlug->NParams();
}

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized) {
  EventScope scope(this);
  if (!NamesParam(paramIdx)) return;
  // Controls work with normalized values, so the conversion is done once for all of them. The loop
  // does not stop at the first match, since several controls may show one parameter, as main or
  // auxiliary value.
  if (!normalized) value = mPlug->GetParam(paramIdx)->GetNormalized(value);
  for (int i = 0; i < mControls.GetSize(); ++i) {
    IControl* control = mControls.Get(i);
    if (control->ParamIdx() == paramIdx) control->SetValueFromPlug(value);
    const int aux = control->AuxParamIdx(paramIdx);
    if (aux >= 0) control->SetAuxParamValueFromPlug(aux, value);
  }
}

void IGraphics::SetControlFromPlug(int controlIdx, double normalizedValue) {
  EventScope scope(this);
  IControl* control = mControls.Get(controlIdx);
  if (control) control->SetValueFromPlug(normalizedValue);
}

void IGraphics::SetParameterFromGUI(int paramIdx, double normalizedValue) {
  EventScope scope(this);
  // This takes the user-input path, as a prompt's answer does, whereas SetParameterFromPlug uses
  // SetValueFromPlug.
  ForEachControlOf(paramIdx, [normalizedValue](IControl* c) { c->SetValueFromUserInput(normalizedValue); });
}

void IGraphics::ClampControl(int paramIdx, double lo, double hi, bool normalized) {
  if (!NamesParam(paramIdx)) return;
  if (!normalized) {
    IParam* param = mPlug->GetParam(paramIdx);
    lo = param->GetNormalized(lo);
    hi = param->GetNormalized(hi);
  }
  ForEachControlOf(paramIdx, [lo, hi](IControl* c) { c->Clamp(lo, hi); });
}

void IGraphics::HideControl(int paramIdx, bool hide) {
  EventScope scope(this);
  ForEachControlOf(paramIdx, [hide](IControl* c) { c->Hide(hide); });
}

void IGraphics::GrayOutControl(int paramIdx, bool gray) {
  EventScope scope(this);
  ForEachControlOf(paramIdx, [gray](IControl* c) { c->GrayOut(gray); });
}

// ---- Prompts ----

void IGraphics::PromptUserInput(IControl* control, IParam* param, IRECT* rect) {
  EventScope scope(this);
  if (!control || !param || !rect) return;
  char current[32] = {0};
  // A switch without display texts has nothing to list in a menu and is edited as a number.
  const bool withTexts = param->Type() == kParamKindEnum ||
                         (param->Type() == kParamKindBool && param->GetNDisplayTexts() > 0);
  if (withTexts) {
    param->GetDisplayForHost(param->Value(), false, current, true);
    current[sizeof(current) - 1] = '\0';
    IPopupMenu menu;
    const int n = param->GetNDisplayTexts();
    for (int i = 0; i < n; ++i) {
      const char* text = param->GetDisplayText(i);
      IPopupMenuItem* item = menu.AddItem(text);
      if (std::strcmp(text, current) == 0) item->SetChecked(true);
    }
    IPopupMenu* chosen = CreateIPopupMenu(&menu, rect);
    // The item's index serves as the parameter value, so index 2 becomes GetNormalized(2.0). A
    // null menu means no choice was made, and the value stays.
    if (chosen) control->SetValueFromUserInput(param->GetNormalized(static_cast<double>(chosen->GetChosenItemIdx())));
  } else {
    param->GetDisplayForHost(param->Value(), false, current, false);
    current[sizeof(current) - 1] = '\0';
    CreateTextEntry(control, control->GetText(), rect, current, param);
  }
}

void IGraphics::SetFromStringAfterPrompt(IControl* control, IParam* param, const char* text) {
  EventScope scope(this);
  if (!control || !param) return;
  double v = 0.0;
  if (param->Type() == kParamKindBool || param->Type() == kParamKindEnum) {
    int mapped = 0;
    // A text that matches no display text leaves v at 0.0, and that value is then applied.
    if (text && param->MapDisplayText(text, &mapped)) v = mapped;
  } else {
    // A text with no number, or a number that is not finite, changes nothing.
    if (!ParseTypedNumber(text, &v)) return;
    // The user types what the display shows, so the sign is turned back: 12 typed is stored as
    // -12.
    if (param->GetNegateDisplay()) v = -v;
  }
  control->SetValueFromUserInput(param->GetNormalized(v));
}

void IGraphics::ApplyTextEntry(IControl* control, IParam* param, const char* text) {
  // SetFromStringAfterPrompt opens a second scope inside this one; a resize asked for there is
  // held by the outermost scope and runs after both have closed.
  EventScope scope(this);
  if (param) SetFromStringAfterPrompt(control, param, text);
  else if (control) control->TextFromTextEntry(text ? text : "");
}

// ---- Others ----

void IGraphics::OnGUIIdle() {
  EventScope scope(this);
  for (int i = 0; i < mControls.GetSize(); ++i) mControls.Get(i)->OnGUIIdle();
}

void IGraphics::AssignParamNameToolTips() {
  for (int i = 0; i < mControls.GetSize(); ++i) {
    IControl* control = mControls.Get(i);
    IParam* param = control->GetBoundParam();
    if (param) control->SetTooltip(param->GetNameForHost());
  }
}

int IGraphics::GetParamIdxForPTAutomation(int x, int y) {
  const int c = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y);
  IControl* control = mControls.Get(c);
  // A miss or the background gives -1. The result is also kept for
  // GetLastClickedParamForPTAutomation.
  mLastClickedParam = (c <= 0 || !control) ? -1 : control->ParamIdx();
  return mLastClickedParam;
}

int IGraphics::GetLastClickedParamForPTAutomation() {
  const int last = mLastClickedParam;
  // Reading consumes the value: a second call returns -1 until GetParamIdxForPTAutomation stores
  // another.
  mLastClickedParam = -1;
  return last;
}

// The native text entry: an edit window over a control, whose typed text
// the editor's timer applies (or discards) at its next tick.
#include <cstring>

#include "IGraphicsWin.h"
#include "IParam.h"

namespace {

// Parameters of whole numbers take signs and digits, doubles also a point;
// a parameter without a kind takes anything.
bool CharacterFitsParam(const IParam* param, WPARAM c) {
  switch (param->Type()) {
    case kParamKindBool:
    case kParamKindInt:
    case kParamKindEnum: return c == '+' || c == '-' || (c >= '0' && c <= '9');
    case kParamKindDouble: return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
    default: return true;
  }
}

DWORD EditAlignStyle(int align) {
  switch (align) {
    case kTextAlignLeft: return ES_LEFT;
    case kTextAlignRight: return ES_RIGHT;
    default: return ES_CENTER;
  }
}

}  // namespace

void IGraphicsWin::CreateTextEntry(IControl* control, IText* style, IRECT* rect, const char* str, IParam* param) {
  if (!control || mTextEntryWnd || !rect) return;
  IText fallback;
  const IText* text = style ? style : &fallback;
  const DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_MULTILINE | EditAlignStyle(text->mAlign);
  // One pixel larger than the rectangle each way, so the field covers it.
  mTextEntryWnd = CreateWindowExA(0, "EDIT", str ? str : "", editStyle, rect->L, rect->T, rect->W() + 1,
                                  rect->H() + 1, mEditorWnd, reinterpret_cast<HMENU>(INT_PTR{kTextEntryCtrlId}),
                                  mModuleInstance, nullptr);
  if (!mTextEntryWnd) return;

  mTextEntryFont = CreateFontA(text->mSize, 0, 0, 0, text->mStyle == kTextStyleBold ? FW_BOLD : 0,
                               text->mStyle == kTextStyleItalic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, text->mFont);
  SendMessageA(mTextEntryWnd, EM_LIMITTEXT, static_cast<WPARAM>(control->GetTextEntryLength()), 0);
  SendMessageA(mTextEntryWnd, WM_SETFONT, reinterpret_cast<WPARAM>(mTextEntryFont), FALSE);
  SendMessageA(mTextEntryWnd, EM_SETSEL, 0, -1);
  SetFocus(mTextEntryWnd);
  // Replaced only after the focus moved: that first focus change is the
  // field's own and leaves the entry state as it is.
  mTextEntryPrevProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(mTextEntryWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextEntryProc)));
  mTextEntryParam = param;
  mTextEntryControl = control;
}

LRESULT CALLBACK IGraphicsWin::TextEntryProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  IGraphicsWin* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(GetParent(wnd), GWLP_USERDATA));
  if (!editor || wnd != editor->mTextEntryWnd) return DefWindowProcA(wnd, msg, wParam, lParam);
  return editor->HandleTextEntryMessage(wnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleTextEntryMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HideTooltip();
  switch (msg) {
    case WM_SETFOCUS: mTextEntryState = kTextEntryEditing; break;
    case WM_KILLFOCUS: mTextEntryState = kTextEntryCommit; break;
    case WM_GETDLGCODE:
      if (!mTextEntryParam) {
        // Free text keeps Return for itself when it sits in a dialog.
        LRESULT code = CallWindowProcA(mTextEntryPrevProc, wnd, msg, wParam, lParam);
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (wParam == VK_RETURN && key && key->message == WM_KEYDOWN) code |= DLGC_WANTALLKEYS;
        return code;
      }
      break;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        mTextEntryState = kTextEntryCommit;
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        mTextEntryState = kTextEntryCancel;
        return 0;
      }
      break;
    case WM_CHAR:
      if (mTextEntryParam && wParam != VK_BACK && !CharacterFitsParam(mTextEntryParam, wParam)) return 0;
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 1 && mTextEntryWnd) {
        mTextEntryState = kTextEntryCommit;
        return 0;
      }
      break;
    default: break;
  }
  return CallWindowProcA(mTextEntryPrevProc, wnd, msg, wParam, lParam);
}

void IGraphicsWin::EndTextEntry(bool apply) {
  if (!mTextEntryWnd) return;
  char typed[32] = {0};  // at most 31 characters are applied
  IControl* control = apply ? mTextEntryControl : nullptr;
  IParam* param = mTextEntryParam;
  if (control) {
    GetWindowTextA(mTextEntryWnd, typed, sizeof(typed));
    typed[sizeof(typed) - 1] = '\0';
  }
  // The entry is closed before its text is applied: the control's handler
  // may open another entry or rebuild the editor, and finds none open.
  SetWindowLongPtrA(mTextEntryWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mTextEntryPrevProc));
  DestroyWindow(mTextEntryWnd);
  if (mTextEntryFont) DeleteObject(mTextEntryFont);
  mTextEntryFont = nullptr;
  mTextEntryWnd = nullptr;
  mTextEntryParam = nullptr;
  mTextEntryControl = nullptr;
  mTextEntryPrevProc = nullptr;
  mTextEntryState = kTextEntryNone;
  if (control) ApplyTextEntry(control, param, typed);
}

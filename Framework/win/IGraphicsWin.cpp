// The editor window: its class, opening and closing, the window procedure,
// the redraw timer, painting and resizing.
#include "IGraphicsWin.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstring>

#include "IPluginBase.h"
#include "Raster.h"

namespace {

// Shared by every editor of the process; all of them live on the thread of
// the host's windows, so no lock guards these.
int s_wndClassUseCount = 0;
double s_editorFPS = 25.0;

// A window destroyed with its host's frame still exists while its last
// message runs, so its class cannot be unregistered there; a thread timer
// does it as soon as the thread's messages are pumped again.
UINT_PTR s_classReleaseTimer = 0;
HINSTANCE s_classReleaseModule = nullptr;

void ReleaseClassIfUnused(HINSTANCE module) {
  if (s_wndClassUseCount == 0) UnregisterClassA(IGraphicsWin::kWindowClassName, module);
}

void CancelClassRelease() {
  if (!s_classReleaseTimer) return;
  KillTimer(nullptr, s_classReleaseTimer);
  s_classReleaseTimer = 0;
}

void CALLBACK ReleaseClassLater(HWND, UINT, UINT_PTR, DWORD) {
  CancelClassRelease();
  ReleaseClassIfUnused(s_classReleaseModule);
}

void ScheduleClassRelease(HINSTANCE module) {
  if (s_wndClassUseCount != 0 || s_classReleaseTimer) return;
  s_classReleaseModule = module;
  s_classReleaseTimer = SetTimer(nullptr, 0, 0, ReleaseClassLater);
}

bool RegisterEditorClass(HINSTANCE module) {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = IGraphicsWin::PlugWindowProc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = IGraphicsWin::kWindowClassName;
  return RegisterClassA(&wc) != 0;
}

// Virtual keys the editor understands, as its key codes; -1 for the rest,
// which go on to the host. Only the upper-case range holds the letter keys:
// 0x61..0x7A are the keypad digits, its operators and F1..F11.
int KeyCodeFromVirtualKey(WPARAM vk) {
  switch (vk) {
    case VK_SPACE: return kKeySpace;
    case VK_UP: return kKeyUp;
    case VK_DOWN: return kKeyDown;
    case VK_LEFT: return kKeyLeft;
    case VK_RIGHT: return kKeyRight;
    default: break;
  }
  if (vk >= '0' && vk <= '9') return static_cast<int>(vk - '0') + kKeyDigit0;
  if (vk >= 'A' && vk <= 'Z') return static_cast<int>(vk - 'A') + kKeyA;
  return -1;
}

void SizeWindowBy(HWND wnd, int w, int h) {
  SetWindowPos(wnd, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

}  // namespace

int IGraphicsWin::WindowClassUseCount() { return s_wndClassUseCount; }

IGraphicsWin::IGraphicsWin(IPluginBase* plug, int width, int height, int fps)
    : IGraphics(plug, width, height, fps) {}

IGraphicsWin::~IGraphicsWin() {
  CloseWindow();
  // No timer of the library may outlive it: the release happens now, with
  // every window of the class gone.
  if (s_classReleaseTimer) {
    CancelClassRelease();
    ReleaseWindowClass();
  }
  delete[] mCustomColors;
}

// ---- Opening and closing ----

void* IGraphicsWin::OpenWindow(void* parent) {
  HWND parentWnd = static_cast<HWND>(parent);
  mParentWnd = parentWnd;
  int x = 0, y = 0, w = mWidth, h = mHeight;
  if (mEditorWnd) {
    // A re-open keeps the place and size of the window it replaces.
    RECT r = {}, pr = {};
    GetWindowRect(mEditorWnd, &r);
    GetWindowRect(parentWnd, &pr);
    x = r.left - pr.left;
    y = r.top - pr.top;
    w = r.right - r.left;
    h = r.bottom - r.top;
    CloseWindow();
  }

  if (s_wndClassUseCount++ == 0) {
    CancelClassRelease();  // a class still registered for a dead window is simply used again
    RegisterEditorClass(mModuleInstance);
  }
  s_editorFPS = static_cast<double>(mFPS);
  mEditorWnd = CreateWindowExA(0, kWindowClassName, "Plugin", WS_CHILD | WS_VISIBLE, x, y, w, h, parentWnd,
                               nullptr, mModuleInstance, this);
  if (!mEditorWnd) {
    --s_wndClassUseCount;
    ReleaseWindowClass();
  } else {
    SetAllControlsDirty();
  }

  if (!mEditorWnd) return nullptr;
  if (mEnableTooltips) CreateTooltipWindow();
  return mEditorWnd;
}

void IGraphicsWin::CreateTooltipWindow() {
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
  if (InitCommonControlsEx(&icc)) {
    mTooltipWnd = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mEditorWnd, nullptr,
                                  mModuleInstance, nullptr);
  }
  if (!mTooltipWnd) {
    mEnableTooltips = false;
    return;
  }
  SetWindowPos(mTooltipWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TOOLINFOA ti = {};
  ti.cbSize = sizeof(ti);
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = mEditorWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(mEditorWnd);
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(mTooltipWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

void IGraphicsWin::CloseWindow() {
  if (!mEditorWnd) return;
  if (mTooltipWnd) DestroyWindow(mTooltipWnd);
  // The destruction's last message forgets the window and what went with it
  // (ForgetEditorWindow); the class can only go once the window is gone.
  mClosing = true;
  DestroyWindow(mEditorWnd);
  mClosing = false;
  if (mEditorWnd) ForgetEditorWindow();  // a handle that was already dead
  ReleaseWindowClass();
}

void IGraphicsWin::ReleaseWindowClass() { ReleaseClassIfUnused(mModuleInstance); }

void IGraphicsWin::ForgetEditorWindow() {
  // The edit window and the tooltip die with the editor window. An open
  // entry goes unapplied: its fields must not outlive the edit window, or
  // the next window would take a dead handle for an open entry and apply an
  // empty text at its first click.
  if (mTextEntryWnd) EndTextEntry(false);
  mTooltipWnd = nullptr;
  mTooltipShown = false;
  mTooltipControlIdx = -1;
  mEditorWnd = nullptr;
  --s_wndClassUseCount;
}

// ---- The window procedure ----

IMouseMod IGraphicsWin::MouseModFromWParam(WPARAM wParam) {
  return IMouseMod((wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0, (wParam & MK_SHIFT) != 0,
                   (wParam & MK_CONTROL) != 0, GetKeyState(VK_MENU) < 0);
}

LRESULT CALLBACK IGraphicsWin::PlugWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    SetTimer(wnd, kEditorTimerId, static_cast<UINT>(1000.0 / s_editorFPS), nullptr);
    SetFocus(wnd);
    return 0;
  }
  IGraphicsWin* editor = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (!editor || wnd != editor->mEditorWnd) return DefWindowProcA(wnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // The window's very last message, also when the host destroys its own
    // frame without closing the editor first: from here on the editor is
    // closed, and the next open makes a new window in place of a dead one.
    editor->ForgetEditorWindow();
    if (!editor->mClosing) ScheduleClassRelease(editor->mModuleInstance);
    return DefWindowProcA(wnd, msg, wParam, lParam);
  }
  return editor->HandleMessage(wnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (mTextEntryWnd && mTextEntryState == kTextEntryEditing) {
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
      mTextEntryState = kTextEntryCancel;
      return 0;
    }
    return DefWindowProcA(wnd, msg, wParam, lParam);
  }

  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;

    case WM_PAINT: {
      RECT r;
      if (GetUpdateRect(wnd, &r, FALSE)) {
        IRECT dirty(r.left, r.top, r.right, r.bottom);
        Draw(&dirty);
        // A pass that reaches no DrawScreen (an editor without controls)
        // must still validate, or paint messages would come forever and
        // starve the timer.
        ValidateRect(wnd, &r);
      }
      return 0;
    }

    case WM_CLOSE: CloseWindow(); return 0;

    case WM_KEYDOWN: return OnKeyDownMessage(wnd, msg, wParam, lParam);

    case WM_KEYUP:
      SendMessageA(GetAncestor(wnd, GA_ROOT), msg, wParam, lParam);
      return DefWindowProcA(wnd, msg, wParam, lParam);

    case WM_TIMER:
      if (wParam == kEditorTimerId) OnTimerTick();
      return 0;

    case WM_CTLCOLOREDIT: {
      if (!mTextEntryControl) return 0;
      const IText* text = mTextEntryControl->GetText();
      HDC dc = reinterpret_cast<HDC>(wParam);
      const COLORREF bg = RGB(text->mTextEntryBGColor.R, text->mTextEntryBGColor.G, text->mTextEntryBGColor.B);
      SetBkColor(dc, bg);
      SetTextColor(dc, RGB(text->mTextEntryFGColor.R, text->mTextEntryFGColor.G, text->mTextEntryFGColor.B));
      SetBkMode(dc, OPAQUE);
      // The brush fills the field beyond the text: the same colour, so the
      // whole field shows the entry's background.
      SetDCBrushColor(dc, bg);
      return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }

    case WM_MOUSEMOVE: {
      IMouseMod mod = MouseModFromWParam(wParam);
      if (wParam & (MK_LBUTTON | MK_RBUTTON)) {
        if (GetCapture() == wnd && !mTextEntryWnd) OnMouseDrag(x, y, &mod);
      } else if (OnMouseOver(x, y, &mod)) {
        TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, wnd, HOVER_DEFAULT};
        if (mEnableTooltips && mMouseOver != mTooltipControlIdx) {
          mTooltipControlIdx = mMouseOver;
          HideTooltip();
          if (mMouseOver >= 0) tme.dwFlags |= TME_HOVER;
        }
        TrackMouseEvent(&tme);
      }
      return 0;
    }

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      HideTooltip();
      if (mTextEntryWnd) {
        mTextEntryState = kTextEntryCommit;  // a click beside the field applies it
        return 0;
      }
      SetFocus(wnd);
      SetCapture(wnd);
      IMouseMod mod = MouseModFromWParam(wParam);
      OnMouseDown(x, y, &mod);
      return 0;
    }

    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      ReleaseCapture();
      IMouseMod mod = MouseModFromWParam(wParam);
      OnMouseUp(x, y, &mod);
      return 0;
    }

    case WM_LBUTTONDBLCLK: {
      IMouseMod mod = MouseModFromWParam(wParam);
      if (OnMouseDblClick(x, y, &mod)) SetCapture(wnd);
      return 0;
    }

    case WM_MOUSEWHEEL: {
      if (mTextEntryWnd) {
        mTextEntryState = kTextEntryCancel;
        return 0;
      }
      RECT r = {};
      GetWindowRect(wnd, &r);  // the wheel's position is on the screen
      IMouseMod mod = MouseModFromWParam(GET_KEYSTATE_WPARAM(wParam));
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      OnMouseWheel(x - r.left, y - r.top, &mod, notches);
      return 0;
    }

    case WM_MOUSEHOVER: {
      IControl* control = GetControl(mTooltipControlIdx);
      if (control) {
        SetTooltipText(control->GetTooltip());
        mTooltipShown = true;
      }
      return 0;
    }

    case WM_MOUSELEAVE:
      HideTooltip();
      OnMouseOut();
      return 0;

    default: return DefWindowProcA(wnd, msg, wParam, lParam);
  }
}

LRESULT IGraphicsWin::OnKeyDownMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int code = KeyCodeFromVirtualKey(wParam);
  if (code >= 0) {
    POINT p = {};
    GetCursorPos(&p);
    ScreenToClient(wnd, &p);
    if (OnKeyDown(p.x, p.y, code)) return 0;
  }
  SendMessageA(GetAncestor(wnd, GA_ROOT), msg, wParam, lParam);
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

void IGraphicsWin::OnTimerTick() {
  if (mTextEntryWnd && mTextEntryState != kTextEntryNone) {
    if (mTextEntryState == kTextEntryCommit || mTextEntryState == kTextEntryCancel)
      EndTextEntry(mTextEntryState == kTextEntryCommit);
    else mTextEntryState = kTextEntryNone;
    return;
  }
  IRECT dirty;
  if (!IsDirty(&dirty)) return;
  RECT r = {dirty.L, dirty.T, dirty.R, dirty.B};
  InvalidateRect(mEditorWnd, &r, FALSE);
  if (mTextEntryWnd) {
    // The paint leaves the edit window's control alone.
    const IRECT* c = mTextEntryControl->GetRECT();
    RECT cr = {c->L, c->T, c->R, c->B};
    ValidateRect(mEditorWnd, &cr);
    UpdateWindow(mEditorWnd);
    mTextEntryState = kTextEntryRepainted;
  } else {
    UpdateWindow(mEditorWnd);
  }
}

// ---- Painting and resizing ----

bool IGraphicsWin::DrawScreen(IRECT* r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(mEditorWnd, &ps);
  if (dc && r && mDrawBitmap && mDrawBitmap->getDC())
    BitBlt(dc, r->L, r->T, r->W(), r->H(), mDrawBitmap->getDC(), r->L, r->T, SRCCOPY);
  EndPaint(mEditorWnd, &ps);
  return true;
}

bool IGraphicsWin::IsChildStyleWindow(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return false;
  const LONG style = GetWindowLongA(wnd, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(wnd, GWL_EXSTYLE);
  return (style & WS_CHILD) && !(exStyle & WS_EX_MDICHILD);
}

void IGraphicsWin::ApplyResize(int w, int h) {
  if (w == mWidth && h == mHeight) return;
  const int dw = w - mWidth, dh = h - mHeight;
  // An open entry belongs to a control the rebuild deletes; closed now, so
  // no later message reads that control's colours or applies text to it.
  EndTextEntry(false);
  IGraphics::ApplyResize(w, h);
  if (!mEditorWnd) return;

  RECT r = {};
  GetWindowRect(mEditorWnd, &r);
  HWND parent = nullptr, grandparent = nullptr;
  RECT pr = {}, gr = {};
  if (IsChildStyleWindow(mEditorWnd)) {
    parent = GetParent(mEditorWnd);
    GetWindowRect(parent, &pr);
    if (IsChildStyleWindow(parent)) {
      grandparent = GetParent(parent);
      GetWindowRect(grandparent, &gr);
    }
  }
  SizeWindowBy(mEditorWnd, r.right - r.left + dw, r.bottom - r.top + dh);
  const EAPI api = mPlug->GetAPI();
  if (api != kApiVST3 && api != kApiRTAS) {
    if (parent) SizeWindowBy(parent, pr.right - pr.left + dw, pr.bottom - pr.top + dh);
    if (grandparent) SizeWindowBy(grandparent, gr.right - gr.left + dw, gr.bottom - gr.top + dh);
  }
  RECT all = {0, 0, mWidth, mHeight};
  InvalidateRect(mEditorWnd, &all, FALSE);
}

// ---- Pointer and tooltips ----

void IGraphicsWin::HideMouseCursor() {
  if (mCursorHidden) return;
  POINT p = {};
  GetCursorPos(&p);
  mHiddenCursorX = p.x;
  mHiddenCursorY = p.y;
  ShowCursor(FALSE);
  mCursorHidden = true;
}

void IGraphicsWin::ShowMouseCursor() {
  if (!mCursorHidden) return;
  SetCursorPos(mHiddenCursorX, mHiddenCursorY);
  ShowCursor(TRUE);
  mCursorHidden = false;
}

void IGraphicsWin::SetTooltipText(const char* text) {
  if (!mTooltipWnd) return;
  TOOLINFOA ti = {};
  ti.cbSize = sizeof(ti);
  ti.hwnd = mEditorWnd;
  ti.uId = reinterpret_cast<UINT_PTR>(mEditorWnd);
  ti.lpszText = const_cast<char*>(text);
  SendMessageA(mTooltipWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}

void IGraphicsWin::HideTooltip() {
  if (!mTooltipShown) return;
  SetTooltipText(nullptr);
  mTooltipShown = false;
}

// ---- The host's main window ----

void IGraphicsWin::GetWindowClassName(HWND wnd, KitString* out) {
  char name[129] = {0};
  GetClassNameA(wnd, name, sizeof(name));
  out->Set(name);
}

BOOL CALLBACK IGraphicsWin::EnumMainWindowProc(HWND wnd, LPARAM editorParam) {
  IGraphicsWin* editor = reinterpret_cast<IGraphicsWin*>(editorParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != editor->mProcessId) return TRUE;
  KitString cls;
  GetWindowClassName(wnd, &cls);
  if (std::strcmp(cls.Get(), editor->mHostMainWndClass.Get()) != 0) return TRUE;
  editor->mHostMainWnd = wnd;
  return FALSE;
}

HWND IGraphicsWin::GetHostMainWindow() {
  if (mHostMainWnd) return mHostMainWnd;
  if (mParentWnd) {
    HWND top = mParentWnd;
    for (HWND up = GetParent(top); up; up = GetParent(top)) top = up;
    mHostMainWnd = top;
    GetWindowClassName(top, &mHostMainWndClass);
  } else if (!mHostMainWndClass.IsEmpty()) {
    mProcessId = GetCurrentProcessId();
    EnumWindows(EnumMainWindowProc, reinterpret_cast<LPARAM>(this));
  }
  return mHostMainWnd;
}

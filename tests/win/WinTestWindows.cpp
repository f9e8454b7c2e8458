/*
 * Gives the tests a host frame, a message pump, window measurements and a way to answer modal
 * dialogs. Everything runs on the test's own thread: windows and timers make progress only while
 * some loop dispatches messages, be it PumpMessages or the loop of a modal dialog. ModalHand
 * relies on this, as its timer calls HandTick from whichever loop is running.
 */
#include "WinTestWindows.h"

namespace {

// A top-level window's user data is the list its keys go to.
LRESULT CALLBACK HostProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null for the container, and for the top window until the constructor has set it; keys arriving
  // then are passed on unrecorded.
  auto* keys = reinterpret_cast<std::vector<TestHostWindow::Key>*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && keys) keys->push_back({msg, wParam});
  return DefWindowProcA(wnd, msg, wParam, lParam);
}

const char* HostClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "QdTestHostWindow";
    RegisterClassA(&wc);
    registered = true;
  }
  return "QdTestHostWindow";
}

// Kept at file level because a timer callback carries no pointer of ours. One ModalHand at a time
// can therefore be in use.
ModalHand::Answer gAnswer;
bool gAnswered = false;

void CALLBACK HandTick(HWND, UINT, UINT_PTR, DWORD) {
  // Ticks go on after the answer until the hand is destroyed, so this check keeps a later dialog
  // from being answered too.
  if (gAnswered || !gAnswer) return;
  gAnswered = gAnswer(FindThreadDialog());
}

}  // namespace

TestHostWindow::TestHostWindow(int containerW, int containerH) {
  mTop = CreateWindowExA(0, HostClass(), "QD test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                         containerW + 200, containerH + 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  mContainer = CreateWindowExA(0, HostClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, containerW, containerH, mTop,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(mTop, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&mKeysAtTop));
  PumpMessages(20);
}

TestHostWindow::~TestHostWindow() {
  // Takes the container and any editor window in it along, since destroying a window destroys its
  // children.
  DestroyWindow(mTop);
  PumpMessages(10);
}

TestHostWindow& TestHostWindow::Shared(int containerW, int containerH) {
  // The sizes given here matter to the first call alone; the two SetWindowPos calls below bring
  // the frame to each caller's size.
  static TestHostWindow* shared = new TestHostWindow(containerW, containerH);  // lives to the process's end
  SetWindowPos(shared->mTop, nullptr, 40, 40, containerW + 200, containerH + 200, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(shared->mContainer, nullptr, 10, 10, containerW, containerH, SWP_NOZORDER | SWP_NOACTIVATE);
  shared->ClearKeys();
  return *shared;
}

const std::vector<TestHostWindow::Key>& TestHostWindow::KeysAtTop() const { return mKeysAtTop; }
void TestHostWindow::ClearKeys() { mKeysAtTop.clear(); }

void PumpMessages(int ms) {
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // The signed difference keeps the comparison right when the tick count wraps. With end at 4
    // just past the wrap and the count at 0xFFFFFFF8, the difference is -12, so the loop goes on.
    // The body runs at least once, even for 0 ms.
    Sleep(2);
  } while (static_cast<LONG>(GetTickCount() - end) < 0);
}

RECT WindowRectInParent(HWND wnd) {
  RECT r = {};
  GetWindowRect(wnd, &r);
  HWND parent = GetParent(wnd);
  // A RECT is laid out as two POINTs, so both corners are converted in one call. Without a parent
  // the screen coordinates stay.
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

SIZE OuterSize(HWND wnd) {
  RECT r = {};
  GetWindowRect(wnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

std::string ClassNameOf(HWND wnd) {
  char name[256] = {0};
  GetClassNameA(wnd, name, sizeof(name));
  return name;
}

COLORREF ScreenPixel(HWND wnd, int x, int y) {
  // Copied out of the window's device context into a bitmap of our own, so
  // the test reads what the window shows.
  HDC wndDC = GetDC(wnd);
  HDC memDC = CreateCompatibleDC(wndDC);
  HBITMAP bmp = CreateCompatibleBitmap(wndDC, 1, 1);
  HGDIOBJ old = SelectObject(memDC, bmp);
  BitBlt(memDC, 0, 0, 1, 1, wndDC, x, y, SRCCOPY);
  const COLORREF c = GetPixel(memDC, 0, 0);
  // A bitmap must not be deleted while selected into a device context, so the old one goes back
  // first.
  SelectObject(memDC, old);
  DeleteObject(bmp);
  DeleteDC(memDC);
  ReleaseDC(wnd, wndDC);
  return c;
}

ModalHand::ModalHand(Answer answer) {
  gAnswer = std::move(answer);
  gAnswered = false;
  // With no window given, the system picks the timer's id, which the destructor needs to stop it.
  mTimer = SetTimer(nullptr, 0, 30, HandTick);
}

ModalHand::~ModalHand() {
  KillTimer(nullptr, mTimer);
  gAnswer = nullptr;
}

bool ModalHand::Answered() const { return gAnswered; }

namespace {
BOOL CALLBACK FindDialogProc(HWND wnd, LPARAM found) {
  if (IsWindowVisible(wnd) && ClassNameOf(wnd) == "#32770") {
    *reinterpret_cast<HWND*>(found) = wnd;
    // FALSE ends the enumeration at the first match, so found keeps that window.
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND FindThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string WindowText(HWND wnd) {
  char text[512] = {0};
  GetWindowTextA(wnd, text, sizeof(text));
  return text;
}

#pragma once
// What the Windows layer's tests need of a host: a top-level window of the
// tests' own with a child-style container the editor opens in, a message
// pump, the screen's pixels of a window, and a hand that answers the modal
// dialogs the layer shows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A host's editor frame: a top-level window and a child-style container in
// it. Both record the keys that reach them.
class TestHostWindow {
 public:
  TestHostWindow(int containerW = 400, int containerH = 300);
  ~TestHostWindow();
  // One frame for the whole test program (making a top-level window under
  // wine takes a while), put back to the given container size and cleared
  // of recorded keys.
  static TestHostWindow& Shared(int containerW = 400, int containerH = 300);
  TestHostWindow(const TestHostWindow&) = delete;
  TestHostWindow& operator=(const TestHostWindow&) = delete;

  HWND Top() const { return mTop; }
  HWND Container() const { return mContainer; }

  struct Key {
    UINT msg;
    WPARAM vk;
  };
  // Key messages the top-level window received.
  const std::vector<Key>& KeysAtTop() const;
  void ClearKeys();

 private:
  HWND mTop = nullptr;
  HWND mContainer = nullptr;
  std::vector<Key> mKeysAtTop;
};

// Dispatches the thread's messages for about ms milliseconds.
void PumpMessages(int ms);

// The window's position in its parent's client area and its outer size.
RECT WindowRectInParent(HWND wnd);
SIZE OuterSize(HWND wnd);
std::string ClassNameOf(HWND wnd);

// The colour shown at a client point of the window, as 0x00BBGGRR.
COLORREF ScreenPixel(HWND wnd, int x, int y);
inline COLORREF Rgb(int r, int g, int b) { return RGB(r, g, b); }

// Answers the next modal window of this thread (a message box, menu or
// dialog) while the code under test waits in it: each tick the hand is
// given the thread's newest dialog window (null while none is up, or for a
// menu) and returns true once it has answered.
class ModalHand {
 public:
  using Answer = std::function<bool(HWND dialog)>;
  explicit ModalHand(Answer answer);
  ~ModalHand();
  ModalHand(const ModalHand&) = delete;
  ModalHand& operator=(const ModalHand&) = delete;
  bool Answered() const;

 private:
  UINT_PTR mTimer = 0;
};

// The thread's visible dialog window ("#32770"), null when none is open.
HWND FindThreadDialog();
std::string WindowText(HWND wnd);

// Window messages reaching the editor's controls and the host.
#include <gtest/gtest.h>

#include "WinEditorPlugin.h"
#include "WinTestWindows.h"

namespace {

// An editor with a control bound to Gain at {100, 50, 160, 66} and a key
// catcher, open in a host window.
struct OpenEditor {
  TestHostWindow& host = TestHostWindow::Shared();
  // Both pointers are declared ahead of plug because its lambda assigns them. Members initialise
  // in declaration order, so placed after plug their nullptr initialisers could wipe out what the
  // lambda had stored.
  ModControl* control = nullptr;
  RecordingControl* catcher = nullptr;
  // The lambda captures this, so an OpenEditor has to stay where it was built. The controls made
  // with new are handed to the graphics object, and the tests keep plain pointers for reading
  // their records.
  WinEditorPlugin plug{[this](WinEditorPlugin* p, IGraphicsWin* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    control = new ModControl(p, IRECT(100, 50, 160, 66), kGain);
    g->AttachControl(control);
    catcher = new RecordingControl(p, IRECT());
    g->AttachKeyCatcher(catcher);
  }};
  HWND wnd = nullptr;

  OpenEditor() {
    // The recorder is shared by all editors, so it is emptied before opening; GestureEvents() then
    // covers this editor alone.
    HostRecorder::Get().Clear();
    // A constructor cannot use the ASSERT macros, so a failed open is recorded and the test
    // carries on.
    EXPECT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
    wnd = plug.Window();
  }
  // Closing here runs before the members are destroyed, so the window goes while plug and its
  // controls still exist.
  ~OpenEditor() { plug.Dispatch(effEditClose); }
  // SendMessage returns after the window procedure has handled the message, so a test can check
  // the result on the next line without pumping.
  LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return SendMessageA(wnd, msg, w, l); }
  // The wheel reports its position on the screen.
  LPARAM ScreenPoint(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(wnd, &p);
    return MAKELPARAM(p.x, p.y);
  }
};

TEST(WinInputRouting, ButtonsReachTheControlWithModifiersAndHostGestures) {
  struct Case {
    UINT down, up;
    WPARAM downKeys;
    // Flags expected on the press. The middle button has none of its own here: its event arrives
    // with all four false.
    bool l, r, s, c;
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, true, false, false, false},
      {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, false, true, false, false},
      {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, false, false, false, false},
      {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT, true, false, true, false},
      {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_CONTROL, true, false, false, true},
  };
  // A fresh editor for each case keeps mEvents down to that case's press and release.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downKeys);
    OpenEditor ed;
    ed.Send(c.down, c.downKeys, ClientPoint(110, 55));
    EXPECT_EQ(GetCapture(), ed.wnd);
    EXPECT_EQ(GetFocus(), ed.wnd);
    ed.Send(c.up, 0, ClientPoint(112, 57));
    EXPECT_EQ(GetCapture(), nullptr);  // the release frees the capture
    ASSERT_EQ(ed.control->mEvents.size(), 2u);
    EXPECT_EQ(ed.control->mEvents[0].kind, 'd');
    EXPECT_EQ(ed.control->mEvents[0].x, 110);
    EXPECT_EQ(ed.control->mEvents[0].y, 55);
    EXPECT_EQ(ed.control->mEvents[1].kind, 'u');
    EXPECT_EQ(ed.control->mEvents[1].x, 112);
    // mMods runs parallel to mEvents: entry 0 belongs to the press, entry 1 to the release.
    const IMouseMod& m = ed.control->mMods[0];
    EXPECT_EQ(m.L, c.l);
    EXPECT_EQ(m.R, c.r);
    EXPECT_EQ(m.S, c.s);
    EXPECT_EQ(m.C, c.c);
    EXPECT_FALSE(ed.control->mMods[1].L);  // no button is held after the release
    const std::vector<HostEvent> gestures = GestureEvents();
    // GestureEvents() can also return automation entries, so a size of two shows that this press
    // changed no parameter.
    ASSERT_EQ(gestures.size(), 2u);
    EXPECT_EQ(gestures[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(gestures[1].opcode, audioMasterEndEdit);
    EXPECT_EQ(gestures[0].index, kGain);
  }
}

TEST(WinInputRouting, DragWithCaptureReportsMovementAndDoubleClickReachesControl) {
  OpenEditor ed;
  ed.Send(WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(110, 55));
  // Drag distances count from the previous position, not from the press: (110, 55) to (115, 58)
  // gives 5, 3, and going on to (112, 70) gives -3, 12.
  ed.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(115, 58));
  ed.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(115, 58));  // no movement: no drag
  ed.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(112, 70));  // beyond the control, still captured
  ed.Send(WM_LBUTTONUP, 0, ClientPoint(112, 70));
  // Without the capture a held button drags nothing.
  ed.Send(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(120, 60));
  ed.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, ClientPoint(120, 60));
  const auto& ev = ed.control->mEvents;
  // The five are press, two drags, release and double click. The repeated move and the one after
  // the release left no entry.
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[1].kind, 'g');
  EXPECT_EQ(ev[1].a, 5);
  EXPECT_EQ(ev[1].b, 3);
  EXPECT_EQ(ev[2].kind, 'g');
  EXPECT_EQ(ev[2].a, -3);
  EXPECT_EQ(ev[2].b, 12);
  EXPECT_EQ(ev[3].kind, 'u');
  EXPECT_EQ(ev[4].kind, 'c');
  EXPECT_EQ(ev[4].x, 120);
}

TEST(WinInputRouting, WheelNotchesAreWholeMultiplesOf120AtTheClientPosition) {
  struct Case {
    short delta;
    int notches;
  };
  // Division by 120 drops the remainder towards zero: -359 gives -2, not -3, and -60 gives 0, not
  // -1. A turn of zero notches is still delivered as an event.
  const Case cases[] = {{120, 1}, {-120, -1}, {60, 0}, {-60, 0}, {240, 2}, {-359, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    OpenEditor ed;
    // The delta travels in the high word, where a negative value keeps its 16-bit pattern. The
    // point goes in as screen coordinates and must come out as client coordinates, (130, 60).
    ed.Send(WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), ed.ScreenPoint(130, 60));
    ASSERT_EQ(ed.control->mEvents.size(), 1u);
    EXPECT_EQ(ed.control->mEvents[0].kind, 'w');
    EXPECT_EQ(ed.control->mEvents[0].x, 130);
    EXPECT_EQ(ed.control->mEvents[0].y, 60);
    EXPECT_EQ(ed.control->mEvents[0].a, c.notches);
  }
}

TEST(WinInputRouting, MappedKeysReachTheEditorAndTheRestReachTheHostsTopWindow) {
  struct Case {
    WPARAM vk;
    int code;  // -1: not the editor's
  };
  // Digits and letters are probed at both ends of their ranges. The numeric pad's 1 is not treated
  // as the digit 1.
  const Case cases[] = {
      {VK_SPACE, kKeySpace}, {VK_UP, kKeyUp},       {VK_DOWN, kKeyDown}, {VK_LEFT, kKeyLeft},
      {VK_RIGHT, kKeyRight}, {'0', kKeyDigit0},     {'9', kKeyDigit9},   {'A', kKeyA},
      {'Z', kKeyZ},          {VK_RETURN, -1},       {VK_NUMPAD1, -1},    {VK_F1, -1},
      {VK_F11, -1},          {VK_MULTIPLY, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    OpenEditor ed;
    // The catcher has to accept keys here, because a mapped key that it declines also goes on to
    // the host.
    ed.catcher->mHandlesKeys = true;
    // The host window is shared between tests and keeps its key log, so leftovers have to be
    // cleared first.
    ed.host.ClearKeys();
    ed.Send(WM_KEYDOWN, c.vk, 1);
    if (c.code >= 0) {
      ASSERT_EQ(ed.catcher->mEvents.size(), 1u);
      EXPECT_EQ(ed.catcher->mEvents[0].a, c.code);
      EXPECT_TRUE(ed.host.KeysAtTop().empty());
    } else {
      EXPECT_TRUE(ed.catcher->mEvents.empty());
      ASSERT_EQ(ed.host.KeysAtTop().size(), 1u);
      EXPECT_EQ(ed.host.KeysAtTop()[0].vk, c.vk);
    }
    // Every release goes on to the host.
    ed.host.ClearKeys();
    ed.Send(WM_KEYUP, c.vk, 1);
    ASSERT_EQ(ed.host.KeysAtTop().size(), 1u);
    EXPECT_EQ(ed.host.KeysAtTop()[0].msg, static_cast<UINT>(WM_KEYUP));
  }
}

TEST(WinInputRouting, KeyNotTakenGoesToHostAndKeyUnderPointerGoesToThatControl) {
  OpenEditor ed;
  ed.host.ClearKeys();
  ed.Send(WM_KEYDOWN, 'Q', 1);  // the catcher declines it
  ASSERT_EQ(ed.catcher->mEvents.size(), 1u);
  // Declining does not hide the key from the catcher: it records the event, and the host then
  // receives the same key.
  ASSERT_EQ(ed.host.KeysAtTop().size(), 1u);
  EXPECT_EQ(ed.host.KeysAtTop()[0].vk, static_cast<WPARAM>('Q'));

  // The pointer's position in the window chooses the control.
  POINT p = {130, 60};
  ClientToScreen(ed.wnd, &p);
  // A key message carries no position, so the real pointer is moved over the control. SetCursorPos
  // wants screen coordinates, hence the conversion above.
  SetCursorPos(p.x, p.y);
  ed.control->mHandlesKeys = true;
  ed.Send(WM_KEYDOWN, 'B', 1);
  ASSERT_EQ(ed.control->mEvents.size(), 1u);
  EXPECT_EQ(ed.control->mEvents[0].kind, 'k');
  EXPECT_EQ(ed.control->mEvents[0].x, 130);
  EXPECT_EQ(ed.control->mEvents[0].y, 60);
  EXPECT_EQ(ed.control->mEvents[0].a, kKeyB);
}

TEST(WinInputRouting, MouseOverAndLeaveReachControlsWhenHandled) {
  OpenEditor ed;
  ed.Send(WM_MOUSEMOVE, 0, ClientPoint(130, 60));
  EXPECT_TRUE(ed.control->mEvents.empty());  // mouse-over handling is off
  ed.plug.Editor()->HandleMouseOver(true);
  ed.Send(WM_MOUSEMOVE, 0, ClientPoint(130, 60));
  // Windows posts this message after tracking was requested; sending it directly spares the test
  // from moving the pointer out.
  ed.Send(WM_MOUSELEAVE, 0, 0);
  ASSERT_EQ(ed.control->mEvents.size(), 2u);
  EXPECT_EQ(ed.control->mEvents[0].kind, 'o');
  EXPECT_EQ(ed.control->mEvents[1].kind, 'x');
  // -1 means that no control is under the pointer any more.
  EXPECT_EQ(ed.plug.Editor()->GetMouseOver(), -1);
}

}  // namespace

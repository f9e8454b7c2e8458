// Opening and closing the editor window through the host's editor requests.
#include <gtest/gtest.h>

#include "WinEditorPlugin.h"
#include "WinTestWindows.h"

namespace {

// Looks the class up under the test program's module, the same handle WinEditorPlugin gives its
// editor, because window classes are registered per module. Only the return value is used.
bool ClassRegistered() {
  WNDCLASSA wc;
  return GetClassInfoA(GetModuleHandleA(nullptr), IGraphicsWin::kWindowClassName, &wc) != 0;
}

// Takes one editor through a whole open and close. The use count must reach 1 and return to 0, so
// an editor left open by another test would upset the numbers here.
TEST(WinWindowLifecycle, OpenMakesChildOfItsClassAtEditorSizeAndCloseDestroysIt) {
  TestHostWindow& host = TestHostWindow::Shared();
  WinEditorPlugin plug([](WinEditorPlugin* p, IGraphicsWin* g) {
    // The panel counts as a control too, which is why two are expected at the end.
    g->AttachPanelBackground(&COLOR_GRAY);
    g->AttachControl(new ModControl(p, IRECT(100, 50, 160, 66), kGain));
  });
  ERect* rect = nullptr;
  // Asked before the open: the size has to be available while there is no window yet.
  ASSERT_EQ(plug.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 300);
  EXPECT_EQ(rect->bottom - rect->top, 200);

  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND wnd = plug.Window();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(FindWindowExA(host.Container(), nullptr, IGraphicsWin::kWindowClassName, nullptr), wnd);
  EXPECT_EQ(GetParent(wnd), host.Container());
  EXPECT_EQ(ClassNameOf(wnd), "PluginWndClass");
  EXPECT_EQ(WindowText(wnd), "Plugin");
  EXPECT_TRUE(GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(wnd));
  RECT client = {};
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  const RECT at = WindowRectInParent(wnd);
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.top, 0);
  EXPECT_TRUE(plug.Editor()->WindowIsOpen());
  EXPECT_STREQ(plug.Editor()->GetGUIAPI(), "Windows GDI");
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 1);
  EXPECT_TRUE(ClassRegistered());
  // The window takes the keyboard focus when it is made.
  EXPECT_EQ(GetFocus(), wnd);

  EXPECT_EQ(plug.Dispatch(effEditClose), 1);
  // Uses the handle saved before the close, as the editor itself gives null from here on.
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_FALSE(plug.Editor()->WindowIsOpen());
  EXPECT_EQ(plug.Editor()->GetWindow(), nullptr);
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
  EXPECT_FALSE(ClassRegistered());
  // The editor object and its controls stay for the next open.
  EXPECT_EQ(plug.Editor()->GetNControls(), 2);
}

// Two opens in a row carry the window's place and size over, while a close in between drops them.
TEST(WinWindowLifecycle, ReopenKeepsPlaceAndSizeAfterCloseStartsAtOrigin) {
  TestHostWindow& host = TestHostWindow::Shared();
  WinEditorPlugin plug;
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND first = plug.Window();
  // Place and size both differ from the defaults of 0, 0 and 300 x 200, so a window made afresh
  // cannot pass for one that kept them.
  SetWindowPos(first, nullptr, 20, 30, 310, 215, SWP_NOZORDER | SWP_NOACTIVATE);

  // No close comes first: this open has to replace the old window itself, and the use count must
  // end at 1 again, not 2.
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND second = plug.Window();
  EXPECT_FALSE(IsWindow(first));
  RECT at = WindowRectInParent(second);
  EXPECT_EQ(at.left, 20);
  EXPECT_EQ(at.top, 30);
  EXPECT_EQ(OuterSize(second).cx, 310);
  EXPECT_EQ(OuterSize(second).cy, 215);
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 1);

  plug.Dispatch(effEditClose);
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  at = WindowRectInParent(plug.Window());
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.top, 0);
  EXPECT_EQ(OuterSize(plug.Window()).cx, 300);
  EXPECT_EQ(OuterSize(plug.Window()).cy, 200);
  plug.Dispatch(effEditClose);
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
}

TEST(WinWindowLifecycle, TwoInstancesShareOneClassRegistration) {
  TestHostWindow& hostA = TestHostWindow::Shared();
  // Both editors open in the same container, as the count depends on the windows and not on their
  // frame.
  TestHostWindow& hostB = hostA;
  WinEditorPlugin a, b;
  ASSERT_EQ(a.Dispatch(effEditOpen, 0, 0, hostA.Container()), 1);
  ASSERT_EQ(b.Dispatch(effEditOpen, 0, 0, hostB.Container()), 1);
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 2);
  // Leaves one of the two uses, so the class has to stay registered for b's window until b closes
  // as well.
  a.Dispatch(effEditClose);
  EXPECT_TRUE(ClassRegistered());
  EXPECT_TRUE(IsWindow(b.Window()));
  b.Dispatch(effEditClose);
  EXPECT_FALSE(ClassRegistered());
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
}

TEST(WinWindowLifecycle, WindowThatCannotBeMadeOpensNothingAndKeepsRegistrationBalanced) {
  WinEditorPlugin plug;
  // A child window needs a parent.
  EXPECT_EQ(plug.Dispatch(effEditOpen, 0, 0, nullptr), 0);
  EXPECT_FALSE(plug.Editor()->WindowIsOpen());
  // A failed open must leave no use of the class behind. A count stuck at 1 would keep the class
  // registered after later editors had closed.
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
  EXPECT_FALSE(ClassRegistered());
}

TEST(WinWindowLifecycle, CloseMessageAndDestructorCloseTheWindow) {
  TestHostWindow& host = TestHostWindow::Shared();
  HWND wnd = nullptr;
  {
    WinEditorPlugin plug;
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
    wnd = plug.Window();
    // SendMessageA returns once the window has handled the message, so the checks below need no
    // pumping.
    SendMessageA(wnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_FALSE(plug.Editor()->WindowIsOpen());
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
    // Now the second window, which is the one the check after the block expects the destructor to
    // have closed.
    wnd = plug.Window();
  }
  // The instance ended with its window open.
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
}

TEST(WinWindowLifecycle, AHostThatDestroysItsFrameLeavesTheEditorClosed) {
  // Filled in by the builder through a captured reference, so it is declared before the plug-in.
  // The builder runs inside the plug-in's constructor, which means the pointer is set as soon as
  // plug exists.
  ModControl* free = nullptr;
  WinEditorPlugin plug([&free](WinEditorPlugin* p, IGraphicsWin* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    free = new ModControl(p, IRECT(100, 50, 160, 66));
    g->AttachControl(free);
  });
  HWND wnd = nullptr;
  {
    // A frame of the host's that goes away with the editor still open in
    // it, and a text entry open in the editor.
    TestHostWindow frame;
    // No effEditClose follows. Leaving the block destroys the frame and with it the editor's
    // window, and the editor has to take note of that without a request from the host.
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, frame.Container()), 1);
    wnd = plug.Window();
    // The text is handed over but never confirmed. Had it been applied, TextFromTextEntry would
    // have added it to mTexts, which is checked below.
    plug.Editor()->CreateTextEntry(free, free->GetText(), free->GetRECT(), "typed", nullptr);
    ASSERT_NE(plug.Editor()->GetTextEntryWindow(), nullptr);
  }
  PumpMessages(50);  // the host's thread goes on with its messages
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_FALSE(plug.Editor()->WindowIsOpen());
  EXPECT_EQ(plug.Editor()->GetWindow(), nullptr);
  EXPECT_EQ(plug.Editor()->GetTextEntryWindow(), nullptr);
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
  EXPECT_FALSE(ClassRegistered());
  EXPECT_TRUE(free->mTexts.empty());  // the entry went unapplied

  // The next open makes a proper window: at the origin, at the editor's size.
  TestHostWindow& host = TestHostWindow::Shared();
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND second = plug.Window();
  ASSERT_TRUE(IsWindow(second));
  const RECT at = WindowRectInParent(second);
  EXPECT_EQ(at.left, 0);
  EXPECT_EQ(at.top, 0);
  EXPECT_EQ(OuterSize(second).cx, 300);
  EXPECT_EQ(OuterSize(second).cy, 200);
  // A count of 1 shows that the destroyed frame left no use behind, and the close below must then
  // bring it to 0.
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 1);
  EXPECT_EQ(plug.Dispatch(effEditClose), 1);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(IGraphicsWin::WindowClassUseCount(), 0);
  EXPECT_FALSE(ClassRegistered());
}

}  // namespace

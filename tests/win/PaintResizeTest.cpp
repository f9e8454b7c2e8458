// The timer redraw, the screen copy of the back buffer and resizing the
// host's windows.
#include <gtest/gtest.h>

#include "WinEditorPlugin.h"
#include "WinTestWindows.h"

namespace {

// Opens real editor windows, lets their timers run through PumpMessages and reads the outcome from
// screen pixels and window rectangles. Controls are made in a lambda given to WinEditorPlugin,
// which runs again when a resize rebuilds the editor, so positions taken from the graphics size
// follow the new dimensions. Drawing happens while messages are pumped; a pixel or draw count is
// meaningful only after that. Sizes are compared as differences, which keeps window frames out of
// the sums.
TEST(WinPaint, TimerRedrawsDirtyControlsOntoTheScreen) {
  TestHostWindow& host = TestHostWindow::Shared();
  RecordingControl* box = nullptr;
  WinEditorPlugin plug([&box](WinEditorPlugin* p, IGraphicsWin* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    box = new RecordingControl(p, IRECT(100, 50, 160, 66), -1, COLOR_BLUE);
    g->AttachControl(box);
  });
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND wnd = plug.Window();
  PumpMessages(250);
  EXPECT_GE(box->mDraws, 1);
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  // Right and bottom edges are exclusive: (159, 65) is the box's last pixel and (160, 66) is panel
  // again. (299, 199) is the far corner of the 300 x 200 editor.
  const Probe shown[] = {{5, 5, Rgb(127, 127, 127)},   {299, 199, Rgb(127, 127, 127)},
                         {100, 50, Rgb(0, 0, 255)},    {159, 65, Rgb(0, 0, 255)},
                         {160, 66, Rgb(127, 127, 127)}, {99, 50, Rgb(127, 127, 127)}};
  for (const Probe& p : shown) EXPECT_EQ(ScreenPixel(wnd, p.x, p.y), p.expected) << p.x << "," << p.y;

  // Clean controls are not drawn again; a dirty one is, at the next ticks.
  const int draws = box->mDraws;
  PumpMessages(200);
  EXPECT_EQ(box->mDraws, draws);
  box->mColor = COLOR_GREEN;
  // Changing the colour field marks nothing by itself; the control must be made dirty for the
  // timer to draw it.
  box->SetDirty(false);
  PumpMessages(200);
  EXPECT_GT(box->mDraws, draws);
  EXPECT_EQ(ScreenPixel(wnd, 120, 55), Rgb(0, 255, 0));
  EXPECT_EQ(ScreenPixel(wnd, 5, 5), Rgb(127, 127, 127));
  plug.Dispatch(effEditClose);
}

TEST(WinPaint, EditorWithoutControlsValidatesItsPaintSoTheTimerStillRuns) {
  TestHostWindow& host = TestHostWindow::Shared();
  WinEditorPlugin plug;
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  // An area left invalid keeps producing paint messages, and Windows delivers timer messages after
  // those, so an unvalidated paint would starve the timer.
  InvalidateRect(plug.Window(), nullptr, FALSE);
  PumpMessages(150);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(plug.Window(), &r, FALSE));
  plug.Dispatch(effEditClose);
}

TEST(WinResize, GrowsEditorContainerAndTopWindowKeepingPositions) {
  // The starting size is fixed at 300 x 200, so growing to 550 x 400 must add 250 and 200 to all
  // three windows.
  TestHostWindow& host = TestHostWindow::Shared(300, 200);
  WinEditorPlugin plug([](WinEditorPlugin* p, IGraphicsWin* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    // Placed from the current size: after the resize the square covers 530 to 550 by 380 to 400,
    // where (540, 390) is probed below.
    g->AttachControl(new RecordingControl(p, IRECT(g->Width() - 20, g->Height() - 20, g->Width(), g->Height()), -1,
                                          COLOR_RED));
  });
  ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND wnd = plug.Window();
  PumpMessages(100);
  const SIZE editor0 = OuterSize(wnd), container0 = OuterSize(host.Container()), top0 = OuterSize(host.Top());
  const RECT containerAt = WindowRectInParent(host.Container());
  RECT top0Rect;
  GetWindowRect(host.Top(), &top0Rect);

  plug.Editor()->Resize(550, 400);
  EXPECT_EQ(plug.Rebuilds(), 1);
  EXPECT_EQ(OuterSize(wnd).cx, editor0.cx + 250);
  EXPECT_EQ(OuterSize(wnd).cy, editor0.cy + 200);
  EXPECT_EQ(OuterSize(host.Container()).cx, container0.cx + 250);
  EXPECT_EQ(OuterSize(host.Container()).cy, container0.cy + 200);
  EXPECT_EQ(OuterSize(host.Top()).cx, top0.cx + 250);
  EXPECT_EQ(OuterSize(host.Top()).cy, top0.cy + 200);
  EXPECT_EQ(WindowRectInParent(host.Container()).left, containerAt.left);
  EXPECT_EQ(WindowRectInParent(host.Container()).top, containerAt.top);
  RECT top1Rect;
  GetWindowRect(host.Top(), &top1Rect);
  EXPECT_EQ(top1Rect.left, top0Rect.left);
  EXPECT_EQ(top1Rect.top, top0Rect.top);
  EXPECT_EQ(WindowRectInParent(wnd).left, 0);

  // The rebuilt controls are drawn over the whole new area.
  PumpMessages(200);
  EXPECT_EQ(ScreenPixel(wnd, 540, 390), Rgb(255, 0, 0));
  // This point lay outside the old 300 x 200 area, so grey here shows that the panel fills the new
  // part too.
  EXPECT_EQ(ScreenPixel(wnd, 400, 300), Rgb(127, 127, 127));

  // The same size again changes nothing.
  plug.Editor()->Resize(550, 400);
  EXPECT_EQ(plug.Rebuilds(), 1);
  plug.Dispatch(effEditClose);
}

TEST(WinResize, WithoutAWindowOnlyTheDrawingSurfaceChanges) {
  WinEditorPlugin plug;
  // The editor was never opened, so there are no windows to move.
  plug.Editor()->Resize(420, 330);
  EXPECT_EQ(plug.Editor()->Width(), 420);
  EXPECT_EQ(plug.Editor()->GetDrawBitmap()->getWidth(), 420);
  EXPECT_EQ(plug.Editor()->GetDrawBitmap()->getHeight(), 330);
  EXPECT_FALSE(plug.Editor()->WindowIsOpen());
}

}  // namespace

// The instrument's own library as a host loads it on Windows: its editor
// opens as a window inside the host's, draws on the timer with the logos
// from the library's resources, and goes away on close.
#include <gtest/gtest.h>

#include "EffectDriver.h"
#include "IGraphicsWin.h"
#include "WinTestWindows.h"

namespace {

const COLORREF kBackground = Rgb(11, 11, 51);

TEST(WinInstrument, EditorOpensInTheHostWindowWithItsLogos) {
  TestHostWindow& host = TestHostWindow::Shared();
  EffectDriver d;
  ASSERT_TRUE(d.Load(QD_INSTRUMENT_PLUGIN)) << d.Error();
  d.Start(44100.0, 512);
  ASSERT_TRUE(d.Effect()->flags & effFlagsHasEditor);

  ASSERT_EQ(d.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND wnd = FindWindowExA(host.Container(), nullptr, IGraphicsWin::kWindowClassName, nullptr);
  ASSERT_NE(wnd, nullptr);
  RECT client = {};
  GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 900);
  EXPECT_EQ(client.bottom, 720);
  EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(wnd, GCLP_HMODULE)), GetModuleHandleA("QuillotoneDemo.dll"));

  PumpMessages(300);
  EXPECT_EQ(ScreenPixel(wnd, 2, 2), kBackground);
  // The maker's logo (220 x 60 at this size) sits in the header's left part:
  // a row through it is not all background.
  int logoPixels = 0;
  for (int x = 30; x < 260; ++x)
    if (ScreenPixel(wnd, x, 40) != kBackground) ++logoPixels;
  EXPECT_GT(logoPixels, 20);

  EXPECT_EQ(d.Dispatch(effEditClose), 1);
  EXPECT_FALSE(IsWindow(wnd));
}

}  // namespace

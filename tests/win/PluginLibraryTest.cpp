// The Windows layer inside a plug-in library loaded through its entry point
// by the project's test host: the editor opens in a host window, shows the
// image from the library's own resources and reports a press to the host.
#include <gtest/gtest.h>

#include "EffectDriver.h"
#include "IGraphicsWin.h"
#include "WinTestWindows.h"

namespace {

struct LoadedPlug {
  EffectDriver d;
  LoadedPlug() {
    if (!d.Load(QD_WIN_TEST_PLUGIN)) ADD_FAILURE() << d.Error();
    d.Start(44100.0, 512);
  }
};

TEST(WinPluginLibrary, EditorOpensInTheHostWindowAndShowsItsResourceImage) {
  TestHostWindow& host = TestHostWindow::Shared();
  LoadedPlug plug;
  ASSERT_NE(plug.d.Effect(), nullptr);
  EXPECT_TRUE(plug.d.Effect()->flags & effFlagsHasEditor);

  ERect* rect = nullptr;
  ASSERT_EQ(plug.d.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 320);
  EXPECT_EQ(rect->bottom, 240);

  ASSERT_EQ(plug.d.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
  HWND wnd = FindWindowExA(host.Container(), nullptr, IGraphicsWin::kWindowClassName, nullptr);
  ASSERT_NE(wnd, nullptr);
  RECT client = {};
  GetClientRect(wnd, &client);
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
  // The class is the library's, registered with the module its entry
  // function recorded.
  HMODULE library = GetModuleHandleA("QdWinTestPlug.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(reinterpret_cast<HMODULE>(GetClassLongPtrA(wnd, GCLP_HMODULE)), library);

  PumpMessages(250);
  struct Probe {
    int x, y;
    COLORREF expected;
  };
  // The 4 x 2 swatch at (10, 10), pixel for pixel, on the grey panel.
  const Probe shown[] = {{5, 5, Rgb(127, 127, 127)},  {10, 10, Rgb(255, 0, 0)},    {11, 10, Rgb(0, 255, 0)},
                         {12, 10, Rgb(0, 0, 255)},    {13, 10, Rgb(255, 255, 255)}, {10, 11, Rgb(0, 0, 0)},
                         {11, 11, Rgb(255, 255, 0)},  {12, 11, Rgb(0, 255, 255)},  {13, 11, Rgb(255, 0, 255)},
                         {14, 11, Rgb(127, 127, 127)}, {10, 12, Rgb(127, 127, 127)}, {230, 165, Rgb(255, 255, 0)}};
  for (const Probe& p : shown) EXPECT_EQ(ScreenPixel(wnd, p.x, p.y), p.expected) << p.x << "," << p.y;

  // A press on the bound control is an edit gesture with one automation.
  TestHost& h = plug.d.Host();
  const int begins = h.mBeginEditCount, ends = h.mEndEditCount, automations = h.mAutomateCount;
  SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 165));
  SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(230, 165));
  EXPECT_EQ(h.mBeginEditCount, begins + 1);
  EXPECT_EQ(h.mEndEditCount, ends + 1);
  EXPECT_EQ(h.mAutomateCount, automations + 1);
  EXPECT_FLOAT_EQ(plug.d.GetParameter(0), 0.75f);

  EXPECT_EQ(plug.d.Dispatch(effEditClose), 1);
  EXPECT_FALSE(IsWindow(wnd));
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(library, IGraphicsWin::kWindowClassName, &wc));
}

}  // namespace

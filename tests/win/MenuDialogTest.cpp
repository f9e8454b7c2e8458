// Native popup menus and the modal dialogs, answered by a test hand while
// the layer waits in them.
#include <gtest/gtest.h>

#include <string>

#include "WinEditorPlugin.h"
#include "WinTestWindows.h"

namespace {

// Checks how menu models become native menus and how modal dialogs report their outcome. Menus and
// dialogs block the calling thread, so a ModalHand is set up before the call and acts from inside
// the wait: PressKeys queues keys for a menu, and Press clicks a dialog button after noting its
// title, text and owner. MenuEditor supplies an open editor, while a bare WinEditorPlugin stands
// for one without a window. Return values, models and output strings are then compared with the
// answer given.
std::string NativeText(HMENU menu, int pos) {
  char text[128] = {0};
  GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof(text), MF_BYPOSITION);
  return text;
}

TEST(WinPopupMenu, ItemsAreNumberedDepthFirstWithFlagsAndPrefixes) {
  IPopupMenu sub;
  sub.AddItem("Sub one");
  sub.AddItem("Sub two", -1, kMenuItemChecked);
  IPopupMenu top;
  top.AddItem("First", -1, kMenuItemDisabled);
  // The entry refers to sub by address, and the search below has to return that same object, so
  // sub must outlive top's use.
  top.AddItem("More", &sub);
  top.AddItem("Heading", -1, kMenuItemTitle);
  top.AddSeparator();
  top.AddItem("Last");
  // Three digits are put before each text. The number is the position counted from one, separators
  // included, which is why Last shows 005 and not 004.
  top.SetPrefix(3);

  // Goes in as the first free id and comes back as the next one. The five top entries take 0 to 4,
  // with More and the separator using up 1 and 3; the submenu follows with 5 and 6, leaving 7.
  int running = 0;
  HMENU native = IGraphicsWin::BuildNativeMenu(&top, &running);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(running, 7);
  ASSERT_EQ(GetMenuItemCount(native), 5);
  struct Entry {
    int pos;
    const char* text;
    int id;  // -1: a submenu's entry
    UINT state;
  };
  // A disabled item is greyed, whereas a title is disabled without greying. Position 3 is the
  // separator, checked separately below.
  const Entry entries[] = {{0, "001: First", 0, MF_GRAYED},
                           {1, "002: More", -1, 0},
                           {2, "003: Heading", 2, MF_DISABLED},
                           {4, "005: Last", 4, 0}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.text);
    EXPECT_EQ(NativeText(native, e.pos), e.text);
    // GetMenuItemID answers with all bits set for an entry that opens a submenu; the cast turns
    // that into -1.
    EXPECT_EQ(static_cast<int>(GetMenuItemID(native, e.pos)), e.id);
    const UINT state = GetMenuState(native, static_cast<UINT>(e.pos), MF_BYPOSITION);
    // For an entry with a submenu GetMenuState also packs the number of its items into the higher
    // byte, 2 for More. The mask removes that and leaves the flags under test.
    EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_CHECKED), e.state);
  }
  EXPECT_TRUE(GetMenuState(native, 3, MF_BYPOSITION) & MF_SEPARATOR);
  HMENU nativeSub = GetSubMenu(native, 1);
  ASSERT_NE(nativeSub, nullptr);
  EXPECT_EQ(NativeText(nativeSub, 0), "Sub one");  // the submenu keeps its own numbering mode
  EXPECT_EQ(GetMenuItemID(nativeSub, 0), 5u);
  EXPECT_EQ(GetMenuItemID(nativeSub, 1), 6u);
  EXPECT_TRUE(GetMenuState(nativeSub, 1, MF_BYPOSITION) & MF_CHECKED);
  // Destroying a menu destroys its submenus too, so nativeSub must not be used or freed
  // afterwards.
  DestroyMenu(native);

  struct Find {
    int command;
    IPopupMenu* menu;
    int index;
  };
  // Commands map back through the same numbering: 5 is past top's five entries and so is the first
  // of sub. 7 is past the last id and finds no menu.
  const Find finds[] = {{0, &top, 0}, {4, &top, 4}, {5, &sub, 0}, {6, &sub, 1}, {7, nullptr, -1}};
  for (const Find& f : finds) {
    SCOPED_TRACE(f.command);
    // Both are passed by address, so they start afresh for each search.
    int index = -1, n = 0;
    EXPECT_EQ(IGraphicsWin::FindMenuForCommand(f.command, &index, &n, &top), f.menu);
    if (f.menu) {
      EXPECT_EQ(index, f.index);
    }
  }
}

// Presses keys in the open menu: the menu's loop reads them from the queue.
void PressKeys(HWND wnd, std::initializer_list<WPARAM> keys) {
  for (WPARAM k : keys) {
    PostMessageA(wnd, WM_KEYDOWN, k, 1);
    // The two top bits mark a key that was down and is now being released, as in a real key-up
    // message; the low 1 is the repeat count.
    PostMessageA(wnd, WM_KEYUP, k, 0xC0000001);
  }
}

struct MenuEditor {
  TestHostWindow& host = TestHostWindow::Shared();
  WinEditorPlugin plug{[](WinEditorPlugin*, IGraphicsWin* g) { g->AttachPanelBackground(&COLOR_GRAY); }};
  HWND wnd = nullptr;
  MenuEditor() {
    EXPECT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
    wnd = plug.Window();
    // Lets the first paint finish, so an update region found later comes from the action under
    // test.
    PumpMessages(50);
  }
  ~MenuEditor() { plug.Dispatch(effEditClose); }
};

TEST(WinPopupMenu, ChoosingAnItemSetsTheChosenIndexOfItsMenu) {
  struct Case {
    std::initializer_list<WPARAM> keys;
    int chosen;  // -1: dismissed
  };
  // The first Down highlights the first item, so three of them reach index 2 and one reaches index
  // 0.
  const Case cases[] = {{{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 2}, {{VK_DOWN, VK_RETURN}, 0}, {{VK_ESCAPE}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    MenuEditor ed;
    IPopupMenu menu;
    for (const char* t : {"Small", "Medium", "Large", "Huge"}) menu.AddItem(t);
    // The hand may be called again while the menu is still open; the flag keeps the keys from
    // being queued twice.
    bool pressed = false;
    ModalHand hand([&](HWND) {
      if (!pressed) PressKeys(ed.wnd, c.keys);
      pressed = true;
      return true;
    });
    IRECT at(20, 20, 80, 36);
    // Returns once the menu has closed, so the hand must already exist at this point.
    IPopupMenu* result = ed.plug.Editor()->CreateIPopupMenu(&menu, &at);
    if (c.chosen < 0) {
      EXPECT_EQ(result, nullptr);
      EXPECT_EQ(menu.GetChosenItemIdx(), -1);
    } else {
      EXPECT_EQ(result, &menu);
      EXPECT_EQ(menu.GetChosenItemIdx(), c.chosen);
    }
    // The editor is repainted whole after the menu.
    RECT dirty;
    // No messages are pumped after the menu, so the invalid area is still waiting here. FALSE
    // leaves the background unerased.
    EXPECT_TRUE(GetUpdateRect(ed.wnd, &dirty, FALSE));
  }
}

TEST(WinPopupMenu, NothingIsShownWithoutAWindowOrAModel) {
  WinEditorPlugin plug;
  IPopupMenu menu;
  menu.AddItem("One");
  IRECT at(0, 0, 10, 10);
  EXPECT_EQ(plug.Editor()->CreateIPopupMenu(&menu, &at), nullptr);
  EXPECT_EQ(plug.Editor()->CreateIPopupMenu(nullptr, &at), nullptr);
}

// A hand that presses one button of the next dialog and remembers what the
// dialog showed.
struct Press {
  explicit Press(int b) : button(b) {}
  int button;
  std::string title;
  std::string text;
  HWND owner = nullptr;
  int boxes = 0;
  // The returned answer holds a pointer to this Press, so the Press must outlive the hand. The
  // tests get that by declaring it first.
  ModalHand::Answer operator()() {
    return [this](HWND dlg) {
      if (!dlg) return false;
      ++boxes;
      title = WindowText(dlg);
      text = WindowText(GetDlgItem(dlg, 0xFFFF));  // a message box's text
      owner = GetWindow(dlg, GW_OWNER);
      // Posted, not sent: the hand finishes its own work before the dialog handles the click and
      // closes.
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, button)));
      return true;
    };
  }
};

TEST(WinDialogs, MessageBoxReturnsTheButtonAndIsOwnedByTheHostsMainWindow) {
  MenuEditor ed;
  const int buttons[] = {IDNO, IDYES};
  for (int b : buttons) {
    Press press(b);
    ModalHand hand(press());
    EXPECT_EQ(ed.plug.Editor()->ShowMessageBox("Replace the bank?", "QD", MB_YESNO), b);
    EXPECT_EQ(press.title, "QD");
    EXPECT_EQ(press.text, "Replace the bank?");
    EXPECT_EQ(press.owner, ed.host.Top());
  }
}

TEST(WinDialogs, MessageBoxStillShowsAfterTheHostsMainWindowHasGone) {
  WinEditorPlugin plug;
  {
    // A host window of its own, not the shared one, because it has to be destroyed while plug
    // lives on.
    TestHostWindow shortLived;
    ASSERT_EQ(plug.Dispatch(effEditOpen, 0, 0, shortLived.Container()), 1);
    Press yes(IDYES);
    ModalHand hand(yes());
    EXPECT_EQ(plug.Editor()->ShowMessageBox("First", "QD", MB_YESNO), IDYES);
    EXPECT_EQ(yes.owner, shortLived.Top());
    plug.Dispatch(effEditClose);
  }
  Press no(IDNO);
  ModalHand hand(no());
  EXPECT_EQ(plug.Editor()->ShowMessageBox("Second", "QD", MB_YESNO), IDNO);
  EXPECT_EQ(no.text, "Second");
  // The earlier owner no longer exists, so the box comes up with no owner at all.
  EXPECT_EQ(no.owner, nullptr);
}

TEST(WinDialogs, OpenURLDeclinedOrRefusedOpensNothing) {
  MenuEditor ed;
  {
    Press no(IDNO);
    ModalHand hand(no());
    EXPECT_FALSE(ed.plug.Editor()->OpenURL("https://example.com/", "Visit", "Open the site?", nullptr));
    // One box means that declining ends the matter: no error text follows the question.
    EXPECT_EQ(no.boxes, 1);
    EXPECT_EQ(no.text, "Open the site?");
    // Owned by the editor window, which hands ownership to its top-level window.
    EXPECT_EQ(no.owner, ed.host.Top());
  }
  // Only web and mail addresses are handed to the shell; anything else
  // shows the error text.
  const char* refused[] = {"C:\\windows\\system32\\notepad.exe", "file:///C:/windows/notepad.exe", "https://",
                           "http://example.com/\r\nx", ""};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    Press ok(IDOK);
    ModalHand hand(ok());
    // With no question given, the single box counted below is the error text itself.
    EXPECT_FALSE(ed.plug.Editor()->OpenURL(url, "Visit", nullptr, "Cannot open it"));
    EXPECT_EQ(ok.boxes, 1);
    EXPECT_EQ(ok.text, "Cannot open it");
    EXPECT_EQ(ok.title, "Visit");
  }
  // No hand is waiting here, so a box at this point would block the test: without any texts the
  // call has to return silently.
  EXPECT_FALSE(ed.plug.Editor()->OpenURL(nullptr, nullptr, nullptr, nullptr));
}

TEST(WinDialogs, ColourDialogShowsThePromptAndKeepsAlpha) {
  MenuEditor ed;
  {
    Press ok(IDOK);
    ModalHand hand(ok());
    // Alpha comes first. The system's colour dialog handles red, green and blue alone, so the 77
    // has to be carried around it.
    IColor color(77, 10, 200, 30);
    EXPECT_TRUE(ed.plug.Editor()->PromptForColor(&color, "Panel colour"));
    EXPECT_EQ(ok.title, "Panel colour");
    EXPECT_EQ(color, IColor(77, 10, 200, 30));
  }
  {
    Press cancel(IDCANCEL);
    ModalHand hand(cancel());
    IColor color(255, 1, 2, 3);
    EXPECT_FALSE(ed.plug.Editor()->PromptForColor(&color, ""));
    EXPECT_EQ(color, IColor(255, 1, 2, 3));
  }
  WinEditorPlugin closed;
  IColor color;
  EXPECT_FALSE(closed.Editor()->PromptForColor(&color, "x"));
}

TEST(WinDialogs, FileDialogOffersTheExtensionsAndReturnsFileAndFolder) {
  MenuEditor ed;
  char temp[MAX_PATH] = {0};
  GetTempPathA(sizeof(temp), temp);
  char longTemp[MAX_PATH] = {0};
  // The temporary path may come in its short 8.3 form while the dialog reports long names; without
  // this the comparisons below could differ. The path ends in a backslash, so the file name can be
  // appended directly.
  GetLongPathNameA(temp, longTemp, sizeof(longTemp));
  const std::string folder = longTemp;
  const std::string chosen = folder + "qd_win_dialog_test";

  std::string filterShown;
  ModalHand hand([&](HWND dlg) {
    if (!dlg) return false;
    char type[128] = {0};
    HWND typeBox = GetDlgItem(dlg, 0x470);  // the file-type list
    const LRESULT sel = SendMessageA(typeBox, CB_GETCURSEL, 0, 0);
    if (sel >= 0) SendMessageA(typeBox, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(type));
    filterShown = type;
    HWND name = GetDlgItem(dlg, 0x47C);  // the file-name box
    if (!name) name = GetDlgItem(dlg, 0x480);
    // The name is entered without an extension, so that the dialog has to add the default one.
    SetWindowTextA(name, chosen.c_str());
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
    return true;
  });
  KitString file, dir;
  ed.plug.Editor()->PromptForFile(&file, kFileSave, &dir, "fxp fxb");
  EXPECT_TRUE(hand.Answered());
  EXPECT_EQ(filterShown, "*.fxp;*.fxb");
  // The default extension is the first of the list.
  EXPECT_EQ(std::string(file.Get()), chosen + ".fxp");
  EXPECT_EQ(std::string(dir.Get()), folder);
}

TEST(WinDialogs, FileDialogWithoutAWindowOrCancelledLeavesFileEmpty) {
  WinEditorPlugin closed;
  KitString file("keep.fxp"), dir;
  closed.Editor()->PromptForFile(&file, kFileOpen, &dir, "fxp");
  EXPECT_TRUE(file.IsEmpty());

  MenuEditor ed;
  Press cancel(IDCANCEL);
  ModalHand hand(cancel());
  // Set again because the first call emptied it.
  file.Set("keep.fxp");
  ed.plug.Editor()->PromptForFile(&file, kFileOpen, &dir, "fxp");
  EXPECT_EQ(cancel.boxes, 1);
  EXPECT_TRUE(file.IsEmpty());
  // An empty folder started the dialog on the desktop.
  KitString desktop;
  ed.plug.Editor()->DesktopPath(&desktop);
  // dir went in empty and holds the starting folder even though the dialog was cancelled.
  EXPECT_STREQ(dir.Get(), desktop.Get());
}

}  // namespace

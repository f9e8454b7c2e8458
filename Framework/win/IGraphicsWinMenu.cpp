// Native popup menus built from the editor's menu models.
#include <string>

#include "IGraphicsWin.h"

// Turns a menu model into a native popup, shows it and maps the chosen command back to the model.
// BuildNativeMenu and FindMenuForCommand walk the tree in the same order, a menu taking a block of
// consecutive numbers before its submenus, so a change to one numbering must be made in the other.
// Separators and submenu entries use up numbers too.
HMENU IGraphicsWin::BuildNativeMenu(IPopupMenu* menu, int* runningNumber) {
  if (!menu || !runningNumber) return nullptr;
  HMENU native = CreatePopupMenu();
  if (!native) return nullptr;
  // This menu's items take their numbers before any submenu is built.
  const int base = *runningNumber;
  const int count = menu->GetNItems();
  *runningNumber += count;
  for (int i = 0; i < count; ++i) {
    IPopupMenuItem* item = menu->GetItem(i);
    if (item->GetIsSeparator()) {
      AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::string text = menu->GetDisplayText(i);
    if (item->GetSubmenu()) {
      HMENU sub = BuildNativeMenu(item->GetSubmenu(), runningNumber);
      // The parent takes over the submenu's handle, so destroying the root later frees it as well.
      if (sub) AppendMenuA(native, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
      continue;
    }
    UINT flags = MF_STRING;
    if (item->GetFlags() & kMenuItemDisabled) flags |= MF_GRAYED;
    if (item->GetFlags() & kMenuItemTitle) flags |= MF_DISABLED;
    if (item->GetFlags() & kMenuItemChecked) flags |= MF_CHECKED;
    AppendMenuA(native, flags, static_cast<UINT_PTR>(base + i), text.c_str());
  }
  return native;
}

IPopupMenu* IGraphicsWin::FindMenuForCommand(int command, int* index, int* runningNumber, IPopupMenu* menu) {
  if (!menu || !index || !runningNumber) return nullptr;
  const int base = *runningNumber;
  const int count = menu->GetNItems();
  *runningNumber += count;
  // Lower numbers belong to menus already searched, so the upper bound is enough. Example: 3 items
  // take 0 to 2 and a submenu of 2 takes 3 and 4; command 4 recurses with base 3 and gives index
  // 1.
  if (command < base + count) {
    *index = command - base;
    return menu;
  }
  for (int i = 0; i < count; ++i) {
    IPopupMenu* sub = menu->GetItem(i)->GetSubmenu();
    if (!sub) continue;
    IPopupMenu* found = FindMenuForCommand(command, index, runningNumber, sub);
    if (found) return found;
  }
  return nullptr;
}

IPopupMenu* IGraphicsWin::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) {
  ReleaseMouseCapture();
  if (!menu || !mEditorWnd) return nullptr;
  int running = 0;
  HMENU native = BuildNativeMenu(menu, &running);
  if (!native) return nullptr;

  POINT at = {rect ? rect->L : 0, rect ? rect->B : 0};
  ClientToScreen(mEditorWnd, &at);
  IPopupMenu* result = nullptr;
  // The choice arrives as a command message for the editor window, queued
  // by the time the menu closes.
  if (TrackPopupMenu(native, TPM_LEFTBUTTON, at.x, at.y, 0, mEditorWnd, nullptr)) {
    MSG msg;
    // A menu dismissed without a choice posts no command, so the result stays null. Removing the
    // message keeps it from the window procedure, and a zero high word marks a menu command.
    if (PeekMessageA(&msg, mEditorWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0) {
      int index = -1;
      running = 0;
      result = FindMenuForCommand(LOWORD(msg.wParam), &index, &running, menu);
      if (result) result->SetChosenItemIdx(index);
    }
  }
  DestroyMenu(native);
  RECT all = {0, 0, mWidth, mHeight};
  InvalidateRect(mEditorWnd, &all, FALSE);
  return result;
}

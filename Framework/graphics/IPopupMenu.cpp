/*
 * Keeps the item list of one menu level. The text and separator overloads build an item and pass
 * it to the first AddItem, which settles the position. Reads by index go through GetItem, whose
 * null for an index outside the list becomes an empty text or false in the callers.
 */
#include "IPopupMenu.h"

#include <cstdio>

IPopupMenu::~IPopupMenu() {
  // Submenus belong to whoever built the tree; only the items are ours.
  for (int i = GetNItems() - 1; i >= 0; --i) delete mMenuItems[i];
  mMenuItems.clear();
}

IPopupMenuItem* IPopupMenu::AddItem(IPopupMenuItem* item, int index) {
  if (!item) return nullptr;
  const int count = GetNItems();
  // With three items, 7 becomes 3 and appends, while -5 becomes 0 and inserts at the front.
  if (index == -1 || index > count) index = count;
  if (index < 0) index = 0;
  // The destructor deletes each entry, so an item must come from new and be added to one menu,
  // once.
  mMenuItems.insert(mMenuItems.begin() + index, item);
  return item;
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int index, int flags) {
  return AddItem(new IPopupMenuItem(text, flags), index);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, int index, IPopupMenu* submenu) {
  return AddItem(new IPopupMenuItem(text, submenu), index);
}

IPopupMenuItem* IPopupMenu::AddItem(const char* text, IPopupMenu* submenu) {
  return AddItem(new IPopupMenuItem(text, submenu), -1);
}

IPopupMenuItem* IPopupMenu::AddSeparator(int index) {
  return AddItem(new IPopupMenuItem("", kMenuItemSeparator), index);
}

IPopupMenuItem* IPopupMenu::GetItem(int index) const {
  if (index < 0 || index >= GetNItems()) return nullptr;
  return mMenuItems[index];
}

const char* IPopupMenu::GetItemText(int index) const {
  const IPopupMenuItem* item = GetItem(index);
  return item ? item->GetText() : "";
}

void IPopupMenu::SetPrefix(int mode) {
  if (mode >= 0 && mode <= 3) mPrefix = mode;
}

std::string IPopupMenu::GetDisplayText(int index) const {
  const IPopupMenuItem* item = GetItem(index);
  if (!item) return std::string();
  if (mPrefix == 0) return item->GetText();
  // The position counts from 1, so index 4 reads "5: " in mode 1 and "005: " in mode 3. SetPrefix
  // keeps the mode within 0..3, which keeps this lookup inside the table.
  static const char* const kFormats[] = {"%1d: ", "%02d: ", "%03d: "};
  char number[32];
  std::snprintf(number, sizeof(number), kFormats[mPrefix - 1], index + 1);
  return std::string(number) + item->GetText();
}

bool IPopupMenu::CheckItem(int index, bool checked) {
  IPopupMenuItem* item = GetItem(index);
  if (!item) return false;
  item->SetChecked(checked);
  return true;
}

// An index outside the list, such as -1, clears every tick.
void IPopupMenu::CheckItemAlone(int index) {
  for (int i = 0; i < GetNItems(); ++i) mMenuItems[i]->SetChecked(i == index);
}

bool IPopupMenu::IsItemChecked(int index) const {
  const IPopupMenuItem* item = GetItem(index);
  return item && item->GetChecked();
}

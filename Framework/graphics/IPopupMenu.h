#pragma once
// The platform-neutral model of a popup menu. The platform layer shows it
// and writes the chosen index into the menu that directly holds the item.

#include <string>
#include <vector>

class IPopupMenu;

enum EMenuItemFlag {
  kMenuItemNoFlags = 0,
  kMenuItemDisabled = 1,   // shown, not selectable
  kMenuItemTitle = 2,      // a heading, not selectable
  kMenuItemChecked = 4,    // shown with a tick
  kMenuItemSeparator = 8   // a line; text and other flags are ignored
};

class IPopupMenuItem {
 public:
  IPopupMenuItem(const char* text, int flags = kMenuItemNoFlags) : mItemText(text ? text : ""), mFlags(flags) {}
  IPopupMenuItem(const char* text, IPopupMenu* submenu) : mItemText(text ? text : ""), mSubmenu(submenu) {}

  const char* GetText() const { return mItemText.c_str(); }
  void SetText(const char* text) { mItemText = text ? text : ""; }
  IPopupMenu* GetSubmenu() const { return mSubmenu; }
  void SetSubmenu(IPopupMenu* submenu) { mSubmenu = submenu; }
  int GetFlags() const { return mFlags; }
  void SetFlags(int flags) { mFlags = flags; }

  bool GetEnabled() const { return !(mFlags & kMenuItemDisabled); }
  bool GetChecked() const { return (mFlags & kMenuItemChecked) != 0; }
  bool GetIsTitle() const { return (mFlags & kMenuItemTitle) != 0; }
  bool GetIsSeparator() const { return (mFlags & kMenuItemSeparator) != 0; }

  void SetChecked(bool checked) {
    if (checked) mFlags |= kMenuItemChecked;
    else mFlags &= ~kMenuItemChecked;
  }

 private:
  std::string mItemText;
  IPopupMenu* mSubmenu = nullptr;  // not owned
  int mFlags = kMenuItemNoFlags;
};

class IPopupMenu {
 public:
  IPopupMenu() = default;
  ~IPopupMenu();
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  // Index -1 appends; any other index is clamped to 0..count. The menu takes
  // ownership of the item.
  IPopupMenuItem* AddItem(IPopupMenuItem* item, int index = -1);
  IPopupMenuItem* AddItem(const char* text, int index = -1, int flags = kMenuItemNoFlags);
  IPopupMenuItem* AddItem(const char* text, int index, IPopupMenu* submenu);
  IPopupMenuItem* AddItem(const char* text, IPopupMenu* submenu);
  IPopupMenuItem* AddSeparator(int index = -1);

  IPopupMenuItem* GetItem(int index) const;
  // An index outside the list gives the empty string.
  const char* GetItemText(int index) const;
  int GetNItems() const { return static_cast<int>(mMenuItems.size()); }

  // Numbering of the item texts: 0 none, 1..3 the position with at least that
  // many digits, a colon and a space. Other values leave the mode unchanged.
  void SetPrefix(int mode);
  int GetPrefix() const { return mPrefix; }
  // The item text as the platform layer shows it, numbering applied.
  std::string GetDisplayText(int index) const;

  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  bool GetCanMultiCheck() const { return mCanMultiCheck; }
  void SetMultiCheck(bool multi) { mCanMultiCheck = multi; }

  bool CheckItem(int index, bool checked);
  void CheckItemAlone(int index);
  bool IsItemChecked(int index) const;

 private:
  int mPrefix = 0;
  int mChosenItemIdx = -1;
  bool mCanMultiCheck = false;
  std::vector<IPopupMenuItem*> mMenuItems;  // owned
};

/*
 * Checks a popup menu as a data structure, without opening it on screen. The tests build small
 * menus and read back the order of the items, their flags, check marks and numbered texts.
 * Positions outside the list get particular attention, as inserting, looking up and checking each
 * treat them differently. The last test covers who owns a submenu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPopupMenu.h"

namespace {

std::vector<std::string> Texts(const IPopupMenu& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.GetNItems(); ++i) out.push_back(m.GetItemText(i));
  return out;
}

TEST(IPopupMenu, NewMenuIsEmpty) {
  const IPopupMenu m;
  EXPECT_EQ(m.GetNItems(), 0);
  EXPECT_EQ(m.GetPrefix(), 0);
  EXPECT_EQ(m.GetChosenItemIdx(), -1);
  EXPECT_EQ(m.GetItem(0), nullptr);
}

// Position 5 is past the two items and appends, -7 goes to the front, -1 means append, and 2 then
// falls between a and b. Lookups are not clamped: an index outside the list gives null.
TEST(IPopupMenu, InsertPositionsAreClamped) {
  IPopupMenu m;
  m.AddItem("a");
  m.AddItem("b");
  m.AddItem("end", 5, 0);
  m.AddItem("first", -7, 0);
  m.AddItem("appended", -1, 0);
  m.AddItem("middle", 2, kMenuItemDisabled);
  EXPECT_EQ(Texts(m), (std::vector<std::string>{"first", "a", "middle", "b", "end", "appended"}));
  EXPECT_EQ(m.GetItem(2)->GetFlags(), kMenuItemDisabled);
  EXPECT_EQ(m.GetItem(6), nullptr);
  EXPECT_EQ(m.GetItem(-1), nullptr);
}

TEST(IPopupMenu, SeparatorHasEmptyTextAndFlag) {
  IPopupMenu m;
  m.AddItem("a");
  IPopupMenuItem* sep = m.AddSeparator(-1);
  EXPECT_EQ(m.GetItem(1), sep);
  EXPECT_STREQ(m.GetItemText(1), "");
  EXPECT_TRUE(sep->GetIsSeparator());
  EXPECT_EQ(sep->GetSubmenu(), nullptr);
}

TEST(IPopupMenu, PrefixModesAndNumbering) {
  IPopupMenu m;
  for (const char* t : {"one", "two"}) m.AddItem(t);
  m.AddSeparator();
  for (int i = 0; i < 8; ++i) m.AddItem("x");
  // The mode is the least number of digits, filled up with zeros, and 0 turns numbering off. Modes
  // 4 and -1 become 2 instead of the nearest limit. Item 10 shows as 11 because numbering starts
  // at 1.
  const struct { int mode; int expectedMode; const char* first; const char* eleventh; } cases[] = {
      {2, 2, "01: one", "11: x"}, {4, 2, "01: one", "11: x"}, {-1, 2, "01: one", "11: x"},
      {1, 1, "1: one", "11: x"},  {3, 3, "001: one", "011: x"}, {0, 0, "one", "x"},
  };
  for (const auto& c : cases) {
    m.SetPrefix(c.mode);
    EXPECT_EQ(m.GetPrefix(), c.expectedMode) << c.mode;
    EXPECT_EQ(m.GetDisplayText(0), c.first) << c.mode;
    EXPECT_EQ(m.GetDisplayText(10), c.eleventh) << c.mode;
  }
  // The separator counts in the numbering.
  m.SetPrefix(2);
  // Index 3 follows one, two and the separator, so it is the fourth entry.
  EXPECT_EQ(m.GetDisplayText(3), "04: x");
}

TEST(IPopupMenu, CheckingItems) {
  IPopupMenu m;
  for (const char* t : {"a", "b", "c"}) m.AddItem(t);
  EXPECT_TRUE(m.CheckItem(1, true));
  EXPECT_FALSE(m.CheckItem(5, true));
  EXPECT_FALSE(m.CheckItem(-1, true));
  EXPECT_FALSE(m.IsItemChecked(0));
  EXPECT_TRUE(m.IsItemChecked(1));
  EXPECT_FALSE(m.IsItemChecked(5));

  m.CheckItemAlone(2);
  EXPECT_FALSE(m.IsItemChecked(1));
  EXPECT_TRUE(m.IsItemChecked(2));
  m.CheckItem(0, true);
  // An index that matches no item still clears the other marks, which leaves nothing checked.
  m.CheckItemAlone(-1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.IsItemChecked(i));

  // Checking keeps the other flags.
  m.GetItem(1)->SetFlags(kMenuItemDisabled);
  m.GetItem(1)->SetChecked(true);
  EXPECT_EQ(m.GetItem(1)->GetFlags(), kMenuItemDisabled | kMenuItemChecked);
  m.GetItem(1)->SetChecked(false);
  EXPECT_EQ(m.GetItem(1)->GetFlags(), kMenuItemDisabled);
}

TEST(IPopupMenu, DeletingAMenuLeavesItsSubmenusAlone) {
  IPopupMenu sub;
  sub.AddItem("inner");
  {
    IPopupMenu* top = new IPopupMenu;
    top->AddItem("sub", &sub);
    // Two items point to the same submenu, which lives on the stack. If deleting the top menu
    // deleted its submenus too, it would free this one twice, and the checks below would read a
    // dead object.
    top->AddItem("sub2", 0, &sub);
    EXPECT_EQ(top->GetItem(1)->GetSubmenu(), &sub);
    EXPECT_EQ(top->GetItem(1)->GetFlags(), 0);
    delete top;
  }
  ASSERT_EQ(sub.GetNItems(), 1);
  EXPECT_STREQ(sub.GetItemText(0), "inner");
  sub.AddItem("still usable");
  EXPECT_EQ(sub.GetNItems(), 2);
}

}  // namespace

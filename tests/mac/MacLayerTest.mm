// The macOS layer's conversions and native classes, driven in-process.

#include <gtest/gtest.h>

#include <string>

#include "IGraphicsCocoa.h"
#include "IGraphicsMac.h"
#include "IPopupMenu.h"

TEST(MacLayer, EditorRectanglesBecomeViewRectanglesOnePointLarger) {
  IGraphicsMac g(nullptr, 900, 720, 25);
  struct Case {
    IRECT r;
    double x, y, w, h;
  } cases[] = {{IRECT(10, 20, 30, 40), 10, 679, 21, 21}, {IRECT(0, 0, 900, 720), 0, -1, 901, 721}};
  for (const Case& c : cases) {
    const IGraphicsMac::ViewRect v = g.ToViewRect(c.r);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.w, c.w);
    EXPECT_EQ(v.h, c.h);
  }
  EXPECT_STREQ(g.GetGUIAPI(), "Cocoa GUI");
  EXPECT_FALSE(g.WindowIsOpen());
  IRECT r(1, 1, 5, 5);
  EXPECT_EQ(g.CreateIPopupMenu(nullptr, &r), nullptr);  // no view: nothing shown
}

std::string Title(NSMenu* menu, int i) { return [[[menu itemAtIndex:i] title] UTF8String]; }

TEST(MacLayer, NativeMenusNumberItemsAndRestartInsideSubmenus) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  IPopupMenu top, sub;
  sub.AddItem("Sub one");
  sub.AddItem("Sub two");
  sub.SetPrefix(2);
  top.SetPrefix(2);
  top.AddItem("First", -1, kMenuItemChecked);
  top.AddItem("Second", -1, kMenuItemDisabled);
  top.AddSeparator();
  top.AddItem("Heading", -1, kMenuItemTitle);
  top.AddItem("More", &sub);

  NSView* receiver = [[[IGraphicsMenuRcvr_vQuillotoneDemo_vst alloc] initWithFrame:NSMakeRect(0, 0, 1, 1)] autorelease];
  IGraphicsNSMenu_vQuillotoneDemo_vst* menu = [IGraphicsNSMenu_vQuillotoneDemo_vst alloc];
  menu = [menu initWithIPopupMenuAndReciever:&top :receiver];
  [menu autorelease];

  ASSERT_EQ([menu numberOfItems], 5);
  EXPECT_EQ(Title(menu, 0), "01: First");
  EXPECT_EQ([[menu itemAtIndex:0] state], NSOnState);
  EXPECT_EQ(Title(menu, 1), "02: Second");
  EXPECT_FALSE([[menu itemAtIndex:1] isEnabled]);
  EXPECT_TRUE([[menu itemAtIndex:2] isSeparatorItem]);
  EXPECT_EQ([[menu itemAtIndex:3] indentationLevel], 1);
  EXPECT_TRUE([[menu itemAtIndex:3] isEnabled]);  // a title stays selectable
  EXPECT_EQ(Title(menu, 4), "05: More");
  NSMenu* nativeSub = [[menu itemAtIndex:4] submenu];
  ASSERT_NE(nativeSub, nil);
  EXPECT_EQ(Title(nativeSub, 0), "01: Sub one");
  EXPECT_EQ([static_cast<IGraphicsNSMenu_vQuillotoneDemo_vst*>(nativeSub) AssociatedIPopupMenu], &sub);
  EXPECT_EQ([menu AssociatedIPopupMenu], &top);
  EXPECT_TRUE([NSStringFromSelector([[menu itemAtIndex:0] action]) isEqualToString:@"OnMenuSelection:"]);

  // The receiver records what was chosen.
  IGraphicsMenuRcvr_vQuillotoneDemo_vst* r = static_cast<IGraphicsMenuRcvr_vQuillotoneDemo_vst*>(receiver);
  EXPECT_EQ([r MenuItem], nil);
  [r OnMenuSelection:[nativeSub itemAtIndex:1]];
  EXPECT_EQ([r MenuItem], [nativeSub itemAtIndex:1]);
  [pool drain];
}

TEST(MacLayer, ImagesComeFromTheBundleByBaseName) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  ASSERT_NE([NSBundle bundleWithPath:@QD_MAC_BUNDLE], nil);
  const char* id = "org.quillotone.mactestplug";
  struct Case {
    const char* bundle;
    const char* name;
    bool loads;
  } cases[] = {{id, "swatch.png", true},   {id, "img/deeper/swatch.PNG", true}, {id, "swatch.jpg", false},
               {id, "swatch", false},      {id, "missing.png", false},          {id, nullptr, false},
               {"org.example.none", "swatch.png", false}};
  for (const Case& c : cases) {
    RasterBitmap* b = LoadImgFromResourceOSX(c.bundle, c.name);
    EXPECT_EQ(b != nullptr, c.loads) << (c.name ? c.name : "(null)");
    delete b;
  }
  [pool drain];
}

TEST(MacLayer, ServicesWithoutAWindow) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  IGraphicsMac g(nullptr, 100, 100, 25);
  KitString file("keep.fxp"), folder;
  g.PromptForFile(&file, kFileSave, &folder, "fxp");
  EXPECT_STREQ(file.Get(), "");  // no window: nothing asked

  KitString path;
  g.SandboxSafeAppSupportPath(&path);
  EXPECT_EQ(std::string(path.Get()), std::string([NSHomeDirectory() UTF8String]) + "/Music");

  // Only web addresses with a web scheme, and existing documents that are
  // not programs, are handed to the workspace.
  const char* refused[] = {nullptr, "", "javascript:alert('http')", "file:///bin/sh#http", "http:", "/bin/sh",
                           "relative/readme.txt", "/no/such/file.txt"};
  for (const char* url : refused) EXPECT_FALSE(g.OpenURL(url)) << (url ? url : "(null)");
  EXPECT_EQ(IGraphicsMac::GetUserOSVersion(), 0x1070);
  [pool drain];
}

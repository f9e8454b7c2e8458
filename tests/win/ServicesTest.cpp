// Folders, the clipboard and images from resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Raster.h"
#include "WinEditorPlugin.h"
// After windows.h.
#include <shlobj.h>

namespace {

// Compares the editor's folder, clipboard and image services with what Windows itself reports.
// ProgramFolder and the shell calls work out the expected paths at run time, so the checks hold
// for any user and install location. PutClipboardText prepares the system clipboard, which is
// shared by all programs, before the editor reads it. Output strings often start as "stale" to
// show that a call overwrites or empties them.
std::string ProgramFolder() {
  char path[MAX_PATH] = {0};
  GetModuleFileNameA(nullptr, path, sizeof(path));
  std::string s = path;
  return s.substr(0, s.rfind('\\') + 1);
}

TEST(WinServices, HostAndPluginPathsAreModuleFoldersWithTrailingBackslash) {
  WinEditorPlugin plug;
  KitString host, plugin;
  plug.Editor()->HostPath(&host);
  plug.Editor()->PluginPath(&plugin);  // the test program holds the editor here
  EXPECT_EQ(std::string(host.Get()), ProgramFolder());
  EXPECT_EQ(std::string(plugin.Get()), ProgramFolder());
  EXPECT_EQ(host.Get()[host.GetLength() - 1], '\\');

  // A module that is not loaded has no file name: the folder stays empty.
  KitString none("stale");
  // The lookup fails for this handle, and the old "stale" must not survive as if it were a folder.
  IGraphicsWin::GetModuleDirectory(reinterpret_cast<HMODULE>(0x10), &none);
  EXPECT_TRUE(none.IsEmpty());
}

TEST(WinServices, SpecialFoldersAreTheShellsFolders) {
  WinEditorPlugin plug;
  KitString desktop, user, common, sandbox;
  plug.Editor()->DesktopPath(&desktop);
  plug.Editor()->AppSupportPath(&user, false);
  plug.Editor()->AppSupportPath(&common, true);
  plug.Editor()->SandboxSafeAppSupportPath(&sandbox);
  const struct {
    KitString* path;
    int folder;
  } cases[] = {{&desktop, CSIDL_DESKTOPDIRECTORY}, {&user, CSIDL_LOCAL_APPDATA}, {&common, CSIDL_COMMON_APPDATA},
               {&sandbox, CSIDL_LOCAL_APPDATA}};
  for (const auto& c : cases) {
    char expected[MAX_PATH] = {0};
    SHGetFolderPathA(nullptr, c.folder, nullptr, SHGFP_TYPE_CURRENT, expected);
    EXPECT_FALSE(c.path->IsEmpty());
    EXPECT_STREQ(c.path->Get(), expected);
  }
  // Guards against the flag being ignored: both calls would then return the same folder.
  EXPECT_STRNE(user.Get(), common.Get());
}

void PutClipboardText(const wchar_t* text) {
  // A failed ASSERT leaves this helper alone; the calling test goes on.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // A null text leaves the clipboard with no data in any format, which differs from holding an
  // empty string.
  if (text) {
    // The size counts the terminating zero, which CF_UNICODETEXT requires.
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(mem), text, bytes);
    GlobalUnlock(mem);
    // Once this succeeds the system owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, mem);
  }
  CloseClipboard();
}

TEST(WinServices, ClipboardTextArrivesAsUtf8) {
  WinEditorPlugin plug;
  struct Case {
    const wchar_t* wide;
    const char* utf8;
  };
  // The UTF-8 bytes written out by hand.
  const Case cases[] = {{L"Bling!", "Bling!"},
                        {L"Gr\u00FC\u00DFe \u20AC5", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC" "5"},
                        {L"\U0001D11E", "\xF0\x9D\x84\x9E"},
                        {L"", ""}};
  // U+1D11E takes two UTF-16 units and must become one four-byte sequence, not two encoded halves.
  // Empty text counts as success, while a clipboard without text fails and clears the output.
  for (const Case& c : cases) {
    PutClipboardText(c.wide);
    KitString out("stale");
    EXPECT_TRUE(plug.Editor()->GetTextFromClipboard(&out));
    EXPECT_STREQ(out.Get(), c.utf8);
  }
  PutClipboardText(nullptr);
  KitString out("stale");
  EXPECT_FALSE(plug.Editor()->GetTextFromClipboard(&out));
  EXPECT_TRUE(out.IsEmpty());
}

TEST(WinServices, ImagesComeFromPngResourcesChosenByExtension) {
  WinEditorPlugin plug;
  struct Case {
    int id;
    const char* name;
    bool loads;
  };
  // The id picks the resource; the name only has to end in .png, in any case. The last extension
  // decides, so logo.png.bmp is refused, and so is "png" without a dot. 999, 102 and 103 have
  // fitting names and still yield no image.
  const Case cases[] = {
      {101, "img/logo.PNG", true}, {101, "logo.png", true},   {101, "logo.Png", true},  {101, ".png", true},
      {101, "logo.jpg", false},    {101, "logo.png.bmp", false}, {101, "png", false},   {101, "", false},
      {101, nullptr, false},       {999, "missing.png", false},  {102, "short.png", false}, {103, "text.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // The caller owns the returned bitmap, so the unique_ptr deletes it.
    std::unique_ptr<RasterBitmap> bmp(plug.Editor()->OSLoadBitmap(c.id, c.name));
    EXPECT_EQ(bmp != nullptr, c.loads);
    if (!bmp) continue;
    ASSERT_EQ(bmp->getWidth(), 4);
    ASSERT_EQ(bmp->getHeight(), 2);
    // The swatch: red, green, blue, white over black, yellow, cyan, magenta.
    EXPECT_EQ(RasterGetPixel(bmp.get(), 0, 0), RasterPack(255, 0, 0, 255));
    EXPECT_EQ(RasterGetPixel(bmp.get(), 2, 0), RasterPack(0, 0, 255, 255));
    EXPECT_EQ(RasterGetPixel(bmp.get(), 3, 1), RasterPack(255, 0, 255, 255));
  }
}

}  // namespace

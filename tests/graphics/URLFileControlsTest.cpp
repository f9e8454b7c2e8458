// The web-address button and the file selector: what they ask of the
// platform layer, what they send to the plug-in and host, and how the file
// selector redraws around its dialog.

#include <string>

#include "IFileSelectorControl.h"
#include "IURLControl.h"
#include "StockFixture.h"

namespace {

using URLControl = StockFixture;

TEST_F(URLControl, OpensTheFirstAddressOrFallsBackToTheSecond) {
  const char* kMain = "https://example.invalid/product";
  const char* kBackup = "http://backup.invalid/";
  const struct {
    const char* url;
    const char* backup;
    std::vector<std::string> openable;
    std::vector<std::string> requested;
  } cases[] = {
      {kMain, kBackup, {kMain}, {kMain}},
      {kMain, kBackup, {kBackup}, {kMain, kBackup}},
      {kMain, kBackup, {}, {kMain, kBackup}},
      {kMain, nullptr, {}, {kMain}},
      {nullptr, kBackup, {}, {kBackup}},
      {"", "", {}, {}},
  };
  for (const auto& c : cases) {
    Make<IURLControl>([&](IPluginBase* p) { return new IURLControl(p, IRECT(10, 10, 60, 30), c.url, c.backup, "Visit"); });
    g->SetOpenableURLs(c.openable);
    Click(20, 20);
    std::vector<std::string> requested;
    for (const auto& r : g->URLRequests()) {
      requested.push_back(r.url);
      EXPECT_EQ(r.windowTitle, "Visit");
      EXPECT_FALSE(r.hasConfirmMsg || r.hasErrMsg);  // never a message box
    }
    EXPECT_EQ(requested, c.requested) << (c.url ? c.url : "null") << " / " << c.openable.size();
    EXPECT_TRUE(GestureEvents().empty());  // no parameter, nothing for the host
  }
  g->RedrawAll();
  EXPECT_EQ(g->GetPoint(20, 20), COLOR_WHITE);  // draws nothing
}

TEST_F(URLControl, HandsThePlatformOnlyWholeWebAddresses) {
  const std::string longest = "https://a.invalid/" + std::string(255 - 18, 'x');
  const struct { std::string url; bool kept; } cases[] = {
      {"http://example.invalid", true},
      {"HTTPS://EXAMPLE.INVALID/a?b=c%20d", true},
      {"mailto:someone@example.invalid", true},
      {longest, true},                    // 255 characters fit the field
      {longest + "y", false},             // one more would be cut: refused whole
      {"file:///etc/passwd", false},
      {"C:\\Windows\\system32\\calc.exe", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"http://a.invalid/ -x", false},    // no spaces for a shell to split
      {"http://a.invalid/\"&calc", false},
      {"http://a.invalid/\n", false},
      {"https://", false},
  };
  for (const auto& c : cases) {
    IURLControl control(nullptr, IRECT(0, 0, 10, 10), c.url.c_str(), c.url.c_str());
    EXPECT_EQ(std::string(control.GetURL()), c.kept ? c.url : "") << c.url;
    EXPECT_EQ(std::string(control.GetBackupURL()), c.kept ? c.url : "") << c.url;
  }
  // A refused address is never requested; the backup still is.
  Make<IURLControl>([](IPluginBase* p) {
    return new IURLControl(p, IRECT(0, 0, 10, 10), "file:///etc/passwd", "https://ok.invalid");
  });
  Click(5, 5);
  ASSERT_EQ(g->URLRequests().size(), 1u);
  EXPECT_EQ(g->URLRequests()[0].url, "https://ok.invalid");
  EXPECT_EQ(g->URLRequests()[0].windowTitle, "");

  // A long title is cut to its field, terminated.
  const std::string title(2000, 't');
  IURLControl control(nullptr, IRECT(0, 0, 10, 10), "http://a.invalid", nullptr, title.c_str());
  EXPECT_EQ(std::string(control.GetMessageTitle()), title.substr(0, 1023));
}

using FileSelector = StockFixture;

TEST_F(FileSelector, DialogFlipsTheValueAndHandsThePathToThePlugin) {
  FrameImage busy(40, 20, 1);
  auto* selector = Make<IFileSelectorControl>([&](IPluginBase* p) {
    return new IFileSelectorControl(p, IRECT(10, 10, 50, 30), kBypass, &busy.bitmap, kFileSave, "/home/me/presets",
                                    "fxp fxb");
  });
  selector->SetLastSelectedFileFromPlug("/home/me/presets/old.fxp");
  const struct { const char* choice; float value; const char* file; const char* folder; } dialogs[] = {
      {"/tmp/banks/new.fxb", 1.0f, "/tmp/banks/new.fxb", "/tmp/banks"},
      {"", 0.0f, "", "/tmp/banks"},  // cancelled: the value still flips
      {"/srv/x.fxp", 1.0f, "/srv/x.fxp", "/srv"},
  };
  std::vector<float> sent;
  for (const auto& d : dialogs) {
    HostRecorder::Get().Clear();
    g->SetFileDialogChoice(d.choice);
    Click(20, 20);
    EXPECT_DOUBLE_EQ(selector->GetValue(), d.value) << d.choice;
    EXPECT_EQ(Brackets(), "bae");
    EXPECT_EQ(Automated(), (std::vector<float>{d.value}));
    KitString file;
    selector->GetLastSelectedFileForPlug(&file);
    EXPECT_STREQ(file.Get(), d.file);
    EXPECT_STREQ(selector->GetFolder(), d.folder);
  }
  ASSERT_EQ(g->FileDialogs().size(), 3u);
  const auto& first = g->FileDialogs()[0];
  EXPECT_EQ(first.file, "/home/me/presets/old.fxp");
  EXPECT_EQ(first.folder, "/home/me/presets");
  EXPECT_EQ(first.extensions, "fxp fxb");
  EXPECT_EQ(first.action, kFileSave);
  // Each dialog starts where the last one ended.
  EXPECT_EQ(g->FileDialogs()[1].file, "/tmp/banks/new.fxb");
  EXPECT_EQ(g->FileDialogs()[2].folder, "/tmp/banks");
}

TEST_F(FileSelector, ShowsItsImageWhileOpenAndRedrawsOnceMoreAfter) {
  FrameImage busy(40, 20, 1);
  auto* selector = Make<IFileSelectorControl>([&](IPluginBase* p) {
    return new IFileSelectorControl(p, IRECT(10, 10, 50, 30), kBypass, &busy.bitmap, kFileOpen);
  });
  g->RedrawAll();
  EXPECT_FALSE(g->RedrawDirty());
  EXPECT_EQ(FrameAt(g, 20, 20), 0);
  int shownDuring = -1;
  IFileSelectorControl::ESelectState stateDuring = IFileSelectorControl::kSelectIdle;
  g->SetDuringFileDialog([&] {
    stateDuring = selector->GetSelectState();
    g->RedrawDirty();  // the platform keeps painting behind the dialog
    shownDuring = FrameAt(g, 20, 20);
  });
  g->SetFileDialogChoice("/x/y.fxp");
  Click(20, 20);
  EXPECT_EQ(stateDuring, IFileSelectorControl::kSelecting);
  EXPECT_EQ(shownDuring, 1);
  EXPECT_EQ(selector->GetSelectState(), IFileSelectorControl::kSelectDone);
  // Dirty from the value, then once more from the closed dialog, then idle.
  std::vector<bool> ticks;
  for (int i = 0; i < 3; ++i) ticks.push_back(g->RedrawDirty());
  EXPECT_EQ(ticks, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(selector->GetSelectState(), IFileSelectorControl::kSelectIdle);
  EXPECT_EQ(FrameAt(g, 20, 20), 0);  // the image is gone once the dialog closed
  EXPECT_EQ(g->GetPoint(20, 20), COLOR_WHITE);
}

TEST_F(FileSelector, PressWithoutAnEditorDoesNothing) {
  FrameImage busy(40, 20, 1);
  IFileSelectorControl orphan(nullptr, IRECT(0, 0, 10, 10), -1, &busy.bitmap, kFileOpen);
  IMouseMod left(true);
  orphan.SetClean();
  orphan.OnMouseDown(5, 5, &left);
  EXPECT_EQ(orphan.GetSelectState(), IFileSelectorControl::kSelectIdle);
  EXPECT_DOUBLE_EQ(orphan.GetValue(), 0.0);
  EXPECT_FALSE(orphan.IsDirty());
}

}  // namespace

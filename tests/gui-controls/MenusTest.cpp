// The top bar's text buttons: their drawing, the factory-preset, file and
// size menus, and the randomize buttons, on the instrument and on the test
// plug-in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "BuiltInPresetsOnlyMenu.h"
#include "ControlsTestSupport.h"
#include "GradientSlider.h"
#include "QuillotoneRandomizerButton.h"
#include "RecordingHost.h"
#include "ResizeMenu.h"

namespace {

const IColor kOrange(255, 246, 133, 25);
// The order matches the menu entries, so a chosen index selects its row directly. The widths are
// distinct, which lets CurrentSizeOf compare the width alone.
const ResizeMenu::Size kSizes[4] = {{300, 200}, {360, 240}, {460, 300}, {720, 480}};

int CurrentSizeOf(IGraphics* g) {
  for (int i = 0; i < 4; ++i)
    if (kSizes[i].width == g->Width()) return i;
  // No row has this width, so a menu built with the result has no current size.
  return -1;
}

// The test plug-in with a resize menu in its top-left corner, rebuilt at
// every size like the instrument's editor.
struct ResizeRig {
  // This and builds must stay declared before plug. Members are initialized in declaration order,
  // and the builder passed to plug's constructor writes both, so a later initializer would wipe
  // what it stored.
  ResizeMenu* menu = nullptr;
  int builds = 0;
  GraphicsTestPlugin plug;
  ResizeRig()
      : plug([&](GraphicsTestPlugin* p, IGraphics* g) {
          ++builds;
          g->AttachPanelBackground(&COLOR_BLACK);
          IText style(12, &COLOR_WHITE);
          // The current size is looked up again on each build, which is how the menu created by a
          // resize knows which entry to check.
          menu = new ResizeMenu(p, IRECT(10, 10, 70, 32), &kOrange, &style, "Resize", CurrentSizeOf(g), kSizes);
          g->AttachControl(menu);
        }) {}
  IGraphicsHeadless* g() { return plug.Editor(); }
};

TEST(TextButtons, LabelAndTriangleInThePanelColourOnAnUnfilledRectangle) {
  ResizeRig rig;
  rig.g()->RedrawAll();
  const IRECT r = *rig.menu->GetRECT();
  // Five eighteenths of the height in integer division, with an odd result raised to the next even
  // number.
  EXPECT_EQ(IDropDownMenu::TriangleSize(22), 6);  // 110 / 18 = 6, even
  EXPECT_EQ(IDropDownMenu::TriangleSize(30), 8);  // 150 / 18 = 8
  EXPECT_EQ(IDropDownMenu::TriangleSize(25), 6);  // 125 / 18 = 6
  EXPECT_EQ(IDropDownMenu::TriangleSize(28), 8);  // 140 / 18 = 7, rounded up to even
  // The triangle {(R - 6, T + 6), (R, T + 6), (R - 3, T + 9)}.
  EXPECT_EQ(rig.g()->GetPoint(r.R - 3, r.T + 7), kOrange);
  EXPECT_EQ(rig.g()->GetPoint(r.R - 3, r.T + 5), COLOR_BLACK);
  // The label, 5/6 of the height, in the panel colour (not the style's).
  EXPECT_EQ(rig.menu->GetText()->mSize, 18);
  EXPECT_EQ(rig.menu->GetText()->mColor, kOrange);
  // Counts pixels that differ from the background. The scan stops 7 short of the right edge, so
  // the 6 pixel wide triangle cannot pass for label text.
  int inked = 0;
  for (int y = r.T; y < r.B; ++y)
    for (int x = r.L; x < r.R - 7; ++x) inked += rig.g()->GetPoint(x, y) != COLOR_BLACK;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(rig.g()->GetPoint(r.L, r.B - 1), COLOR_BLACK);  // never filled
}

TEST(ResizeMenu, ListsTheSizesWithTheCurrentOneCheckedAndResizes) {
  ResizeRig rig;
  IMouseMod left(true), right(false, true);
  // Kept to tell by address whether the editor was rebuilt. After a real resize it points to a
  // control that is gone and must not be used.
  ResizeMenu* first = rig.menu;

  // Dismissed: the control only redraws.
  rig.g()->SetPopupMenuChoice(-1);
  rig.g()->OnMouseDown(20, 20, &left);
  ASSERT_EQ(rig.g()->PopupMenusShown(), 1);
  const auto& items = rig.g()->LastMenuShown();
  ASSERT_EQ(items.size(), 4u);
  const char* names[4] = {"Small", "Medium", "Large", "Huge"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items[i].text, names[i]);
    EXPECT_EQ(items[i].flags, i == 0 ? kMenuItemChecked : 0) << i;
  }
  EXPECT_EQ(rig.g()->LastMenuRect(), IRECT(10, 10, 70, 32));
  EXPECT_TRUE(first->GetRedrawRequest());

  // A right press shows nothing and redraws.
  first->SetClean();
  // Cleaning twice is deliberate: the first call uses up the pending redraw request and leaves the
  // control dirty, the second makes it clean.
  first->SetClean();
  rig.g()->OnMouseDown(20, 20, &right);
  EXPECT_EQ(rig.g()->PopupMenusShown(), 1);
  EXPECT_TRUE(first->IsDirty());
  EXPECT_TRUE(first->GetRedrawRequest());

  // The size in use: nothing is rebuilt.
  rig.g()->SetPopupMenuChoice(0);
  rig.g()->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.builds, 1);
  EXPECT_EQ(rig.menu, first);

  // Another size rebuilds the editor at it; the new menu checks it.
  rig.g()->SetPopupMenuChoice(2);
  // The rebuild takes place inside this press, replacing the very control that handles it. From
  // here on the test goes through rig.menu, which the builder has set to the new one.
  rig.g()->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.builds, 2);
  EXPECT_EQ(rig.g()->Width(), 460);
  EXPECT_EQ(rig.g()->Height(), 300);
  EXPECT_EQ(rig.menu->CurrentSize(), 2);
  // Opens the menu once more and dismisses it, just to read the check marks without another
  // resize.
  rig.g()->SetPopupMenuChoice(-1);
  rig.g()->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.g()->LastMenuShown()[2].flags, kMenuItemChecked);
  EXPECT_EQ(rig.g()->LastMenuShown()[0].flags, 0);
}

TEST(ResizeMenu, AnIndexOutsideTheSizeTableResizesNothing) {
  GraphicsTestPlugin plug;
  auto* editor = new ScriptedEditor(&plug, 300, 200);
  auto* menu = new ResizeMenu(&plug, IRECT(10, 10, 70, 32), &kOrange, nullptr, "Resize", 0, kSizes);
  editor->AttachControl(menu);
  // From here the plug-in has the editor, which was created with new and is not deleted by the
  // test.
  plug.AttachGraphics(editor);
  IMouseMod left(true);
  // 4 is the first index past the table, 9 lies further out, and -2 is negative without being the
  // usual -1 of a dismissed menu. 0 is the size in use. None of them may change the width or
  // replace the control.
  for (int reported : {4, 9, -2, 0}) {
    editor->mReportedIndex = reported;
    editor->OnMouseDown(20, 20, &left);
    EXPECT_EQ(editor->Width(), 300) << reported;
    EXPECT_EQ(editor->GetControl(0), menu);
  }
}

// The instrument as the host creates it, with a scripted editor attached.
struct InstrumentRig {
  // The editor is created in the constructor but attached later, so a test can add its controls in
  // between. Attach then starts the plug-in and clears the recorded calls, leaving those the test
  // causes.
  RecordingHost host;
  ScriptedEditor* g = nullptr;
  InstrumentRig() {
    g = new ScriptedEditor(host.Plug(), 900, 720);
    g->AttachPanelBackground(&COLOR_BLACK);
  }
  IPluginBase* plug() { return host.Plug(); }
  void Attach() {
    host.Plug()->AttachGraphics(g);
    host.Start();
    host.ClearCalls();
  }
};

TEST(BuiltInPresetsOnlyMenu, ListsTheFactoryPresetsAndRestoresTheChoice) {
  InstrumentRig rig;
  IText style;
  auto* menu = new BuiltInPresetsOnlyMenu(rig.plug(), IRECT(74, 89, 126, 111), &kOrange, &style, "Presets");
  const IColor c(255, 1, 2, 3);
  auto* delay = new GradientSlider(rig.plug(), IRECT(300, 300, 400, 320), 27, &style, &c, &c, &c, &c, 10, "", "", 0,
                                   0, 1, 1);
  rig.g->AttachControl(menu);
  rig.g->AttachControl(delay);
  rig.Attach();

  IMouseMod left(true);
  // Dismissing the menu first lets the test read the list while preset 0 stays current.
  rig.g->SetPopupMenuChoice(-1);
  rig.g->OnMouseDown(80, 95, &left);
  const char* names[10] = {"default", "Super Saw", "Electric Piano", "Percussion", "Bell", "Bling!", "Overlord",
                           "Deep Dream", "Freefall", "Charged Water Drops"};
  ASSERT_EQ(rig.g->LastMenuShown().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(rig.g->LastMenuShown()[i].text, names[i]);
    EXPECT_EQ(rig.g->LastMenuShown()[i].flags, 0);  // the current preset is not marked
  }
  EXPECT_EQ(rig.plug()->GetCurrentPresetIdx(), 0);

  rig.g->SetPopupMenuChoice(5);
  rig.g->OnMouseDown(80, 95, &left);
  EXPECT_EQ(rig.plug()->GetCurrentPresetIdx(), 5);
  EXPECT_EQ(rig.plug()->GetParam(27)->Value(), 180.0);  // "Bling!": Delay Time
  EXPECT_EQ(rig.plug()->GetParam(29)->Value(), 10.0);   // Unison
  // The slider is bound to parameter 27, whose range is 0 to 600, so a delay of 180 puts it at
  // 0.3.
  EXPECT_DOUBLE_EQ(delay->GetValue(), 180.0 / 600.0);   // the slider follows
  EXPECT_EQ(rig.host.Count(audioMasterAutomate), 0);
}

// A file that cannot be opened gives an empty vector, not an error. The cancelled save relies on
// this to show that nothing was written.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PresetsMenu, SavesAndLoadsProgramAndBankFilesAfterAPrompt) {
  InstrumentRig rig;
  IText style;
  auto* menu = new PresetsMenu(rig.plug(), IRECT(10, 10, 80, 30), &kOrange, &style, "Presets");
  rig.g->AttachControl(menu);
  rig.Attach();
  // Preset 9 supplies the file name proposed below and the delay of 350 that loading the program
  // must bring back.
  rig.plug()->RestorePreset(9);
  IMouseMod left(true);
  const std::string program = ArtifactPath("menu_program.fxp"), bank = ArtifactPath("menu_bank.fxb");
  // Files left by an earlier run would make the check after the cancelled prompt fail, or hide a
  // save that wrote nothing.
  std::remove(program.c_str());
  std::remove(bank.c_str());

  // Cancelled prompts write nothing.
  rig.g->mNextFile = "";
  rig.g->SetPopupMenuChoice(PresetsMenu::kSavePreset);
  rig.g->OnMouseDown(20, 20, &left);
  ASSERT_EQ(rig.g->mPrompts.size(), 1u);
  EXPECT_EQ(rig.g->mPrompts[0].proposed, "Charged Water Drops");
  EXPECT_EQ(rig.g->mPrompts[0].action, kFileSave);
  EXPECT_EQ(rig.g->mPrompts[0].extension, "fxp");
  EXPECT_TRUE(ReadFile(program).empty());
  const auto& items = rig.g->LastMenuShown();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].text, "Save Preset...");
  EXPECT_EQ(items[1].text, "Save Bank...");
  EXPECT_EQ(items[2].flags, kMenuItemSeparator);
  EXPECT_EQ(items[3].text, "Load Preset...");
  EXPECT_EQ(items[4].text, "Load Bank...");

  rig.g->mNextFile = program;
  rig.g->mNextFolder = ArtifactPath("");
  // The menu choice is still kSavePreset. What differs from the cancelled round is that the prompt
  // now answers with a path.
  rig.g->OnMouseDown(20, 20, &left);
  const std::vector<unsigned char> fxp = ReadFile(program);
  ASSERT_EQ(fxp.size(), 316u);
  EXPECT_EQ(std::string(fxp.begin(), fxp.begin() + 4), "CcnK");
  // Bytes 8 to 11 tell the kind of file: "FPCh" is a single program stored as a chunk, and "FBCh"
  // below is a bank stored that way.
  EXPECT_EQ(std::string(fxp.begin() + 8, fxp.begin() + 12), "FPCh");
  EXPECT_STREQ(menu->LastFolder(), ArtifactPath("").c_str());

  rig.g->mNextFile = bank;
  rig.g->SetPopupMenuChoice(PresetsMenu::kSaveBank);
  rig.g->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.g->mPrompts.back().proposed, "PresetsBank");
  EXPECT_EQ(rig.g->mPrompts.back().extension, "fxb");
  EXPECT_EQ(rig.g->mPrompts.back().folder, ArtifactPath(""));  // starts where the last prompt ended
  const std::vector<unsigned char> fxb = ReadFile(bank);
  ASSERT_GT(fxb.size(), 160u);
  EXPECT_EQ(std::string(fxb.begin() + 8, fxb.begin() + 12), "FBCh");

  // Loading the program back undoes a change.
  rig.plug()->GetParam(27)->Set(600.0);
  rig.g->mNextFile = program;
  rig.g->SetPopupMenuChoice(PresetsMenu::kLoadPreset);
  rig.g->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.g->mPrompts.back().action, kFileOpen);
  EXPECT_EQ(rig.g->mPrompts.back().proposed, "");
  EXPECT_EQ(rig.plug()->GetParam(27)->Value(), 350.0);

  // Loading the bank stores its presets again and restores the current one.
  rig.plug()->RestorePreset(0);
  rig.plug()->GetParam(27)->Set(600.0);
  rig.g->mNextFile = bank;
  rig.g->SetPopupMenuChoice(PresetsMenu::kLoadBank);
  rig.g->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.g->mPrompts.back().extension, "fxb");
  EXPECT_EQ(rig.plug()->GetParam(27)->Value(), 0.0);

  // The separator cannot be chosen: no prompt.
  const size_t prompts = rig.g->mPrompts.size();
  rig.g->SetPopupMenuChoice(PresetsMenu::kSeparator);
  rig.g->OnMouseDown(20, 20, &left);
  EXPECT_EQ(rig.g->mPrompts.size(), prompts);
}

bool IsWhole(double v) { return v == std::floor(v); }

TEST(QuillotoneRandomizerButton, RandomizesTheMiddleParametersWithoutTellingTheHost) {
  InstrumentRig rig;
  IText style;
  // The two ones leave out one parameter at the start and one at the end, so 1 to 29 are
  // randomized while 0 and 30 stay. The 0.5 is the chance of taking the default.
  auto* button = new QuillotoneRandomizerButton(rig.plug(), IRECT(550, 89, 602, 111), &kOrange, &style, "Randomize",
                                                1, 1, 0.5);
  const IColor c(255, 1, 2, 3);
  auto* feedback = new GradientSlider(rig.plug(), IRECT(300, 300, 400, 320), 28, &style, &c, &c, &c, &c, 10, "", "",
                                      0, 0, 1, 1);
  rig.g->AttachControl(button);
  rig.g->AttachControl(feedback);
  rig.Attach();
  // Recognizable values in the two parameters left out, checked after each click.
  rig.plug()->GetParam(0)->Set(33.0);
  rig.plug()->GetParam(30)->Set(450.0);
  // A fixed seed makes the counts below repeat from run to run with the same library.
  std::srand(1234);

  int defaults = 0, randomized = 0, wholeWaveforms = 0;
  IMouseMod right(false, true);  // any button randomizes
  for (int click = 0; click < 40; ++click) {
    rig.g->OnMouseDown(560, 95, &right);
    rig.g->OnMouseUp(560, 95, &right);
    EXPECT_EQ(rig.plug()->GetParam(0)->Value(), 33.0);
    EXPECT_EQ(rig.plug()->GetParam(30)->Value(), 450.0);
    for (int i = 1; i <= 29; ++i) {
      const IParam* p = rig.plug()->GetParam(i);
      EXPECT_GE(p->Value(), p->GetMin()) << i;
      EXPECT_LE(p->Value(), p->GetMax()) << i;
      ++randomized;
      // Parameter 16 takes a whole number from 1 to 8 where the others take their default, so it
      // is counted separately.
      if (i == 16) {
        if (IsWhole(p->Value())) ++wholeWaveforms;
        if (IsWhole(p->Value())) {
          EXPECT_TRUE(p->Value() >= 1 && p->Value() <= 8);
        }
      } else if (p->Value() == p->GetDefault()) {
        ++defaults;
      }
    }
    // The value went into the sound and back to the editor's controls.
    EXPECT_DOUBLE_EQ(feedback->GetValue(), rig.plug()->GetParam(28)->GetNormalized());
  }
  // About half take the default ("Waveform" a whole number instead).
  EXPECT_GT(defaults + wholeWaveforms, randomized * 35 / 100);
  EXPECT_LT(defaults + wholeWaveforms, randomized * 65 / 100);
  EXPECT_GT(wholeWaveforms, 5);
  EXPECT_EQ(rig.host.Count(audioMasterAutomate), 0);
  EXPECT_EQ(rig.host.Count(audioMasterBeginEdit), 0);
}

TEST(RandomizerButton, TakesDefaultsWithItsProbabilityAndKeepsFractions) {
  const struct { double probability; bool allDefaults; } cases[] = {{1.0, true}, {0.0, false}};
  for (const auto& c : cases) {
    RandomizerButton* button = nullptr;
    GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* g) {
      // 0 and 1 leave out nothing at the start and one parameter at the end, so kFreq keeps the
      // 1000 set below.
      button = new RandomizerButton(p, IRECT(0, 0, 50, 20), &kOrange, nullptr, "Randomize", 0, 1, c.probability);
      g->AttachControl(button);
    });
    plug.GetParam(kFreq)->Set(1000.0);
    std::srand(99);
    HostRecorder::Get().Clear();
    bool fractionalEnum = false;
    IMouseMod left(true);
    for (int click = 0; click < 20; ++click) {
      plug.Editor()->OnMouseDown(5, 5, &left);
      for (int i : {kGain, kWave, kBypass}) {
        const IParam* p = plug.GetParam(i);
        if (c.allDefaults) {
          EXPECT_EQ(p->Value(), p->GetDefault()) << i;
        }
        EXPECT_GE(p->Value(), p->GetMin());
        EXPECT_LE(p->Value(), p->GetMax());
      }
      // This button writes the random value into the enum parameter as it is, fraction included,
      // while the instrument's button makes its waveform whole.
      fractionalEnum |= !IsWhole(plug.GetParam(kWave)->Value());
      EXPECT_EQ(plug.GetParam(kFreq)->Value(), 1000.0);  // left at the end
    }
    // With probability 1 the enum stays at its whole default. With 0, at least one of the 20
    // clicks must leave a fraction.
    EXPECT_EQ(fractionalEnum, !c.allDefaults);
    // Three parameters change on each of 20 clicks, 60 in all. The direct Set on kFreq is not part
    // of this count.
    EXPECT_EQ(plug.ParamChanges(), 20 * 3);
    EXPECT_EQ(CountHost(audioMasterAutomate), 0);
  }
}

}  // namespace

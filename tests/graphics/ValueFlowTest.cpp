// Parameter values between plug-in and controls, prompts and typed values.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <thread>

#include "IBasicControls.h"
#include "GraphicsTestPlugin.h"

namespace {

// Three controls bound to parameters and two text displays that freq feeds. The builder runs again
// on a resize and reassigns the pointers, so a test may keep using gain or freq after Resize but
// must not keep its own copy of the old pointer.
struct Values : testing::Test {
  RecordingControl* gain = nullptr;
  RecordingControl* wave = nullptr;
  RecordingControl* freq = nullptr;
  ITextControl* valueText = nullptr;
  ITextControl* nameText = nullptr;
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;

  void SetUp() override {
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      IText text;
      gain = new RecordingControl(p, IRECT(0, 0, 50, 20), kGain);
      wave = new RecordingControl(p, IRECT(0, 30, 50, 50), kWave);
      freq = new RecordingControl(p, IRECT(100, 50, 151, 71), kFreq);
      valueText = new ITextControl(p, IRECT(0, 100, 100, 120), &text, "");
      nameText = new ITextControl(p, IRECT(0, 130, 100, 150), &text, "");
      for (IControl* c : {static_cast<IControl*>(gain), static_cast<IControl*>(wave), static_cast<IControl*>(freq),
                          static_cast<IControl*>(valueText), static_cast<IControl*>(nameText)})
        editor->AttachControl(c);
      freq->SetValDisplayControl(valueText);
      freq->SetNameDisplayControl(nameText);
      // Passing false switches prompting on, which the prompt tests need because a new control
      // starts with it off.
      for (RecordingControl* c : {gain, wave, freq}) c->DisablePrompt(false);
    });
    g = plug->Editor();
    HostRecorder::Get().Clear();
  }
  void TearDown() override { delete plug; }

  // Drops the other gesture events, such as the begin and end of an edit, so tests can compare
  // value reports alone.
  static std::vector<HostEvent> Automation() {
    std::vector<HostEvent> out;
    for (const auto& e : GestureEvents())
      if (e.opcode == audioMasterAutomate) out.push_back(e);
    return out;
  }
};

TEST_F(Values, AttachPushesEveryValueAndTheFirstBecomesTheDefault) {
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.5);
  EXPECT_DOUBLE_EQ(gain->GetDefaultValue(), 0.5);
  EXPECT_FALSE(gain->GetRedrawRequest());  // the first value asks for no extra pass
  EXPECT_TRUE(gain->IsDirty());             // dirty from construction anyway
  // The parameter has four items and stands at the second: index 1 over a highest index of 3 gives
  // 1/3.
  EXPECT_DOUBLE_EQ(wave->GetValue(), 1.0 / 3.0);

  // From the host, through the effect record: the control follows, the
  // default stays, nothing is reported back.
  plug->GetAEffect()->setParameter(plug->GetAEffect(), kGain, 0.25f);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.25);
  EXPECT_DOUBLE_EQ(gain->GetDefaultValue(), 0.5);
  EXPECT_TRUE(GestureEvents().empty());

  // Own units are normalized through the parameter.
  g->SetParameterFromPlug(kFreq, 1010.0, false);
  // The range runs from 20 to 2000, so 1010 becomes (1010 - 20) / 1980 = 0.5. The last call below
  // sends the same value already normalized, hence its true flag.
  EXPECT_DOUBLE_EQ(freq->GetValue(), 0.5);
  // The same value again changes nothing and asks for no drawing.
  IRECT all(0, 0, 300, 200);
  // Two passes are needed to get a clean control: a pending redraw request keeps it dirty through
  // the first one.
  g->Draw(&all);
  g->Draw(&all);
  g->SetParameterFromPlug(kFreq, 0.5, true);
  EXPECT_FALSE(freq->IsDirty());
}

TEST_F(Values, DefaultIsTheValueAtTheLastRebuild) {
  g->SetParameterFromGUI(kGain, 0.8);  // the user moves it
  EXPECT_DOUBLE_EQ(plug->GetParam(kGain)->GetNormalized(), 0.8);
  // The rebuild creates a new gain control. The first value pushed into it is the parameter's
  // current 0.8, and that becomes its default in place of the original 0.5.
  g->Resize(320, 220);
  EXPECT_DOUBLE_EQ(gain->GetDefaultValue(), 0.8);
  // Moves the control away from 0.8 so the restored default is visible. The recorder is then
  // cleared, leaving the double click's own report as the one expected event.
  gain->SetValueFromUserInput(0.1);
  HostRecorder::Get().Clear();
  gain->mBaseDblClick = true;
  IMouseMod left(true);
  g->OnMouseDblClick(10, 10, &left);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.8);
  EXPECT_EQ(Automation(), (std::vector<HostEvent>{{audioMasterAutomate, kGain, 0.8f}}));
}

TEST_F(Values, UnknownDefaultIgnoresDoubleClickAndZeroIsKnown) {
  // This control is not attached to the editor, so no value has been pushed into it and it has no
  // default yet. Being a local, it is also destroyed by the test rather than with the editor.
  RecordingControl loose(plug, IRECT(0, 0, 5, 5), kGain);
  loose.mBaseDblClick = true;
  loose.OnMouseDblClick(1, 1, nullptr);
  EXPECT_DOUBLE_EQ(loose.GetValue(), 0.0);
  EXPECT_TRUE(Automation().empty());
  // The first value from the plug-in sets the default, even when it is 0.0. The double click after
  // moving to 0.6 must therefore report 0.0, which shows that zero is not mistaken for "no
  // default".
  loose.SetValueFromPlug(0.0);
  loose.SetValue(0.6);
  loose.OnMouseDblClick(1, 1, nullptr);
  EXPECT_EQ(Automation(), (std::vector<HostEvent>{{audioMasterAutomate, kGain, 0.0f}}));
}

TEST_F(Values, SetDirtyClampsBeforeReporting) {
  // Values outside the range land on the nearer bound, and NaN lands on the lower one: with 0.25
  // to 0.75, 0.9 reports 0.75 and NaN reports 0.25.
  const struct { double value, lo, hi; float reported; } cases[] = {
      {1.7, 0.0, 1.0, 1.0f},   {-0.2, 0.0, 1.0, 0.0f},        {0.9, 0.25, 0.75, 0.75f},
      {0.1, 0.25, 0.75, 0.25f}, {std::nan(""), 0.25, 0.75, 0.25f}, {0.5, 0.25, 0.75, 0.5f},
  };
  for (const auto& c : cases) {
    HostRecorder::Get().Clear();
    gain->Clamp(c.lo, c.hi);
    gain->SetValue(c.value);
    gain->SetDirty(true);
    // One report is expected even if the clamped value is the same as before: the fourth and fifth
    // rows both end at 0.25. SetValueFromUserInput differs, as it stays silent on an unchanged
    // value.
    ASSERT_EQ(Automation().size(), 1u) << c.value;
    EXPECT_FLOAT_EQ(Automation()[0].value, c.reported) << c.value;
    EXPECT_FALSE(std::isnan(plug->GetParam(kGain)->Value()));
  }
  // The clamp range can come in the parameter's own units.
  g->ClampControl(kGain, 20.0, 60.0, false);
  // The gain parameter spans 0 to 100, so 20 and 60 in its own units become 0.2 and 0.6.
  EXPECT_DOUBLE_EQ(gain->GetClampLo(), 0.2);
  EXPECT_DOUBLE_EQ(gain->GetClampHi(), 0.6);
}

TEST_F(Values, UserValueReachesParameterHostAndHandlerOnce) {
  // Taken as a baseline, so that changes counted during setup do not matter.
  const int changes = plug->ParamChanges();
  gain->SetValueFromUserInput(0.3);
  EXPECT_DOUBLE_EQ(plug->GetParam(kGain)->Value(), 30.0);
  EXPECT_EQ(plug->ParamChanges(), changes + 1);
  EXPECT_EQ(Automation(), (std::vector<HostEvent>{{audioMasterAutomate, kGain, 0.3f}}));
  gain->SetValueFromUserInput(0.3);  // unchanged: nothing sent
  EXPECT_EQ(Automation().size(), 1u);
}

TEST_F(Values, LinkedDisplaysShowValueLabelAndName) {
  freq->SetValue((440.0 - 20.0) / 1980.0);
  freq->SetDirty(true);
  EXPECT_STREQ(valueText->GetTextString(), "440.00 Hz");
  EXPECT_STREQ(nameText->GetTextString(), "Freq");
  IRECT all(0, 0, 300, 200);
  g->Draw(&all);
  g->Draw(&all);
  freq->SetDirty(true);  // the same text again: the display stays clean
  EXPECT_FALSE(valueText->IsDirty());

  // An empty label still gets its space.
  plug->GetParam(kGain)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "");
  gain->SetValDisplayControl(valueText);
  gain->SetValue(0.5);
  gain->SetDirty(true);
  EXPECT_STREQ(valueText->GetTextString(), "50.0 ");
}

TEST_F(Values, EnumPromptIsAPopupOfDisplayTexts) {
  IMouseMod right(false, true);
  // The dismissed menu comes first because it must leave the starting 1/3 alone. Choice 3 of items
  // 0 to 3 then gives 3/3 = 1.0, and choice 0 gives 0.0.
  const struct { int choice; double expected; } cases[] = {{-1, 1.0 / 3.0}, {3, 1.0}, {0, 0.0}};
  for (const auto& c : cases) {
    g->SetPopupMenuChoice(c.choice);
    const int shown = g->PopupMenusShown();
    g->OnMouseDown(10, 40, &right);
    g->OnMouseUp(10, 40, &right);
    ASSERT_EQ(g->PopupMenusShown(), shown + 1);
    EXPECT_DOUBLE_EQ(wave->GetValue(), c.expected) << c.choice;
  }
  // Listed in value order, the current one checked; shown over the control.
  const auto& items = g->LastMenuShown();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "Sine");
  EXPECT_EQ(items[3].text, "Square");
  EXPECT_EQ(items[3].flags, kMenuItemChecked);
  EXPECT_EQ(items[0].flags, 0);
  EXPECT_EQ(g->LastMenuRect(), IRECT(0, 30, 50, 50));
}

TEST_F(Values, DoublePromptIsATextFieldCentredOnTheControl) {
  IMouseMod right(false, true);
  g->OnMouseDown(120, 60, &right);
  const auto& entry = g->PendingTextEntry();
  ASSERT_TRUE(entry.open);
  // The control is 51 by 21 and the field 40 by 16. The margins are 11 / 2 = 5 and 5 / 2 = 2 with
  // the halves dropped, which puts the field at 100 + 5 and 50 + 2.
  EXPECT_EQ(entry.rect, IRECT(105, 52, 145, 68));
  EXPECT_EQ(entry.text, "440.00");
  EXPECT_EQ(entry.param, plug->GetParam(kFreq));
  EXPECT_TRUE(freq->GetRedrawRequest());
  g->OnMouseUp(120, 60, &right);

  // Prompting is off by default.
  RecordingControl quiet(plug, IRECT(0, 0, 10, 10), kFreq);
  // Closes the field opened above, so an open entry afterwards could come just from the quiet
  // control.
  g->ForceEndUserEdit();
  quiet.OnMouseDown(1, 1, &right);
  EXPECT_FALSE(g->PendingTextEntry().open);
}

TEST_F(Values, TypedValues) {
  const double start = (440.0 - 20.0) / 1980.0;
  // Leading blanks and trailing letters are skipped, so "  1010.5xyz" reads as 1010.5 and gives
  // (1010.5 - 20) / 1980. "1e999" is too large for a double and is treated like "inf".
  const struct { const char* typed; bool changes; double value; } cases[] = {
      {"1010", true, 0.5},
      {"  1010.5xyz", true, 990.5 / 1980.0},
      {"5000", true, 1.0},      // beyond the range: clamped
      {"-7", true, 0.0},
      {"abc", false, 0.0},      // no number: nothing changes
      {"", false, 0.0},
      {"inf", false, 0.0},      // not finite: nothing changes
      {"nan", false, 0.0},
      {"1e999", false, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // SetValue without SetDirty does not reach the parameter, so control and parameter are both
    // put back to 440 by hand before each row.
    freq->SetValue(start);
    plug->GetParam(kFreq)->Set(440.0);
    HostRecorder::Get().Clear();
    freq->SetTextEntryLength(32);
    g->SetFromStringAfterPrompt(freq, plug->GetParam(kFreq), c.typed);
    if (c.changes) {
      EXPECT_NEAR(freq->GetValue(), c.value, 1e-12);
      EXPECT_EQ(Automation().size(), 1u);
    } else {
      EXPECT_DOUBLE_EQ(freq->GetValue(), start);
      EXPECT_DOUBLE_EQ(plug->GetParam(kFreq)->Value(), 440.0);
      EXPECT_TRUE(Automation().empty());
    }
  }
}

TEST_F(Values, TypedNumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The string returned by setlocale may be overwritten by the next call, so the name is copied
  // before the loop tries other locales.
  const std::string saved = previous ? previous : "C";
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "German"};
  bool commaLocale = false;
  for (const char* n : names) {
    // Locale names differ between platforms, and one that exists might still not use a decimal
    // comma. Parsing "0,5" proves that the active locale does.
    if (std::setlocale(LC_NUMERIC, n) && std::strtod("0,5", nullptr) == 0.5) {
      commaLocale = true;
      break;
    }
  }
  g->SetFromStringAfterPrompt(freq, plug->GetParam(kFreq), "1010.0");
  const double value = freq->GetValue();
  // The locale belongs to the whole process and GTEST_SKIP leaves the test at once, so it is
  // restored before the skip and before the check.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  EXPECT_DOUBLE_EQ(value, 0.5);
}

TEST_F(Values, TypedTextsForEnumsAndBools) {
  // Item texts must match in case as well: "Ramp Up" is item 2 of 0 to 3 and gives 2/3, while
  // "ramp up" matches nothing. Unlike an unreadable number, an unknown text does change the value,
  // to 0.0.
  const struct { int param; const char* typed; double value; } cases[] = {
      {kWave, "Ramp Up", 2.0 / 3.0}, {kWave, "ramp up", 0.0}, {kWave, "nonsense", 0.0},
      {kWave, "Square", 1.0},        {kBypass, "on", 1.0},     {kBypass, "maybe", 0.0},
  };
  RecordingControl bypass(plug, IRECT(0, 0, 1, 1), kBypass);
  for (const auto& c : cases) {
    RecordingControl* target = c.param == kWave ? wave : &bypass;
    // Starts from 0.5, which is no expected result, so a row expecting 0.0 shows that the value
    // was really written.
    target->SetValue(0.5);
    g->SetFromStringAfterPrompt(target, plug->GetParam(c.param), c.typed);
    EXPECT_DOUBLE_EQ(target->GetValue(), c.value) << c.typed;
  }
}

TEST_F(Values, CommittedEntryIsAppliedAndAControlWithoutParameterGetsTheText) {
  struct TextTaker : ITextControl {
    using ITextControl::ITextControl;
    void TextFromTextEntry(const char* text) override { SetTextFromPlug(text); }
  };
  IText style;
  TextTaker* taker = new TextTaker(plug, IRECT(200, 0, 250, 20), &style, "");
  g->AttachControl(taker);
  // The null parameter sends the committed text to the control's TextFromTextEntry instead of
  // having it parsed as a value.
  g->CreateTextEntry(taker, &style, taker->GetRECT(), "", nullptr);
  EXPECT_TRUE(g->CommitTextEntry("hello"));
  EXPECT_STREQ(taker->GetTextString(), "hello");
  EXPECT_FALSE(g->CommitTextEntry("again"));  // closed

  // Seven characters of "1010.000000" are "1010.00", which still reads as 1010 and gives 0.5.
  freq->SetTextEntryLength(7);
  freq->PromptUserInput();
  EXPECT_TRUE(g->CommitTextEntry("1010.000000"));  // cut to the field's length
  EXPECT_NEAR(freq->GetValue(), 0.5, 1e-12);
}

TEST_F(Values, ResizeHoldsTheInstanceLockForTheWholeRebuild) {
  // A host setting a parameter from its own thread while the editor rebuilds
  // must wait for the rebuild, so it never reaches a deleted control.
  std::atomic<bool> hostDone{false};
  std::thread host;
  // Starts true so the check below fails unless the hook really ran and saw the host thread still
  // waiting.
  bool finishedDuringRebuild = true;
  plug->mDuringRebuild = [&] {
    // The hook may run more than once, and assigning to a std::thread that is still joinable would
    // terminate the program.
    if (host.joinable()) return;
    host = std::thread([&] {
      plug->GetAEffect()->setParameter(plug->GetAEffect(), kGain, 0.75f);
      hostDone = true;
    });
    // Gives the host thread time to finish its call if nothing were holding it back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finishedDuringRebuild = hostDone;
  };
  g->Resize(330, 230);
  // The join has to wait until Resize has returned. Inside the hook it would deadlock, as the host
  // thread needs the lock the rebuild holds.
  host.join();
  EXPECT_FALSE(finishedDuringRebuild);
  EXPECT_TRUE(hostDone);
  EXPECT_DOUBLE_EQ(gain->GetValue(), 0.75);

  // And under load: host changes racing repeated rebuilds (the sanitizer
  // build catches any touch of a deleted control).
  plug->mDuringRebuild = nullptr;
  std::atomic<bool> stop{false};
  std::thread hammer([&] {
    for (int i = 0; !stop; ++i)
      plug->GetAEffect()->setParameter(plug->GetAEffect(), i % kNumTestParams, (i % 100) / 100.0f);
  });
  // The width alternates between 300 and 301, so consecutive calls ask for different sizes.
  for (int i = 0; i < 50; ++i) g->Resize(300 + i % 2, 200);
  // The thread uses stop and plug by reference, so it is ended and joined before the test leaves
  // their scope.
  stop = true;
  hammer.join();
  // Rebuilding replaces the controls instead of adding to them: still the five that the fixture's
  // builder attaches.
  EXPECT_EQ(g->GetNControls(), 5);
}

TEST_F(Values, AuxiliaryBindingsAndHideGrayByParameter) {
  gain->AddAuxParam(kFreq);
  // The result is the position in the control's auxiliary list, not a parameter index, and -1
  // means the parameter is not bound there.
  EXPECT_EQ(gain->AuxParamIdx(kFreq), 0);
  EXPECT_EQ(gain->AuxParamIdx(kWave), -1);
  g->SetParameterFromPlug(kFreq, 0.7, true);
  EXPECT_DOUBLE_EQ(gain->GetAuxParam(0)->mValue, 0.7);
  EXPECT_TRUE(gain->GetRedrawRequest());
  HostRecorder::Get().Clear();
  gain->SetAllAuxParamsFromGUI();
  // The report names the auxiliary parameter kFreq, not kGain, the control's main one.
  EXPECT_EQ(Automation(), (std::vector<HostEvent>{{audioMasterAutomate, kFreq, 0.7f}}));

  g->HideControl(kWave, true);
  EXPECT_TRUE(wave->IsHidden());
  const IChannelBlend built(0, 0.6f);
  RecordingControl faded(plug, IRECT(), -1);
  *faded.GetBlend() = built;
  faded.GrayOut(true);
  // Graying sets a fixed weight of 0.25, and ungraying sets 1.0. The 0.6 the blend was built with
  // is not brought back.
  EXPECT_FLOAT_EQ(faded.GetBlend()->mWeight, 0.25f);
  faded.GrayOut(false);
  EXPECT_FLOAT_EQ(faded.GetBlend()->mWeight, 1.0f);
  g->GrayOutControl(kGain, true);
  EXPECT_TRUE(gain->IsGrayed());

  g->AssignParamNameToolTips();
  EXPECT_STREQ(gain->GetTooltip(), "Gain");
  EXPECT_STREQ(valueText->GetTooltip(), "");
}

}  // namespace

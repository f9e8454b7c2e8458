// The native text entry: opened over a control, filtered as the parameter's
// kind asks, applied or discarded at the editor timer's next tick.
#include <gtest/gtest.h>

#include <string>

#include "IParam.h"
#include "WinEditorPlugin.h"
#include "WinTestWindows.h"

namespace {

// Drives the native edit field from opening to the moment its text is applied or dropped. Open
// places the field over one of four controls whose parameters differ in kind, Type sends
// characters through its filter, and Tick stands in for the editor timer. An ending such as Return
// or lost focus records just a state; the next Tick acts on it, closes the field and updates the
// parameter or control. Checks therefore come in pairs, before and after a Tick.
struct EntryEditor {
  TestHostWindow& host = TestHostWindow::Shared();
  ModControl* gain = nullptr;  // double parameter
  ModControl* steps = nullptr; // int parameter
  ModControl* wave = nullptr;  // enum parameter
  ModControl* free = nullptr;  // no parameter
  WinEditorPlugin plug{[this](WinEditorPlugin* p, IGraphicsWin* g) {
    g->AttachPanelBackground(&COLOR_GRAY);
    gain = new ModControl(p, IRECT(100, 50, 160, 66), kGain);
    steps = new ModControl(p, IRECT(10, 100, 60, 116), kFreq);
    wave = new ModControl(p, IRECT(10, 130, 90, 146), kWave);
    free = new ModControl(p, IRECT(10, 160, 200, 176));
    free->SetTextEntryLength(60);
    for (IControl* c : {static_cast<IControl*>(gain), static_cast<IControl*>(steps), static_cast<IControl*>(wave),
                        static_cast<IControl*>(free)})
      g->AttachControl(c);
  }};
  HWND wnd = nullptr;

  EntryEditor() {
    EXPECT_EQ(plug.Dispatch(effEditOpen, 0, 0, host.Container()), 1);
    wnd = plug.Window();
  }
  ~EntryEditor() { plug.Dispatch(effEditClose); }
  IGraphicsWin* Ed() { return plug.Editor(); }
  HWND Entry() { return Ed()->GetTextEntryWindow(); }
  void Open(ModControl* c, const char* text) {
    // The parameter decides how typing is filtered and where the text ends up; the control without
    // one gets the text itself.
    IParam* param = c->GetBoundParam();
    Ed()->CreateTextEntry(c, c->GetText(), c->GetRECT(), text, param);
  }
  void Type(const char* chars) {
    // The cast keeps a character above 127 from being sign-extended into a huge WPARAM.
    for (const char* p = chars; *p; ++p) SendMessageA(Entry(), WM_CHAR, static_cast<unsigned char>(*p), 1);
  }
  // One tick of the editor's timer, as the system sends it.
  void Tick() { SendMessageA(wnd, WM_TIMER, IGraphicsWin::kEditorTimerId, 0); }
  double Value(int idx) { return plug.GetParam(idx)->Value(); }
};

TEST(WinTextEntry, EditWindowCoversTheControlOnePixelLarger) {
  EntryEditor ed;
  ed.Open(ed.gain, "50.0");
  HWND entry = ed.Entry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(GetParent(entry), ed.wnd);
  EXPECT_EQ(ClassNameOf(entry), "Edit");
  EXPECT_EQ(GetDlgCtrlID(entry), IGraphicsWin::kTextEntryCtrlId);
  const RECT at = WindowRectInParent(entry);
  EXPECT_EQ(at.left, 100);
  EXPECT_EQ(at.top, 50);
  // One more than the control in both directions: 160 - 100 + 1 = 61 and 66 - 50 + 1 = 17.
  EXPECT_EQ(OuterSize(entry).cx, 61);
  EXPECT_EQ(OuterSize(entry).cy, 17);
  EXPECT_EQ(WindowText(entry), "50.0");
  EXPECT_EQ(GetFocus(), entry);
  // An open field with no ending pending has this same state, so whether one is open has to be
  // read from the window handle.
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryNone);
  EXPECT_EQ(SendMessageA(entry, EM_GETLIMITTEXT, 0, 0), 7);
  // A second entry while one is open, and one without a control, do nothing.
  ed.Ed()->CreateTextEntry(ed.steps, ed.steps->GetText(), ed.steps->GetRECT(), "3", nullptr);
  // The field still belongs to gain; the call for steps was ignored, not queued.
  EXPECT_EQ(ed.Entry(), entry);
  EXPECT_EQ(ed.Ed()->GetTextEntryControl(), ed.gain);
}

TEST(WinTextEntry, TypedCharactersAreFilteredByTheParametersKind) {
  struct Case {
    const char* control;
    const char* typed;
    const char* shown;
  };
  // The filter judges single characters, not whole numbers, so "-2+" passes. Double parameters
  // accept digits, signs and the point; for the int one the point is dropped, turning 1.5 into 15.
  // The enum lets signs and digits through but not letters, and free text is not filtered.
  const Case cases[] = {
      {"gain", "1.5e", "1.5"}, {"gain", "-2+x", "-2+"}, {"steps", "1.5", "15"},
      {"wave", "+-3a", "+-3"}, {"free", "ab.1 e", "ab.1 e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EntryEditor ed;
    const std::string name = c.control;
    ModControl* control = name == "gain" ? ed.gain : name == "steps" ? ed.steps : name == "wave" ? ed.wave : ed.free;
    ed.Open(control, "");
    ed.Type(c.typed);
    EXPECT_EQ(WindowText(ed.Entry()), c.shown);
    // Backspace always passes.
    SendMessageA(ed.Entry(), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(WindowText(ed.Entry()).size(), std::string(c.shown).size() - 1);
  }
}

TEST(WinTextEntry, ReturnCommitsAtTheNextTick) {
  EntryEditor ed;
  HostRecorder::Get().Clear();
  ed.gain->DisablePrompt(false);
  // Goes through the control's own prompt, which fills the field with the current value.
  ed.gain->PromptUserInput();
  ASSERT_NE(ed.Entry(), nullptr);
  EXPECT_EQ(WindowText(ed.Entry()), "50.0");
  // Selects all the text, so the first typed character replaces "50.0" and nothing is appended to
  // it.
  SendMessageA(ed.Entry(), EM_SETSEL, 0, -1);
  ed.Type("12.5");
  SendMessageA(ed.Entry(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryCommit);
  EXPECT_DOUBLE_EQ(ed.Value(kGain), 50.0);  // nothing before the tick
  HWND entry = ed.Entry();
  ed.Tick();
  EXPECT_FALSE(IsWindow(entry));
  EXPECT_EQ(ed.Entry(), nullptr);
  EXPECT_EQ(ed.Ed()->GetTextEntryControl(), nullptr);
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryNone);
  EXPECT_NEAR(ed.Value(kGain), 12.5, 1e-9);
  bool automated = false;
  for (const HostEvent& e : GestureEvents())
    if (e.opcode == audioMasterAutomate && e.index == kGain) automated = std::abs(e.value - 0.125f) < 1e-6f;
  EXPECT_TRUE(automated);
}

TEST(WinTextEntry, EndingsApplyOrDiscardAtTheNextTick) {
  // How the entry ends, and whether the typed 7 reaches the Steps parameter.
  enum How { kEscape, kFocusLost, kClickBeside, kClickWhileEditing, kWheel, kForceEnd, kCommandCode1 };
  struct Case {
    How how;
    bool applied;
  };
  const Case cases[] = {{kEscape, false},          {kFocusLost, true}, {kClickBeside, true},
                        {kClickWhileEditing, false}, {kWheel, false},    {kForceEnd, false},
                        {kCommandCode1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    EntryEditor ed;
    ed.Open(ed.steps, "");
    ed.Type("7");
    switch (c.how) {
      case kEscape: SendMessageA(ed.Entry(), WM_KEYDOWN, VK_ESCAPE, 1); break;
      case kFocusLost: SetFocus(ed.wnd); break;
      case kClickBeside: SendMessageA(ed.wnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(250, 20)); break;
      case kClickWhileEditing:
        // Taking the focus away and giving it back puts the field in the editing state. A click
        // beside it then discards the text, whereas in kClickBeside the same click applies it.
        SetFocus(ed.host.Top());
        SetFocus(ed.Entry());
        ASSERT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryEditing);
        SendMessageA(ed.wnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(250, 20));
        break;
      case kWheel: SendMessageA(ed.wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); break;
      case kForceEnd: ed.Ed()->ForceEndUserEdit(); break;
      // The 1 sits in the high word, where WM_COMMAND carries its notification code.
      case kCommandCode1: SendMessageA(ed.Entry(), WM_COMMAND, MAKEWPARAM(0, 1), 0); break;
    }
    // Whatever the ending, the field stays open and the parameter keeps its 3 until the tick.
    EXPECT_NE(ed.Entry(), nullptr);
    EXPECT_DOUBLE_EQ(ed.Value(kFreq), 3.0);
    ed.Tick();
    EXPECT_EQ(ed.Entry(), nullptr);
    EXPECT_DOUBLE_EQ(ed.Value(kFreq), c.applied ? 7.0 : 3.0);
    // The click that ended the entry reached no control.
    EXPECT_TRUE(ed.steps->mEvents.empty());
  }
}

TEST(WinTextEntry, EnumTakesOnlyItsExactDisplayText) {
  struct Case {
    const char* text;
    double value;
  };
  // The match is exact and case-sensitive. A text that fits no entry leaves the value at 0.
  const Case cases[] = {{"Ramp Up", 2.0}, {"Square", 3.0}, {"ramp up", 0.0}, {"Triangle", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EntryEditor ed;
    ed.Open(ed.wave, "");
    // Set directly, because typed letters would be dropped by the filter for enum parameters.
    SetWindowTextA(ed.Entry(), c.text);
    SendMessageA(ed.Entry(), WM_KEYDOWN, VK_RETURN, 1);
    ed.Tick();
    EXPECT_DOUBLE_EQ(ed.Value(kWave), c.value);
  }
}

TEST(WinTextEntry, FreeTextGoesToTheControlCutTo31CharactersAndWantsReturn) {
  EntryEditor ed;
  ed.Open(ed.free, "");
  // A dialog manager asks with the pending message whether the field wants the key. Without a yes,
  // a host dialog could keep Return for its default button.
  MSG returnDown = {ed.Entry(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  EXPECT_TRUE(SendMessageA(ed.Entry(), WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&returnDown)) &
              DLGC_WANTALLKEYS);
  const std::string typed = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 characters
  SetWindowTextA(ed.Entry(), typed.c_str());
  SendMessageA(ed.Entry(), WM_KEYDOWN, VK_RETURN, 1);
  ed.Tick();
  ASSERT_EQ(ed.free->mTexts.size(), 1u);
  // The cut is not the field's doing: free allows 60 characters, so all 40 were in it. What
  // arrives ends at the letter u.
  EXPECT_EQ(ed.free->mTexts[0], typed.substr(0, 31));
}

TEST(WinTextEntry, TimerRepaintsAroundTheOpenEntryOnEverySecondTick) {
  EntryEditor ed;
  PumpMessages(100);
  ed.Open(ed.gain, "50.0");
  ed.steps->SetDirty(false);
  ed.Tick();
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryRepainted);
  // Read after the repainting tick, so the next tick can be shown to add nothing.
  const int draws = ed.steps->mDraws;
  ed.steps->SetDirty(false);
  ed.Tick();  // the repainted state is cleared, nothing drawn
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryNone);
  EXPECT_EQ(ed.steps->mDraws, draws);
  ed.Tick();
  EXPECT_EQ(ed.Ed()->GetTextEntryState(), IGraphicsWin::kTextEntryRepainted);
  // The control was marked dirty before the idle tick and stayed so, which is why it is drawn now.
  EXPECT_GT(ed.steps->mDraws, draws);
  EXPECT_NE(ed.Entry(), nullptr);
}

TEST(WinTextEntry, ClosingTheWindowDiscardsAnOpenEntry) {
  EntryEditor ed;
  ed.Open(ed.steps, "");
  ed.Type("9");
  ed.plug.Dispatch(effEditClose);
  ASSERT_EQ(ed.plug.Dispatch(effEditOpen, 0, 0, ed.host.Container()), 1);
  // Reopening creates a new window, so the old handle must be replaced before messages are sent
  // again.
  ed.wnd = ed.plug.Window();
  EXPECT_EQ(ed.Entry(), nullptr);
  EXPECT_EQ(ed.Ed()->GetTextEntryControl(), nullptr);
  // The first click reaches the control and no stale entry applies a value.
  SendMessageA(ed.wnd, WM_LBUTTONDOWN, MK_LBUTTON, ClientPoint(20, 105));
  SendMessageA(ed.wnd, WM_LBUTTONUP, 0, ClientPoint(20, 105));
  ed.Tick();
  // Press and release both arrive. Had an entry still been pending, the click would have gone into
  // ending it.
  ASSERT_EQ(ed.steps->mEvents.size(), 2u);
  EXPECT_EQ(ed.steps->mEvents[0].kind, 'd');
  EXPECT_DOUBLE_EQ(ed.Value(kFreq), 3.0);
  // And a new entry opens.
  ed.Open(ed.steps, "4");
  EXPECT_NE(ed.Entry(), nullptr);
}

TEST(WinTextEntry, FieldIsPaintedInTheEntryColoursOfTheControlsStyle) {
  EntryEditor ed;
  // A copy, so the other fields keep their values; it is set back before Open, which passes the
  // control's style to the field.
  IText style = *ed.free->GetText();
  style.mTextEntryBGColor = IColor(255, 0, 80, 160);
  style.mTextEntryFGColor = IColor(255, 250, 250, 0);
  ed.free->SetText(style);
  ed.Open(ed.free, "x");
  UpdateWindow(ed.Entry());
  PumpMessages(50);
  // Far right of the field, beyond the short text.
  EXPECT_EQ(ScreenPixel(ed.wnd, 195, 168), Rgb(0, 80, 160));
}

}  // namespace

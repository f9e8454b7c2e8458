/*
 * Builds an editor whose probe, note and menu controls turn what reaches them into normalised
 * parameter values that a host can read back. The constructor sets up the parameters first, then
 * creates the graphics, fills it through BuildControls and attaches it; OnWindowResize repeats the
 * last two steps on the existing graphics. Those controls write through Report, whose range has to
 * equal the one its parameter was initialised with. The value boxes are bound to a parameter
 * directly and draw its value.
 */
#include "MacTestPlug.h"

#include <cstring>
#include <string>

#include "IBasicControls.h"
#include "IGraphicsMac.h"

using namespace MacTestLayout;

namespace {

// Binds only to arrays of exactly four ints, so passing the two-element kSwatch does not compile.
IRECT Box(const int (&b)[4]) { return IRECT(b[0], b[1], b[2], b[3]); }

// Scales a value to 0..1: x = 200 with range 1000 is passed on as 0.2, and a host multiplies by
// the same range to get 200 back.
void Report(IPluginBase* plug, int param, double value, double range) {
  plug->SetParameterFromGUI(param, value / range);
}

class ProbeControl : public IControl {
 public:
  ProbeControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    const IColor color(255, 30, 60, 200);
    return g->FillIRect(&color, &mRect);
  }
  void OnMouseDown(int x, int y, IMouseMod* mod) override { Log(kEvDown, x, y, mod, 0); }
  void OnMouseUp(int x, int y, IMouseMod* mod) override { Log(kEvUp, x, y, mod, 0); }
  void OnMouseDrag(int x, int y, int, int, IMouseMod* mod) override { Log(kEvDrag, x, y, mod, 0); }
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override { Log(kEvDblClick, x, y, mod, 0); }
  // Notches can be negative, so 500 is added to fit the 0..1000 parameter: -2 is reported as 498.
  void OnMouseWheel(int x, int y, IMouseMod* mod, int notches) override { Log(kEvWheel, x, y, mod, notches + 500); }
  void OnMouseOver(int x, int y, IMouseMod* mod) override { Log(kEvOver, x, y, mod, 0); }
  bool OnKeyDown(int x, int y, int key) override {
    // Letters from 'X' on are left to the host, to show the key travels on.
    if (key >= kKeyX) return false;
    Log(kEvKey, x, y, nullptr, key);
    return true;
  }

 private:
  // Packs kind and modifiers into one number: the five modifier bits take 0..31, so the kind
  // counts in steps of 32. A drag (3) with L and S set gives 3 * 32 + 1 + 4 = 101. The event
  // parameter is written last, so when it changes, the position and value already belong to the
  // same event.
  void Log(int kind, int x, int y, IMouseMod* mod, int value) {
    int bits = 0;
    if (mod) bits = (mod->L ? 1 : 0) | (mod->R ? 2 : 0) | (mod->S ? 4 : 0) | (mod->C ? 8 : 0) | (mod->A ? 16 : 0);
    Report(mPlug, kProbeX, x, 1000.0);
    Report(mPlug, kProbeY, y, 1000.0);
    Report(mPlug, kProbeValue, value, 1000.0);
    Report(mPlug, kProbeEvent, kind * 32 + bits, 4095.0);
  }
};

// Shows its parameter as a grey level; a right click prompts for it.
class ValueBox : public IControl {
 public:
  ValueBox(IPluginBase* plug, IRECT rect, int param) : IControl(plug, rect, param) { DisablePrompt(false); }
  bool Draw(IGraphics* g) override {
    const int level = static_cast<int>(mValue * 255.0 + 0.5);
    const IColor color(255, level, level, level);
    return g->FillIRect(&color, &mRect);
  }
};

class NoteControl : public IControl {
 public:
  NoteControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    const IColor color(255, 200, 180, 40);
    return g->FillIRect(&color, &mRect);
  }
  void OnMouseDown(int, int, IMouseMod*) override {
    IGraphics* g = dynamic_cast<IGraphics*>(mPlug->GetGUI());
    if (g) g->CreateTextEntry(this, &mText, &mRect, "note", nullptr);
  }
  // Receives the text of the entry opened in OnMouseDown and passes on its length in bytes, not
  // characters.
  void TextFromTextEntry(const char* text) override {
    Report(mPlug, kNoteLength, static_cast<double>(std::strlen(text)), 1000.0);
  }
};

class MenuButton : public IControl {
 public:
  MenuButton(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  bool Draw(IGraphics* g) override {
    const IColor color(255, 40, 160, 60);
    return g->FillIRect(&color, &mRect);
  }
  void OnMouseDown(int, int, IMouseMod*) override {
    IGraphics* g = dynamic_cast<IGraphics*>(mPlug->GetGUI());
    if (!g) return;
    // Both menus live on the stack, so the choice has to be read before this method returns.
    // Comparing the returned pointer with their addresses tells which menu was used: "First"
    // reports 100, "Sub two" 201, and 999 remains when the pointer is neither.
    IPopupMenu top;
    IPopupMenu submenu;  // submenus belong to whoever builds the tree
    IPopupMenu* sub = &submenu;
    sub->AddItem("Sub one");
    sub->AddItem("Sub two");
    sub->AddItem("Sub three");
    sub->SetPrefix(2);
    top.SetPrefix(2);
    top.AddItem("First");
    top.AddItem("Second", -1, kMenuItemDisabled);
    top.AddSeparator();
    top.AddItem("More", sub);
    IPopupMenu* chosen = g->CreateIPopupMenu(&top, &mRect);
    double result = 999.0;
    if (chosen == &top) result = 100.0 + chosen->GetChosenItemIdx();
    else if (chosen == sub) result = 200.0 + chosen->GetChosenItemIdx();
    Report(mPlug, kMenuResult, result, 1000.0);
  }
};

}  // namespace

MacTestPlug::MacTestPlug(IPluginInstanceInfo info)
    : IPluginVST(info, kNumMacTestParams, "", 1, "MacTest", "MacTest", "QD", 0x10000, 0x4d616354, 0x51447144, 0,
                 false, false, false) {
  GetParam(kGain)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%");
  GetParam(kWave)->InitEnum("Wave", 1, 4);
  GetParam(kWave)->SetDisplayText(0, "Sine");
  GetParam(kWave)->SetDisplayText(1, "Ramp Down");
  GetParam(kWave)->SetDisplayText(2, "Ramp Up");
  GetParam(kWave)->SetDisplayText(3, "Square");
  GetParam(kProbeX)->InitDouble("ProbeX", 0.0, 0.0, 1000.0, 1.0);
  GetParam(kProbeY)->InitDouble("ProbeY", 0.0, 0.0, 1000.0, 1.0);
  GetParam(kProbeEvent)->InitInt("ProbeEvent", 0, 0, 4095);
  GetParam(kProbeValue)->InitInt("ProbeValue", 0, 0, 1000);
  GetParam(kNoteLength)->InitInt("NoteLength", 0, 0, 1000);
  GetParam(kMenuResult)->InitInt("MenuResult", 0, 0, 1000);

  IGraphicsMac* editor = new IGraphicsMac(this, kWidth, kHeight, 25);
  editor->mBundleIdentifier.Set("org.quillotone.mactestplug");
  BuildControls(editor);
  AttachGraphics(editor);
}

void MacTestPlug::BuildControls(IGraphics* g) {
  const IColor background(255, 40, 40, 40);
  g->AttachPanelBackground(&background);
  g->HandleMouseOver(true);
  // The probe is attached before the swatch, whose 8-pixel square at (300, 200) lies inside the
  // probe's area and has to end up on top.
  g->AttachControl(new ProbeControl(this, IRECT(0, kProbeTop, kWidth, kHeight)));
  g->AttachControl(new ValueBox(this, Box(kValueBox), kGain));
  g->AttachControl(new ValueBox(this, Box(kWaveBox), kWave));
  g->AttachControl(new NoteControl(this, Box(kNoteBox)));
  g->AttachControl(new MenuButton(this, Box(kMenuBox)));
  // Found in the bundle by its base name, whatever the folders and the case
  // of the extension.
  IBitmap swatch = g->LoadIBitmap(1, "img/swatch.PNG");
  g->AttachControl(new IBitmapControl(this, kSwatch[0], kSwatch[1], -1, &swatch));
}

void MacTestPlug::OnWindowResize() {
  IGraphics* g = static_cast<IGraphics*>(GetGUI());
  BuildControls(g);
  AttachGraphics(g);
}

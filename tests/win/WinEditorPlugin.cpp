/*
 * Builds a plug-in around a Windows editor for the tests. The constructor sets up the parameters,
 * lets the builder fill the editor, then attaches it; a resize runs the same builder on the same
 * editor again. Requests go in through the effect's own dispatcher, as a host sends them.
 */
#include "WinEditorPlugin.h"

WinEditorPlugin::WinEditorPlugin(Builder builder, int width, int height)
    : IPluginVST(IPluginInstanceInfo{RecordingHostCallback}, kNumTestParams, "0-2", 1, "WinTest", "WinTest", "QD",
                 0x10000, 0x57696E54, 0x51447144, 0, false, false, false),
      mBuilder(std::move(builder)) {
  GetParam(kGain)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%");
  GetParam(kWave)->InitEnum("Wave", 1, 4);
  GetParam(kWave)->SetDisplayText(0, "Sine");
  GetParam(kWave)->SetDisplayText(1, "Ramp Down");
  GetParam(kWave)->SetDisplayText(2, "Ramp Up");
  GetParam(kWave)->SetDisplayText(3, "Square");
  GetParam(kBypass)->InitBool("Bypass", false);
  GetParam(kFreq)->InitInt("Steps", 3, 0, 20);

  IGraphicsWin* editor = new IGraphicsWin(this, width, height, 25);
  editor->SetModuleInstance(GetModuleHandleA(nullptr));
  if (mBuilder) mBuilder(this, editor);
  AttachGraphics(editor);
}

VstIntPtr WinEditorPlugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr) {
  AEffect* e = GetAEffect();
  return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
}

void WinEditorPlugin::OnWindowResize() {
  // Counted even without a builder, so Rebuilds() tells how many resizes arrived, not how often
  // controls were made.
  ++mRebuilds;
  if (mBuilder) mBuilder(this, Editor());
  AttachGraphics(Editor());
}

void ModControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  // Stored as a copy, before the base class handles the press; mod must not be null.
  mMods.push_back(*mod);
  mOnDown = [] {};  // the press is answered here, never by a value prompt
  RecordingControl::OnMouseDown(x, y, mod);
}

void ModControl::OnMouseUp(int x, int y, IMouseMod* mod) {
  mMods.push_back(*mod);
  RecordingControl::OnMouseUp(x, y, mod);
}

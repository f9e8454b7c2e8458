/*
 * Gives tests a complete plug-in with a headless editor and a host that remembers what it was
 * told. The constructor defines the parameters, creates the editor, lets the builder add controls
 * and then attaches it; a resize runs the builder again on the same editor. Edit gestures and
 * automation pass through the host callback into one shared recorder guarded by a mutex, and tests
 * read them back from there. The recording control keeps its own list of input events.
 */
#include "GraphicsTestPlugin.h"

HostRecorder& HostRecorder::Get() {
  // One recorder serves the whole process, so events of an earlier plug-in remain until Clear is
  // called.
  static HostRecorder recorder;
  return recorder;
}

void HostRecorder::Clear() {
  std::lock_guard<std::mutex> lock(mLock);
  mEvents.clear();
}

std::vector<HostEvent> HostRecorder::Events() {
  std::lock_guard<std::mutex> lock(mLock);
  // The copy is made under the lock, so the caller's list does not change when more events arrive.
  return mEvents;
}

void HostRecorder::Add(const HostEvent& e) {
  std::lock_guard<std::mutex> lock(mLock);
  mEvents.push_back(e);
}

VstIntPtr RecordingHostCallback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
  switch (opcode) {
    // The version number by which a host announces VST 2.4.
    case audioMasterVersion: return 2400;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterAutomate: HostRecorder::Get().Add({opcode, index, opt}); return 1;
    default: return 0;
  }
}

std::vector<HostEvent> GestureEvents() { return HostRecorder::Get().Events(); }

GraphicsTestPlugin::GraphicsTestPlugin(Builder builder, int width, int height)
    : IPluginVST(IPluginInstanceInfo{RecordingHostCallback}, kNumTestParams, "0-2", 1, "GfxTest", "GfxTest", "QD",
                 0x10000, 0x47667854, 0x51447144, 0, false, false, false),
      mBuilder(std::move(builder)) {
  GetParam(kGain)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%");
  GetParam(kWave)->InitEnum("Wave", 1, 4);
  GetParam(kWave)->SetDisplayText(0, "Sine");
  GetParam(kWave)->SetDisplayText(1, "Ramp Down");
  GetParam(kWave)->SetDisplayText(2, "Ramp Up");
  GetParam(kWave)->SetDisplayText(3, "Square");
  GetParam(kBypass)->InitBool("Bypass", false);
  GetParam(kFreq)->InitDouble("Freq", 440.0, 20.0, 2000.0, 0.01, "Hz");

  IGraphicsHeadless* editor = new IGraphicsHeadless(this, width, height, 25);
  if (mBuilder) mBuilder(this, editor);
  AttachGraphics(editor);
}

void GraphicsTestPlugin::OnWindowResize() {
  IGraphicsHeadless* editor = Editor();
  if (mBuilder) mBuilder(this, editor);
  if (mDuringRebuild) mDuringRebuild();
  AttachGraphics(editor);
}

void GraphicsTestPlugin::OnParamChange(int idx) {
  (void)idx;
  // The instance mutex keeps changes arriving on different threads from losing a count.
  KitMutexLock lock(mMutex);
  ++mParamChanges;
}

void RecordingControl::Log(const Event& e) { mEvents.push_back(e); }

void RecordingControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  Log({'d', x, y, 0, 0});
  // A callback replaces the base class's handling of the press; it does not run in addition to it.
  if (mOnDown) mOnDown();
  else IControl::OnMouseDown(x, y, mod);
}

void RecordingControl::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  Log({'c', x, y, 0, 0});
  if (mBaseDblClick) IControl::OnMouseDblClick(x, y, mod);
}

bool RecordingControl::OnKeyDown(int x, int y, int key) {
  Log({'k', x, y, key, 0});
  return mHandlesKeys;
}

bool RecordingControl::Draw(IGraphics* g) {
  ++mDraws;
  return g->FillIRect(&mColor, &mRect, &mBlend);
}

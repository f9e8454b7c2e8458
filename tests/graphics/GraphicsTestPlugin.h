#pragma once
// A small VST 2.4 plug-in with one parameter of each kind, an editor on the
// headless layer, and a host callback that records what the plug-in tells
// the host. Editor tests drive it as a host and a user would.

#include <functional>
#include <mutex>
#include <vector>

#include "IGraphicsHeadless.h"
#include "IPluginVST.h"

struct HostEvent {
  int opcode;
  int index;
  float value;
  bool operator==(const HostEvent& o) const { return opcode == o.opcode && index == o.index && value == o.value; }
};

// What the plug-in reported to the host: edit gestures and automation only.
class HostRecorder {
 public:
  static HostRecorder& Get();
  void Clear();
  std::vector<HostEvent> Events();
  void Add(const HostEvent& e);

 private:
  std::mutex mLock;
  std::vector<HostEvent> mEvents;
};

VstIntPtr RecordingHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt);

enum TestParams { kGain = 0, kWave, kBypass, kFreq, kNumTestParams };

class GraphicsTestPlugin : public IPluginVST {
 public:
  using Builder = std::function<void(GraphicsTestPlugin*, IGraphics*)>;

  // Builds the editor at the given size with the builder's controls and
  // attaches it, as an instrument's constructor does.
  GraphicsTestPlugin(Builder builder = nullptr, int width = 300, int height = 200);

  IGraphicsHeadless* Editor() { return static_cast<IGraphicsHeadless*>(GetGUI()); }
  void OnWindowResize() override;
  void OnParamChange(int idx) override;
  int ParamChanges() const { return mParamChanges; }

  // Called inside the rebuild after a resize, with the instance lock held.
  std::function<void()> mDuringRebuild;

 private:
  Builder mBuilder;
  int mParamChanges = 0;
};

// A control that draws a filled rectangle in its colour and records the
// events it receives.
class RecordingControl : public IControl {
 public:
  struct Event {
    char kind;  // 'd' down, 'u' up, 'g' drag, 'c' double click, 'w' wheel, 'k' key, 'o' over, 'x' out
    int x, y, a, b;
  };

  RecordingControl(IPluginBase* plug, IRECT rect, int paramIdx = -1, IColor color = COLOR_BLUE)
      : IControl(plug, rect, paramIdx), mColor(color) {}

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod*) override { Log({'u', x, y, 0, 0}); }
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod*) override { Log({'g', x, y, dX, dY}); }
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod*, int notches) override { Log({'w', x, y, notches, 0}); }
  bool OnKeyDown(int x, int y, int key) override;
  void OnMouseOver(int x, int y, IMouseMod*) override { Log({'o', x, y, 0, 0}); }
  void OnMouseOut() override { Log({'x', 0, 0, 0, 0}); }
  bool Draw(IGraphics* g) override;

  std::vector<Event> mEvents;
  int mDraws = 0;
  bool mHandlesKeys = false;
  bool mBaseDblClick = false;  // let the base class reset to the default
  std::function<void()> mOnDown;
  IColor mColor;

 private:
  void Log(const Event& e);
};

// Host events of one kind of call, in order.
std::vector<HostEvent> GestureEvents();

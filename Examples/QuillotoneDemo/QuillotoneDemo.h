#pragma once
// The instrument: a polyphonic DSF synthesizer with 31 parameters and 10
// factory presets, on the VST 2.4 binding of the plug-in core.
#include "IMidiQueue.h"
#include "IPluginVST.h"
#include "MidiOverflow.h"
#include "OscilloscopeBuffer.h"
#include "DSFSynth.h"
#include "QuillotoneDemoLayout.h"

class IGraphics;
struct IColor;

class QuillotoneDemo : public IPluginVST {
 public:
  static constexpr int kNumParams = 31;
  static constexpr int kNumPresets = 10;
  static constexpr int kNumEditorSizes = quillotone::kNumEditorSizes;

  explicit QuillotoneDemo(IPluginInstanceInfo instanceInfo);
  ~QuillotoneDemo() override;

  void Reset() override;
  void OnParamChange(int paramIdx) override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void ProcessMidiMsg(IMidiMsg* pMsg) override;
  void OnWindowResize() override;
  // The factory presets are never overwritten from the host.
  void ModifyCurrentPreset(const char*) override {}

  // The engine, for inspection; the instrument writes it only from its hooks.
  DSFSynth& GetSynth() { return mSynth; }
  // The MIDI waiting for the audio loop, for inspection.
  const IMidiQueue& GetMidiQueue() const { return mMidiQueue; }
  // The most messages one block may bring; the queue is sized for them.
  static constexpr int kMidiBurstBound = 16384;
  // For the editor's oscilloscope.
  const OscilloscopeBuffer& GetScopeBuffer() const { return mScopeBuffer; }
  OscilloscopeBuffer& GetScopeBuffer() { return mScopeBuffer; }
  // The editor's size in use and the metrics of its last build.
  int GetSizeIdx() const { return mSizeIdx; }
  const quillotone::EditorLayout& GetLayout() const { return mLayout; }

 private:
  void initializeSynthState();
  void makeParameters();
  void makePresets();
  // Acts on one queued message at its frame.
  void handleMidiMsg(const IMidiMsg& msg);

  // The editor: metrics for the current size, then every control.
  void recalcGUILayout();
  void makeGUI(IGraphics* g);
  // One labelled slider: name, value box and the slider below them.
  void GUIMakeControl(IGraphics* g, int paramIdx, int x, int y, int w, int h, const IColor* start,
                      const IColor* across, const IColor* down, const IColor* outline, const char* name,
                      double nameFraction, const char* lowLabel, const char* highLabel, const IColor* textColor,
                      bool big, double snapMin, double snapMax, double snapShape, double snapThreshold);
  void GUIMakeLFOButtonGroup(IGraphics* g, int paramIdx, int x, int y, const IColor* start, const IColor* across,
                             const IColor* down, const IColor* button);
  // The cells of the grid, in one colour.
  void makeGUIPanels(IGraphics* g, const IColor* color);
  // The labelled sliders and LFO rows of the four columns.
  void makeGUISliders(IGraphics* g);

  DSFSynth mSynth;
  const char* mFontName;
  double mRateShape = 3.0;
  OscilloscopeBuffer mScopeBuffer;
  // Filled by the dispatcher, which may run on the audio thread: sized for
  // kMidiBurstBound messages, it never grows, and what it refuses goes to
  // mMidiOverflow.
  IMidiQueue mMidiQueue;
  MidiOverflow mMidiOverflow;
  int mSizeIdx = quillotone::kStartSizeIdx;
  quillotone::EditorSize mEditorSizes[kNumEditorSizes] = {
      quillotone::kEditorSizes[0], quillotone::kEditorSizes[1], quillotone::kEditorSizes[2],
      quillotone::kEditorSizes[3]};
  quillotone::EditorLayout mLayout;
  // The engine's voices exist only after the first Reset; until then audio is
  // silence and notes are not sent to the engine.
  bool mVoicesBuilt = false;
};

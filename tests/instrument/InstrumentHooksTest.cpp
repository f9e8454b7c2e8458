// The instrument's hooks seen from an editor attached to it: parameter
// echoes, the reset, out-of-range indices and the order of destruction.
#include <gtest/gtest.h>

#include <vector>

#include "QuillotoneDemo.h"
#include "RecordingHost.h"

namespace {

// Stands in for the editor: records what the plug-in pushes into its
// controls, and reads the oscilloscope buffer when it is deleted, as the
// editor's oscilloscope does while it draws.
class RecordingEditor : public IGraphicsBase {
 public:
  struct Push {
    int param;
    double value;
    bool normalized;
  };
  RecordingEditor(const OscilloscopeBuffer& scope, double* lastSeen) : mScope(scope), mLastSeen(lastSeen) {}
  ~RecordingEditor() override { *mLastSeen = mScope.left(mScope.writeIdx() - 1); }
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override {
    pushes.push_back({paramIdx, value, normalized});
  }
  void PrepDraw() override {}
  int Width() const override { return 900; }
  int Height() const override { return 720; }
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
  std::vector<Push> pushes;

 private:
  const OscilloscopeBuffer& mScope;
  double* mLastSeen;
};

QuillotoneDemo* Instrument(RecordingHost& host) { return static_cast<QuillotoneDemo*>(host.Plug()); }

TEST(InstrumentHooks, ParameterChangesAndResetsEchoToTheEditor) {
  double lastSeen = 0.0;
  RecordingHost host;
  auto* editor = new RecordingEditor(Instrument(host)->GetScopeBuffer(), &lastSeen);
  host.Plug()->AttachGraphics(editor);
  host.Start(44100.0, 100);

  editor->pushes.clear();
  host.Effect()->setParameter(host.Effect(), 26, 0.5f);  // Tempo
  ASSERT_EQ(editor->pushes.size(), 2u);
  EXPECT_EQ(editor->pushes[0].param, 26);  // the host's value, normalized
  EXPECT_TRUE(editor->pushes[0].normalized);
  EXPECT_EQ(editor->pushes[1].param, 26);  // the handler's echo, in bpm
  EXPECT_FALSE(editor->pushes[1].normalized);
  EXPECT_DOUBLE_EQ(editor->pushes[1].value, 150.0);

  // A reset sends every control its value again, in index order.
  editor->pushes.clear();
  host.Dispatch(effMainsChanged, 0, 0);
  ASSERT_EQ(editor->pushes.size(), 31u);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(editor->pushes[i].param, i);
    EXPECT_DOUBLE_EQ(editor->pushes[i].value, host.Plug()->GetParam(i)->Value());
  }
}

TEST(InstrumentHooks, IndicesOutsideTheParametersDoNothing) {
  RecordingHost host;
  host.Start();
  void* p = nullptr;
  const VstIntPtr n = host.Dispatch(effGetChunk, 0, 0, &p);
  const std::vector<uint8_t> before(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
  for (int idx : {-1, 31, 1000, -2147483647 - 1}) host.Plug()->OnParamChange(idx);
  const VstIntPtr m = host.Dispatch(effGetChunk, 0, 0, &p);
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + m), before);
}

TEST(InstrumentHooks, TheEditorDiesBeforeTheBuffersItReads) {
  double lastSeen = 0.0;
  {
    RecordingHost host;
    host.Plug()->AttachGraphics(new RecordingEditor(Instrument(host)->GetScopeBuffer(), &lastSeen));
    host.Start();
    // One block whose last frame the editor's scope will read back.
    std::vector<double> l(64), r(64);
    double* outs[2] = {l.data(), r.data()};
    VstMidiEvent on{};
    on.type = kVstMidiType;
    on.byteSize = sizeof(on);
    on.midiData[0] = static_cast<char>(0x90);
    on.midiData[1] = 69;
    on.midiData[2] = 127;
    VstEvents events{};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<VstEvent*>(&on);
    host.Dispatch(effProcessEvents, 0, 0, &events);
    host.Effect()->processDoubleReplacing(host.Effect(), nullptr, outs, 64);
    ASSERT_NE(l[63], 0.0);
    lastSeen = l[63] + 1.0;
    const double expected = l[63];
    host.Dispatch(effClose);  // deletes the instance, and with it the editor
    EXPECT_EQ(lastSeen, expected);
  }
}

}  // namespace

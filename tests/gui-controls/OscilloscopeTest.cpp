// The oscilloscope: the trace read backwards from the trigger, its vertical
// scale and clamping, and the instrument's own output drawn through it.

#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "OscilloscopeBuffer.h"
#include "OscilloscopeDisplay.h"
#include "QuillotoneDemo.h"
#include "RecordingHost.h"

namespace {

const IColor kLeft(255, 246, 133, 25), kRight(255, 155, 22, 94), kBack(255, 11, 11, 51);

// The display at {20, 20, 220, 120} (h = 100) with one sample per pixel.
struct ScopeRig {
  static constexpr int L = 20, T = 20, R = 220, B = 120;
  OscilloscopeDisplay* scope = nullptr;
  GraphicsTestPlugin plug;
  explicit ScopeRig(OscilloscopeBuffer* buffer, float zoom = 1.0f)
      : plug([&, buffer, zoom](GraphicsTestPlugin* p, IGraphics* g) {
          g->AttachPanelBackground(&COLOR_BLACK);
          scope = new OscilloscopeDisplay(p, IRECT(L, T, R, B), buffer, &kLeft, &kRight, &kBack, zoom);
          g->AttachControl(scope);
        }, 240, 140) {}
  IGraphicsHeadless* g() { return plug.Editor(); }
};

int RowOf(double s) { return static_cast<int>(static_cast<float>(ScopeRig::T + 100 * 0.5 + s * 100 * 0.5)); }

// Left samples that never trigger (all below zero), distinct per position,
// with one trigger at position 5 when asked.
void FillWithoutTrigger(OscilloscopeBuffer& b, int triggerAt) {
  for (int i = 0; i < OscilloscopeBuffer::kRingLength; ++i) {
    const double l = i == triggerAt ? 0.9 : -0.02 - 0.004 * (i % 200);
    b.addFrame(l, 0.5);
  }
}

TEST(OscilloscopeDisplay, TracesBackwardsFromTheTrigger) {
  const struct { int trigger; int firstIndex; } cases[] = {{-1, 2047}, {5, 4}};
  for (const auto& c : cases) {
    OscilloscopeBuffer buffer;
    FillWithoutTrigger(buffer, c.trigger);
    ASSERT_EQ(buffer.triggerIdx(), c.trigger);
    ScopeRig rig(&buffer);
    rig.g()->RedrawAll();
    // Column L + j shows ring position firstIndex - j, wrapping below 0.
    for (int j : {1, 2, 3, 4, 5, 6, 50, 198}) {
      const int pos = ((c.firstIndex - j) % 2048 + 2048) % 2048;
      EXPECT_EQ(rig.g()->GetPoint(ScopeRig::L + j, RowOf(buffer.left(pos))), kLeft) << c.trigger << " " << j;
    }
    // The right channel is flat at +0.5, under the left trace.
    EXPECT_EQ(rig.g()->GetPoint(ScopeRig::L + 100, RowOf(0.5)), kRight);
    EXPECT_EQ(rig.g()->GetPoint(ScopeRig::L + 100, ScopeRig::T + 2), kBack);
    EXPECT_FALSE(buffer.hasNewData());
  }
}

TEST(OscilloscopeDisplay, ScalesAndClampsTheTrace) {
  const struct { double sample; int row; } cases[] = {
      {0.0, 70}, {1.0, 120}, {-1.0, 20}, {1.5, 120}, {-1.5, 20}, {0.5, 95}};
  for (const auto& c : cases) {
    OscilloscopeBuffer buffer;
    for (int i = 0; i < OscilloscopeBuffer::kRingLength; ++i) buffer.addFrame(-0.9, c.sample);  // the left trace lies elsewhere, at row 25
    ScopeRig rig(&buffer);
    rig.g()->RedrawAll();
    EXPECT_EQ(rig.g()->GetPoint(ScopeRig::L + 50, c.row), kRight) << c.sample;
  }
}

TEST(OscilloscopeDisplay, DirtyOnEveryTickAndEmptyWithoutZoom) {
  OscilloscopeBuffer buffer;
  FillWithoutTrigger(buffer, -1);
  ScopeRig rig(&buffer, 0.0f);
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_TRUE(rig.scope->IsDirty());
    EXPECT_TRUE(rig.g()->RedrawDirty());
  }
  // Without samples per pixel only the background is drawn.
  for (int y = ScopeRig::T; y < ScopeRig::B; ++y) EXPECT_EQ(rig.g()->GetPoint(ScopeRig::L + 10, y), kBack);
}

TEST(OscilloscopeDisplay, DrawsTheInstrumentsOutput) {
  RecordingHost host;
  auto* instrument = static_cast<QuillotoneDemo*>(host.Plug());
  // The layout's display at 900 x 720: column width 204, 400 samples.
  const IRECT r(245, 112, 449, 228);
  auto* editor = new IGraphicsHeadless(instrument, 900, 720);
  editor->AttachPanelBackground(&COLOR_BLACK);
  auto* scope = new OscilloscopeDisplay(instrument, r, &instrument->GetScopeBuffer(), &kLeft, &kRight, &kBack,
                                        static_cast<float>(400.0 / 204));
  editor->AttachControl(scope);
  instrument->AttachGraphics(editor);
  host.Start(44100.0, 256);

  VstMidiEvent on{};
  on.type = kVstMidiType;
  on.byteSize = sizeof(on);
  on.midiData[0] = static_cast<char>(0x90);
  on.midiData[1] = 57;
  on.midiData[2] = 127;
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&on);
  host.Dispatch(effProcessEvents, 0, 0, &events);
  std::vector<double> l(256), rr(256);
  double* outs[2] = {l.data(), rr.data()};
  for (int block = 0; block < 20; ++block) host.Effect()->processDoubleReplacing(host.Effect(), nullptr, outs, 256);

  const OscilloscopeBuffer& b = instrument->GetScopeBuffer();
  ASSERT_GE(b.triggerIdx(), 0);
  EXPECT_TRUE(editor->RedrawDirty());
  // The first column shows the sample before the trigger; each later column
  // one sample further back (about two samples per pixel).
  const int h = r.H();
  auto rowOf = [&](double s) {
    const float y = static_cast<float>(r.T + h * 0.5 + s * h * 0.5);
    return static_cast<int>(y < r.T ? r.T : (y > r.B ? r.B : y));
  };
  const int t = b.triggerIdx();
  int inTrace = 0;
  const float z = static_cast<float>(400.0 / 204);
  for (int j = 1; j < 400; j += 37) {
    const int x = static_cast<int>(static_cast<float>(r.L) + static_cast<float>(j) / z);
    const int pos = ((t - 1 - j) % 2048 + 2048) % 2048;
    inTrace += editor->GetPoint(x, rowOf(b.left(pos))) == kLeft;
  }
  EXPECT_GE(inTrace, 10);  // of 11 points; a later segment may cover one
  // The trace moves: not all on the middle line.
  int offMiddle = 0;
  for (int y = r.T; y < r.B; ++y)
    if (y < r.T + h / 2 - 3 || y > r.T + h / 2 + 3)
      for (int x = r.L; x < r.R; ++x) offMiddle += editor->GetPoint(x, y) == kLeft;
  EXPECT_GT(offMiddle, 50);
  EXPECT_TRUE(editor->WritePNG(ArtifactPath("oscilloscope_instrument.png").c_str()));
}

}  // namespace

/*
 * Checks how the plug-in core turns a channel layout string into channels and moves audio through
 * them. Host buffers go in through the AEffect process calls, and the results are compared sample
 * by sample. A disconnected channel has its slot pointed at its own scratch buffer, so several
 * tests disconnect a channel first and then look at the slot or the scratch contents. RoutingPlug
 * shows the base class's pass-through, while CorePlug supplies a synth whose output level is known
 * once a note sounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CorePlugFixture.h"

namespace {
// A pass-through plug-in on the base processing, with any channel layout.
class RoutingPlug : public IPluginVST {
 public:
  explicit RoutingPlug(const char* io)
      : IPluginVST(IPluginInstanceInfo{&TestHost::Callback}, 0, io, 1, "Routing", "", "", 0, 0, 0) {}
  bool SendMidiMsg(IMidiMsg*) override { return false; }
  // The slot arrays hold one buffer pointer per channel; comparing an entry with the scratch
  // pointer tells whether the channel is on its scratch buffer.
  double** InSlots() { return mInData.Get(); }
  double** OutSlots() { return mOutData.Get(); }
  double* OutScratch(int i) { return mOutChannels.Get(i)->mScratchBuf.Get(); }
  double* InScratch(int i) { return mInChannels.Get(i)->mScratchBuf.Get(); }
  int OutScratchSize(int i) const { return mOutChannels.Get(i)->mScratchBuf.GetSize(); }
  int InScratchSize(int i) const { return mInChannels.Get(i)->mScratchBuf.GetSize(); }
};
}  // namespace

// The channel counts are the largest found on each side of the pairs, so "2-2 1-1" has two inputs
// and two outputs. A side that is not a number reads as 0, and a null string gives no pairs.
TEST(Channels, ConfigurationStrings) {
  struct Case {
    const char* io;
    int pairs, nIn, nOut;
  };
  const Case cases[] = {{"0-1 0-2", 2, 0, 2}, {"2-2 1-1", 2, 2, 2}, {"0-1 0-2 ", 3, 0, 2}, {nullptr, 0, 0, 0},
                        {"1-x", 1, 1, 0},     {"4-8", 1, 4, 8}};
  for (const Case& c : cases) {
    RoutingPlug plug(c.io);
    EXPECT_EQ(plug.NChannelIO(), c.pairs) << (c.io ? c.io : "null");
    EXPECT_EQ(plug.NInChannels(), c.nIn);
    EXPECT_EQ(plug.NOutChannels(), c.nOut);
  }
  // The trailing space counts as the start of a third pair, which reads as 0-0.
  RoutingPlug trailing("0-1 0-2 ");
  EXPECT_EQ(trailing.GetChannelIO(2)->mIn, 0);
  EXPECT_EQ(trailing.GetChannelIO(2)->mOut, 0);
}

// A count of -1 leaves that side open, so "0-1 0-2" accepts (-1, 1) through its first pair. Both
// counts must fit the same pair: "2-2 1-1" refuses (2, 1) although each number occurs. Without
// pairs even (-1, -1) is refused.
TEST(Channels, LegalIO) {
  struct Case {
    const char* io;
    int nIn, nOut;
    bool legal;
  };
  const Case cases[] = {{"0-1 0-2", 0, 2, true},  {"0-1 0-2", -1, 1, true},  {"0-1 0-2", 1, -1, false},
                        {"0-1 0-2", 0, 3, false}, {"0-1 0-2", -1, -1, true}, {nullptr, -1, -1, false},
                        {"2-2 1-1", 1, 1, true},  {"2-2 1-1", 2, 1, false}};
  for (const Case& c : cases) EXPECT_EQ(RoutingPlug(c.io).LegalIO(c.nIn, c.nOut), c.legal) << c.io << " " << c.nIn << "," << c.nOut;
}

TEST(Channels, ConnectionsAreClippedToTheChannels) {
  RoutingPlug plug("2-2");
  EXPECT_TRUE(plug.IsInChannelConnected(0));
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  // Arguments are first channel, count and state. Five channels from index 1 reach past the two
  // that exist, so only channel 1 changes.
  plug.SetInputChannelConnections(1, 5, false);
  EXPECT_TRUE(plug.IsInChannelConnected(0));
  EXPECT_FALSE(plug.IsInChannelConnected(1));
  EXPECT_EQ(plug.InSlots()[1], plug.InScratch(1));  // a disconnected input reads its silent scratch
  EXPECT_FALSE(plug.IsInChannelConnected(2));
  EXPECT_FALSE(plug.IsOutChannelConnected(7));
  EXPECT_FALSE(plug.IsOutChannelConnected(-1));
  plug.SetOutputChannelConnections(9, 2, false);  // past the end: nothing
  EXPECT_TRUE(plug.IsOutChannelConnected(1));

  RoutingPlug wide("4-4");
  wide.SetInputChannelConnections(0, 4, false);
  wide.SetOutputChannelConnections(0, 4, false);
  // Everything was disconnected just before, so the checks show what this call alone does: outputs
  // 2 and 3 report connected again, while output 1 and input 3 stay disconnected.
  wide.LimitToStereoIO();
  EXPECT_FALSE(wide.IsInChannelConnected(3));
  EXPECT_TRUE(wide.IsOutChannelConnected(2));
  EXPECT_TRUE(wide.IsOutChannelConnected(3));
  EXPECT_FALSE(wide.IsOutChannelConnected(1));
}

TEST(Channels, BlockSizeResizesAndZeroesScratchBuffers) {
  RoutingPlug plug("1-2");
  // Disconnecting output 1 puts its slot on the scratch buffer, which the slot check after the
  // resize relies on.
  plug.SetOutputChannelConnections(1, 1, false);
  plug.OutScratch(1)[5] = 3.0;
  plug.SetBlockSize(1024);  // unchanged: contents kept
  EXPECT_EQ(plug.OutScratch(1)[5], 3.0);
  plug.SetBlockSize(4096);
  EXPECT_EQ(plug.GetBlockSize(), 4096);
  EXPECT_EQ(plug.OutScratch(1)[5], 0.0);
  EXPECT_EQ(plug.OutSlots()[1], plug.OutScratch(1));  // the slot follows the new buffer
  // The last frame is used to show that the buffer has its full new length and is zeroed to the
  // end.
  plug.OutScratch(1)[4095] = 1.0;
  plug.ZeroScratchBuffers();
  EXPECT_EQ(plug.OutScratch(1)[4095], 0.0);
}

TEST(Channels, AHugeBlockSizeIsKeptButItsBlocksComeInPieces) {
  // The host's block size stays what it said; the scratch buffers hold one
  // piece, and a longer block passes through whole, piece by piece.
  RoutingPlug plug("1-2");
  plug.SetBlockSize(1 << 22);
  EXPECT_EQ(plug.GetBlockSize(), 1 << 22);
  EXPECT_EQ(plug.InScratchSize(0), IPluginBase::kMaxPieceFrames);
  EXPECT_EQ(plug.OutScratchSize(0), IPluginBase::kMaxPieceFrames);
  EXPECT_EQ(plug.OutScratchSize(1), IPluginBase::kMaxPieceFrames);
  // Two full pieces and a shorter rest, so both kinds of piece boundary are crossed.
  const int frames = 2 * IPluginBase::kMaxPieceFrames + 1000;
  std::vector<float> in(frames), outL(frames, 7.0f), outR(frames, 7.0f);
  // Each sample holds its own index, so a piece copied to the wrong offset would show.
  for (int i = 0; i < frames; ++i) in[i] = static_cast<float>(i);
  float* ins[1] = {in.data()};
  float* outs[2] = {outL.data(), outR.data()};
  AEffect* e = plug.GetAEffect();
  e->processReplacing(e, ins, outs, frames);
  EXPECT_EQ(outL, in);
  EXPECT_EQ(outR, std::vector<float>(frames, 0.0f));
  plug.ZeroScratchBuffers();
  EXPECT_EQ(plug.InScratch(0)[IPluginBase::kMaxPieceFrames - 1], 0.0);
}

TEST(Routing, FloatReplacingAccumulatingAndDouble) {
  CorePlug p;
  p.Dispatch(effMainsChanged, 0, 1);
  IMidiMsg on(0, 0x90, 60, 127);
  p.plug->ProcessMidiMsg(&on);  // sounds at full velocity from frame 0 on: output 0 = 0.5
  std::vector<float> left(256, 0.25f), right(256, 0.25f);
  float* outs[2] = {left.data(), right.data()};
  // process adds to what the buffers hold: 0.25 + 0.5 on the left, and 0.25 - 0.25 on the right,
  // where the synth plays at -0.5 times the left level.
  p.effect->process(p.effect, nullptr, outs, 256);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(left[i], 0.75f) << i;
    ASSERT_EQ(right[i], 0.0f) << i;  // 0.25 - 0.25
  }
  p.effect->processReplacing(p.effect, nullptr, outs, 256);
  EXPECT_EQ(left[100], 0.5f);
  EXPECT_EQ(right[100], -0.25f);

  // 33.3 / 100 has no exact float form, so the double path passes only if no stage narrows to
  // float; the float path must round once, at the end.
  p.plug->GetParam(TestSynth::kGain)->Set(33.3);
  std::vector<double> dl(64, 9.0), dr(64, 9.0);
  double* douts[2] = {dl.data(), dr.data()};
  p.effect->processDoubleReplacing(p.effect, nullptr, douts, 64);
  EXPECT_EQ(dl[10], 33.3 / 100.0);
  EXPECT_EQ(dr[10], -0.5 * (33.3 / 100.0));
  p.effect->processReplacing(p.effect, nullptr, outs, 64);
  EXPECT_EQ(left[10], static_cast<float>(33.3 / 100.0));
}

// Output 1 has no matching input and must be cleared; the 7.0 fill would remain if it were merely
// skipped.
TEST(Routing, PassThroughCopiesInputsAndSilencesTheRest) {
  RoutingPlug plug("1-2");
  AEffect* e = plug.GetAEffect();
  std::vector<float> in(128), outL(128, 7.0f), outR(128, 7.0f);
  for (int i = 0; i < 128; ++i) in[i] = 0.001f * static_cast<float>(i);
  float* ins[1] = {in.data()};
  float* outs[2] = {outL.data(), outR.data()};
  e->processReplacing(e, ins, outs, 128);
  EXPECT_EQ(outL, in);
  EXPECT_EQ(outR, std::vector<float>(128, 0.0f));
}

TEST(Routing, DisconnectedOutputRendersIntoItsScratchBuffer) {
  CorePlug p;
  VstSpeakerArrangement mono;
  std::memset(&mono, 0, sizeof(mono));
  mono.numChannels = 1;
  // The one-channel arrangement disconnects output 1 and leaves output 0 to the host.
  EXPECT_EQ(p.Dispatch(effSetSpeakerArrangement, 0, 0, &mono), 1);
  EXPECT_FALSE(p.plug->IsOutChannelConnected(1));
  IMidiMsg on(0, 0x90, 60, 127);
  p.plug->ProcessMidiMsg(&on);
  std::vector<float> only(64, 0.0f), untouched(64, 5.0f);
  float* outs[2] = {only.data(), untouched.data()};
  p.effect->processReplacing(p.effect, nullptr, outs, 64);
  EXPECT_EQ(only[3], 0.5f);
  EXPECT_EQ(untouched, std::vector<float>(64, 5.0f));  // the host's second buffer is not used
  // A new block size moves the disconnected channel's slot to the new buffer.
  p.Dispatch(effSetBlockSize, 0, 32);
  p.plug->ProcessMidiMsg(&on);
  std::vector<double> d(32, 0.0);
  // The null second buffer is allowed because the disconnected channel renders into scratch.
  double* douts[2] = {d.data(), nullptr};
  p.effect->processDoubleReplacing(p.effect, nullptr, douts, 32);
  EXPECT_EQ(d[0], 0.5);
}

// With a block size of 64, the lengths give an exact fit, a one-frame rest (65), three pieces and
// 8 frames (200), and fifteen and 40 (1000). Notes at 63 and 64 sit on either side of a piece
// boundary.
TEST(Routing, LongBlocksArePiecedWithoutOverrunAndKeepMidiTimes) {
  CorePlug p;
  p.Dispatch(effSetBlockSize, 0, 64);
  for (int frames : {64, 65, 200, 1000}) {
    for (int noteAt : {0, 63, 64, 150, 999}) {
      if (noteAt >= frames) continue;
      p.Dispatch(effMainsChanged, 0, 0);  // reset: silence, an empty queue
      // The offset counts from the start of the whole block: a note at 150 has to begin at frame
      // 22 of the third piece.
      IMidiMsg on(noteAt, 0x90, 60, 127);
      p.plug->ProcessMidiMsg(&on);
      std::vector<float> l(static_cast<size_t>(frames), 1.0f), r(static_cast<size_t>(frames), 1.0f);
      float* outs[2] = {l.data(), r.data()};
      p.effect->processReplacing(p.effect, nullptr, outs, frames);
      for (int i = 0; i < frames; ++i) ASSERT_EQ(l[i], i < noteAt ? 0.0f : 0.5f) << frames << " " << noteAt << " " << i;
    }
  }
}

/*
 * Checks how a restored chunk and a program change affect each other, and how a chunk is laid out.
 * A chunk is read from a synth and set on the same or a fresh instance, then program number, gain
 * and parameters show what took effect. Once a chunk is accepted, effSetProgram is ignored until
 * an idle, edit idle or event request arrives, so the restored values survive.
 */
#include <cstring>

#include "HostFixture.h"

namespace {
// Puts the old gain back after reading the chunk, so a gain of 0.2 seen later can only come from
// setting the chunk.
std::vector<uint8_t> ChunkWithGain(LoadedSynth& s, float gainNormalized) {
  const float before = s.e->getParameter(s.e, kGain);
  s.e->setParameter(s.e, kGain, gainNormalized);
  std::vector<uint8_t> chunk = s.d.GetChunk(false);
  s.e->setParameter(s.e, kGain, before);
  return chunk;
}
}  // namespace

TEST(ChunkGuard, ProgramChangeRightAfterAChunkIsIgnoredUntilIdleOrEvents) {
  struct Case {
    const char* what;
    VstInt32 clearingOpcode;
  };
  const Case cases[] = {{"idle", effIdle}, {"edit idle", effEditIdle}, {"events", effProcessEvents}};
  for (const Case& c : cases) {
    LoadedSynth s;
    const std::vector<uint8_t> chunk = ChunkWithGain(s, 0.2f);
    ASSERT_EQ(s.d.SetChunk(chunk, false), 1);
    s.Dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(s.Dispatch(effGetProgram), 0) << c.what;
    EXPECT_FLOAT_EQ(s.e->getParameter(s.e, kGain), 0.2f) << c.what;
    s.Dispatch(effSetProgram, 0, 2);  // still guarded: the guard is cleared only by these three
    EXPECT_EQ(s.Dispatch(effGetProgram), 0) << c.what;

    // Zeroed bytes make a list with numEvents 0: an event request clears the guard even when it
    // carries no events.
    std::vector<uint8_t> events(sizeof(VstEvents), 0);
    s.Dispatch(c.clearingOpcode, 0, 0, c.clearingOpcode == effProcessEvents ? events.data() : nullptr);
    s.Dispatch(effSetProgram, 0, 1);
    EXPECT_EQ(s.Dispatch(effGetProgram), 1) << c.what;
    EXPECT_EQ(s.d.Text(effGetParamDisplay, kGain), "100.0") << c.what;
  }
  // A null event list clears the guard too.
  LoadedSynth s;
  ASSERT_EQ(s.d.SetChunk(ChunkWithGain(s, 0.2f), false), 1);
  EXPECT_EQ(s.Dispatch(effProcessEvents, 0, 0, nullptr), 0);
  s.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(s.Dispatch(effGetProgram), 1);
}

TEST(ChunkGuard, FailedChunkLeavesTheGuardAsItWas) {
  LoadedSynth s;
  std::vector<uint8_t> shortChunk = ChunkWithGain(s, 0.2f);
  // 30 bytes hold the 8-byte header, two whole values and 6 bytes of a third, so the chunk is
  // refused.
  shortChunk.resize(30);
  EXPECT_EQ(s.d.SetChunk(shortChunk, false), 0);
  s.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(s.Dispatch(effGetProgram), 1);  // no guard was set
  EXPECT_EQ(s.d.Text(effGetParamDisplay, kGain), "100.0");
}

TEST(ChunkGuard, ProgramAndBankChunksAreTheSame) {
  LoadedSynth s;
  s.e->setParameter(s.e, kTempo, 0.75f);
  const std::vector<uint8_t> program = s.d.GetChunk(false), bank = s.d.GetChunk(true);
  ASSERT_EQ(program.size(), 56u);
  EXPECT_EQ(program, bank);
  EXPECT_EQ(std::memcmp(program.data(), "tffp\x00\x00\x01\x00", 8), 0);
  double tempo = 0.0;
  // Six doubles follow the header, 56 bytes in all. Tempo, index 5, starts at byte 48 and is
  // stored in its own units: 60 + 0.75 * (240 - 60) = 195.
  std::memcpy(&tempo, program.data() + 8 + 8 * kTempo, 8);
  EXPECT_EQ(tempo, 195.0);

  LoadedSynth other;
  ASSERT_EQ(other.d.SetChunk(program, true), 1);
  EXPECT_EQ(other.Params(), s.Params());
  // A chunk without the header is read from its start.
  LoadedSynth bare;
  std::vector<uint8_t> values(program.begin() + 8, program.end());
  ASSERT_EQ(bare.d.SetChunk(values, false), 1);
  EXPECT_EQ(bare.Params(), s.Params());
}

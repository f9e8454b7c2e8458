// MIDI bursts on the audio path: the queue is sized once, at reset, for the
// largest burst a host sends in a block, so delivering events never
// allocates; past that bound no note is left sounding.
#include <gtest/gtest.h>

#include <vector>

#include "MidiEventList.h"
#include "QuillotoneDemo.h"
#include "RecordingHost.h"

namespace {

constexpr int kBlock = 1024;
constexpr unsigned char kOn = 0x90, kOff = 0x80, kBend = 0xE0;

struct Played {
  std::vector<double> l, r;
};

class Burst {
 public:
  Burst() { host.Start(44100.0, kBlock); }
  const IMidiQueue& Queue() { return static_cast<QuillotoneDemo*>(host.Plug())->GetMidiQueue(); }
  void Send(const std::vector<MidiEvent>& events) {
    MidiEventList list(events);
    ASSERT_EQ(host.Dispatch(effProcessEvents, 0, 0, list.Get()), 1);
  }
  void Blocks(int n) {
    for (int b = 0; b < n; ++b) {
      std::vector<double> l(kBlock), r(kBlock);
      double* outs[2] = {l.data(), r.data()};
      host.Effect()->processDoubleReplacing(host.Effect(), nullptr, outs, kBlock);
      out.l.insert(out.l.end(), l.begin(), l.end());
      out.r.insert(out.r.end(), r.begin(), r.end());
    }
  }
  RecordingHost host;
  Played out;
};

// Centred pitch wheels change nothing: a burst made of them is heard only
// through what it does to the queue.
std::vector<MidiEvent> Filler(int n, int offset = 0) { return std::vector<MidiEvent>(n, {offset, kBend, 0, 64}); }

TEST(MidiBurst, TheQueueSizedAtResetTakesEveryBurstWithoutGrowing) {
  Burst b;
  const int capacity = b.Queue().GetCapacity();
  EXPECT_GE(capacity, QuillotoneDemo::kMidiBurstBound);
  for (int n : {1200, QuillotoneDemo::kMidiBurstBound, 3 * QuillotoneDemo::kMidiBurstBound}) {
    b.Send(Filler(n, 5));
    EXPECT_EQ(b.Queue().GetCapacity(), capacity) << n;
    b.Blocks(1);
    EXPECT_EQ(b.Queue().GetSize(), 0) << n;
  }
  // Events stamped far past the block do not pile up from block to block.
  for (int i = 0; i < 50; ++i) {
    b.Send(Filler(100, 1000000000));
    b.Blocks(1);
  }
  EXPECT_EQ(b.Queue().GetSize(), 0);
  EXPECT_EQ(b.Queue().GetCapacity(), capacity);
}

TEST(MidiBurst, PastTheBoundNoteOffsAndTheLastBendStillActAtTheBlocksEnd) {
  // Two notes, then a burst that fills the queue: the note off, the note on
  // and the bend after it find no room. The note off and the bend act at the
  // block's last frame; the note on is lost.
  Burst full;
  const int room = full.Queue().GetCapacity();
  std::vector<MidiEvent> events = {{0, kOn, 60, 100}, {0, kOn, 64, 100}};
  const std::vector<MidiEvent> filler = Filler(room - 2);
  events.insert(events.end(), filler.begin(), filler.end());
  events.push_back({10, kOff, 60, 0});
  events.push_back({20, kOn, 67, 100});
  events.push_back({30, kBend, 0, 0});
  events.push_back({40, kOn, 64, 0});  // a note off in note-on form
  full.Send(events);
  full.Blocks(40);

  Burst expected;
  expected.Send({{0, kOn, 60, 100}, {0, kOn, 64, 100}, {kBlock - 1, kOff, 60, 0}, {kBlock - 1, kOff, 64, 0},
                 {kBlock - 1, kBend, 0, 0}});
  expected.Blocks(40);
  ASSERT_EQ(full.out.l.size(), expected.out.l.size());
  for (size_t i = 0; i < full.out.l.size(); ++i) {
    ASSERT_EQ(full.out.l[i], expected.out.l[i]) << i;
    ASSERT_EQ(full.out.r[i], expected.out.r[i]) << i;
  }
  // Both notes were released: the end is silent.
  EXPECT_EQ(full.out.l.back(), 0.0);
}

}  // namespace

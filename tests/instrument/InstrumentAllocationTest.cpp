// What the loaded instrument allocates, and what a failed allocation leaves
// behind, seen through the test program's own operator new.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationHook.h"
#include "LoadedInstrument.h"

namespace {

constexpr uint8_t kOn = 0x90;
constexpr int kBlock = 64;
constexpr int kDelayTime = 27;

// A started instrument with output buffers of its own, so rendering a block
// allocates nothing on the test's side.
class Instrument {
 public:
  explicit Instrument(double rate = 44100.0) {
    LoadInstrument(driver);
    driver.Start(rate, kBlock);
  }
  // One block of the host's double-precision entry.
  void Block() {
    double* outs[2] = {left.data(), right.data()};
    driver.Effect()->processDoubleReplacing(driver.Effect(), nullptr, outs, kBlock);
  }
  EffectDriver driver;
  std::vector<double> left = std::vector<double>(kBlock), right = std::vector<double>(kBlock);
};

TEST(InstrumentAllocation, DelayTimeChangedEveryBlockAllocatesNothing) {
  // A host automating Delay Time every 64 frames for a second, under a held
  // note: every change starts a cross-fade of 4000 frames, so they overlap
  // by dozens.
  Instrument inst;
  inst.driver.SendMidi({{0, kOn, 60, 100}});
  inst.Block();
  alloc_hook::Reset();
  for (int b = 0; b < 44100 / kBlock; ++b) {
    inst.driver.SetParameter(kDelayTime, 0.1f + 0.4f * static_cast<float>(b % 100) / 100.0f);
    inst.Block();
  }
  EXPECT_EQ(alloc_hook::Count(), 0);
}

}  // namespace

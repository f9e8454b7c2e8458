// What the loaded instrument allocates, and what a failed allocation leaves
// behind, seen through the test program's own operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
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
  // `blocks` blocks; the largest magnitude of both channels, or NaN when a
  // sample is not finite.
  double Peak(int blocks) {
    double peak = 0.0;
    for (int b = 0; b < blocks; ++b) {
      Block();
      for (const std::vector<double>* ch : {&left, &right})
        for (double v : *ch) peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : NAN;
    }
    return peak;
  }
  // The stereo output of `blocks` blocks, in order.
  std::vector<double> Render(int blocks) {
    std::vector<double> out;
    for (int b = 0; b < blocks; ++b) {
      Block();
      out.insert(out.end(), left.begin(), left.end());
      out.insert(out.end(), right.begin(), right.end());
    }
    return out;
  }
  void SetSampleRate(double rate) { driver.Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate)); }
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

TEST(InstrumentAllocation, SampleRatesOutsideWhatHostsUseLeaveTheInstrumentSilent) {
  // Far above, the delay alone would take gigabytes: no allocation of more
  // than 64 MB may be tried (the hook refuses one, as a host's memory would).
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float rate;
    bool plays;
  } cases[] = {{inf, false}, {1e9f, false}, {768001.0f, false}, {768000.0f, true}, {1000.0f, true},
               {999.0f, false}, {0.0f, false}, {-44100.0f, false}, {-inf, false}, {nan, false}};
  for (const auto& c : cases) {
    Instrument inst;
    inst.driver.SendMidi({{0, kOn, 60, 100}});
    inst.Block();
    alloc_hook::Reset();
    alloc_hook::FailAbove(64 << 20);
    inst.SetSampleRate(c.rate);
    inst.driver.SendMidi({{0, kOn, 64, 100}});
    const double peak = inst.Peak(40);
    EXPECT_FALSE(alloc_hook::Failed()) << c.rate;
    alloc_hook::Reset();
    if (c.plays) {
      EXPECT_GT(peak, 1e-3) << c.rate;
    } else {
      EXPECT_EQ(peak, 0.0) << c.rate;
    }
    // A rate hosts use brings the sound back.
    inst.SetSampleRate(48000.0);
    inst.driver.SendMidi({{0, kOn, 60, 100}});
    EXPECT_GT(inst.Peak(40), 1e-3) << c.rate;
  }
}

TEST(InstrumentAllocation, BlockSizesFarAboveWhatHostsUseAllocateLittle) {
  // A block size is only the most a host promises to send at once; one near
  // the integer limit must not make the plug-in take memory for that many
  // frames. 2^22 frames would be 32 MiB per channel, the limit 16 GiB: no
  // allocation of more than 1 MiB may be tried.
  for (VstIntPtr blockSize : {VstIntPtr(1) << 22, VstIntPtr(0x7fffffff)}) {
    Instrument inst;
    alloc_hook::Reset();
    alloc_hook::FailAbove(1 << 20);
    inst.driver.Dispatch(effSetBlockSize, 0, blockSize);
    inst.driver.SendMidi({{0, kOn, 60, 100}});
    std::vector<float> left(kBlock), right(kBlock);
    float* outs[2] = {left.data(), right.data()};
    double peak = 0.0;
    for (int b = 0; b < 20; ++b) {
      inst.driver.Effect()->processReplacing(inst.driver.Effect(), nullptr, outs, kBlock);
      for (float v : left) peak = std::max(peak, std::fabs(static_cast<double>(v)));
    }
    EXPECT_FALSE(alloc_hook::Failed()) << blockSize;
    alloc_hook::Reset();
    EXPECT_GT(peak, 1e-3) << blockSize;
  }
}

// A note sounding for a few blocks, at 44.1 kHz.
void PlayANote(Instrument& inst) {
  inst.driver.SendMidi({{0, kOn, 60, 100}});
  inst.Render(4);
}

TEST(InstrumentAllocation, RequestWhoseAllocationFailsChangesNothing) {
  // Each request changes the sound when it completes: the resets end the
  // sounding note, the chunk brings another preset's values. Made to fail at
  // each of its allocations in turn, it must leave the instrument exactly as
  // it was: the note plays on as in an instance never asked.
  Instrument reference;
  PlayANote(reference);
  const std::vector<double> untouched = reference.Render(30);
  ASSERT_GT(*std::max_element(untouched.begin(), untouched.end()), 1e-3);
  Instrument percussion;
  percussion.driver.Dispatch(effSetProgram, 0, 3);
  std::vector<uint8_t> percussionChunk = percussion.driver.GetChunk(false);
  const struct {
    const char* what;
    std::function<void(EffectDriver&)> request;
  } requests[] = {
      {"sample rate", [](EffectDriver& d) { d.Dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f); }},
      {"block size", [](EffectDriver& d) { d.Dispatch(effSetBlockSize, 0, 4096); }},
      {"deactivation", [](EffectDriver& d) { d.Dispatch(effMainsChanged, 0, 0); }},
      {"state chunk",
       [&](EffectDriver& d) {
         d.Dispatch(effSetChunk, 1, static_cast<VstIntPtr>(percussionChunk.size()), percussionChunk.data());
       }},
  };
  for (const auto& r : requests) {
    for (long k = 1;; ++k) {
      Instrument inst;
      PlayANote(inst);
      alloc_hook::Reset();
      alloc_hook::FailNth(k);
      r.request(inst.driver);
      const bool failed = alloc_hook::Failed();
      alloc_hook::Reset();
      const std::vector<double> out = inst.Render(30);
      if (!failed) {
        // Every allocation of the request has been refused once; done.
        EXPECT_GT(k, 1) << r.what;
        EXPECT_NE(out, untouched) << r.what;
        break;
      }
      ASSERT_EQ(out, untouched) << r.what << ", allocation " << k << " refused";
    }
  }
}

}  // namespace

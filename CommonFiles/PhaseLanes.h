#pragma once
#include <cstdint>

// Many oscillator phases advanced together, sample by sample, each exactly
// as ISoundObject::incPhaseByPeriod advances one: the same float operations
// in the same order, four phases to a vector. The synthesizer's voices
// whose frequencies hold through a block hand their phases over for the
// block, so the divisions of the phase steps run side by side instead of
// one after another. Audio thread; holds no pointers and allocates nothing.
class PhaseLanes {
 public:
  static constexpr int kMaxLanes = 96;  // four phases for each of 24 voices
  static constexpr int kMaxFrames = 64;

  void clear() { count_ = 0; }
  int size() const { return count_; }
  // A phase with its rate; its lane. There must be room (size() <
  // kMaxLanes). Each step's period is set before the lanes run.
  int add(float phase, float rate) {
    const int lane = count_++;
    phase_[lane] = phase;
    rate_[lane] = rate;
    if (lane % 4 == 0) held_[lane / 4] = false;
    return lane;
  }
  // The period in samples (rate / frequency) the lane steps by in `frame`.
  void setPeriod(int frame, int lane, float periodSamples) { period_[frame][lane] = periodSamples; }
  // Or four lanes from `lane` on (a multiple of four) that step by the same
  // periods in every frame of the block.
  void holdPeriods(int lane, const float periodSamples[4]) {
    for (int l = 0; l < 4; ++l) heldPeriod_[lane + l] = periodSamples[l];
    held_[lane / 4] = true;
  }
  // `frames` (at most kMaxFrames) steps of every lane; history(f)[lane] is
  // the lane's phase before step f.
  void run(int frames);
  const float* history(int frame) const { return history_[frame]; }
  float phase(int lane) const { return phase_[lane]; }

 private:
  int count_ = 0;
  alignas(16) float phase_[kMaxLanes];
  alignas(16) float rate_[kMaxLanes];
  alignas(16) float period_[kMaxFrames][kMaxLanes];
  alignas(16) float heldPeriod_[kMaxLanes];
  bool held_[kMaxLanes / 4];
  alignas(16) float history_[kMaxFrames][kMaxLanes];
};

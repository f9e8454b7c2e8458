#pragma once
#include <cstdint>

// Many oscillator phases advanced together, sample by sample, each exactly
// as ISoundObject::incPhaseByPeriod advances one: the same float operations
// in the same order, four phases to a vector. The synthesizer's voices hand
// their phases over for a block, so the divisions of the phase steps run
// side by side instead of one after another. Audio thread; holds no
// pointers and allocates nothing.
class PhaseLanes {
 public:
  static constexpr int kMaxLanes = 96;  // four phases for each of 24 voices
  static constexpr int kMaxFrames = 64;

  void clear() { count_ = 0; }
  int size() const { return count_; }
  // A phase with its rate whose period (rate / frequency, in samples) is set
  // for every frame through setPeriod before the lanes run; its lane. There
  // must be room (size() < kMaxLanes).
  int add(float phase, float rate) {
    const int lane = count_++;
    phase_[lane] = phase;
    rate_[lane] = rate;
    held_[lane] = false;
    return lane;
  }
  // Or one whose period holds through the block.
  int addHeld(float phase, float rate, float periodSamples) {
    const int lane = count_++;
    phase_[lane] = phase;
    rate_[lane] = rate;
    held_[lane] = true;
    heldPeriod_[lane] = periodSamples;
    return lane;
  }
  void setPeriod(int frame, int lane, float periodSamples) { period_[lane][frame] = periodSamples; }
  // The lane's periods frame by frame, for a caller that writes a block of
  // them at once.
  float* periodsOf(int lane) { return period_[lane]; }
  // One step of `count` phases that share a rate and a period, each as
  // incPhaseByPeriod steps it.
  static void stepEach(float* phases, int count, float rate, float periodSamples);
  // `frames` (at most kMaxFrames) steps of every lane: eight lanes to a
  // vector where the sums run on AVX2 (the choice made at start-up, see
  // chosenDSFSumKernel), else four.
  void run(int frames);
  // The same four or eight to a vector, for tests that hold both to the
  // single steps; eight only where eightWideAvailable().
  void runFourWide(int frames);
  void runEightWide(int frames);
  static bool eightWideAvailable();
  // The lane's phase before each step of the last run, frame by frame.
  const float* history(int lane) const { return history_[lane]; }
  float phase(int lane) const { return phase_[lane]; }

 private:
  int count_ = 0;
  alignas(16) float phase_[kMaxLanes];
  alignas(16) float rate_[kMaxLanes];
  alignas(16) float period_[kMaxLanes][kMaxFrames];  // lane by lane, as the history
  alignas(16) float heldPeriod_[kMaxLanes];
  bool held_[kMaxLanes];
  // Lane by lane, so a caller takes one lane's block of phases in a row.
  alignas(16) float history_[kMaxLanes][kMaxFrames];

  // Pads the lanes with harmless ones up to whole vectors of `width` and
  // tells for each vector whether all its lanes hold their periods; in any
  // other vector the held lanes' periods are written out per frame.
  // Returns the number of vectors.
  int prepareRun(int frames, int width, bool* vectorHeld);
  // The steps of a run on vectors `L` (PhaseLaneSteps.h).
  template <class L>
  void runWide(int frames);
};

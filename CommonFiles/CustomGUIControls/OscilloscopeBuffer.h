#pragma once

#include <atomic>
#include <memory>

// The last output frames of the instrument, kept for the editor's oscilloscope.
// The audio path writes one frame per sample under the instance lock; the
// editor's drawing reads without any lock. Every field the reader touches is
// therefore an atomic (relaxed: a drawn frame may mix neighbouring blocks, but
// no index can tear and no read can leave the rings).
class OscilloscopeBuffer
{
public:
  // Both rings have this fixed size from construction on.
  static constexpr int kRingLength = 2048;
  // Number of samples before a candidate trigger that must not be above zero.
  static constexpr int kTriggerQuietSamples = 19;
  // A losing crossing decays the stored trigger peak by this factor.
  static constexpr double kTriggerPeakDecay = 0.2;

  OscilloscopeBuffer();
  ~OscilloscopeBuffer() = default;
  OscilloscopeBuffer(const OscilloscopeBuffer&) = delete;
  OscilloscopeBuffer& operator=(const OscilloscopeBuffer&) = delete;

  // Audio side: stores one stereo frame and runs the trigger test.
  void addFrame(double l, double r);

  // Reader side (any thread). Ring positions outside 0..length-1 are wrapped.
  int length() const { return mLength; }
  double left(int pos) const { return mLeft[wrap(pos)].load(std::memory_order_relaxed); }
  double right(int pos) const { return mRight[wrap(pos)].load(std::memory_order_relaxed); }
  int writeIdx() const { return mWriteIdx.load(std::memory_order_relaxed); }
  // Ring position of the last accepted trigger, -1 before the first one.
  int triggerIdx() const { return mTriggerIdx.load(std::memory_order_relaxed); }
  bool hasNewData() const { return mNewData.load(std::memory_order_relaxed); }
  void clearNewData() { mNewData.store(false, std::memory_order_relaxed); }

private:
  // True modulo: never negative, whatever the sign of pos.
  int wrap(int pos) const { return ((pos % mLength) + mLength) % mLength; }

  std::unique_ptr<std::atomic<double>[]> mLeft;
  std::unique_ptr<std::atomic<double>[]> mRight;
  std::atomic<int> mWriteIdx{0};
  const int mLength = kRingLength;
  std::atomic<int> mTriggerIdx{-1};
  double mTriggerPeak = 0.0; // audio side only
  // Frames written since the left channel was last above zero (at most the
  // quiet stretch a trigger needs); audio side only.
  int mQuietRun = kTriggerQuietSamples;
  std::atomic<bool> mNewData{true};
};

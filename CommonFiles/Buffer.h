#pragma once
#include <cstdint>
#include <vector>

#include "Envelope.h"
#include "SoundObject.h"

// Circular delay line of double samples with a fractional read. A line with
// no buffer (before it is sized) is silent and every operation on it does
// nothing.
class Delay : public ISoundObject {
 public:
  // While set, reads give 0 and nothing is written.
  bool firstPass = true;
  int32_t writeIndex = 0;
  // Slot of the whole part of the delay behind writeIndex.
  float readPosition = 0.0f;
  std::vector<double> buffer;
  int32_t bufferLength = 0;
  float delaySamples = 0.0f;
  float inputAttenuation = 1.0f;
  float outputAttenuation = 0.8f;
  float feedback = 1.0f;
  int32_t sampleRate = 0;

  ~Delay() override {}

  virtual void setDelay_mSec(float ms);
  virtual void resetBuffer();
  virtual double readBuffer();
  virtual void incReadWrite();

  // Sizes and clears the buffer for maxMs at the rate when it has no size
  // yet or the rate changes; the same rate again keeps buffer and content.
  void prepareForPlay(int rate, float maxMs);
  // prepareForPlay in two steps, so that two lines take a new rate together
  // or not at all: storageFor allocates (and may throw) without changing
  // the line, takeStorage commits without allocating.
  struct Storage {
    int rate = 0;
    bool resize = false;
    std::vector<double> slots;
  };
  Storage storageFor(int rate, float maxMs) const;
  void takeStorage(Storage&& storage);
  void createBuffer_ms(int ms);
  void createBuffer_samples(int count);
  void writeBuffer(double y);
  // One sample through the line; returns the delayed (wet) output only.
  double processAudio_mono(double x);
  double readBufferAt_ms(float ms);

 protected:
  bool hasBuffer() const { return bufferLength > 0; }
  static int32_t slotsFor(int rate, float ms);
  // Any position brought into [0, bufferLength).
  int32_t wrap(int64_t position) const;
  // trunc(delaySamples) as a whole number of samples.
  int32_t wholeDelaySamples() const;
  float delayFraction() const;
  void clearSamples();
};

// A tap of a SmoothDelay: a read position with its own fade envelope.
struct ReadIndex {
  int32_t index = 0;
  Envelope envelope;
};

// A delay line whose time changes cross-fade over fadeSamples from the old
// read position to the new one instead of jumping.
class SmoothDelay : public Delay {
 public:
  int32_t fadeSamples = 4000;
  std::vector<ReadIndex> readIndices;

  SmoothDelay();
  ~SmoothDelay() override {}

  void setDelay_mSec(float ms) override;
  void resetBuffer() override;
  double readBuffer() override;
  void incReadWrite() override;

  ReadIndex createReadIndex(int position);

 private:
  // With the reserved room full, the oldest tap's gain joins the next tap
  // (the oldest fade sounds a little later), so the list never grows: time
  // changes come from parameter calls that may run on the audio thread.
  void mergeOldestTaps();
};

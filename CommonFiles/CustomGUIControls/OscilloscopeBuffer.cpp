#include "OscilloscopeBuffer.h"

OscilloscopeBuffer::OscilloscopeBuffer()
  : mLeft(new std::atomic<double>[kRingLength])
  , mRight(new std::atomic<double>[kRingLength])
{
  // Both rings take their size from the constant, never from a field that may
  // not be set yet.
  for (int i = 0; i < kRingLength; ++i)
  {
    mLeft[i].store(0.0, std::memory_order_relaxed);
    mRight[i].store(0.0, std::memory_order_relaxed);
  }
}

void OscilloscopeBuffer::addFrame(double l, double r)
{
  const int w = mWriteIdx.load(std::memory_order_relaxed);
  mLeft[w].store(l, std::memory_order_relaxed);
  mRight[w].store(r, std::memory_order_relaxed);

  // A trigger is a rising zero crossing of the left channel after a quiet
  // stretch; the display anchors at the largest such crossing. The stretch
  // is counted as the frames arrive (the ring starts out quiet), so no frame
  // looks back along the ring.
  const bool quietBefore = mQuietRun >= kTriggerQuietSamples;
  mQuietRun = l > 0.0 ? 0 : (mQuietRun < kTriggerQuietSamples ? mQuietRun + 1 : mQuietRun);
  if (quietBefore && l >= 0.0)
  {
    if (l >= mTriggerPeak)
    {
      mTriggerIdx.store(w, std::memory_order_relaxed);
      mTriggerPeak = l;
    }
    else
    {
      mTriggerPeak *= kTriggerPeakDecay;
    }
  }

  mWriteIdx.store(w + 1 == mLength ? 0 : w + 1, std::memory_order_relaxed);
  mNewData.store(true, std::memory_order_relaxed);
}

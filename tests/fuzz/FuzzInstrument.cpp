/*
 * Drives one plug-in instance through the dispatcher and process pointers of its effect record.
 * The constructor opens it, sets rate and block size and only then resumes it; the destructor
 * closes it. In between, state is read and audio rendered through the same record, with each
 * output buffer checked after the call that filled it.
 */
#include "FuzzInstrument.h"

#include <cmath>

#include "VSTEntry.h"

FuzzInstrument::FuzzInstrument(double sampleRate, int blockSize) {
  mHost.mSampleRate = sampleRate;
  mHost.mBlockSize = blockSize;
  mEffect = mHost.Create(reinterpret_cast<void*>(&CreateVSTInstance), false);
  FuzzRequire(mEffect != nullptr, "the instrument could not be created");
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

FuzzInstrument::~FuzzInstrument() {
  if (mEffect) mEffect->dispatcher(mEffect, effClose, 0, 0, nullptr, 0.0f);
}

VstIntPtr FuzzInstrument::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

std::vector<uint8_t> FuzzInstrument::Chunk() {
  void* data = nullptr;
  const VstIntPtr n = Dispatch(effGetChunk, 0, 0, &data);
  if (n <= 0 || !data) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // Copied, since the buffer belongs to the plug-in and a later call may change it.
  return std::vector<uint8_t>(bytes, bytes + n);
}

namespace {
template <class Sample>
void RequireFinite(const std::vector<Sample>& samples) {
  for (Sample s : samples) FuzzRequire(std::isfinite(s), "the instrument wrote a sample that is not finite");
}
}  // namespace

void FuzzInstrument::Process(int nFrames, FuzzProcess mode) {
  // A negative count gives empty buffers, yet the process call still receives nFrames unchanged.
  const size_t n = static_cast<size_t>(nFrames > 0 ? nFrames : 0);
  if (mode == FuzzProcess::kDoubleReplacing) {
    std::vector<double> left(n), right(n);
    double* outputs[2] = {left.data(), right.data()};
    mEffect->processDoubleReplacing(mEffect, nullptr, outputs, nFrames);
    RequireFinite(left);
    RequireFinite(right);
    return;
  }
  // Zero-filled, so an accumulating call adds to silence and a non-finite sum can only come from
  // the instrument.
  std::vector<float> left(n), right(n);
  float* outputs[2] = {left.data(), right.data()};
  if (mode == FuzzProcess::kAccumulating)
    mEffect->process(mEffect, nullptr, outputs, nFrames);
  else
    mEffect->processReplacing(mEffect, nullptr, outputs, nFrames);
  RequireFinite(left);
  RequireFinite(right);
}

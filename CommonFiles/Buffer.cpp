/*
 * Keeps recent samples in a ring and reads them back a fractional number of samples later. For
 * each sample the order is read, write, advance: the read needs the old content, and advancing
 * moves the write slot and the read positions together, so the distance between them stays
 * constant. The basic line recomputes one read position from writeIndex, while the smooth one
 * carries a list of taps whose envelopes weight their share of the sum. Sizing goes through
 * takeStorage, which ends in the virtual resetBuffer, so each kind rebuilds its own read state.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Just above the smallest normal float: values that would be denormal (or
// zero) in single precision are stored as exact zeros.
constexpr double kDenormalBound = 1.175494351e-38;
// Room for the taps of many quick time changes, so the audio path never
// grows the list.
constexpr size_t kReservedTaps = 64;

// Saturates instead of casting out of range, which would be undefined: NaN gives 0, and 2147483520
// is the largest float below 2^31.
int32_t truncToInt(float x) {
  if (!(x > -2147483520.0f)) return x != x ? 0 : INT32_MIN;
  if (x >= 2147483520.0f) return INT32_MAX;
  return static_cast<int32_t>(x);
}
}  // namespace

// The remainder takes the sign of position, so a negative one is raised by a length: with 10
// slots, -3 becomes 7. Callers check hasBuffer first, as a length of 0 would divide by zero.
int32_t Delay::wrap(int64_t position) const {
  const int64_t len = bufferLength;
  int64_t r = position % len;
  if (r < 0) r += len;
  return static_cast<int32_t>(r);
}

int32_t Delay::wholeDelaySamples() const { return truncToInt(delaySamples); }

float Delay::delayFraction() const { return delaySamples - std::trunc(delaySamples); }

void Delay::clearSamples() {
  const size_t len = bufferLength > 0 ? static_cast<size_t>(bufferLength) : 0;
  if (buffer.size() != len)
    buffer.assign(len, 0.0);
  else
    std::fill(buffer.begin(), buffer.end(), 0.0);
  writeIndex = 0;
}

int32_t Delay::slotsFor(int rate, float ms) {
  return std::max(0, truncToInt((static_cast<float>(rate) / 1000.0f) * ms));
}

Delay::Storage Delay::storageFor(int rate, float maxMs) const {
  Storage s;
  s.rate = rate;
  // A line sized explicitly before it had a rate keeps its size.
  s.resize = bufferLength == 0 || (sampleRate != 0 && rate != sampleRate);
  // The time is cut to whole milliseconds before sizing: 10.9 ms at 48000 gives 480 slots.
  if (s.resize) s.slots.assign(static_cast<size_t>(slotsFor(rate, static_cast<float>(truncToInt(maxMs)))), 0.0);
  return s;
}

void Delay::takeStorage(Storage&& s) {
  sampleRate = s.rate;
  if (!s.resize) return;
  // The old slots leave in s. As the size now equals bufferLength, clearSamples only fills, so
  // nothing is allocated here.
  buffer.swap(s.slots);
  bufferLength = static_cast<int32_t>(buffer.size());
  resetBuffer();
}

void Delay::prepareForPlay(int rate, float maxMs) { takeStorage(storageFor(rate, maxMs)); }

void Delay::createBuffer_ms(int ms) {
  createBuffer_samples(slotsFor(sampleRate, static_cast<float>(ms)));
}

void Delay::createBuffer_samples(int count) {
  Storage s;
  s.rate = sampleRate;
  s.resize = true;
  s.slots.assign(static_cast<size_t>(std::max(0, count)), 0.0);
  takeStorage(std::move(s));
}

void Delay::setDelay_mSec(float ms) {
  // Converted at the current rate and kept in samples, so the time must be set again after a rate
  // change.
  delaySamples = (static_cast<float>(sampleRate) / 1000.0f) * ms;
  const int32_t whole = wholeDelaySamples();
  if (whole < 0 || !hasBuffer()) return;
  readPosition = static_cast<float>(wrap(static_cast<int64_t>(writeIndex) - whole));
}

void Delay::resetBuffer() {
  clearSamples();
  readPosition = 0.0f;
  if (!hasBuffer()) return;
  readPosition = static_cast<float>(wrap(-static_cast<int64_t>(wholeDelaySamples())));
}

double Delay::readBuffer() {
  if (firstPass || !hasBuffer()) return 0.0;
  const float f = delayFraction();
  // The slot is checked as an integer: above 2^24 slots the float position
  // can round to one past the last slot.
  const bool inRange = readPosition >= 0.0f && readPosition < static_cast<float>(bufferLength);
  int32_t r = inRange ? static_cast<int32_t>(readPosition) : -1;
  if (r < 0 || r >= bufferLength) {
    r = wrap(static_cast<int64_t>(writeIndex) - wholeDelaySamples());
    readPosition = static_cast<float>(r);
  }
  const int32_t p = r == 0 ? bufferLength - 1 : r - 1;
  // Linear interpolation towards the older slot: a delay of 2.25 samples takes 0.75 of the slot
  // two behind and 0.25 of the slot three behind.
  const float value = (1.0f - f) * static_cast<float>(buffer[r]) + f * static_cast<float>(buffer[p]);
  return value;
}

void Delay::incReadWrite() {
  if (!hasBuffer()) return;
  writeIndex += 1;
  if (writeIndex >= bufferLength) {
    writeIndex = 0;
    // Writing starts only after writeIndex has gone round once; until then input is dropped and
    // reads stay silent.
    firstPass = false;
  }
  readPosition = static_cast<float>(wrap(static_cast<int64_t>(writeIndex) - wholeDelaySamples()));
}

void Delay::writeBuffer(double y) {
  if (firstPass || !hasBuffer()) return;
  const double rounded = static_cast<float>(y);
  // A non-finite value would circulate in the feedback path for ever.
  const bool flush = !std::isfinite(y) || (rounded > -kDenormalBound && rounded < kDenormalBound);
  // The range test uses the value rounded to float, as reads do, but the slot keeps the full
  // double.
  buffer[writeIndex] = flush ? 0.0 : y;
}

double Delay::processAudio_mono(double x) {
  const float delayed = static_cast<float>(readBuffer());
  // With the default gains, an input of 1 and a delayed 0.5 store 1 + 0.8 * 0.5 = 1.4 and return
  // 0.4.
  if (!firstPass) writeBuffer(inputAttenuation * x + outputAttenuation * delayed * feedback);
  incReadWrite();
  return delayed * outputAttenuation;
}

// An extra read at its own distance behind writeIndex; it leaves readPosition and the set delay
// alone.
double Delay::readBufferAt_ms(float ms) {
  if (firstPass || !hasBuffer()) return 0.0;
  const float s = static_cast<float>(sampleRate) * ms / 1000.0f;
  const int32_t whole = truncToInt(s);
  const float f = s - static_cast<float>(whole);
  const int32_t i = wrap(static_cast<int64_t>(writeIndex) - whole);
  const int32_t older = i == 0 ? bufferLength - 1 : i - 1;
  const float value = (1.0f - f) * static_cast<float>(buffer[i]) + f * static_cast<float>(buffer[older]);
  return value;
}

SmoothDelay::SmoothDelay() { readIndices.reserve(kReservedTaps); }

ReadIndex SmoothDelay::createReadIndex(int position) {
  ReadIndex tap;
  tap.index = hasBuffer() ? wrap(position) : 0;
  const float fade = static_cast<float>(fadeSamples);
  tap.envelope.attackSamples = fade;
  tap.envelope.releaseSamples = fade;
  tap.envelope.decaySamples = 0.0f;
  tap.envelope.sustain = 1.0f;
  tap.envelope.beginAttack();
  return tap;
}

void SmoothDelay::setDelay_mSec(float ms) {
  delaySamples = (static_cast<float>(sampleRate) / 1000.0f) * ms;
  // The existing taps must be released before the new one joins, or the old positions would go on
  // sounding beside it. A delay below one sample adds no tap, so the output just fades out.
  for (ReadIndex& tap : readIndices) tap.envelope.beginRelease();
  const int32_t whole = wholeDelaySamples();
  if (whole < 1 || !hasBuffer()) return;
  if (readIndices.size() >= kReservedTaps) mergeOldestTaps();
  readIndices.push_back(createReadIndex(writeIndex - whole));
}

void SmoothDelay::mergeOldestTaps() {
  // Both are fading out (every tap was just released): one fade from the sum
  // of their levels has the same gain at every sample as the two had.
  Envelope& next = readIndices[1].envelope;
  next.level += readIndices[0].envelope.level;
  next.beginRelease();
  readIndices.erase(readIndices.begin());
}

void SmoothDelay::resetBuffer() {
  clearSamples();
  readIndices.clear();
  const int32_t whole = wholeDelaySamples();
  if (whole >= 1 && hasBuffer()) readIndices.push_back(createReadIndex(-whole));
}

double SmoothDelay::readBuffer() {
  if (firstPass || readIndices.empty() || !hasBuffer()) return 0.0;
  // One fraction, from the latest delay time, serves the fading taps too.
  const float f = delayFraction();
  double sum = 0.0;
  for (const ReadIndex& tap : readIndices) {
    const double g = tap.envelope.getLin();
    const int32_t i = tap.index;
    const int32_t o = i == 0 ? bufferLength - 1 : i - 1;
    const float a = static_cast<float>(buffer[i] * g);
    const float b = static_cast<float>(buffer[o] * g);
    sum += (1.0f - f) * a + f * b;
  }
  return sum;
}

void SmoothDelay::incReadWrite() {
  if (!hasBuffer()) return;
  writeIndex += 1;
  if (writeIndex >= bufferLength) writeIndex = 0;
  // Unlike the basic line, this one starts writing after a single step.
  firstPass = false;
  for (size_t t = 0; t < readIndices.size();) {
    ReadIndex& tap = readIndices[t];
    if (tap.envelope.isDone()) {
      // Erasing moves the next tap into slot t, so t must not advance.
      readIndices.erase(readIndices.begin() + static_cast<std::ptrdiff_t>(t));
      continue;
    }
    tap.index = tap.index + 1 >= bufferLength ? 0 : tap.index + 1;
    // readBuffer only looks at the gain; the fade moves on here, once per sample.
    tap.envelope.getLinAndInc();
    ++t;
  }
}

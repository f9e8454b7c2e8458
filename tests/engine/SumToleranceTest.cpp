// The synthesizer over a long, varied performance, held two ways:
//
// - What decides pitch, timing and level stays exact: every sum's inputs
//   (each oscillator's phases and effective frequencies, its brightness,
//   partial count, amplitude and form, sample by sample) are pinned as a
//   64-bit hash. Speed work on the control path must keep every bit; when an
//   intended change moves them, the failure message prints the new hash.
// - The sums themselves are held to a tolerance: the output must stay within
//   -110 dBFS (peak) and -135 dBFS (RMS) of the same performance rendered
//   with a reference that sums the partials one by one in double precision
//   over the same inputs. The vector kernels are held to each other the same
//   way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DSFSynth.h"
#include "DSFSumKernel.h"
#include "DenormalFlush.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxErrorDb = -110.0;
constexpr double kRmsErrorDb = -135.0;

// The partials summed term by term: sum of a^|k| sin(theta + k beta), over
// the root of the summed squared weights, the angles formed from the phases
// as the oscillator forms them.
void referenceSums(const DSFSumInputs& in, int count, float* out) {
  for (int i = 0; i < count; ++i) {
    if (in.amp[i] == 0.0f) {
      out[i] = 0.0f;
      continue;
    }
    const double theta = static_cast<float>(static_cast<double>(in.carrierPhase[i]) *
                                            (static_cast<double>(in.carrierFreq[i]) * kTwoPi));
    double beta = static_cast<float>(static_cast<double>(in.modPhase[i]) * (static_cast<double>(in.modFreq[i]) * kTwoPi));
    if (in.form[i] == kDSFSumBelow) beta = -beta;
    const int n = in.n[i];
    const double a = in.a[i];
    double y = std::sin(theta), weights = 1.0, w = 1.0;
    for (int k = 1; k <= n; ++k) {
      w *= a;
      y += w * std::sin(theta + k * beta);
      if (in.form[i] == kDSFSumTwoSided) y += w * std::sin(theta - k * beta);
      weights += (in.form[i] == kDSFSumTwoSided ? 2.0 : 1.0) * w * w;
    }
    out[i] = static_cast<float>(in.amp[i] * y / std::sqrt(weights));
  }
}

// FNV-1a over 64 bits.
uint64_t hashBytes(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

using BatchEvaluator = void (*)(const DSFSumInputs&, int, float*);
using RunEvaluator = void (*)(const DSFSumRunInputs&, int, float*);

// A run's entries laid out as a batch of their own for `Evaluate`.
template <BatchEvaluator Evaluate>
void runAsBatch(const DSFSumRunInputs& run, int count, float* out) {
  static DSFSumBatch<64> batch;
  batch.clear();
  for (int i = 0; i < count; ++i) {
    const int level = run.levelsHold ? 0 : i;
    batch.add({run.carrierPhase[i], run.modPhase[i], run.carrierFreq, run.modFreq, run.a[level], run.n,
               run.amp[level], run.form});
  }
  Evaluate(batch.inputs(), count, out);
}

// The inputs of every sum: within a block as a multiset (the engine may
// gather a block's sums voice by voice or frame by frame, in its batch or
// in runs), blocks in order. Each block's batch comes first, then its runs.
uint64_t gInputHash = 0;
uint64_t gBlockHash = 0;
bool gBlockOpen = false;
BatchEvaluator gEvaluateAfterHashing = &evaluateDSFSums;
void closeBlock() {
  if (gBlockOpen) gInputHash = hashBytes(gInputHash, &gBlockHash, sizeof gBlockHash);
  gBlockOpen = false;
  gBlockHash = 0;
}
void hashEntries(const DSFSumInputs& in, int count) {
  for (int i = 0; i < count; ++i) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = hashBytes(h, &in.carrierPhase[i], 4);
    h = hashBytes(h, &in.modPhase[i], 4);
    h = hashBytes(h, &in.carrierFreq[i], 4);
    h = hashBytes(h, &in.modFreq[i], 4);
    h = hashBytes(h, &in.a[i], 4);
    h = hashBytes(h, &in.n[i], 4);
    h = hashBytes(h, &in.amp[i], 4);
    h = hashBytes(h, &in.form[i], 4);
    gBlockHash += h * 0x9e3779b97f4a7c15ull + (h >> 29);
  }
}
void hashingSums(const DSFSumInputs& in, int count, float* out) {
  closeBlock();
  gBlockOpen = true;
  hashEntries(in, count);
  gEvaluateAfterHashing(in, count, out);
}
void hashingRunEntries(const DSFSumInputs& in, int count, float* out) {
  hashEntries(in, count);
  gEvaluateAfterHashing(in, count, out);
}

// About 2.5 seconds: up to 20 notes at once (spare voices and stealing),
// retriggers, detune switched on and changed mid-note, every LFO with every
// shape and several rates, bends, tuning, tempo, brightness up to Timbre 100
// and the singular band, integer and free ratios, envelope changes, master
// gain, delay time changes, a chord struck with equal velocities, the
// percussion preset; blocks of uneven lengths.
std::vector<double> renderPerformance(BatchEvaluator evaluator, RunEvaluator runEvaluator) {
  DSFSynth s;
  s.sumEvaluator = evaluator;
  s.sumRunEvaluator = runEvaluator;
  s.settings.brightness = 0.7f;
  s.lfo[0].setWaveform(kLFORampDown);
  s.setLFOAmount(0, 0.4f);  // tremolo
  s.lfo[1].setWaveform(kLFOSquare);
  s.setLFOAmount(1, 0.5f);  // timbre sweep
  s.setLFOAmount(2, 0.3f);  // wave sweep
  s.setLFOAmount(3, 0.25f);  // vibrato
  s.lfo[4].setWaveform(kLFORampUp);
  s.setLFOAmount(4, 0.9f);  // panorama
  s.delay.setFeedback(0.55f);
  s.prepareForPlay(44100);
  s.delay.setDelay_mSec(180.0f);
  // Fixed wave-sweep phases in place of the C library's random ones, so the
  // inputs are the same with every toolchain.
  for (size_t i = 0; i < s.voices.size(); ++i)
    static_cast<DSFSynthVoice*>(s.voices[i].get())->modShiftPhase = 0.013f * static_cast<float>(i % 7);

  std::vector<double> out;
  const int notes[] = {36, 43, 48, 52, 55, 60, 62, 64, 67, 69, 71, 72, 74, 76, 79, 81, 84, 88, 91, 96};
  for (int step = 0; step < 90; ++step) {
    if (step < 20) s.beginAttack(notes[step], 30 + 5 * step);
    if (step >= 24 && step % 3 == 0) s.beginRelease(notes[(step * 7) % 20]);
    if (step >= 24 && step % 3 == 1) s.beginAttack(notes[(step * 11) % 20], 127 - step);
    switch (step) {
      case 3: s.settings.brightness = 0.99f; s.settingsChanged = true; break;  // Timbre 100
      case 6: s.pitchBend(0.3f); break;
      case 9: s.settings.detuneCents = 9.0f; s.settingsChanged = true; break;
      case 12: s.setLFOCyclesPerBeat(4, 2.0f); s.setLFOCyclesPerBeat(2, 1.5f); break;
      case 15: s.setTempoBpm(97.0f); s.lfo[1].setWaveform(kLFOSine); break;
      case 18: s.delay.setDelay_mSec(90.0f); s.lfo[4].setWaveform(kLFORampDown); break;
      case 21:
        s.settings.brightness = 0.9995f;
        s.settings.modToCarrierRatio = 2.7f;
        s.settings.integerRatio = true;
        s.settingsChanged = true;
        break;
      case 27: s.beginAttack(notes[5], 90); break;  // retrigger of a held note
      case 30: s.pitchBend(-0.45f); s.setFineTuning440(437.5f); break;
      case 33:
        s.lfo[3].setWaveform(kLFOSquare);
        s.setLFOAmount(3, 1.5f);
        s.lfo[0].setWaveform(kLFOSine);
        break;
      case 36:
        s.settings.detuneCents = 12.5f;
        s.settings.modToCarrierRatio = 0.5f;
        s.settings.integerRatio = false;
        s.settings.brightness = 0.35f;
        s.ampEnvSettings = {20, 80, 0.6f, 300};
        s.settings.modEnv = {2, 300, 0.3f, 600};
        s.settingsChanged = true;
        break;
      case 40: s.setMasterGain(0.6f); s.lfo[4].setWaveform(kLFOSquare); break;
      case 42: s.lfo[3].setWaveform(kLFORampUp); s.lfo[0].setWaveform(kLFORampUp); break;
      case 44: s.delay.setDelay_mSec(0.0f); s.lfo[2].setWaveform(kLFOSquare); break;
      case 46: s.settings.brightness = 0.99f; s.settingsChanged = true; s.lfo[3].setWaveform(kLFORampDown); break;
      case 48: s.delay.setDelay_mSec(333.0f); s.delay.setFeedback(0.8f); s.lfo[0].setWaveform(kLFOSquare); break;
      case 52:  // frequencies at rest for a while: no vibrato, no wave sweep;
                // every LFO silent, its phase running on at the new tempo
        s.setLFOAmount(0, 0.0f);
        s.setLFOAmount(1, 0.0f);
        s.setLFOAmount(2, 0.0f);
        s.setLFOAmount(3, 0.0f);
        s.setLFOAmount(4, 0.0f);
        s.setTempoBpm(160.0f);
        break;
      case 56:
        s.settings.detuneCents = 0.0f;
        s.settingsChanged = true;
        s.setLFOAmount(0, 0.4f);  // the tremolo's square wave heard again where its phase ran to
        break;
      case 60: s.pitchBend(0.0f); s.lfo[1].setWaveform(kLFORampUp); s.setLFOAmount(1, 0.8f); break;
      case 62:  // a chord struck alike under the timbre sweep, one note band-limited
        for (int n : {50, 57, 65, 118}) s.beginAttack(n, 100);
        break;
      case 66: s.loadPresetPurcussion(); break;
      case 72: s.setLFOAmount(3, 0.5f); s.setLFOAmount(2, 0.6f); s.lfo[2].setWaveform(kLFORampUp); break;
      case 76: s.lfo[2].setWaveform(kLFORampDown); break;
      case 80: for (int n : notes) s.beginRelease(n); break;
      default: break;
    }
    const int frames = 1100 + 37 * (step % 5);
    std::vector<double> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    s.processBuffers(l.data(), r.data(), frames);
    for (int i = 0; i < frames; ++i) {
      out.push_back(l[static_cast<size_t>(i)]);
      out.push_back(r[static_cast<size_t>(i)]);
    }
  }
  return out;
}

struct Difference {
  double maxDb, rmsDb;
};

double toDb(double x) { return x > 0.0 ? 20.0 * std::log10(x) : -400.0; }

Difference differenceOf(const std::vector<double>& x, const std::vector<double>& ref) {
  double peak = 0.0, squares = 0.0;
  for (size_t i = 0; i < ref.size(); ++i) {
    const double d = x[i] - ref[i];
    peak = std::max(peak, std::fabs(d));
    squares += d * d;
  }
  return {toDb(peak), toDb(std::sqrt(squares / static_cast<double>(ref.size())))};
}

void expectWithinTolerance(const std::vector<double>& got, const std::vector<double>& ref, const char* what) {
  ASSERT_EQ(got.size(), ref.size());
  for (double v : got) ASSERT_TRUE(std::isfinite(v)) << what;
  const Difference d = differenceOf(got, ref);
  EXPECT_LE(d.maxDb, kMaxErrorDb) << what;
  EXPECT_LE(d.rmsDb, kRmsErrorDb) << what;
  std::printf("%s: peak difference %.1f dBFS, rms %.1f dBFS\n", what, d.maxDb, d.rmsDb);
}

const std::vector<double>& referenceOutput() {
  static const std::vector<double> ref = renderPerformance(&referenceSums, &runAsBatch<&referenceSums>);
  return ref;
}

TEST(SumTolerance, PerformanceIsLoudAndFinite) {
  const std::vector<double>& ref = referenceOutput();
  double peak = 0.0;
  for (double v : ref) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.2);
  EXPECT_EQ(ref.size(), 2u * (90u * 1100u + 18u * 37u * (0 + 1 + 2 + 3 + 4)));
}

TEST(SumTolerance, ChosenKernelMatchesDirectSumOfPartials) {
  ScopedFlushDenormals flush;
  expectWithinTolerance(renderPerformance(&evaluateDSFSums, &evaluateDSFSumRun), referenceOutput(),
                        dsfSumKernelName(chosenDSFSumKernel()));
}

TEST(SumTolerance, WithDenormalsKept) {
  expectWithinTolerance(renderPerformance(&evaluateDSFSums, &evaluateDSFSumRun), referenceOutput(), "denormals kept");
}

template <DSFSumKernel K>
void evaluateWith(const DSFSumInputs& in, int count, float* out) {
  evaluateDSFSumsWith(K, in, count, out);
}
template <DSFSumKernel K>
void evaluateRunWith(const DSFSumRunInputs& run, int count, float* out) {
  evaluateDSFSumRunWith(K, run, count, out);
}
template <DSFSumKernel K>
std::vector<double> renderWith() {
  return renderPerformance(&evaluateWith<K>, &evaluateRunWith<K>);
}

TEST(SumTolerance, EveryKernelMatchesDirectSumAndTheOthers) {
  expectWithinTolerance(renderWith<DSFSumKernel::kPortable>(), referenceOutput(), "portable");
  if (!dsfSumKernelAvailable(DSFSumKernel::kSSE2)) GTEST_SKIP() << "no vector kernels on this processor";
  const std::vector<double> sse2 = renderWith<DSFSumKernel::kSSE2>();
  expectWithinTolerance(sse2, referenceOutput(), "sse2");
  if (!dsfSumKernelAvailable(DSFSumKernel::kAVX2)) GTEST_SKIP() << "no AVX2 on this processor";
  const std::vector<double> avx2 = renderWith<DSFSumKernel::kAVX2>();
  expectWithinTolerance(avx2, referenceOutput(), "avx2");
  expectWithinTolerance(avx2, sse2, "avx2 against sse2");
}

// Phases, frequencies, brightness, partial counts, amplitudes: the same bits
// with every kernel and toolchain.
constexpr uint64_t kExpectedInputHash = 0xe1911f06ea64f1f4ull;

TEST(SumTolerance, InputsOfEverySumStayExact) {
  gInputHash = 0xcbf29ce484222325ull;
  gEvaluateAfterHashing = &evaluateDSFSums;
  renderPerformance(&hashingSums, &runAsBatch<&hashingRunEntries>);
  closeBlock();
  const uint64_t withChosen = gInputHash;
  EXPECT_EQ(withChosen, kExpectedInputHash) << std::hex << "input hash 0x" << withChosen;
  // The kernel never feeds back into the inputs.
  gInputHash = 0xcbf29ce484222325ull;
  gEvaluateAfterHashing = &referenceSums;
  renderPerformance(&hashingSums, &runAsBatch<&hashingRunEntries>);
  closeBlock();
  EXPECT_EQ(gInputHash, withChosen);
}

}  // namespace

// The synthesizer's exact output over a long, varied performance, pinned as
// a 64-bit hash of the sample bits. Speed work on the per-sample path must
// keep every bit: caches and hoisted values may only skip work whose result
// is already known. When an intended change of the sound moves the output,
// the failure message prints the new hash to record here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DSFSynth.h"
#include "DenormalFlush.h"

namespace {

class SampleHash {
 public:
  void add(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    for (int i = 0; i < 8; ++i) {
      hash_ ^= (bits >> (8 * i)) & 0xffu;
      hash_ *= 0x100000001b3ull;  // FNV-1a, 64 bits
    }
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct Rendered {
  uint64_t hash = 0;
  double peak = 0.0;
  long frames = 0;
  bool finite = true;
};

// Plays one block, one frame per call or through processBuffers.
void playBlock(DSFSynth& s, int frames, bool buffered, SampleHash& hash, Rendered& out) {
  double l[512], r[512];
  for (int done = 0; done < frames;) {
    const int n = frames - done < 512 ? frames - done : 512;
    if (buffered) {
      s.processBuffers(l, r, n);
    } else {
      for (int i = 0; i < n; ++i) s.process(&l[i], &r[i]);
    }
    for (int i = 0; i < n; ++i) {
      hash.add(l[i]);
      hash.add(r[i]);
      out.finite = out.finite && std::isfinite(l[i]) && std::isfinite(r[i]);
      out.peak = std::max(out.peak, std::max(std::fabs(l[i]), std::fabs(r[i])));
    }
    done += n;
  }
  out.frames += frames;
}

// About four seconds: up to 20 notes at once (spare voices and stealing),
// retriggers, detune switched on and changed mid-note, every LFO with
// several waveforms and rates, bends, tuning, tempo, brightness (up to the
// singular band), integer and free ratios, envelope changes, master gain,
// delay time changes (cross-fades), bypass, a chord struck with equal
// velocities and the percussion preset.
Rendered renderPerformance() {
  std::srand(2024);  // the wave sweep's per-voice phases
  DSFSynth s;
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

  SampleHash hash;
  Rendered out;
  const int notes[] = {36, 43, 48, 52, 55, 60, 62, 64, 67, 69, 71, 72, 74, 76, 79, 81, 84, 88, 91, 96};
  for (int step = 0; step < 90; ++step) {
    if (step < 20) s.beginAttack(notes[step], 30 + 5 * step);
    if (step >= 24 && step % 3 == 0) s.beginRelease(notes[(step * 7) % 20]);
    if (step >= 24 && step % 3 == 1) s.beginAttack(notes[(step * 11) % 20], 127 - step);
    switch (step) {
      case 6: s.pitchBend(0.3f); break;
      case 9: s.settings.detuneCents = 9.0f; s.settingsChanged = true; break;
      case 12: s.setLFOCyclesPerBeat(4, 2.0f); s.setLFOCyclesPerBeat(2, 1.5f); break;
      case 15: s.setTempoBpm(97.0f); break;
      case 18: s.delay.setDelay_mSec(90.0f); break;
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
        s.settings.detuneCents = 23.0f;
        s.settings.modToCarrierRatio = 0.5f;
        s.settings.integerRatio = false;
        s.settings.brightness = 0.35f;
        s.ampEnvSettings = {20, 80, 0.6f, 300};
        s.settings.modEnv = {2, 300, 0.3f, 600};
        s.settingsChanged = true;
        break;
      case 40: s.setMasterGain(0.6f); s.lfo[4].setWaveform(kLFOSquare); break;
      case 44: s.delay.setDelay_mSec(0.0f); s.lfo[2].setWaveform(kLFOSquare); break;
      case 48: s.delay.setDelay_mSec(333.0f); s.delay.setFeedback(0.8f); break;
      case 52: s.setLFOAmount(1, 0.0f); s.setLFOAmount(4, 0.0f); s.setTempoBpm(160.0f); break;
      case 56: s.settings.detuneCents = 0.0f; s.settingsChanged = true; break;
      case 60: s.pitchBend(0.0f); s.lfo[1].setWaveform(kLFORampUp); s.setLFOAmount(1, 0.8f); break;
      case 62:  // a chord struck alike under the timbre sweep, one note band-limited
        for (int n : {50, 57, 65, 118}) s.beginAttack(n, 100);
        break;
      case 66: s.loadPresetPurcussion(); break;
      case 72: s.setLFOAmount(3, 0.5f); s.setLFOAmount(2, 0.6f); s.lfo[2].setWaveform(kLFORampUp); break;
      case 80: for (int n : notes) s.beginRelease(n); break;
      default: break;
    }
    playBlock(s, 1900 + 37 * (step % 5), step % 2 == 1, hash, out);
  }
  out.hash = hash.value();
  return out;
}

// Each toolchain's C library computes sin, cos, pow and rand() its own way.
// The denormal mode must not matter: nothing denormal reaches the output.
#if defined(_WIN32)
constexpr uint64_t kExpectedHash = engine_setting::kDSFSumInDouble ? 0xb7644037e12821aaull : 0xb28a4d500a379d0bull;
#else
constexpr uint64_t kExpectedHash = engine_setting::kDSFSumInDouble ? 0x89b8f5f1257d08c8ull : 0x1333590b876b39b3ull;
#endif

void expectGolden(const Rendered& r, uint64_t expected) {
  EXPECT_TRUE(r.finite);
  EXPECT_GT(r.peak, 0.2);  // the performance is not silent
  EXPECT_EQ(r.frames, 90L * 1900 + 18L * (37 * (0 + 1 + 2 + 3 + 4)));
  EXPECT_EQ(r.hash, expected) << std::hex << "output hash 0x" << r.hash;
}

TEST(GoldenOutput, PerformanceWithDenormalsFlushed) {
  ScopedFlushDenormals flush;
  expectGolden(renderPerformance(), kExpectedHash);
}

TEST(GoldenOutput, PerformanceWithDenormalsKept) { expectGolden(renderPerformance(), kExpectedHash); }

}  // namespace

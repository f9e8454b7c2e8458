/*
 * Plays whole notes through the synth and checks what comes out: panorama, detune, velocity,
 * glides, presets and stability under extreme settings. Notes, settings and LFO changes go in
 * between frames, and output is taken either one frame at a time with process() or in blocks with
 * processBuffers(). Some tests also look into a voice to see the levels behind the sound. The last
 * tests play one performance both ways and demand the same signal, which works only because each
 * run starts from a new synth and the same random seeds. Direct writes to the settings of a
 * playing synth are followed by raising settingsChanged where the sounding voices are to take them
 * up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "DSFSynth.h"
#include "DenormalFlush.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Frames {
  std::vector<double> left, right;
};

// The synth keeps its state between calls, so successive renders continue the same performance,
// and a test may change settings in between.
Frames render(DSFSynth& synth, int frames) {
  Frames f;
  for (int i = 0; i < frames; ++i) {
    double l, r;
    synth.process(&l, &r);
    f.left.push_back(l);
    f.right.push_back(r);
  }
  return f;
}

// Frequency from the first and last rising zero crossings, interpolated.
double measuredFrequency(const std::vector<double>& x, int rate, size_t skip) {
  // Needs at least two rising crossings after skip; with fewer, the division at the end has no
  // period to measure.
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = skip + 1; i < x.size(); ++i) {
    if (x[i - 1] < 0 && x[i] >= 0) {
      // Places the crossing on the straight line between the two samples: from -0.1 to 0.3 it lies
      // -0.1 / -0.4 = 0.25 of a frame after the first.
      const double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  // The crossings enclose one period fewer than their number, hence the - 1.
  return (crossings - 1) * rate / (last - first);
}

TEST(DSFSynth, ConstructorSettings) {
  DSFSynth s;
  EXPECT_EQ(s.masterGain.level, 0.8f);
  EXPECT_EQ(s.tempoBpm.level, 120.0f);
  // 120 beats per minute are 2 beats per second, so 4 cycles per beat make 8 Hz.
  EXPECT_EQ(s.lfo[3].frequency.level, 8.0f);  // vibrato at 4 cycles per beat, set at once
  for (int i : {0, 1, 2, 4}) EXPECT_EQ(s.lfo[i].frequency.level, 1.0f);
  EXPECT_FALSE(s.lfo[0].bipolar);
  EXPECT_TRUE(s.lfo[1].flipRamps);
  EXPECT_TRUE(s.lfo[2].bipolar);
  for (const LFO& l : s.lfo) EXPECT_EQ(l.amplitude.level, 0.0f);
  EXPECT_EQ(s.delay.feedback, 0.5f);
  EXPECT_EQ(s.delay.delayMs, 0.0f);
  EXPECT_EQ(s.settings.brightness, 0.5f);
  // The settings hold pointers to the synth's own LFOs, not copies of them.
  EXPECT_EQ(s.settings.lfos[2], &s.lfo[2]);
  EXPECT_TRUE(s.settingsChanged);
}

TEST(DSFSynth, FreshEngineOneNoteSilentFirstFrameThenEqualPower) {
  DSFSynth s;
  s.prepareForPlay(44100);
  s.beginAttack(60, 127);
  const Frames f = render(s, 2000);
  EXPECT_EQ(f.left[0], 0.0);
  EXPECT_EQ(f.right[0], 0.0);
  double peak = 0;
  for (size_t i = 1; i < f.left.size(); ++i) {
    // Even note, panorama at 0: cos and sin of pi/4 on the same oscillator output.
    ASSERT_NEAR(f.left[i] / std::cos(kPi / 4), f.right[i] / std::sin(kPi / 4), 1e-12);
    peak = std::max(peak, std::fabs(f.left[i]));
  }
  // Two silent channels would also pass the comparison above, so the note has to be heard as well.
  EXPECT_GT(peak, 0.1);
}

TEST(DSFSynth, PanoramaFullyToOneSideMirrorsForOddNotes) {
  for (int note : {60, 61}) {
    DSFSynth s;
    s.lfo[4].setWaveform(kLFOSquare);
    // Without smoothing, the square holds the panorama at its end from the start instead of
    // passing through positions where both channels sound.
    s.lfo[4].smoothingOn = false;
    s.setLFOAmount(4, 1.0f);  // no rate yet: at once; the square starts at +1
    s.prepareForPlay(44100);
    s.beginAttack(note, 100);
    const Frames f = render(s, 3000);
    double strong = 0, weak = 0;
    for (size_t i = 0; i < f.left.size(); ++i) {
      // At +1 an even note goes fully to the right and an odd one fully to the left, so the
      // channels swap roles with the note's parity.
      strong += std::fabs(note % 2 ? f.left[i] : f.right[i]);
      weak += std::fabs(note % 2 ? f.right[i] : f.left[i]);
    }
    EXPECT_GT(strong, 100.0) << note;
    // The bound is relative to the loud channel and not zero, which leaves room for rounding in
    // the gain of the closed side.
    EXPECT_LT(weak, strong * 1e-7) << note;
  }
}

TEST(DSFSynth, MovingPanKeepsPowerConstant) {
  DSFSynth still, moving;
  // Both calls come before prepareForPlay(), so the depth and rate hold from the first frame.
  // Eight cycles per beat at 120 beats per minute are 16 Hz, or about 7 sweeps in the 20000
  // frames.
  moving.setLFOAmount(4, 1.0f);
  moving.setLFOCyclesPerBeat(4, 8.0f);
  for (DSFSynth* s : {&still, &moving}) {
    s->prepareForPlay(44100);
    s->beginAttack(64, 90);
  }
  const Frames a = render(still, 20000), b = render(moving, 20000);
  for (size_t i = 0; i < a.left.size(); ++i) {
    // With one signal x in both channels, the gains cos and sin give x^2 (cos^2 + sin^2) = x^2
    // wherever the pan stands. A detuned pair would break this, as left and right would then carry
    // different signals.
    const double pa = a.left[i] * a.left[i] + a.right[i] * a.right[i];
    const double pb = b.left[i] * b.left[i] + b.right[i] * b.right[i];
    ASSERT_NEAR(pa, pb, 1e-9) << i;
  }
}

TEST(DSFSynth, DetuneSpreadsTheOscillatorsApart) {
  DSFSynth s;
  // Counting zero crossings gives the pitch only if each period has a single rising one, which
  // further partials could spoil.
  s.settings.brightness = 0.0f;  // plain sines
  s.settings.detuneCents = 10.0f;
  s.prepareForPlay(44100);
  s.beginAttack(69, 127);
  const Frames f = render(s, 88200);
  const double hz = 440.00009;
  // The left channel carries the oscillator tuned up and the right the one tuned down: about
  // 442.55 and 437.47 Hz.
  EXPECT_NEAR(measuredFrequency(f.left, 44100, 2000), hz * std::pow(2.0, 10 / 1200.0), 0.01);
  EXPECT_NEAR(measuredFrequency(f.right, 44100, 2000), hz * std::pow(2.0, -10 / 1200.0), 0.01);
  // The first note of a new synth lands in voice 0; later tests rely on this too.
  auto* v = static_cast<DSFSynthVoice*>(s.voices[0].get());
  EXPECT_TRUE(v->secondOscOn);
}

TEST(DSFSynth, VelocityScalesAmplitude) {
  double peaks[2];
  int i = 0;
  for (int velocity : {1, 127}) {
    DSFSynth s;
    s.settings.brightness = 0.0f;
    s.prepareForPlay(44100);
    s.beginAttack(69, velocity);
    const Frames f = render(s, 4000);
    double peak = 0;
    // Both runs sound the same note from the same start, so their peaks fall on the same samples
    // and the ratio does not depend on where the sine was sampled. Leaving out the first 1000
    // frames keeps the onset out of it.
    for (size_t k = 1000; k < f.left.size(); ++k) peak = std::max(peak, std::fabs(f.left[k]));
    peaks[i++] = peak;
  }
  EXPECT_NEAR(peaks[0] / peaks[1], 43.0 / 127.0, 1e-4);
}

TEST(DSFSynth, PitchBendGlidesAnOctaveOverFiveMilliseconds) {
  DSFSynth s;
  s.prepareForPlay(44100);
  s.beginAttack(57, 100);
  render(s, 1000);
  s.pitchBend(1.0f);
  auto* v = static_cast<DSFSynthVoice*>(s.voices[0].get());
  // One frame moves the bend by a single step of about 1/221 octave, which separates a glide from
  // a jump.
  render(s, 1);
  EXPECT_GT(v->osc1.octaveShift.level, 0.0f);
  EXPECT_LT(v->osc1.octaveShift.level, 0.01f);
  // The glide takes 222 advances; with the frame above, 223 have been given.
  render(s, 222);
  EXPECT_EQ(v->osc1.octaveShift.level, 1.0f);
  // The level moves after a frame has been computed, so the effective frequency catches up only in
  // a later frame.
  render(s, 2);
  EXPECT_NEAR(v->osc1.effCarrierFreq, 2 * s.noteFreqTable[57], 1e-3);
}

TEST(DSFSynth, SettingsChangeReachesSoundingAndNextVoices) {
  DSFSynth s;
  s.prepareForPlay(44100);
  s.beginAttack(60, 100);
  render(s, 500);
  auto* v = static_cast<DSFSynthVoice*>(s.voices[0].get());
  EXPECT_EQ(v->osc1.brightness.level, 0.5f);
  s.settings.brightness = 0.9f;
  // Writing to settings alone does not notify the voices; the flag makes the next frame hand the
  // new values to them. Brightness then arrives as a glide, so its target changes first and its
  // level about 5 ms later.
  s.settingsChanged = true;
  render(s, 1);
  EXPECT_EQ(v->osc1.brightness.target, 0.9f);
  render(s, 300);
  EXPECT_EQ(v->osc1.brightness.level, 0.9f);
}

TEST(DSFSynth, SilenceFreezesMasterGainGlide) {
  DSFSynth s;
  s.prepareForPlay(44100);
  // Set after prepareForPlay(), so the gain glides. With no voice sounding the glide stays where
  // it is, and the note below sets it going again.
  s.setMasterGain(0.2f);
  render(s, 500);
  EXPECT_EQ(s.masterGain.level, 0.8f);
  s.beginAttack(60, 100);
  render(s, 300);
  EXPECT_EQ(s.masterGain.level, 0.2f);
}

TEST(DSFSynth, PrepareForPlayDuringANoteStopsItAtOnce) {
  DSFSynth s;
  s.prepareForPlay(44100);
  s.beginAttack(60, 100);
  render(s, 500);
  // The new sample rate comes in mid-note. The voices are expected to be finished already, without
  // a release, and the next output to be exactly 0.
  s.prepareForPlay(48000);
  EXPECT_EQ(s.voices.size(), 24u);
  for (auto& v : s.voices) EXPECT_TRUE(v->ampEnv.isDone());
  const Frames f = render(s, 100);
  for (double x : f.left) ASSERT_EQ(x, 0.0);
}

TEST(DSFSynth, PercussionPresetDecaysAndFreesItsVoice) {
  DSFSynth s;
  s.prepareForPlay(44100);
  s.loadPresetPurcussion();
  EXPECT_EQ(s.settings.modToCarrierRatio, 1.4142135f);
  EXPECT_EQ(s.ampEnvSettings.decayMs, 250);
  s.beginAttack(60, 100);
  // 44 frames for 1 ms of attack, 11025 for the 250 ms decay at 44100 Hz, and 20 to spare. The
  // note ends by itself: no beginRelease() is sent.
  render(s, 44100 / 1000 + 11025 + 20);
  EXPECT_TRUE(s.voices[0]->ampEnv.isDone());
  EXPECT_EQ(s.masterGain.level, 0.9f);
}

TEST(DSFSynth, TremoloSquareSwitchesAmplitude) {
  DSFSynth s;
  s.settings.brightness = 0.0f;
  s.lfo[0].setWaveform(kLFOSquare);
  s.setLFOAmount(0, 1.0f);
  s.prepareForPlay(44100);
  s.beginAttack(69, 127);
  const Frames f = render(s, 44100);
  // Unipolar square at 1 Hz: amplitude factor 0 for the first half period
  // (1 - 1), then 1 for the second.
  double first = 0, second = 0;
  // The square switches at frame 22050. The windows stay about 1000 frames clear of it on either
  // side, so that a softened edge does not count.
  for (int i = 1000; i < 21000; ++i) first = std::max(first, std::fabs(f.left[i]));
  for (int i = 23200; i < 43000; ++i) second = std::max(second, std::fabs(f.left[i]));
  EXPECT_LT(first, 1e-6);
  EXPECT_GT(second, 0.4);
}

TEST(DSFSynth, AnyPositiveSampleRateGivesFiniteBoundedOutput) {
  // Every modulation at full depth and fast, detune, bends, the delay, and
  // notes across the keyboard, at rates far below any host's.
  for (int rate : {1, 2, 3, 7, 100, 250, 499, 1000, 8000}) {
    // Fixes the sequence of std::rand, so that a failure can be repeated.
    std::srand(7);
    DSFSynth s;
    const LFOWaveform shapes[5] = {kLFOSquare, kLFORampDown, kLFORampUp, kLFOSquare, kLFOSine};
    for (int i = 0; i < 5; ++i) {
      s.lfo[i].setWaveform(shapes[i]);
      s.setLFOAmount(i, i == 3 ? 12.0f : 1.0f);
      s.setLFOCyclesPerBeat(i, 10.0f);
    }
    s.setTempoBpm(240.0f);
    s.settings.detuneCents = 12.5f;
    s.settings.brightness = 0.99f;
    s.prepareForPlay(rate);
    s.delay.setDelay_mSec(300.0f);
    s.delay.setFeedback(0.9f);
    // At a rate of 1, four seconds would be 4 frames and hardly any event below would occur; 400
    // frames let each kind happen several times.
    const int frames = std::max(4 * rate, 400);
    for (int i = 0; i < frames; ++i) {
      if (i % 50 == 0) s.beginAttack(20 + (i * 7) % 100, 100);
      // Subtracting 25 gives the note started 25 frames earlier: the attack at i = 50 plays 20 +
      // 350 % 100 = 70, and i = 75 releases 70.
      if (i % 50 == 25) s.beginRelease(20 + ((i - 25) * 7) % 100);
      // Frames 60, 160 and 260 bend by -0.6, about 0.07 and about 0.73 octaves, and then the cycle
      // repeats.
      if (i % 100 == 60) s.pitchBend((i % 300) / 150.0f - 1.0f);
      double l, r;
      s.process(&l, &r);
      ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << "rate " << rate << " frame " << i;
      ASSERT_LT(std::fabs(l) + std::fabs(r), 40.0) << "rate " << rate << " frame " << i;
    }
  }
}

TEST(DSFSynth, LongRandomizedRunStaysFinite) {
  ScopedFlushDenormals flush;
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::srand(99);
  DSFSynth s;
  s.prepareForPlay(44100);
  s.delay.setDelay_mSec(120.0f);
  // Several values lie at or next to 1, where the closed form of the sum divides by something
  // close to 0.
  const float brightnessChoices[] = {0.0f, 0.5f, 0.999f, 0.9995f, 1.0f, 1.0004f, 0.3f};
  const int blocks = 800, blockFrames = 256;
  for (int b = 0; b < blocks; ++b) {
    // Twelve equally likely actions, 0 to 11; the default branch takes 11 alone.
    const int action = static_cast<int>(unit(rng) * 12);
    const int note = 20 + static_cast<int>(unit(rng) * 100);
    switch (action) {
      case 0: case 1: case 2: s.beginAttack(note, 1 + static_cast<int>(unit(rng) * 126)); break;
      case 3: case 4: s.beginRelease(note); break;
      case 5: s.pitchBend(unit(rng) * 2 - 1); break;
      case 6:
        s.settings.brightness = brightnessChoices[static_cast<int>(unit(rng) * 7)];
        s.settings.modToCarrierRatio = 0.01f + unit(rng) * 8;
        s.settings.detuneCents = unit(rng) * 50;
        s.settingsChanged = true;
        break;
      case 7: {
        const int i = static_cast<int>(unit(rng) * 5);
        // LFO 3 is the vibrato, whose depth is in semitones and so may reach 12; the others are
        // held to a depth of 1.
        s.setLFOAmount(i, unit(rng) * (i == 3 ? 12.0f : 1.0f));
        s.lfo[i].setWaveform(static_cast<LFOWaveform>(static_cast<int>(unit(rng) * 4)));
        s.setLFOCyclesPerBeat(i, 0.125f + unit(rng) * 8);
        break;
      }
      case 8: s.setTempoBpm(60 + unit(rng) * 180); break;
      case 9: s.delay.setDelay_mSec(unit(rng) * 600); s.delay.setFeedback(unit(rng)); break;
      case 10:
        s.ampEnvSettings = {static_cast<int>(unit(rng) * 500), static_cast<int>(unit(rng) * 500), unit(rng),
                            static_cast<int>(unit(rng) * 2000)};
        s.settings.modEnv = s.ampEnvSettings;
        s.setFineTuning440(430 + unit(rng) * 20);
        break;
      default: s.setMasterGain(unit(rng)); break;
    }
    for (int i = 0; i < blockFrames; ++i) {
      double l, r;
      s.process(&l, &r);
      ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << "block " << b << " frame " << i;
      ASSERT_LT(std::fabs(l) + std::fabs(r), 200.0);
    }
  }
}

// Blocks rendered at once must sound as the same performance rendered one
// frame at a time: every note-on, release, settings change and LFO change
// lands between blocks of uneven lengths, and among them envelope changes
// that end sounding voices within the next block. The two renders may
// differ only by the rounding of sums evaluated in other groupings.
std::vector<double> randomPerformance(bool inBlocks) {
  // Both renders must draw the same numbers in the same order, or they would play different
  // performances. So the generators are seeded here, and inBlocks may not influence any draw: it
  // is looked at only after the block's length has been chosen.
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::srand(5);
  DSFSynth s;
  s.prepareForPlay(44100);
  s.delay.setDelay_mSec(40.0f);
  std::vector<double> out;
  for (int b = 0; b < 400; ++b) {
    const int action = static_cast<int>(unit(rng) * 10);
    const int note = 30 + static_cast<int>(unit(rng) * 70);
    switch (action) {
      case 0: case 1: case 2: s.beginAttack(note, 1 + static_cast<int>(unit(rng) * 126)); break;
      case 3: case 4: s.beginRelease(note); break;
      case 5:
        s.settings.brightness = unit(rng);
        s.settings.modToCarrierRatio = 0.5f + unit(rng) * 3;
        // Half of the changes remove the detune, so voices pass between detuned and undetuned
        // playing while they sound.
        s.settings.detuneCents = unit(rng) < 0.5f ? 0.0f : unit(rng) * 20;
        s.settingsChanged = true;
        break;
      case 6: {
        const int i = static_cast<int>(unit(rng) * 5);
        // A full tremolo silences the voices at its troughs while the
        // other LFOs go on moving their frequencies.
        const float amount = i == 0 && unit(rng) < 0.4f ? 1.0f : unit(rng) * (i == 3 ? 2.0f : 1.0f);
        s.setLFOAmount(i, unit(rng) < 0.3f ? 0.0f : amount);
        s.lfo[i].setWaveform(static_cast<LFOWaveform>(static_cast<int>(unit(rng) * 4)));
        s.setLFOCyclesPerBeat(i, 0.25f + unit(rng) * 8);
        break;
      }
      case 7: s.setTempoBpm(60 + unit(rng) * 180); break;
      case 8:
        // Short envelopes, often without sustain: voices that would have
        // sounded on end within the next block.
        if (unit(rng) < 0.3f) {
          s.loadPresetPurcussion();
          break;
        }
        // Values in a braced list are evaluated from left to right, so the order of these draws is
        // fixed, as it would not be among function arguments. Times are in milliseconds: attack
        // and release of 0 to 2, decay of 0 to 29.
        s.ampEnvSettings = {static_cast<int>(unit(rng) * 3), static_cast<int>(unit(rng) * 30),
                            unit(rng) < 0.5f ? 0.0f : unit(rng), static_cast<int>(unit(rng) * 3)};
        s.settings.modEnv = {static_cast<int>(unit(rng) * 40), static_cast<int>(unit(rng) * 40), unit(rng),
                             static_cast<int>(unit(rng) * 40)};
        s.settingsChanged = true;
        break;
      default: s.setMasterGain(unit(rng)); break;
    }
    // Blocks of 1 to 300 frames, drawn in the single-frame render as well to keep the generators
    // in step.
    const int frames = 1 + static_cast<int>(unit(rng) * 300);
    std::vector<double> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    if (inBlocks) {
      s.processBuffers(l.data(), r.data(), frames);
    } else {
      for (size_t i = 0; i < l.size(); ++i) s.process(&l[i], &r[i]);
    }
    for (size_t i = 0; i < l.size(); ++i) {
      // Left and right are interleaved, so index / 2 is the frame number.
      out.push_back(l[i]);
      out.push_back(r[i]);
    }
  }
  return out;
}

void expectSameSound(const std::vector<double>& frames, const std::vector<double>& blocks) {
  ASSERT_EQ(frames.size(), blocks.size());
  double peak = 0.0, loudest = 0.0;
  size_t worst = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const double d = std::fabs(frames[i] - blocks[i]);
    // The strict comparison keeps the first place at which the largest difference occurs.
    if (d > peak) {
      peak = d;
      worst = i;
    }
    loudest = std::max(loudest, std::fabs(frames[i]));
  }
  // Two silent renders would agree perfectly, so the performance must also be audible.
  EXPECT_GT(loudest, 0.1);
  // -110 dBFS, the sums' own tolerance.
  EXPECT_LT(peak, 3.2e-6) << "first at sample " << worst / 2;
}

TEST(DSFSynth, BlocksSoundAsFramesOneAtATime) {
  ScopedFlushDenormals flush;
  // The order in which the two arguments are evaluated is unspecified, which does no harm because
  // each call seeds its generators anew and builds its own synth.
  expectSameSound(randomPerformance(false), randomPerformance(true));
}

// Notes held under a full square tremolo, which silences them at its
// troughs, with vibrato and the wave sweep moving the frequencies or not:
// a silent frame leaves the frequencies where they were until one sounds,
// and the silent frames' sums drop out of the blocks.
std::vector<double> silencedByTremolo(bool inBlocks, bool frequenciesMove) {
  std::srand(11);
  DSFSynth s;
  s.prepareForPlay(44100);
  s.lfo[0].setWaveform(kLFOSquare);
  s.setLFOAmount(0, 1.0f);
  // At 120 beats per minute this settles at 16 Hz, so a trough lasts about 1378 frames. Blocks are
  // at most 249 frames long, so some lie wholly in silence while others contain a switch.
  s.setLFOCyclesPerBeat(0, 8.0f);
  if (frequenciesMove) {
    s.setLFOAmount(2, 0.4f);
    s.setLFOAmount(3, 0.5f);
    s.setLFOCyclesPerBeat(3, 3.0f);
  }
  // Set before the notes begin, so each voice runs two oscillators at different frequencies
  // through the silences.
  s.settings.detuneCents = 8.0f;
  s.settingsChanged = true;
  for (int note : {40, 47, 52, 59}) s.beginAttack(note, 100);
  std::vector<double> out;
  for (int b = 0; b < 120; ++b) {
    // Lengths from 50 to 249 without a random draw: b = 0 gives 50, b = 1 gives 87, b = 6 gives 50
    // + 222 % 200 = 72.
    const size_t frames = 50 + static_cast<size_t>(b * 37 % 200);
    std::vector<double> l(frames), r(frames);
    if (inBlocks) {
      s.processBuffers(l.data(), r.data(), static_cast<int>(frames));
    } else {
      for (size_t i = 0; i < frames; ++i) s.process(&l[i], &r[i]);
    }
    for (size_t i = 0; i < frames; ++i) {
      out.push_back(l[i]);
      out.push_back(r[i]);
    }
  }
  return out;
}

TEST(DSFSynth, BlocksSilencedByTremoloSoundAsFrames) {
  ScopedFlushDenormals flush;
  // Moving frequencies test that a voice resumes after a silence from the right frequency and
  // phase; held ones test the silent frames alone.
  for (bool frequenciesMove : {true, false})
    expectSameSound(silencedByTremolo(false, frequenciesMove), silencedByTremolo(true, frequenciesMove));
}

}  // namespace

// The subtractive, sine and DSF-formant synthesizers: single notes against
// independent references, voices that share oscillators without disturbing
// each other, notes that end after their release, and randomized runs that
// must stay finite.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DSFFormantSynth.h"
#include "SineSynth.h"
#include "SubtractiveSynth.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Stereo {
  std::vector<double> left, right;
};

Stereo render(ISynth& synth, int frames) {
  Stereo out{std::vector<double>(frames), std::vector<double>(frames)};
  for (int n = 0; n < frames; ++n) synth.process(&out.left[n], &out.right[n]);
  return out;
}

double peakOf(const std::vector<double>& x, size_t from = 0, size_t to = SIZE_MAX) {
  double p = 0.0;
  for (size_t n = from; n < std::min(to, x.size()); ++n) p = std::fmax(p, std::fabs(x[n]));
  return p;
}

// The tremolo's amount, at once.
void setTremolo(SubtractiveSynth& synth, float amount) { synth.lfo[0].amplitude.initalize(amount); }

struct SynthKind {
  std::string name;
  std::function<std::unique_ptr<ISynth>()> make;
  int releaseMs;  // of the default amplitude envelope
};

std::vector<SynthKind> kinds() {
  return {
      {"SubtractiveSynth", [] { return std::unique_ptr<ISynth>(new SubtractiveSynth); }, 10},
      {"SineSynth", [] { return std::unique_ptr<ISynth>(new SineSynth); }, 1200},
      {"DSFFormantSynth", [] { return std::unique_ptr<ISynth>(new DSFFormantSynth); }, 800},
  };
}

TEST(OtherSynthsTest, NoteIsFiniteAudibleAndEndsAfterRelease) {
  for (const SynthKind& k : kinds()) {
    for (int rate : {22050, 44100, 96000}) {
      std::unique_ptr<ISynth> synth = k.make();
      synth->prepareForPlay(rate);
      // The subtractive synthesizer sounds only as loud as its tremolo's amount.
      if (auto* sub = dynamic_cast<SubtractiveSynth*>(synth.get())) setTremolo(*sub, 1.0f);
      synth->beginAttack(57, 100);
      const int held = rate / 2;
      Stereo on = render(*synth, held);
      synth->beginRelease(57);
      // The release, a 5 ms margin for the fractional end, then silence.
      const int releaseFrames = static_cast<int>(k.releaseMs * (rate / 1000.0)) + rate / 200;
      Stereo off = render(*synth, releaseFrames + rate / 10);
      const std::string what = k.name + " at " + std::to_string(rate) + " Hz";
      for (const std::vector<double>* ch : {&on.left, &on.right, &off.left, &off.right}) {
        for (double v : *ch) ASSERT_TRUE(std::isfinite(v)) << what;
      }
      EXPECT_GT(peakOf(on.left, held / 2), 0.01) << what;
      EXPECT_GT(peakOf(on.right, held / 2), 0.01) << what;
      EXPECT_LT(peakOf(on.left), 4.0) << what;
      EXPECT_EQ(peakOf(off.left, releaseFrames), 0.0) << what;
      EXPECT_EQ(peakOf(off.right, releaseFrames), 0.0) << what;
      EXPECT_FALSE(synth->hasActiveVoices) << what;
    }
  }
}

TEST(OtherSynthsTest, VoicesSharingOscillatorsKeepTheirOwnFrequencyAndPhase) {
  // The voices of these synthesizers share oscillator objects; each restores
  // its own frequency and phase before use. Since the shared components
  // advance once per frame whatever the number of voices, two notes together
  // must sound exactly like the sum of each note alone.
  for (const SynthKind& k : kinds()) {
    auto play = [&](std::vector<int> notes) {
      std::unique_ptr<ISynth> synth = k.make();
      synth->prepareForPlay(44100);
      if (auto* sub = dynamic_cast<SubtractiveSynth*>(synth.get())) setTremolo(*sub, 0.4f);
      for (int note : notes) synth->beginAttack(note, 90);
      return render(*synth, 6000);
    };
    const Stereo both = play({48, 55});
    const Stereo a = play({48});
    const Stereo b = play({55});
    for (int n = 0; n < 6000; ++n) {
      ASSERT_NEAR(both.left[n], a.left[n] + b.left[n], 1e-9) << k.name << " frame " << n;
      ASSERT_NEAR(both.right[n], a.right[n] + b.right[n], 1e-9) << k.name << " frame " << n;
    }
    EXPECT_GT(peakOf(a.left), 0.01) << k.name;
  }
}

TEST(SineSynthTest, OneNoteIsTheSineTimesEnvelopeAndGain) {
  SineSynth synth;
  synth.prepareForPlay(44100);
  synth.beginAttack(69, 127);
  const Stereo out = render(synth, 4000);
  // Reference: 440.00009 Hz sine from phase 0, the 5/5/1.0 envelope (a linear
  // rise over 220.5 samples, then 1), velocity factor 1, master gain 0.8.
  const double f = 8.175799 * std::pow(1.059463094359, 69);
  for (int n = 0; n < 4000; ++n) {
    const double env = std::fmin(1.0, (n + 1) / 220.5);
    const double expected = 0.8 * env * std::sin(2 * kPi * f * n / 44100.0);
    ASSERT_NEAR(out.left[n], expected, 2e-4) << n;
    ASSERT_EQ(out.left[n], out.right[n]) << n;
  }
}

TEST(SubtractiveSynthTest, OutputIsTheTremoloLFOTimesTheSound) {
  // The tremolo LFO is inverted and unipolar (-amount..0) and the voices
  // multiply by its value: silent at amount 0 whatever is played, and the
  // output follows the amount linearly.
  auto play = [](float amount) {
    SubtractiveSynth synth;
    synth.prepareForPlay(44100);
    setTremolo(synth, amount);
    synth.beginAttack(60, 127);
    synth.beginAttack(67, 90);
    return render(synth, 44100);
  };
  EXPECT_EQ(peakOf(play(0.0f).left), 0.0);
  const Stereo full = play(1.0f);
  EXPECT_GT(peakOf(full.left, 22050), 0.05);
  const Stereo half = play(0.5f);
  for (size_t n = 0; n < full.left.size(); ++n) {
    ASSERT_NEAR(half.left[n], 0.5 * full.left[n], 1e-6) << n;
    ASSERT_NEAR(half.right[n], 0.5 * full.right[n], 1e-6) << n;
  }
}

TEST(SubtractiveSynthTest, FilterEnvelopeSweepsTheCutoff) {
  SubtractiveSynth synth;
  synth.prepareForPlay(44100);
  synth.beginAttack(60, 127);
  auto* voice = static_cast<SubSynthVoice*>(synth.voices[0].get());
  double l = 0, r = 0;
  synth.process(&l, &r);
  // First sample: filter envelope level 1/220.5, cutoff 8000 × 16^(level − 1).
  EXPECT_NEAR(voice->filter.calculateCutoff(), 8000.0 * std::pow(16.0, 1.0 / 220.5 - 1.0), 0.1);
  for (int n = 0; n < 1000; ++n) synth.process(&l, &r);
  // Sustain at 1: the full cutoff.
  EXPECT_NEAR(voice->filter.calculateCutoff(), 8000.0, 1e-2);
  EXPECT_EQ(voice->filter.Q, 0.707f);  // the settings' 0.5 floored
}

TEST(DSFFormantSynthTest, FormantsSitOnTheHarmonicsAroundThem) {
  struct Case {
    float f0;
    int formant;
    float carrierA, carrierB;  // 0: the pair is skipped and keeps its start value
  };
  const Case cases[] = {
      // 850 / 110 = 7.727: odd h = 7, the first of the pair on 8 × 110.
      {110.0f, 0, 880.0f, 770.0f},
      // 1200 / 110 = 10.9: even h = 10.
      {110.0f, 1, 1100.0f, 1210.0f},
      // 850 / 1000 < 1: below the fundamental, skipped.
      {1000.0f, 0, 440.0f, 440.0f},
      // 1200 / 1000 = 1.2: h = 1, the first on 2000 Hz, the second on 1000 Hz.
      {1000.0f, 1, 2000.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    DSFFormantSynthSettings s;
    DSFFormantSynthVoice v(44100, {100, 5, 1.0f, 800}, s);
    v.activate(c.f0, 60, 127);
    double l = 0, r = 0;
    v.processVoice(&l, &r);
    EXPECT_FLOAT_EQ(v.formantOsc[2 * c.formant].carrierFreq, c.carrierA) << c.f0 << " formant " << c.formant;
    EXPECT_FLOAT_EQ(v.formantOsc[2 * c.formant + 1].carrierFreq, c.carrierB) << c.f0 << " formant " << c.formant;
    EXPECT_FLOAT_EQ(v.sourceOsc.carrierFreq, c.f0);
    EXPECT_TRUE(std::isfinite(l));
  }
}

TEST(DSFFormantSynthTest, NewVoiceStartsAtItsFundamental) {
  // The tuning factor starts at the tuning ratio: the very first sample of a
  // note already plays the note frequency (times the tuning), never 0 Hz.
  for (float tuning : {440.0f, 432.0f}) {
    DSFFormantSynth synth;
    synth.setFineTuning440(tuning);
    synth.prepareForPlay(44100);
    synth.beginAttack(45, 100);
    auto* v = static_cast<DSFFormantSynthVoice*>(synth.voices[0].get());
    double l = 0, r = 0;
    synth.process(&l, &r);
    EXPECT_NEAR(v->sourceOsc.carrierFreq, synth.noteFreqTable[45] * tuning / 440.0f, 1e-3) << tuning;
    EXPECT_TRUE(std::isfinite(l));
    EXPECT_NEAR(v->tuningFactor.level, tuning / 440.0f, 1e-6);
  }
}

TEST(OtherSynthsTest, RandomizedNotesAndSettingsStayFinite) {
  std::mt19937 rng(20240611);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto integer = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (const SynthKind& k : kinds()) {
    for (int rate : {22050, 44100, 96000}) {
      std::unique_ptr<ISynth> synth = k.make();
      synth->prepareForPlay(rate);
      double peak = 0.0;
      for (int block = 0; block < 60; ++block) {
        const int action = integer(0, 9);
        if (action < 4) synth->beginAttack(integer(0, 127), integer(1, 127));
        if (action == 4) synth->beginRelease(integer(0, 127));
        if (action == 5) synth->pitchBend(static_cast<float>(uniform(-1, 1)));
        if (action == 6) synth->setFineTuning440(static_cast<float>(uniform(400, 480)));
        if (auto* sub = dynamic_cast<SubtractiveSynth*>(synth.get())) {
          if (action == 7) sub->setWaveType(static_cast<Waveform>(integer(0, 3)));
          if (action == 8) sub->setDetune(static_cast<float>(uniform(-50, 50)));
          if (action == 9) {
            for (LFO& l : sub->lfo) l.amplitude.setTarget(static_cast<float>(uniform(0, 1)), rate, 5);
            sub->settings.filter = {static_cast<float>(uniform(20, 30000)), static_cast<float>(uniform(0.1, 12)),
                                    1.0f, 0.0f, integer(0, 4)};
            sub->settingsChanged = true;
            sub->delay.setDelay_mSec(static_cast<float>(uniform(0, 300)));
          }
        }
        if (auto* formant = dynamic_cast<DSFFormantSynth*>(synth.get()); formant && action >= 7) {
          for (int j = 0; j < 3; ++j) formant->settings.formantFreq[j] = static_cast<float>(uniform(100, 4000));
          formant->settings.sourceBrightness = static_cast<float>(uniform(0, 1));
          formant->settingsChanged = true;
        }
        for (int n = 0; n < 256; ++n) {
          double l = 0, r = 0;
          synth->process(&l, &r);
          ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << k.name << " at " << rate << " Hz, block " << block;
          peak = std::fmax(peak, std::fmax(std::fabs(l), std::fabs(r)));
        }
      }
      EXPECT_GT(peak, 0.0) << k.name;
      // Everything released (and the echo switched off): the synthesizer
      // returns to exact silence, so nothing runs away on its own.
      for (int note = 0; note < 128; ++note) synth->beginRelease(note);
      if (auto* sub = dynamic_cast<SubtractiveSynth*>(synth.get())) sub->delay.setFeedback(0.0f);
      int framesToSilence = 0;
      for (; framesToSilence < 2 * rate && synth->hasActiveVoices; ++framesToSilence) {
        double l = 0, r = 0;
        synth->process(&l, &r);
        ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << k.name;
      }
      EXPECT_LE(framesToSilence, (k.releaseMs + 10) * rate / 1000) << k.name << " at " << rate << " Hz";
      const Stereo tail = render(*synth, rate / 20);
      EXPECT_EQ(peakOf(tail.left), 0.0) << k.name << " at " << rate << " Hz";
      EXPECT_EQ(peakOf(tail.right), 0.0) << k.name << " at " << rate << " Hz";
    }
  }
}

}  // namespace

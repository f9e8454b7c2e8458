// Phases stepped side by side in lanes are the phases each would reach
// stepped on its own, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "PhaseLanes.h"
#include "SoundObject.h"

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Lanes of every kind side by side: wraps every sample or never, periods
// shorter than a sample, periods that move every frame, rates from 1 kHz to
// 768 kHz, phases far outside their period, and the values a broken
// frequency leaves behind (infinite or NaN periods, NaN phases). Lane counts
// that fill the last vector and ones that leave it partly empty; block
// lengths with and without a tail beyond whole fours of frames; groups of
// four holding their periods through the block beside groups that set them
// per frame and groups that mix both; four lanes to a vector and, where the
// processor has AVX2, eight.
TEST(PhaseLanes, LanesStepAsEachPhaseStepsAlone) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float periods[] = {100.0f, 1.0f, 0.37f, 44100.0f / 82.4f, 2.5f, inf, 0.5f, nan, 1.0e9f, 7.0f, 64.0f, 0.9999f};
  const float rates[] = {44100.0f, 48000.0f, 1000.0f, 768000.0f};
  const float phases[] = {0.0f, 0.001f, 0.5f, 10.0f, -0.01f, 2.2e-3f, nan};
  for (bool eightWide : {false, true}) {
    if (eightWide && !PhaseLanes::eightWideAvailable()) continue;
    for (int count : {1, 4, 7, 9, 96}) {
      for (int frames : {1, 3, 13, 64}) {
        PhaseLanes lanes;
        float alone[PhaseLanes::kMaxLanes];
        float rate[PhaseLanes::kMaxLanes];
        float period[PhaseLanes::kMaxFrames][PhaseLanes::kMaxLanes];
        for (int l = 0; l < count; ++l) {
          alone[l] = phases[(l * 5) % 7];
          rate[l] = rates[l % 4];
          const int group = l / 4;
          // Groups 10 and 11 hold alike, so eight lanes hold together too.
          const bool held = group % 3 == 1 || group / 2 == 5 || (group % 3 == 2 && l % 2 == 1);
          for (int f = 0; f < frames; ++f) period[f][l] = periods[(l + (held ? 0 : f / 5)) % 12];
          if (held) {
            ASSERT_EQ(lanes.addHeld(alone[l], rate[l], period[0][l]), l);
          } else {
            ASSERT_EQ(lanes.add(alone[l], rate[l]), l);
            for (int f = 0; f < frames; ++f) lanes.setPeriod(f, l, period[f][l]);
          }
        }
        if (eightWide)
          lanes.runEightWide(frames);
        else
          lanes.runFourWide(frames);
        for (int f = 0; f < frames; ++f) {
          for (int l = 0; l < count; ++l) {
            ASSERT_TRUE(sameBits(lanes.history(l)[f], alone[l])) << "lane " << l << " frame " << f << " of " << count;
            ISoundObject::incPhaseByPeriod(rate[l], period[f][l], &alone[l]);
          }
        }
        for (int l = 0; l < count; ++l) ASSERT_TRUE(sameBits(lanes.phase(l), alone[l])) << "lane " << l;
      }
    }
  }
}

// Phases sharing one rate and period, stepped together: counts that fill
// whole vectors and ones that leave a tail, periods that wrap every step,
// never, or are broken.
TEST(PhaseLanes, PhasesSharingAPeriodStepAsEachAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float periods[] = {3.0f, 0.5f, 1.0e9f, 44100.0f / 0.25f, std::numeric_limits<float>::infinity(), nan};
  for (float period : periods)
    for (int count = 0; count <= 9; ++count) {
      float together[9], alone[9];
      for (int i = 0; i < count; ++i) together[i] = alone[i] = i == 7 ? nan : 0.37f * static_cast<float>(i) - 0.5f;
      for (int step = 0; step < 20; ++step) {
        PhaseLanes::stepEach(together, count, 44100.0f, period);
        for (int i = 0; i < count; ++i) {
          ISoundObject::incPhaseByPeriod(44100.0f, period, &alone[i]);
          ASSERT_TRUE(sameBits(together[i], alone[i])) << "phase " << i << " of " << count << " step " << step;
        }
      }
    }
}

}  // namespace

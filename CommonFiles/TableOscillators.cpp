#include "TableOscillators.h"

#include <cmath>

#include "SoundObject.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kTwoPiF = 6.2831855f;
// Beyond this the float phase has no fraction of a cycle left worth reading.
constexpr float kLargestFoldablePhase = 1.0e9f;

// The phase folded into [0, 2π); a phase that is not finite or too large to
// fold reads the start of the cycle.
float foldIntoCycle(float angle) {
  if (!(std::fabs(angle) < kLargestFoldablePhase)) return 0.0f;
  float q = ISoundObject::domain0to2pi(angle);
  if (q < 0.0f) q += kTwoPiF;
  if (q >= kTwoPiF) q = 0.0f;
  return q;
}

// A running sum kept in single precision, each term formed in double.
void addTerm(float& sum, double term) { sum = static_cast<float>(static_cast<double>(sum) + term); }

}  // namespace

float WaveTableReader::lookup(const float* table, float angle) const {
  const float q = foldIntoCycle(angle);
  const float x = static_cast<float>(tableSize * (static_cast<double>(q) / kTwoPi));
  int32_t i = static_cast<int32_t>(x);
  const float f = x - static_cast<float>(i);
  // x may round up to tableSize itself for a phase just below a full cycle.
  if (i >= tableSize) i -= tableSize;
  const int32_t j = (i + 1) % tableSize;
  return f * table[j] + (1.0f - f) * table[i];
}

// --- BandLimitedOscillator -------------------------------------------------

BandLimitedOscillator::BandLimitedOscillator() {
  tableSize = kTableSize;
  initWaveTables();
}

float BandLimitedOscillator::sineWave(float angle) { return lookup(sineTable, angle); }
float BandLimitedOscillator::sawWave(float angle) { return lookup(sawTable, angle); }
float BandLimitedOscillator::triWave(float angle) { return lookup(triTable, angle); }
float BandLimitedOscillator::squareWave(float angle) { return lookup(squareTable, angle); }

void BandLimitedOscillator::initWaveTables() {
  tableSize = kTableSize;
  float sawMax = 0.0f, triMax = 0.0f, squareMax = 0.0f;
  for (int i = 0; i < kTableSize; ++i) {
    const double theta = kTwoPi * i / kTableSize;
    const float fraction = static_cast<float>(i) / static_cast<float>(kTableSize);
    sineTable[i] = static_cast<float>(std::sin(kTwoPi * fraction));

    float saw = 0.0f;
    for (int h = 1; h <= 12; ++h) {
      const double sign = (h % 2 == 1) ? 1.0 : -1.0;
      addTerm(saw, sign * std::sin(h * theta) / h);
    }
    float tri = 0.0f;
    for (int n = 0; n <= 6; ++n) {
      const int k = 2 * n + 1;
      const float kSquared = static_cast<float>(k) * static_cast<float>(k);
      const double sign = (n % 2 == 0) ? 1.0 : -1.0;
      addTerm(tri, sign * std::sin(k * theta) / kSquared);
    }
    float square = 0.0f;
    for (int k = 1; k <= 9; k += 2) addTerm(square, std::sin(k * theta) / k);

    sawTable[i] = saw;
    triTable[i] = tri;
    squareTable[i] = square;
    if (i == 0 || saw > sawMax) sawMax = saw;
    if (i == 0 || tri > triMax) triMax = tri;
    if (i == 0 || square > squareMax) squareMax = square;
  }
  // Each of the three peaks at exactly 1.
  for (int i = 0; i < kTableSize; ++i) {
    sawTable[i] /= sawMax;
    triTable[i] /= triMax;
    squareTable[i] /= squareMax;
  }
}

// --- VocalFoldTableOscillator ----------------------------------------------

VocalFoldTableOscillator::VocalFoldTableOscillator() { initWaveTables(); }

float VocalFoldTableOscillator::wave(float angle) { return lookup(table, angle); }

void VocalFoldTableOscillator::initWaveTables() {
  tableSize = kTableSize;
  const float openEnd = static_cast<float>(kTableSize) * 0.7f;
  float largest = 0.0f;
  for (int i = 0; i < kTableSize; ++i) {
    float v = 0.0f;
    if (static_cast<float>(i) < openEnd) {
      const float x = static_cast<float>(i) / openEnd;
      v = std::pow(x, 3.0f) - std::pow(x, 4.0f);
      if (std::fabs(v) > largest) largest = std::fabs(v);
    }
    table[i] = v;
  }
  // Open phase scaled to −0.7..1.3; the closed part reads −0.7.
  for (float& entry : table) entry = 2.0f * entry / largest - 0.7f;
}

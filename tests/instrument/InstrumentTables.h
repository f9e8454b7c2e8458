#pragma once
// What a host must see of the instrument, written down from its design
// tables: the 31 parameters and the values of the 10 factory presets. The
// tests compare the built plug-in against these, never against its code.
#include <cmath>
#include <cstdio>
#include <string>

namespace expected {

#if defined(QD_SETTING_WINDOWS)
constexpr bool kWindowsSetting = true;
#else
constexpr bool kWindowsSetting = false;
#endif
// The one value that differs between the deliverables (also in the presets
// "default" and "Bling!").
constexpr double kVolumeDefault = kWindowsSetting ? 80.0 : 50.0;

constexpr int kParams = 31;
constexpr int kPresets = 10;

struct Param {
  const char* name;
  bool isEnum;
  double defaultValue, minValue, maxValue, step;
  const char* label;
  double shape;
};

constexpr Param kParamTable[kParams] = {
    {"Volume", false, kVolumeDefault, 0, 100, 1, "", 1.0},
    {"Vol Env Atk", false, 0, 0, 4000, 1, "ms", 1.0},
    {"Vol Env Dec", false, 0, 0, 4000, 1, "ms", 1.0},
    {"Vol Env Sus", false, 100, 0, 100, 1, "", 1.0},
    {"Vol Env Rel", false, 700, 0, 4000, 1, "ms", 1.0},
    {"Tremolo Amount", false, 0, 0, 100, 1, "", 1.0},
    {"Tremolo Rate", false, 1, 0.1, 10, 0.01, "x Tempo", 3.0},
    {"Tremolo Shape", true, 0, 0, 3, 1, "", 1.0},
    {"Timbre", false, 50, 0, 100, 1, "", 1.0},
    {"Timbre Env Atk", false, 0, 0, 4000, 1, "ms", 1.0},
    {"Timbre Env Dec", false, 0, 0, 4000, 1, "ms", 1.0},
    {"Timbre Env Sus", false, 100, 0, 100, 1, "", 1.0},
    {"Timbre Env Rel", false, 4000, 0, 4000, 1, "ms", 1.0},
    {"Timbre Sweep Amount", false, 0, 0, 100, 1, "", 1.0},
    {"Timbre Sweep Rate", false, 1, 0.1, 10, 0.01, "x Tempo", 3.0},
    {"Timbre Sweep Shape", true, 1, 0, 3, 1, "", 1.0},
    {"Waveform", false, 2, 0.01, 8, 0.01, "", 1.0},
    {"Wave Sweep Amount", false, 0, 0, 100, 1, "", 1.0},
    {"Wave Sweep Rate", false, 0.25, 0.1, 10, 0.01, "x Tempo", 3.0},
    {"Wave Sweep Shape", true, 2, 0, 3, 1, "", 1.0},
    {"Vibrato Amount", false, 0, 0, 100, 1, "", 1.0},
    {"Vibrato Rate", false, 4, 0.1, 10, 0.01, "x Tempo", 3.0},
    {"Vibrato Shape", true, 0, 0, 3, 1, "", 1.0},
    {"Panorama Amount", false, 0, 0, 100, 1, "", 1.0},
    {"Panorama Rate", false, 0.5, 0.1, 10, 0.01, "x Tempo", 3.0},
    {"Panorama Shape", true, 0, 0, 3, 1, "", 1.0},
    {"Tempo", false, 120, 60, 240, 1, "bpm", 1.0},
    {"Delay Time", false, 0, 0, 600, 1, "ms", 1.0},
    {"Delay Feedback", false, 50, 0, 100, 1, "", 1.0},
    {"Unison", false, 0, 0, 25, 1, "cents", 1.0},
    {"Fine Tuning, A = ", false, 440, 415, 466, 0.1, "Hz", 1.0},
};

constexpr const char* kShapeTexts[4] = {"Sine", "Ramp Down", "Ramp Up", "Square"};

constexpr const char* kPresetNames[kPresets] = {
    "default", "Super Saw", "Electric Piano", "Percussion", "Bell",
    "Bling!", "Overlord", "Deep Dream", "Freefall", "Charged Water Drops"};

// kPresetValues[parameter][preset], the enums as indices into kShapeTexts.
constexpr double kPresetValues[kParams][kPresets] = {
    {kVolumeDefault, 70, 65, 80, 50, kVolumeDefault, 25, 70, 59, 80},  // "Volume"
    {0, 0, 0, 0, 0, 0, 0, 1200, 2850, 0},  // "Vol Env Atk"
    {0, 0, 300, 200, 2000, 338, 4000, 1200, 2250, 0},  // "Vol Env Dec"
    {100, 100, 70, 0, 0, 15, 100, 90, 85, 25},  // "Vol Env Sus"
    {700, 700, 1500, 0, 2000, 197, 4000, 2800, 2985, 940},  // "Vol Env Rel"
    {0, 0, 0, 0, 0, 47, 100, 0, 23, 5},  // "Tremolo Amount"
    {1, 1, 4, 4, 1, 4.46, 10, 1, 3.33, 1},  // "Tremolo Rate"
    {0, 0, 0, 0, 0, 2, 3, 0, 0, 0},  // "Tremolo Shape"
    {50, 100, 100, 70, 50, 50, 100, 40, 59, 50},  // "Timbre"
    {0, 0, 0, 0, 0, 0, 4000, 600, 1435, 0},  // "Timbre Env Atk"
    {0, 0, 1200, 200, 2000, 0, 4000, 2000, 1450, 0},  // "Timbre Env Dec"
    {100, 100, 40, 0, 0, 100, 100, 80, 24, 100},  // "Timbre Env Sus"
    {4000, 4000, 1000, 0, 2000, 2385, 4000, 500, 2961, 4000},  // "Timbre Env Rel"
    {0, 0, 0, 0, 0, 0, 100, 12, 1, 0},  // "Timbre Sweep Amount"
    {1, 1, 4, 4, 4, 1, 10, 10, 9, 3},  // "Timbre Sweep Rate"
    {1, 1, 1, 1, 1, 1, 3, 1, 0, 1},  // "Timbre Sweep Shape"
    {2, 1, 2, 1.41, 7, 4.97, 8, 6, 5.92, 5.26},  // "Waveform"
    {0, 0, 0, 0, 0, 0, 100, 42, 26, 87},  // "Wave Sweep Amount"
    {0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 10, 0.25, 0.15, 0.25},  // "Wave Sweep Rate"
    {2, 2, 2, 2, 2, 2, 3, 2, 1, 2},  // "Wave Sweep Shape"
    {0, 0, 0, 0, 0, 0, 100, 40, 20, 0},  // "Vibrato Amount"
    {4, 4, 4, 4, 0.2, 4, 10, 4, 6.9, 6},  // "Vibrato Rate"
    {0, 0, 0, 0, 0, 0, 3, 0, 0, 0},  // "Vibrato Shape"
    {0, 10, 20, 0, 0, 0, 100, 60, 9, 4},  // "Panorama Amount"
    {0.5, 0.5, 3, 3, 0.5, 0.5, 10, 0.5, 2, 0.5},  // "Panorama Rate"
    {0, 0, 0, 0, 0, 0, 3, 0, 2, 0},  // "Panorama Shape"
    {120, 120, 120, 120, 120, 120, 240, 120, 120, 70},  // "Tempo"
    {0, 0, 0, 0, 0, 180, 30, 125, 168, 350},  // "Delay Time"
    {50, 50, 50, 50, 50, 50, 75, 94, 76, 50},  // "Delay Feedback"
    {0, 25, 0, 0, 0, 10, 25, 4, 5, 20},  // "Unison"
    {440, 440, 440, 440, 440, 440, 440, 440, 440, 440},  // "Fine Tuning, A = "
};

// Normalized value of a value in own units: ((v - min) / (max - min))^(1/shape).
inline double Normalized(int param, double v) {
  const Param& p = kParamTable[param];
  return std::pow((v - p.minValue) / (p.maxValue - p.minValue), 1.0 / p.shape);
}

// Decimals shown: as many as the step needs (1 -> 0, 0.1 -> 1, 0.01 -> 2).
inline int Decimals(int param) {
  const double step = kParamTable[param].step;
  return step == 1.0 ? 0 : step == 0.1 ? 1 : 2;
}

// The host's display text of a value in own units.
inline std::string Display(int param, double v) {
  if (kParamTable[param].isEnum) return kShapeTexts[static_cast<int>(v)];
  char text[64];
  if (Decimals(param) == 0)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  else
    std::snprintf(text, sizeof text, "%.*f", Decimals(param), v);
  return text;
}

}  // namespace expected

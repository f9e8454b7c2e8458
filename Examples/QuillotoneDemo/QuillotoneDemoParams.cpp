// The instrument's parameter table and its factory presets.
#include <cstddef>
#include <utility>

#include "QuillotoneDemo.h"
#include "QuillotoneDemoParams.h"
#include "QuillotoneDemoSettings.h"

namespace {

// The kDoubleParams table holds one row of this type for each continuous parameter, and
// makeParameters turns each row into one parameter. Values are in the parameter's own units, so an
// attack of 4000 means 4000 ms, not a fraction of the range.
struct DoubleParamDef {
  int idx;
  const char* name;
  double defaultVal, minVal, maxVal, step;
  const char* label;
  bool isRate;  // takes the rate shape instead of the linear one
};

// Rows carry their own index, so their order here is free. The "default" preset repeats these
// defaults by hand; a default changed here has to be changed there too, or a fresh instrument and
// that preset will differ. Only the volume follows by itself, through kVolumeDefault.
constexpr DoubleParamDef kDoubleParams[] = {
    {kVolume, "Volume", quillotone::kVolumeDefault, 0, 100, 1, "", false},
    {kVolEnvAtk, "Vol Env Atk", 0, 0, 4000, 1, "ms", false},
    {kVolEnvDec, "Vol Env Dec", 0, 0, 4000, 1, "ms", false},
    {kVolEnvSus, "Vol Env Sus", 100, 0, 100, 1, "", false},
    {kVolEnvRel, "Vol Env Rel", 700, 0, 4000, 1, "ms", false},
    {kTremoloAmount, "Tremolo Amount", 0, 0, 100, 1, "", false},
    {kTremoloRate, "Tremolo Rate", 1, 0.1, 10, 0.01, "x Tempo", true},
    {kTimbre, "Timbre", 50, 0, 100, 1, "", false},
    {kTimbreEnvAtk, "Timbre Env Atk", 0, 0, 4000, 1, "ms", false},
    {kTimbreEnvDec, "Timbre Env Dec", 0, 0, 4000, 1, "ms", false},
    {kTimbreEnvSus, "Timbre Env Sus", 100, 0, 100, 1, "", false},
    {kTimbreEnvRel, "Timbre Env Rel", 4000, 0, 4000, 1, "ms", false},
    {kTimbreSweepAmount, "Timbre Sweep Amount", 0, 0, 100, 1, "", false},
    {kTimbreSweepRate, "Timbre Sweep Rate", 1, 0.1, 10, 0.01, "x Tempo", true},
    {kWaveform, "Waveform", 2, 0.01, 8, 0.01, "", false},
    {kWaveSweepAmount, "Wave Sweep Amount", 0, 0, 100, 1, "", false},
    {kWaveSweepRate, "Wave Sweep Rate", 0.25, 0.1, 10, 0.01, "x Tempo", true},
    {kVibratoAmount, "Vibrato Amount", 0, 0, 100, 1, "", false},
    {kVibratoRate, "Vibrato Rate", 4, 0.1, 10, 0.01, "x Tempo", true},
    {kPanoramaAmount, "Panorama Amount", 0, 0, 100, 1, "", false},
    {kPanoramaRate, "Panorama Rate", 0.5, 0.1, 10, 0.01, "x Tempo", true},
    {kTempo, "Tempo", 120, 60, 240, 1, "bpm", false},
    {kDelayTime, "Delay Time", 0, 0, 600, 1, "ms", false},
    {kDelayFeedback, "Delay Feedback", 50, 0, 100, 1, "", false},
    {kUnison, "Unison", 0, 0, 25, 1, "cents", false},
    {kFineTuning, "Fine Tuning, A = ", 440, 415, 466, 0.1, "Hz", false},
};

struct EnumParamDef {
  int idx;
  const char* name;
  // An index into kShapeNames: the timbre sweep's 1 is "Ramp Down", the wave sweep's 2 is "Ramp
  // Up".
  int defaultVal;
};

constexpr EnumParamDef kShapeParams[] = {
    {kTremoloShape, "Tremolo Shape", 0},       {kTimbreSweepShape, "Timbre Sweep Shape", 1},
    {kWaveSweepShape, "Wave Sweep Shape", 2},  {kVibratoShape, "Vibrato Shape", 0},
    {kPanoramaShape, "Panorama Shape", 0},
};

// The position is the stored parameter value, so reordering these names would change the meaning
// of the defaults and of every preset's shape values.
constexpr const char* kShapeNames[] = {"Sine", "Ramp Down", "Ramp Up", "Square"};
// Has to equal the length of kShapeNames, which makeParameters reads up to this count.
constexpr int kNumShapes = 4;

// Has to name the same parameters as kShapeParams. It is constexpr because PresetPairArg picks an
// argument type with it at compile time; a shape missing here would be passed as a double where
// the preset maker reads an int.
constexpr bool IsShapeParam(int idx) {
  return idx == kTremoloShape || idx == kTimbreSweepShape || idx == kWaveSweepShape ||
         idx == kVibratoShape || idx == kPanoramaShape;
}

// One factory preset: its name and a value for every parameter, in index order.
struct PresetDef {
  const char* name;
  // Purely positional. A row with too many values does not compile, but one with too few is
  // silently filled with zeros at its end, so a new parameter needs a value at its place in each
  // row.
  double values[kNumQuillotoneParams];
};

constexpr double kVol = quillotone::kVolumeDefault;  // "default" and "Bling!" follow the setting

// Unlike in the tables above, each shape stands right after its rate. "Electric Piano" starts with
// volume 65, the envelope 0, 300, 70, 1500, then tremolo amount 0, rate 4 and shape 0.
constexpr PresetDef kFactoryPresets[] = {
    {"default",
     {kVol, 0, 0, 100, 700, 0, 1, 0, 50, 0, 0, 100, 4000, 0, 1, 1, 2, 0, 0.25, 2, 0, 4, 0, 0, 0.5, 0, 120, 0, 50, 0, 440}},
    {"Super Saw",
     {70, 0, 0, 100, 700, 0, 1, 0, 100, 0, 0, 100, 4000, 0, 1, 1, 1, 0, 0.25, 2, 0, 4, 0, 10, 0.5, 0, 120, 0, 50, 25, 440}},
    {"Electric Piano",
     {65, 0, 300, 70, 1500, 0, 4, 0, 100, 0, 1200, 40, 1000, 0, 4, 1, 2, 0, 0.25, 2, 0, 4, 0, 20, 3, 0, 120, 0, 50, 0, 440}},
    {"Percussion",
     {80, 0, 200, 0, 0, 0, 4, 0, 70, 0, 200, 0, 0, 0, 4, 1, 1.41, 0, 0.25, 2, 0, 4, 0, 0, 3, 0, 120, 0, 50, 0, 440}},
    {"Bell",
     {50, 0, 2000, 0, 2000, 0, 1, 0, 50, 0, 2000, 0, 2000, 0, 4, 1, 7, 0, 0.25, 2, 0, 0.2, 0, 0, 0.5, 0, 120, 0, 50, 0, 440}},
    {"Bling!",
     {kVol, 0, 338, 15, 197, 47, 4.46, 2, 50, 0, 0, 100, 2385, 0, 1, 1, 4.97, 0, 0.25, 2, 0, 4, 0, 0, 0.5, 0, 120, 180, 50, 10, 440}},
    {"Overlord",
     {25, 0, 4000, 100, 4000, 100, 10, 3, 100, 4000, 4000, 100, 4000, 100, 10, 3, 8, 100, 10, 3, 100, 10, 3, 100, 10, 3, 240, 30, 75, 25, 440}},
    {"Deep Dream",
     {70, 1200, 1200, 90, 2800, 0, 1, 0, 40, 600, 2000, 80, 500, 12, 10, 1, 6, 42, 0.25, 2, 40, 4, 0, 60, 0.5, 0, 120, 125, 94, 4, 440}},
    {"Freefall",
     {59, 2850, 2250, 85, 2985, 23, 3.33, 0, 59, 1435, 1450, 24, 2961, 1, 9, 0, 5.92, 26, 0.15, 1, 20, 6.9, 0, 9, 2, 2, 120, 168, 76, 5, 440}},
    {"Charged Water Drops",
     {80, 0, 0, 25, 940, 5, 1, 0, 50, 0, 0, 100, 4000, 0, 3, 1, 5.26, 87, 0.25, 2, 0, 6, 0, 4, 0.5, 0, 70, 350, 50, 20, 440}},
};
// Catches a preset added or removed without adjusting kNumPresets.
static_assert(sizeof(kFactoryPresets) / sizeof(kFactoryPresets[0]) == QuillotoneDemo::kNumPresets);

// The preset maker takes pairs of parameter index and value, and reads each
// value by its parameter's kind: an int for the shape (enum) parameters, a
// double for the others. Argument J of the pairs is index J / 2 for even J and
// that parameter's value for odd J.
template <size_t J>
auto PresetPairArg(const double* values) {
  // J = 0 passes index 0 and J = 1 passes values[0]; J = 2 and J = 3 do the same for parameter 1.
  constexpr size_t idx = J / 2;
  // The branches return different types, which auto accepts only because if constexpr discards the
  // ones not chosen.
  if constexpr (J % 2 == 0)
    return static_cast<int>(idx);
  else if constexpr (IsShapeParam(static_cast<int>(idx)))
    return static_cast<int>(values[idx]);
  else
    return values[idx];
}

// J runs from 0 to twice the parameter count less one, so the pack expands to an index and a value
// for each parameter in turn.
template <size_t... J>
void MakeFactoryPreset(IPluginBase& plug, const PresetDef& def, std::index_sequence<J...>) {
  // The count passed is of pairs, not of arguments, hence the division by 2.
  plug.MakePresetFromNamedParams(def.name, static_cast<int>(sizeof...(J) / 2),
                                 PresetPairArg<J>(def.values)...);
}

}  // namespace

void QuillotoneDemo::makeParameters() {
  for (const DoubleParamDef& d : kDoubleParams) {
    IParam* p = GetParam(d.idx);
    p->InitDouble(d.name, d.defaultVal, d.minVal, d.maxVal, d.step, d.label, "", 1.0);
    // mRateShape has to be set before this runs, as it is read here once per rate parameter.
    p->SetShape(d.isRate ? mRateShape : 1.0);
  }
  for (const EnumParamDef& e : kShapeParams) {
    IParam* p = GetParam(e.idx);
    p->InitEnum(e.name, e.defaultVal, kNumShapes, "", "");
    for (int v = 0; v < kNumShapes; ++v) p->SetDisplayText(v, kShapeNames[v]);
  }
}

// Call after makeParameters: the preset maker tells ints from doubles by the parameter's kind,
// which InitDouble and InitEnum establish there.
void QuillotoneDemo::makePresets() {
  for (const PresetDef& def : kFactoryPresets)
    MakeFactoryPreset(*this, def, std::make_index_sequence<2 * kNumQuillotoneParams>{});
}

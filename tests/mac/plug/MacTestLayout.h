#pragma once
// The test plug-in's editor size, control places and parameters, shared
// by the plug-in and the host tests that drive it.

// Editor size and the controls' places, shared with the host tests.
namespace MacTestLayout {
inline constexpr int kWidth = 400, kHeight = 300;
inline constexpr int kValueBox[4] = {20, 20, 120, 60};     // Gain, text entry
inline constexpr int kWaveBox[4] = {140, 20, 240, 60};     // Wave, popup menu
inline constexpr int kNoteBox[4] = {260, 20, 380, 60};     // free text
inline constexpr int kMenuBox[4] = {20, 80, 120, 120};     // menu with a submenu
inline constexpr int kSwatch[2] = {300, 200};              // top-left of the bundle image
inline constexpr int kSwatchSize = 8;
// The probe covers everything below y = 140 except the swatch.
inline constexpr int kProbeTop = 140;
}  // namespace MacTestLayout

enum MacTestParams {
  kGain = 0,     // double 0..100
  kWave,         // enum of 4
  kProbeX,       // double 0..1000: x of the last event at the probe
  kProbeY,       // double 0..1000
  kProbeEvent,   // int 0..4095: kind * 32 + L | R << 1 | S << 2 | C << 3 | A << 4
  kProbeValue,   // int 0..1000: wheel notches + 500, or key code
  kNoteLength,   // int 0..1000: length of the last free text
  kMenuResult,   // int 0..1000: which menu (1 top, 2 sub) * 100 + chosen index; 999 none
  kNumMacTestParams
};

enum ProbeEventKind { kEvDown = 1, kEvUp, kEvDrag, kEvDblClick, kEvWheel, kEvKey, kEvOver };


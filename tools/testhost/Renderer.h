#pragma once
// Renders a MIDI sequence through a plug-in in host blocks, as a DAW's
// offline bounce does: each block's events go to the plug-in first, with
// their offsets inside the block, then the block is processed.
#include "EffectDriver.h"
#include "TimedMidi.h"
#include "WavFile.h"

enum class ProcessMode { kReplacing, kDoubleReplacing, kAccumulating };

struct RenderSettings {
  double sampleRate = 44100.0;
  int blockSize = 512;
  int64_t frames = 0;
  ProcessMode mode = ProcessMode::kReplacing;
};

// The plug-in must be started (EffectDriver::Start) at the same rate.
// `processSeconds`, when given, receives the wall-clock time spent inside the
// plug-in's process calls alone (the host's own copying left out), so a
// render also measures how fast the plug-in runs.
WavData Render(EffectDriver& driver, const MidiSequence& midi, const RenderSettings& settings,
               double* processSeconds = nullptr);

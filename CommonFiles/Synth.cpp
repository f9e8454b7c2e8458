/*
 * Assigns notes to a pool of voices and mixes the sounding ones into one stereo frame at a time. A
 * note-on takes a free main voice, else a spare one, and refreshes that voice's settings before
 * starting it. Rendering visits voices only up to maxActiveVoice, which activation raises and each
 * pass over the voices resets to the highest index that sounded. hasActiveVoices lets silent
 * frames skip the voices, and settingsChanged carries edits to the voices already sounding.
 */
#include "Synth.h"

#include <algorithm>

namespace {
constexpr float kLowestNoteHz = 8.175799f;
constexpr double kSemitoneRatio = 1.059463094359;
}  // namespace

ISynth::ISynth() {
  masterGain.initalize(0.5f);
  initFreqTable();
  voices.reserve(24);
}

ISynth::~ISynth() {
  while (!voices.empty()) voices.pop_back();
}

void ISynth::initFreqTable() {
  noteFreqTable[0] = kLowestNoteHz;
  for (int i = 1; i < 128; ++i)
    noteFreqTable[i] = static_cast<float>(static_cast<double>(noteFreqTable[i - 1]) * kSemitoneRatio);
}

void ISynth::populateVoices() { installVoices(buildVoices(sampleRate)); }

ISynth::VoicePool ISynth::buildVoices(int rate) {
  VoicePool pool;
  pool.reserve(static_cast<size_t>(std::max(0, maxVoices)));
  for (int i = 0; i < maxVoices; ++i) pool.push_back(makeVoice(rate));
  return pool;
}

void ISynth::installVoices(VoicePool&& pool) {
  voices.swap(pool);
  hasActiveVoices = false;
  // The new voices were built with the current settings, so nothing is left to push.
  settingsChanged = false;
  maxActiveVoice = 0;
}

void ISynth::updateVoice(IVoice* voice) { voice->ampEnv.updateFromSettings(ampEnvSettings, sampleRate); }

void ISynth::activateVoice(int index, int note, int velocity) {
  if (index < 0 || index >= static_cast<int>(voices.size())) return;
  // As unsigned, a negative note becomes huge, so one comparison rejects both -1 and 128.
  if (static_cast<unsigned>(note) > 127u) return;
  IVoice* voice = voices[static_cast<size_t>(index)].get();
  updateVoice(voice);
  voice->activate(noteFreqTable[note], note, velocity);
  maxActiveVoice = std::max(maxActiveVoice, index);
}

void ISynth::beginAttack(int note, int velocity) {
  if (static_cast<unsigned>(note) > 127u || velocity < 1) return;
  // The scans below assume the whole pool.
  if (!poolReady()) return;
  hasActiveVoices = true;

  // The same note struck again: its sounding voice fades out and the note
  // restarts on another voice.
  bool retriggerFreedMainVoice = false;
  for (int i = 0; i <= maxActiveVoice; ++i) {
    IVoice* voice = voices[static_cast<size_t>(i)].get();
    if (!voice->ampEnv.isDone() && voice->note == note) {
      voice->beginRelease();
      voice->ampEnv.beginFinish();
      // Only a main voice counts here; a fading spare voice would leave no main one free.
      if (i < numVoices) retriggerFreedMainVoice = true;
    }
  }

  for (int i = 0; i < numVoices; ++i) {
    if (voices[static_cast<size_t>(i)]->ampEnv.isDone()) {
      activateVoice(i, note, velocity);
      return;
    }
  }

  // Reached only with every main voice busy, so the note sounds on a spare, such as index 16,
  // while a main voice fades.
  for (int i = numVoices; i < maxVoices; ++i) {
    if (!voices[static_cast<size_t>(i)]->ampEnv.isDone()) continue;
    activateVoice(i, note, velocity);
    // One main voice must make room again, unless the retrigger has already
    // put one into its fade (stealing another would cut an unrelated note).
    if (retriggerFreedMainVoice) return;
    for (int m = 0; m < numVoices; ++m) {
      Envelope& env = voices[static_cast<size_t>(m)]->ampEnv;
      if (env.getStage() == kEnvRelease) {
        env.beginFinish();
        return;
      }
    }
    voices[0]->ampEnv.beginFinish();
    return;
  }

  // Every voice busy: the note is dropped, releasing spare voices hurry up.
  for (int i = numVoices; i < maxVoices; ++i) {
    Envelope& env = voices[static_cast<size_t>(i)]->ampEnv;
    if (env.getStage() == kEnvRelease) env.beginFinish();
  }
}

void ISynth::beginRelease(int note) {
  if (static_cast<unsigned>(note) > 127u) return;
  for (auto& voice : voices) {
    // A voice already in its finishing fade keeps it; a free voice may still carry this note
    // number.
    if (voice->note == note && !voice->ampEnv.isDone() && voice->ampEnv.getStage() != kEnvFinish)
      voice->beginRelease();
  }
}

void ISynth::processActiveVoices(double* left, double* right) {
  int highest = 0;
  const int last = std::min(maxActiveVoice, static_cast<int>(voices.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    IVoice* voice = voices[static_cast<size_t>(i)].get();
    if (voice->ampEnv.isDone()) continue;
    hasActiveVoices = true;
    // Free voices miss this push, but activateVoice updates them before they sound.
    if (settingsChanged) updateVoice(voice);
    voice->processVoice(left, right);
    highest = i;
  }
  maxActiveVoice = highest;
}

void ISynth::process(double* left, double* right) {
  *left = 0.0;
  *right = 0.0;
  if (hasActiveVoices) {
    updateSynthComponents();
    // Cleared first because processActiveVoices sets it again when it finds a sounding voice; if
    // it finds none, the next frame skips the voices.
    hasActiveVoices = false;
    processActiveVoices(left, right);
    settingsChanged = false;
  }
  // Runs in silence too, so a delay can ring out after the last voice ends.
  afterEffects(left, right);
  *left *= masterGain.level;
  *right *= masterGain.level;
}

void ISynth::processBlock(double* left, double* right, int frames) {
  for (int i = 0; i < frames; ++i) process(&left[i], &right[i]);
}

void ISynth::processBuffers(double* left, double* right, int frames) {
  for (int done = 0; done < frames;) {
    const int n = std::min(kMaxBlockFrames, frames - done);
    processBlock(left + done, right + done, n);
    done += n;
  }
}

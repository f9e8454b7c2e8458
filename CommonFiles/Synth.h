#pragma once
#include <memory>
#include <vector>

#include "Envelope.h"
#include "GradualSetting.h"
#include "SoundObject.h"
#include "Voice.h"

// Polyphony framework: a pool of 16 main voices and 8 spare voices (a note
// takes a spare voice only when every main voice is busy, while one busy main
// voice fades out over 5 ms to become free). Renders one stereo frame per
// process call: the voices, the after-effects, then the master gain.
class ISynth : public ISoundObject {
 public:
  double webOutL = 0.0;
  double webOutR = 0.0;
  // The pool; index order is priority order.
  std::vector<std::unique_ptr<IVoice>> voices;
  int maxActiveVoice = 0;
  int sampleRate = 0;
  bool hasActiveVoices = false;
  bool settingsChanged = true;
  int numVoices = 16;
  int numSpareVoices = 8;
  int maxVoices = 24;
  float noteFreqTable[128];
  GradualSetting masterGain;
  ASDREnvSettings ampEnvSettings{0, 0, 1.0f, 0};

  ISynth();
  ~ISynth() override;

  virtual void prepareForPlay(int rate) { sampleRate = rate; }
  // Note-on with voice allocation and stealing; ignored before the pool is
  // built, for notes outside 0..127 and for velocities below 1.
  virtual void beginAttack(int note, int velocity);
  virtual void beginRelease(int note);
  virtual void setFineTuning440(float hz) = 0;
  virtual void pitchBend(float octaves) = 0;
  using VoicePool = std::vector<std::unique_ptr<IVoice>>;
  // Replaces every voice by maxVoices new ones at the synthesizer's rate.
  virtual void populateVoices();
  // One new voice at `rate` with the current settings; called while a pool
  // is built, outside the audio path.
  virtual std::unique_ptr<IVoice> makeVoice(int rate) = 0;
  // Per-frame advance of components shared by the voices.
  virtual void updateSynthComponents() = 0;
  virtual void afterEffects(double* left, double* right) = 0;
  // Pushes the synthesizer's settings into one voice.
  virtual void updateVoice(IVoice* voice);
  virtual void processActiveVoices(double* left, double* right);

  void initFreqTable();
  void activateVoice(int index, int note, int velocity);
  // One stereo frame, overwriting both samples.
  void process(double* left, double* right);
  // `frames` frames into two arrays, in blocks of at most kMaxBlockFrames,
  // with the same result as one process call per frame.
  void processBuffers(double* left, double* right, int frames);
  void processForWeb() { process(&webOutL, &webOutR); }

  // The longest block processBuffers hands on at once: long enough for the
  // vector kernels, short enough to keep each block's working set in cache.
  static constexpr int kMaxBlockFrames = 64;

 protected:
  // One block of 1..kMaxBlockFrames frames. A synthesizer that renders
  // blocks faster overrides it; the result must equal frame-by-frame process.
  virtual void processBlock(double* left, double* right, int frames);

  bool poolReady() const { return static_cast<int>(voices.size()) >= maxVoices; }
  // A whole pool built aside: when an allocation fails the current pool and
  // every other field stay as they were.
  VoicePool buildVoices(int rate);
  // The pool from buildVoices in place of the current one (sounding notes
  // end); allocates nothing.
  void installVoices(VoicePool&& pool);
};

#pragma once

// Attack-decay-sustain-release settings; times in milliseconds.
struct ASDREnvSettings {
  int attackMs;
  int decayMs;
  float sustain;
  int releaseMs;
};

enum EnvelopeStage {
  kEnvAttack = 0,
  kEnvDecay = 1,
  kEnvSustain = 2,
  kEnvRelease = 3,
  kEnvFinish = 4,
  kEnvDone = 5
};

// Linear ADSR envelope advanced one sample per call, with an extra finish
// stage: a fixed 5 ms fade to silence used to free a voice quickly.
// Durations are (possibly fractional) sample counts.
class Envelope {
 public:
  int stage = kEnvDone;
  float level = 0.0f;
  float attackSamples = 0.0f;
  float decaySamples = 0.0f;
  float sustain = 1.0f;
  float releaseSamples = 0.0f;
  float releaseStartLevel = 0.0f;
  float finishSamples = 0.0f;
  float finishStartLevel = 0.0f;

  void updateFromSettings(ASDREnvSettings s, int sampleRate);
  void setAttack(float ms, int sampleRate);
  void setDecay(float ms, int sampleRate);
  void setRelease(float ms, int sampleRate);
  void setSustain(float s) { sustain = s; }

  void prepareForPlay() {
    stage = kEnvDone;
    level = 0.0f;
  }
  // The level is not reset: owners call prepareForPlay first.
  void beginAttack() { stage = kEnvAttack; }
  void beginRelease() {
    stage = kEnvRelease;
    releaseStartLevel = level;
  }
  void beginFinish() {
    stage = kEnvFinish;
    finishStartLevel = level;
  }

  // Advances one sample and returns the new level (0..1). Every voice calls
  // it twice per sample, hence defined in this header.
  float getLinAndInc();
  float getExpAndInc();
  float getLogAndInc();
  // The levels of `samples` calls of getLinAndInc, and the state they leave:
  // a voice takes a block of levels at once, the steady stretches of a
  // stage without the per-call dispatch.
  void getLinAndIncInto(float* levels, int samples);
  // Where the envelope sustains a level other than 0, what any number of
  // getLinAndInc calls leave it and give (the level), taken at once: true.
  // Otherwise false, and nothing changes.
  bool holdSustain();
  float getLin() const { return level; }
  bool isDone() const { return stage == kEnvDone; }
  int getStage() const { return stage; }
  // Whether the next `samples` calls of getLinAndInc surely leave the
  // envelope sounding (false whenever that is not plain: it may end).
  bool soundsThrough(int samples) const;

 private:
  void setFinishFromRate(int sampleRate);
  float enterDecay();
  float enterSustain();
  float end();
  // One step of a straight line from startLevel to 0 over `samples`.
  float fadeOut(float startLevel, float samples);
};

inline float Envelope::fadeOut(float startLevel, float samples) {
  if (level <= 0.0f || samples <= 0.0f) return end();
  const float next = level - startLevel / samples;
  // A fade restarted again and again (a voice stolen on every sample of a
  // burst) starts from ever smaller levels, until its step rounds to nothing
  // and the level would hold for ever, keeping the voice busy: a step that
  // no longer lowers the level ends the fade.
  if (next <= 0.0f || !(next < level)) return end();
  level = next;
  return level;
}

inline float Envelope::getLinAndInc() {
  switch (stage) {
    case kEnvAttack:
      if (level >= 1.0f || attackSamples <= 0.0f) return enterDecay();
      level = static_cast<float>(level + 1.0 / attackSamples);
      if (level >= 1.0f) return enterDecay();
      return level;
    case kEnvDecay:
      if (sustain >= level || decaySamples <= 0.0f) return enterSustain();
      level = static_cast<float>(level - (1.0 - sustain) / decaySamples);
      if (sustain >= level) return enterSustain();
      return level;
    case kEnvSustain:
      if (sustain == 0.0f) return end();
      level = sustain;
      return level;
    case kEnvRelease:
      return fadeOut(releaseStartLevel, releaseSamples);
    case kEnvFinish:
      return fadeOut(finishStartLevel, finishSamples);
    case kEnvDone:
      return end();
    default:
      return level;
  }
}

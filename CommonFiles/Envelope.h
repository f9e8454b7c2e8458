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

  // Advances one sample and returns the new level (0..1).
  float getLinAndInc();
  float getExpAndInc();
  float getLogAndInc();
  float getLin() const { return level; }
  bool isDone() const { return stage == kEnvDone; }
  int getStage() const { return stage; }

 private:
  void setFinishFromRate(int sampleRate);
  float enterDecay();
  float enterSustain();
  float end();
};

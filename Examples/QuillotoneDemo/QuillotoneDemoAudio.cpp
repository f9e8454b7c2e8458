// The audio loop, the MIDI the instrument acts on, its reset, and the mapping
// of every parameter onto the sound engine.
#include <cmath>

#include "DenormalFlush.h"
#include "QuillotoneDemo.h"
#include "QuillotoneDemoParams.h"

namespace {
// Envelope stages are the parameter's time plus 5 ms, in whole milliseconds,
// so even a time of 0 fades in and out without a click.
int EnvelopeMs(double v) { return static_cast<int>(v + 5.0); }
// Percent parameters become fractions 0..1.
float Fraction(double v) { return static_cast<float>(v / 100.0); }
// Rates hosts run at lie well inside these. Far above, the delay alone
// would ask for gigabytes; far below, glides and envelopes shrink to
// nothing.
constexpr double kLowestSampleRate = 1000.0, kHighestSampleRate = 768000.0;
// The engine takes whole sample rates; 0 means no usable rate, and the
// instrument stays silent until it gets one.
int EngineSampleRate(double sampleRate) {
  if (!(sampleRate >= kLowestSampleRate && sampleRate <= kHighestSampleRate)) return 0;  // also NaN
  return static_cast<int>(sampleRate);
}
// LFO index of each modulation section.
constexpr int kTremoloLFO = 0, kTimbreSweepLFO = 1, kWaveSweepLFO = 2, kVibratoLFO = 3,
              kPanoramaLFO = 4;
}  // namespace

void QuillotoneDemo::ProcessMidiMsg(IMidiMsg* pMsg) {
  if (!pMsg) return;
  switch (pMsg->StatusMsg()) {
    case IMidiMsg::kStatusNoteOff:
    case IMidiMsg::kStatusNoteOn:
    case IMidiMsg::kStatusPitchWheel:
      if (!mMidiQueue.Add(pMsg)) mMidiOverflow.Keep(*pMsg);
      break;
    default:
      break;  // every other message is ignored, on any channel
  }
}

void QuillotoneDemo::handleMidiMsg(const IMidiMsg& msg) {
  switch (msg.StatusMsg()) {
    case IMidiMsg::kStatusNoteOff:
      if (mVoicesBuilt) mSynth.beginRelease(msg.NoteNumber());
      break;
    case IMidiMsg::kStatusNoteOn:
      if (!mVoicesBuilt) break;
      // A note on with velocity 0 is how many MIDI sources send a note off.
      if (msg.Velocity() == 0)
        mSynth.beginRelease(msg.NoteNumber());
      else
        mSynth.beginAttack(msg.NoteNumber(), msg.Velocity());
      break;
    case IMidiMsg::kStatusPitchWheel:
      mSynth.pitchBend(static_cast<float>(msg.PitchWheel()));
      break;
    default:
      break;
  }
}

void QuillotoneDemo::ProcessDoubleReplacing(double** /*inputs*/, double** outputs, int nFrames) {
  // Decaying tails and glides would otherwise run into denormals.
  ScopedFlushDenormals flushDenormals;
  double* outL = outputs[0];
  double* outR = outputs[1];
  // The engine renders runs of frames; each run ends where the next message
  // is due, so every message still acts on its own frame. Offsets belong to
  // the host's block: a message stamped at or past its end acts at its last
  // frame (one stamped before it at its first), so nothing waits in the queue
  // for a later block; the last frame therefore runs on its own. A long host
  // block comes in pieces, and only the last piece ends it.
  for (int s = 0; s < nFrames;) {
    const bool lastFrame = s == nFrames - 1;
    const bool blockEnd = lastFrame && EndsHostBlock();
    while (!mMidiQueue.IsEmpty() && (blockEnd || mMidiQueue.Peek()->mOffset <= s)) {
      handleMidiMsg(*mMidiQueue.Peek());
      mMidiQueue.Remove();
    }
    if (blockEnd) mMidiOverflow.Replay([this](const IMidiMsg& msg) { handleMidiMsg(msg); });
    int end = lastFrame ? nFrames : nFrames - 1;
    if (!mMidiQueue.IsEmpty() && mMidiQueue.Peek()->mOffset < end) end = mMidiQueue.Peek()->mOffset;
    const int n = end - s;
    // Before the first reset the voice pool does not exist: silence.
    if (mVoicesBuilt) {
      mSynth.processBuffers(outL + s, outR + s, n);
    } else {
      for (int i = s; i < end; ++i) outL[i] = outR[i] = 0.0;
    }
    for (int i = s; i < end; ++i) mScopeBuffer.addFrame(outL[i], outR[i]);
    s = end;
  }
  if (nFrames > 0) mMidiQueue.Flush(nFrames);
}

void QuillotoneDemo::Reset() {
  KitMutexLock lock(mMutex);
  // Sized here, off the audio thread, for the largest burst a block may
  // bring, whatever the block size: delivering events never allocates.
  mMidiQueue.ResizeFixed(kMidiBurstBound);
  const int rate = EngineSampleRate(GetSampleRate());
  // Rebuilding the voices ends every sounding note. When an allocation
  // fails the engine stays as it was and the failure goes on to the caller.
  if (rate > 0) mSynth.prepareForPlay(rate);
  mVoicesBuilt = rate > 0;
  // The rebuilt engine takes every current value again (the delay converts its
  // time at the new rate).
  for (int i = 0; i < NParams(); ++i) OnParamChange(i);
}

void QuillotoneDemo::OnParamChange(int paramIdx) {
  KitMutexLock lock(mMutex);
  IParam* param = GetParam(paramIdx);
  if (!param || paramIdx >= kNumQuillotoneParams) return;
  const double v = param->Value();
  DSFSynthSettings& s = mSynth.settings;

  switch (paramIdx) {
    case kVolume: mSynth.setMasterGain(static_cast<float>(v / 200.0)); break;
    case kVolEnvAtk: mSynth.ampEnvSettings.attackMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kVolEnvDec: mSynth.ampEnvSettings.decayMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kVolEnvSus: mSynth.ampEnvSettings.sustain = Fraction(v); mSynth.settingsChanged = true; break;
    case kVolEnvRel: mSynth.ampEnvSettings.releaseMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kTremoloAmount: mSynth.setLFOAmount(kTremoloLFO, Fraction(v)); break;
    case kTremoloRate: mSynth.setLFOCyclesPerBeat(kTremoloLFO, static_cast<float>(v)); break;
    case kTremoloShape: mSynth.lfo[kTremoloLFO].setWaveform(static_cast<LFOWaveform>(static_cast<int>(v))); break;
    case kTimbre: s.brightness = static_cast<float>(v / 100.0 * 0.99); mSynth.settingsChanged = true; break;
    case kTimbreEnvAtk: s.modEnv.attackMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kTimbreEnvDec: s.modEnv.decayMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kTimbreEnvSus: s.modEnv.sustain = Fraction(v); mSynth.settingsChanged = true; break;
    case kTimbreEnvRel: s.modEnv.releaseMs = EnvelopeMs(v); mSynth.settingsChanged = true; break;
    case kTimbreSweepAmount: mSynth.setLFOAmount(kTimbreSweepLFO, Fraction(v)); break;
    case kTimbreSweepRate: mSynth.setLFOCyclesPerBeat(kTimbreSweepLFO, static_cast<float>(v)); break;
    case kTimbreSweepShape: mSynth.lfo[kTimbreSweepLFO].setWaveform(static_cast<LFOWaveform>(static_cast<int>(v))); break;
    case kWaveform: s.modToCarrierRatio = static_cast<float>(v); mSynth.settingsChanged = true; break;
    case kWaveSweepAmount: mSynth.setLFOAmount(kWaveSweepLFO, Fraction(v)); break;
    case kWaveSweepRate: mSynth.setLFOCyclesPerBeat(kWaveSweepLFO, static_cast<float>(v)); break;
    case kWaveSweepShape: mSynth.lfo[kWaveSweepLFO].setWaveform(static_cast<LFOWaveform>(static_cast<int>(v))); break;
    case kVibratoAmount: mSynth.setLFOAmount(kVibratoLFO, Fraction(v)); break;
    case kVibratoRate: mSynth.setLFOCyclesPerBeat(kVibratoLFO, static_cast<float>(v)); break;
    case kVibratoShape: mSynth.lfo[kVibratoLFO].setWaveform(static_cast<LFOWaveform>(static_cast<int>(v))); break;
    case kPanoramaAmount: mSynth.setLFOAmount(kPanoramaLFO, Fraction(v)); break;
    case kPanoramaRate: mSynth.setLFOCyclesPerBeat(kPanoramaLFO, static_cast<float>(v)); break;
    case kPanoramaShape: mSynth.lfo[kPanoramaLFO].setWaveform(static_cast<LFOWaveform>(static_cast<int>(v))); break;
    case kTempo: mSynth.setTempoBpm(static_cast<float>(v)); break;
    case kDelayTime: mSynth.delay.setDelay_mSec(static_cast<float>(v)); break;
    case kDelayFeedback: mSynth.delay.setFeedback(Fraction(v)); break;
    case kUnison: s.detuneCents = static_cast<float>(0.5 * v); mSynth.settingsChanged = true; break;
    case kFineTuning: mSynth.setFineTuning440(static_cast<float>(v)); break;
    default: break;
  }

  if (IGraphicsBase* gui = GetGUI()) gui->SetParameterFromPlug(paramIdx, v, false);
}

/*
 * Turns queued MIDI messages into two constant-level outputs and records the calls it receives for
 * the tests to read. A message waits in mMidiQueue from ProcessMidiMsg until
 * ProcessDoubleReplacing reaches its offset. The level it sets lasts across blocks until the
 * matching release or a Reset.
 */
#include "TestSynth.h"

namespace {
constexpr int kVersion = 0x10203;
}

TestSynth::TestSynth(IPluginInstanceInfo info)
    : IPluginVST(info, kNumParams, "0-1 0-2", kNumPresets, "QD Test Synth", "QD Test Product",
                 "QD Tests", kVersion, VstFourCC('Q', 'd', 'T', 'p'), VstFourCC('Q', 'd', 'T', 's'), 0,
                 true, true, true),
      mMidiQueue(1024) {
  GetParam(kGain)->InitDouble("Gain", 50.0, 0.0, 100.0, 0.1, "%");
  GetParam(kRate)->InitDouble("Rate", 1.0, 0.1, 10.0, 0.01, "Hz", "", 3.0);
  GetParam(kMode)->InitEnum("Mode", 0, 4);
  GetParam(kMode)->SetDisplayText(0, "Sine");
  GetParam(kMode)->SetDisplayText(1, "Ramp Down");
  GetParam(kMode)->SetDisplayText(2, "Ramp Up");
  GetParam(kMode)->SetDisplayText(3, "Square");
  GetParam(kBypass)->InitBool("Bypass", false);
  GetParam(kVoices)->InitInt("Voices", 4, 1, 16, "voices");
  GetParam(kTempo)->InitDouble("Tempo", 120.0, 60.0, 240.0, 1.0, "bpm");

  MakePresetFromNamedParams("Init", 0);
  // The values follow the order of EParams: Gain 100, Rate 2.5, Mode 3, Bypass 1, Voices 8, Tempo
  // 90. Reordering the enum means reordering these too.
  MakePreset("Loud", 100.0, 2.5, 3, 1, 8, 90.0);
  // The 2 is the number of index and value pairs that follow.
  MakePresetFromNamedParams("Square", 2, kMode, 3, kGain, 25.0);
}

void TestSynth::Reset() {
  KitMutexLock lock(mMutex);
  ++mResetCount;
  mMidiQueue.Resize(GetBlockSize());
  mLevel = 0.0;
  mNote = -1;
}

void TestSynth::OnParamChange(int paramIdx) {
  KitMutexLock lock(mMutex);
  // The log keeps the first kMaxLogged entries while the count goes on, so a count may exceed what
  // can be read from the log.
  if (mParamChangeCount < kMaxLogged) mParamChangeLog[mParamChangeCount] = paramIdx;
  ++mParamChangeCount;
}

void TestSynth::OnActivate(bool active) {
  KitMutexLock lock(mMutex);
  if (active) ++mActivateCount;
}

void TestSynth::ProcessMidiMsg(IMidiMsg* pMsg) {
  if (mMidiCount < kMaxLogged) mMidiLog[mMidiCount] = *pMsg;
  ++mMidiCount;
  mMidiQueue.Add(pMsg);
}

void TestSynth::ProcessSysEx(ISysEx* pSysEx) {
  ++mSysExCount;
  mLastSysEx = *pSysEx;
}

void TestSynth::ProcessDoubleReplacing(double**, double** outputs, int nFrames) {
  ++mProcessCount;
  const double gain = GetParam(kGain)->Value() / 100.0;
  for (int s = 0; s < nFrames; ++s) {
    // Every message due by this frame acts before the frame is computed, so a note at offset 100
    // is heard in frame 100 itself.
    while (!mMidiQueue.IsEmpty() && mMidiQueue.Peek()->mOffset <= s) {
      const IMidiMsg* msg = mMidiQueue.Peek();
      // A note-on of velocity 0 fails this test and is handled below as a release. Only the latest
      // note can be released: after on 60, on 64, off 60, note 64 still sounds.
      if (msg->StatusMsg() == IMidiMsg::kStatusNoteOn && msg->Velocity() > 0) {
        mNote = msg->NoteNumber();
        mLevel = msg->Velocity() / 127.0;
      } else if ((msg->StatusMsg() == IMidiMsg::kStatusNoteOff ||
                  msg->StatusMsg() == IMidiMsg::kStatusNoteOn) &&
                 msg->NoteNumber() == mNote) {
        mNote = -1;
        mLevel = 0.0;
      }
      mMidiQueue.Remove();
    }
    const double v = mLevel * gain;
    outputs[0][s] = v;
    outputs[1][s] = -0.5 * v;
  }
  mMidiQueue.Flush(nFrames);
}

// The services the plug-in asks of its host, seen from the host callback.
#include <gtest/gtest.h>

#include <string>

#include "RecordingHost.h"

namespace {

struct HostCase {
  const char* product;
  EHost expected;
};

TEST(HostServices, IdentifiesTheHostFromItsProductName) {
  // 250 letters and the 6 of the fragment make 256 characters; cut to 255, the name ends in
  // "reape" and matches nothing.
  const std::string longName = std::string(250, 'a') + "reaper";  // the fragment ends past 255
  const HostCase cases[] = {
      {"REAPER", kHostReaper},                    // case does not matter
      {"Cakewalk SONAR X3", kHostSonar},          // the fragment, not the display name
      {"PreSonus Studio One", kHostStudioOne},
      {"Cubase with Nuendo inside", kHostCubase},  // the earlier fragment wins
      {"Pro Tools", kHostUnknown},                // "protools" has no blank
      {"Deliverance", kHostAbletonLive},          // "live" inside a longer word
      {"Bitwig Studio", kHostUnknown},
      {"", kHostUnknown},
      {longName.c_str(), kHostUnknown},
  };
  for (const HostCase& c : cases) {
    // A new host for each case, because the plug-in keeps the first answer it gets.
    RecordingHost host;
    host.mProductString = c.product;
    host.Dispatch(effOpen);
    EXPECT_EQ(host.Plug()->GetHost(), c.expected) << c.product;
    // Identified once: asking again calls the host no more.
    const int asked = host.Count(audioMasterGetProductString);
    EXPECT_EQ(asked, 1) << c.product;
    host.Plug()->GetHost();
    host.Dispatch(effOpen);
    EXPECT_EQ(host.Count(audioMasterGetProductString), 1) << c.product;
  }
}

TEST(HostServices, HostThatFillsTheWholeProductBufferIsReadBounded) {
  RecordingHost host;
  host.mProductString = std::string(300, 'z');
  host.mFillProductBuffer = true;
  host.Dispatch(effOpen);
  EXPECT_EQ(host.Plug()->GetHost(), kHostUnknown);
}

TEST(HostServices, HostVersionIsAskedOnlyForANamedHost) {
  {
    RecordingHost host;
    host.mProductString = "Reaper";
    host.mVendorVersion = 50203;
    host.Dispatch(effOpen);
    // The host's decimal 50203 means 5, 2 and 3, each of which gets a byte of its own: 0x050203.
    // Passing true turns the bytes back into decimal pairs, 5 * 10000 + 2 * 100 + 3.
    EXPECT_EQ(host.Plug()->GetHostVersion(false), 0x50203);
    EXPECT_EQ(host.Plug()->GetHostVersion(true), 50203);
    // Both forms come from one request to the host.
    EXPECT_EQ(host.Count(audioMasterGetVendorVersion), 1);
  }
  {
    RecordingHost host;
    host.mProductString = "";
    host.mVendorVersion = 50203;
    host.Dispatch(effOpen);
    EXPECT_EQ(host.Plug()->GetHostVersion(false), 0);
    // The host would have answered 50203, but with no product name it is never asked.
    EXPECT_EQ(host.Count(audioMasterGetVendorVersion), 0);
  }
}

TEST(HostServices, EditGesturesAndAutomationReachTheHost) {
  RecordingHost host;
  host.Start();
  // Drops the calls made while starting, so the indexes into mCalls below begin with the gesture.
  host.ClearCalls();
  IPluginVST* plug = host.Plug();
  plug->BeginInformHostOfParamChange(3);
  plug->SetParameterFromGUI(3, 0.3);  // "Vol Env Sus": snaps to 30, the host hears 0.3
  plug->EndInformHostOfParamChange(3);

  // The order matters as much as the number: the value has to arrive between the begin and the end
  // of the edit.
  ASSERT_EQ(host.mCalls.size(), 3u);
  EXPECT_EQ(host.mCalls[0].opcode, audioMasterBeginEdit);
  EXPECT_EQ(host.mCalls[0].index, 3);
  EXPECT_EQ(host.mCalls[1].opcode, audioMasterAutomate);
  EXPECT_EQ(host.mCalls[1].index, 3);
  EXPECT_FLOAT_EQ(host.mCalls[1].opt, 0.3f);
  EXPECT_EQ(host.mCalls[2].opcode, audioMasterEndEdit);
  EXPECT_EQ(host.mCalls[2].index, 3);
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 3), 0.3f);

  // A value from the host itself is not reported back to it.
  host.ClearCalls();
  host.Effect()->setParameter(host.Effect(), 3, 0.5f);
  EXPECT_EQ(host.Count(audioMasterAutomate), 0);
}

TEST(HostServices, TimeInfoTakesOnlyWhatTheHostFlagsValid) {
  RecordingHost host;
  IPluginVST* plug = host.Plug();
  // A reference to the host's own record, so each later assignment to t changes what the plug-in
  // is told next.
  VstTimeInfo& t = host.mTimeInfo;
  t.samplePos = 1023.5;
  t.ppqPos = 8.0;
  t.tempo = 0.0;  // flagged valid below but not positive
  t.barStartPos = 4.0;
  t.cycleStartPos = 1.0;
  t.cycleEndPos = 9.0;
  t.timeSigNumerator = 0;  // flagged valid but not positive
  t.timeSigDenominator = 4;
  t.flags = kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid |
            kVstTransportPlaying;

  ITimeInfo info;
  // Values unlike the host's, so that a field left alone can be told from one written.
  info.mTempo = 99.0;
  info.mNumerator = 7;
  info.mDenominator = 8;
  plug->GetTime(&info);
  EXPECT_EQ(host.mCalls.back().opcode, audioMasterGetTime);
  EXPECT_EQ(host.mCalls.back().value, 0x3e00);
  EXPECT_DOUBLE_EQ(info.mSamplePos, 1023.5);
  EXPECT_DOUBLE_EQ(info.mPPQPos, 8.0);
  EXPECT_DOUBLE_EQ(info.mTempo, 99.0);
  EXPECT_DOUBLE_EQ(info.mLastBar, 4.0);
  EXPECT_DOUBLE_EQ(info.mCycleStart, 1.0);
  EXPECT_DOUBLE_EQ(info.mCycleEnd, 9.0);
  // The signature is taken as a pair or not at all: the host's 4 is usable, but its numerator of 0
  // rejects both, leaving 7/8 and not 7/4.
  EXPECT_EQ(info.mNumerator, 7);
  EXPECT_EQ(info.mDenominator, 8);
  EXPECT_TRUE(info.mTransportIsRunning);
  EXPECT_FALSE(info.mTransportLoopEnabled);

  // Starting at -1 shows that both are written. Unlike GetTime, GetTimeSig passes the host's
  // numerator of 0 through.
  int num = -1, den = -1;
  plug->GetTimeSig(&num, &den);
  EXPECT_EQ(host.mCalls.back().value, kVstTimeSigValid);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(den, 4);

  // 1023.5 is rounded, where cutting it off would give 1023; a negative position becomes 0.
  EXPECT_EQ(plug->GetSamplePos(), 1024);
  EXPECT_EQ(host.mCalls.back().value, 0);
  t.samplePos = -5.0;
  EXPECT_EQ(plug->GetSamplePos(), 0);

  t.tempo = 120.0;
  t.flags = kVstPpqPosValid;
  // The record does hold 120 here, but without its flag the getter answers 0.
  EXPECT_DOUBLE_EQ(plug->GetTempo(), 0.0);  // tempo not flagged valid
  EXPECT_EQ(host.mCalls.back().value, kVstTempoValid);
  t.flags = kVstTempoValid;
  EXPECT_DOUBLE_EQ(plug->GetTempo(), 120.0);

  // Nothing valid, or no record at all: nothing written.
  ITimeInfo untouched;
  untouched.mSamplePos = 3.0;
  t.flags = kVstTransportPlaying;
  // The playing flag alone does not count as valid data, so even the transport state stays as it
  // was.
  plug->GetTime(&untouched);
  EXPECT_DOUBLE_EQ(untouched.mSamplePos, 3.0);
  EXPECT_FALSE(untouched.mTransportIsRunning);
  // With no record from the host, the single getters fall back to 0 while GetTime keeps the
  // caller's values.
  host.mAnswerTimeInfo = false;
  plug->GetTime(&untouched);
  EXPECT_DOUBLE_EQ(untouched.mSamplePos, 3.0);
  EXPECT_EQ(plug->GetSamplePos(), 0);
  EXPECT_DOUBLE_EQ(plug->GetTempo(), 0.0);
}

TEST(HostServices, OfflineRenderingIsTheHostsOfflineProcessLevel) {
  RecordingHost host;
  const struct {
    int level;
    bool offline;
  } cases[] = {{kVstProcessLevelOffline, true},
               {kVstProcessLevelRealtime, false},
               {kVstProcessLevelPrefetch, false},
               {kVstProcessLevelUnknown, false}};
  for (const auto& c : cases) {
    // The same plug-in is asked under each level in turn, so an answer remembered from an earlier
    // case would fail.
    host.mProcessLevel = c.level;
    EXPECT_EQ(host.Plug()->IsRenderingOffline(), c.offline) << c.level;
  }
}

TEST(HostServices, MidiAndSysExGoToTheHostAsOneEventEach) {
  RecordingHost host;
  IMidiMsg noteOn(5, 0x90, 60, 100);
  EXPECT_TRUE(host.Plug()->SendMidiMsg(&noteOn));
  ASSERT_EQ(host.mMidiEvents.size(), 1u);
  const VstMidiEvent& m = host.mMidiEvents[0];
  EXPECT_EQ(m.type, kVstMidiType);
  EXPECT_EQ(m.byteSize, 32);
  EXPECT_EQ(m.deltaFrames, 5);
  // midiData holds plain chars, which may be signed: without the cast, 0x90 would compare as -112.
  EXPECT_EQ(static_cast<uint8_t>(m.midiData[0]), 0x90);
  EXPECT_EQ(m.midiData[1], 60);
  EXPECT_EQ(m.midiData[2], 100);
  EXPECT_EQ(m.midiData[3], 0);
  EXPECT_EQ(m.flags, 0);
  EXPECT_EQ(m.noteLength, 0);

  const uint8_t bytes[] = {0xF0, 0x7E, 0x7F, 0xF7};
  ISysEx sysex(7, bytes, 4);
  EXPECT_TRUE(host.Plug()->SendSysEx(&sysex));
  ASSERT_EQ(host.mSysExEvents.size(), 1u);
  const VstMidiSysexEvent& s = host.mSysExEvents[0];
  EXPECT_EQ(s.type, kVstSysExType);
  EXPECT_EQ(s.byteSize, 48);
  EXPECT_EQ(s.deltaFrames, 7);
  EXPECT_EQ(s.dumpBytes, 4);
  // Compares addresses, not contents: the event points at the caller's own buffer, which must
  // therefore outlive the send.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(s.sysexDump), bytes);

  // A host that refuses events makes every send fail; nothing is retried.
  host.mProcessEventsAnswer = 0;
  const size_t before = host.mCalls.size();
  EXPECT_FALSE(host.Plug()->SendMidiMsg(&noteOn));
  EXPECT_FALSE(host.Plug()->SendSysEx(&sysex));
  // One call for each refused send.
  EXPECT_EQ(host.mCalls.size(), before + 2);
}

}  // namespace

/*
 * Checks what the plug-in core asks of its host and how often: identity, tempo, MIDI input,
 * parameter gestures and MIDI output. TestHost supplies the answers and counts the requests, so
 * each test sets its answers before the first call that needs them. The counts matter as much as
 * the values, since identity is cached while the MIDI request repeats for each block.
 */
#include <gtest/gtest.h>

#include "CorePlugFixture.h"

TEST(HostServices, IdentifiesTheHostOnce) {
  struct Case {
    const char* product;
    int vendorVersion;
    EHost host;
    // The host's decimal 50203 reads as 5, 02, 03 and is packed one byte each into 0x50203. A host
    // without a product name is not asked for its version.
    int versionWord;
    int versionAsks;
  };
  const Case cases[] = {
      {"REAPER", 50203, kHostReaper, 0x50203, 1},
      {"", 50203, kHostUnknown, 0, 0},
      {"Some Other DAW", 10000, kHostUnknown, 0x10000, 1},
  };
  for (const Case& c : cases) {
    CorePlug p;
    p.host.mProductString = c.product;
    p.host.mVendorVersion = c.vendorVersion;
    EXPECT_EQ(p.plug->GetHost(), c.host) << c.product;
    EXPECT_EQ(p.plug->GetHost(), c.host);
    EXPECT_EQ(p.host.mProductStringCount, 1) << c.product;
    EXPECT_EQ(p.host.mVendorVersionCount, c.versionAsks) << c.product;
    EXPECT_EQ(p.plug->GetHostVersion(false), c.versionWord);
    EXPECT_EQ(p.host.mProductStringCount, 1);
  }
  CorePlug p;
  p.host.mProductString = "reaper";
  p.host.mVendorVersion = 50203;
  EXPECT_EQ(p.plug->GetHostVersion(true), 50203);
  char text[32];
  p.plug->GetHostVersionStr(text);
  EXPECT_STREQ(text, "v5.2.3");
}

TEST(HostServices, OpenRunsHostInitOnceAndEveryParameterEachTime) {
  CorePlug p;
  p.Dispatch(effOpen);
  p.Dispatch(effOpen);
  EXPECT_EQ(p.host.mProductStringCount, 1);
  // Two opens times six parameters.
  EXPECT_EQ(p.plug->mParamChangeCount, 12);
}

TEST(HostServices, TempoAndSamplesPerBeat) {
  CorePlug p;
  p.plug->SetSampleRate(48000.0);
  p.host.mTempo = 120.0;
  EXPECT_EQ(p.plug->GetTempo(), 120.0);
  // 48000 samples a second * 60 / 120 beats a minute = 24000; a tempo of 0 gives 0 instead of a
  // division by zero.
  EXPECT_EQ(p.plug->GetSamplesPerBeat(), 24000.0);
  p.host.mTempo = 0.0;
  EXPECT_EQ(p.plug->GetSamplesPerBeat(), 0.0);
  TestSynth orphan(IPluginInstanceInfo{nullptr});  // no host callback at all
  EXPECT_EQ(orphan.GetTempo(), 0.0);
  EXPECT_EQ(orphan.GetSamplesPerBeat(), 0.0);
}

TEST(HostServices, MidiRequestBeforeEveryBlock) {
  CorePlug p;
  std::vector<float> l(32), r(32);
  float* outs[2] = {l.data(), r.data()};
  for (int i = 1; i <= 3; ++i) {
    p.effect->processReplacing(p.effect, nullptr, outs, 32);
    EXPECT_EQ(p.host.mWantMidiCount, i);
  }
  // Pieces of a long block still make one request.
  p.Dispatch(effSetBlockSize, 0, 8);
  p.effect->processReplacing(p.effect, nullptr, outs, 32);
  EXPECT_EQ(p.host.mWantMidiCount, 4);
  // Three short blocks, then 32 frames in four pieces of 8.
  EXPECT_EQ(p.plug->mProcessCount, 3 + 4);
}

TEST(HostServices, GesturesAndMidiOut) {
  CorePlug p;
  p.plug->BeginInformHostOfParamChange(2);
  p.plug->EndInformHostOfParamChange(2);
  EXPECT_EQ(p.host.mBeginEditCount, 1);
  EXPECT_EQ(p.host.mEndEditCount, 1);
  IMidiMsg on(5, 0x90, 60, 100);
  EXPECT_TRUE(p.plug->SendMidiMsg(&on));
  ASSERT_EQ(p.host.mMidiOut.size(), 1u);
  const VstMidiEvent& ev = p.host.mMidiOut[0];
  EXPECT_EQ(ev.type, kVstMidiType);
  EXPECT_EQ(ev.byteSize, 32);
  EXPECT_EQ(ev.deltaFrames, 5);
  // midiData is plain char, so where char is signed 0x90 would compare as negative without the
  // cast.
  EXPECT_EQ(static_cast<uint8_t>(ev.midiData[0]), 0x90);
  EXPECT_EQ(ev.midiData[1], 60);
  EXPECT_EQ(ev.midiData[2], 100);
  EXPECT_EQ(ev.midiData[3], 0);
}

/*
 * Checks the plug-in base class from the host's side, through the effect record and its
 * dispatcher, and from the plug-in's side, through its own methods. Changes are followed along
 * both routes: a host change must reach the parameter, the change callback and the editor, while a
 * change from the GUI must also be reported to the host. CorePlug supplies a full test instrument
 * with a recording host; BarePlug shows what the base does without an instrument on top. Other
 * tests cover the editor's lifetime and how long names are cut to the buffers that hosts provide.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CorePlugFixture.h"
#include "PluginVersion.h"

namespace {
// A bare plug-in on the base class alone, for what the base does by itself.
class BarePlug : public IPluginVST {
 public:
  // io lists channel pairs as inputs-outputs separated by spaces, as in "2-2 1-1". The default
  // version word reads as 2.0.0.
  BarePlug(const char* io, int nPresets, int version = 0x20000)
      : IPluginVST(IPluginInstanceInfo{&TestHost::Callback}, 2, io, nPresets, "Bare", "", "Vendor", version,
                   VstFourCC('q', 't', '4', 'x'), VstFourCC('B', 'l', '8', 'n'), 0, false, false, false) {}
  // Counts failed sends too, so a test can tell whether the batch went on after a failure.
  bool SendMidiMsg(IMidiMsg* pMsg) override {
    ++mSends;
    return pMsg->mData1 != 13;  // a message with data 13 fails
  }
  // Exposes the stored field itself, so the test sees the value set by construction.
  int RawHost() const { return mHost; }
  int RawHostVersion() const { return mHostVersion; }
  int mSends = 0;
};
}  // namespace

TEST(IPluginBase, StateAfterConstruction) {
  BarePlug bare("1-1", 2);
  EXPECT_EQ(bare.RawHost(), -1);
  EXPECT_EQ(bare.RawHostVersion(), 0);
  // Rate and block size have usable values before the host has announced its own.
  EXPECT_EQ(bare.GetSampleRate(), 44100.0);
  EXPECT_EQ(bare.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(bare.GetBlockSize(), 1024);
  for (int i = 0; i < bare.NPresets(); ++i) {
    EXPECT_STREQ(bare.GetPresetName(i), "empty");
    // The slots exist and carry a name, but are not marked as holding a state.
    EXPECT_FALSE(bare.GetPreset(i)->mInitialized);
  }
  EXPECT_STREQ(bare.GetAPIString(), "VST2");
  EXPECT_STREQ(bare.GetArchString(), "x64");
}

TEST(IPluginBase, VersionWords) {
  struct Case {
    int word;
    int decimal;
    const char* text;
  };
  // The word holds major in the upper 16 bits, then one byte each for minor and patch; the decimal
  // form is major * 10000 + minor * 100 + patch. 0x7FFF0A63 splits into 32767, 10 and 99 and gives
  // 327671099, which still fits an int. Converting back works because minor and patch stay below
  // 100.
  const Case cases[] = {{0x20000, 20000, "v2.0.0"}, {0x10203, 10203, "v1.2.3"}, {0x50203, 50203, "v5.2.3"},
                        {0x7FFF0A63, 327670000 + 1000 + 99, "v32767.10.99"}};
  for (const Case& c : cases) {
    BarePlug plug("0-2", 1, c.word);
    EXPECT_EQ(plug.GetEffectVersion(false), c.word);
    EXPECT_EQ(plug.GetEffectVersion(true), c.decimal);
    EXPECT_EQ(plug.GetAEffect()->version, c.decimal);
    char text[32];
    plug.GetEffectVersionStr(text);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(VersionWordFromDecimal(c.decimal), c.word);
  }
}

TEST(IPluginBase, EffectRecordOfTheTestInstrument) {
  CorePlug p;
  const AEffect* e = p.effect;
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_EQ(e->numParams, 6);
  EXPECT_EQ(e->numPrograms, 4);
  EXPECT_EQ(e->numInputs, 0);
  EXPECT_EQ(e->numOutputs, 2);
  // The editor bit, the lowest one, is clear because nothing is attached yet; with an editor this
  // becomes 0x1131.
  EXPECT_EQ(e->flags, 0x1130);
  EXPECT_EQ(e->ioRatio, 1.0f);
  EXPECT_EQ(e->object, p.plug.get());
  EXPECT_EQ(e->uniqueID, VstFourCC('Q', 'd', 'T', 'p'));
  // Reserved bytes of the record, which a host may expect to be zero.
  const char zeros[56] = {0};
  EXPECT_EQ(std::memcmp(e->future, zeros, sizeof(zeros)), 0);

  struct Case {
    const char* io;
    int flags;
  };
  // Mono when some pair has exactly one input; the rest is fixed.
  const Case cases[] = {{"1-1", 0x1018}, {"0-2", 0x1010}, {"2-2 1-1", 0x1018}, {"1-2", 0x1018}};
  // 0x8 is the mono bit on top of the fixed 0x1010; in "2-2 1-1" the second pair alone sets it.
  // The temporary plug-in lives until the end of the statement, so reading its record here is
  // valid.
  for (const Case& c : cases) EXPECT_EQ(BarePlug(c.io, 1).GetAEffect()->flags, c.flags) << c.io;
}

TEST(IPluginBase, LatencyReachesTheRecord) {
  BarePlug plug("1-1", 1);
  plug.SetLatency(64);
  EXPECT_EQ(plug.GetLatency(), 64);
  // The host reads the delay from the record, so the setter has to update both places.
  EXPECT_EQ(plug.GetAEffect()->initialDelay, 64);
}

TEST(IPluginBase, HostParameterEntries) {
  CorePlug p;
  RecordingEditor* editor = new RecordingEditor;
  p.plug->AttachGraphics(editor);
  // Attaching pushes the current parameter values to the editor; they are cleared so that the
  // later counts cover host changes alone.
  editor->mPushes.clear();
  const int changesBefore = p.plug->mParamChangeCount;
  struct Case {
    int index;
    float value;
  };
  // Index 6 is one past the last of six parameters. Bad indices must change nothing and read as 0.
  for (const Case& c : {Case{-1, 0.5f}, Case{6, 0.5f}, Case{1000, 0.5f}}) {
    p.effect->setParameter(p.effect, c.index, c.value);
    EXPECT_EQ(p.effect->getParameter(p.effect, c.index), 0.0f);
  }
  EXPECT_EQ(p.plug->mParamChangeCount, changesBefore);
  EXPECT_TRUE(editor->mPushes.empty());

  // 60 + 180 * 0.5 = 150. The editor receives the normalized 0.5, not the 150.
  p.effect->setParameter(p.effect, TestSynth::kTempo, 0.5f);
  EXPECT_EQ(p.plug->GetParam(TestSynth::kTempo)->Value(), 150.0);
  EXPECT_EQ(p.plug->mParamChangeCount, changesBefore + 1);
  EXPECT_EQ(p.plug->mParamChangeLog[changesBefore], TestSynth::kTempo);
  ASSERT_EQ(editor->mPushes.size(), 1u);
  EXPECT_EQ(editor->mPushes[0].idx, TestSynth::kTempo);
  EXPECT_EQ(editor->mPushes[0].value, 0.5);
  EXPECT_TRUE(editor->mPushes[0].normalized);
  EXPECT_EQ(p.host.mAutomateCount, 0);  // a host change is not reported back
  EXPECT_FLOAT_EQ(p.effect->getParameter(p.effect, TestSynth::kTempo), 0.5f);
}

TEST(IPluginBase, GuiSetterReportsTheUnsnappedValue) {
  CorePlug p;
  p.plug->SetParameterFromGUI(TestSynth::kVoices, 0.3);
  EXPECT_EQ(p.plug->GetParam(TestSynth::kVoices)->Value(), 6.0);  // 1 + 15 * 0.3 = 5.5, snapped
  ASSERT_EQ(p.host.mAutomations.size(), 1u);
  EXPECT_EQ(p.host.mAutomations[0].index, TestSynth::kVoices);
  // The host hears the 0.3 that was set, not (6 - 1) / 15 = 0.333 from the snapped value.
  EXPECT_FLOAT_EQ(p.host.mAutomations[0].value, 0.3f);
  EXPECT_EQ(p.plug->mParamChangeCount, 1);
  p.plug->SetParameterFromGUI(99, 0.3);  // no such parameter: nothing happens
  EXPECT_EQ(p.host.mAutomations.size(), 1u);
}

TEST(IPluginBase, AttachingAnEditor) {
  CorePlug p;
  ERect* rect = nullptr;
  // With no editor there is no size to report, so the answer is 0.
  EXPECT_EQ(p.Dispatch(effEditGetRect, 0, 0, &rect), 0);
  p.plug->AttachGraphics(nullptr);
  EXPECT_EQ(p.effect->flags & effFlagsHasEditor, 0);

  bool deleted = false;
  RecordingEditor* editor = new RecordingEditor(900, 720);
  editor->mDeleted = &deleted;
  // Set before attaching, so the 0.25 pushed below shows that the editor receives current values
  // and not defaults.
  p.plug->GetParam(TestSynth::kGain)->Set(25.0);
  p.plug->AttachGraphics(editor);
  EXPECT_EQ(p.effect->flags, 0x1131);
  ASSERT_EQ(editor->mPushes.size(), 6u);
  EXPECT_EQ(editor->mPushes[0].value, 0.25);
  EXPECT_TRUE(editor->mPushes[0].normalized);
  EXPECT_EQ(editor->mPrepDraws, 1);
  ASSERT_EQ(p.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 720);
  EXPECT_EQ(rect->right, 900);
  // Attaching the same editor again (after a rebuild) keeps it.
  p.plug->AttachGraphics(editor);
  // Releasing the old editor without comparing pointers would destroy the very one being attached.
  EXPECT_FALSE(deleted);
  EXPECT_EQ(editor->mPrepDraws, 2);
  // The flag is declared after p and would go out of scope first, so the plug-in is destroyed here
  // while the flag can still be written.
  p.plug.reset();
  EXPECT_TRUE(deleted);  // the instance owns its editor
}

TEST(IPluginBase, EditorWindowRequests) {
  CorePlug p;
  // Only the addresses matter: &parent is what the host passes in, &window what the editor returns
  // as its window.
  int window = 0, parent = 0;
  EXPECT_EQ(p.Dispatch(effEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(p.Dispatch(effEditClose), 0);
  RecordingEditor* noWindow = new RecordingEditor(10, 10, nullptr);
  p.plug->AttachGraphics(noWindow);
  // An editor that returns no window makes the open request answer 0, although it was handed the
  // parent.
  EXPECT_EQ(p.Dispatch(effEditOpen, 0, 0, &parent), 0);
  EXPECT_EQ(noWindow->mParent, &parent);
  RecordingEditor* editor = new RecordingEditor(10, 10, &window);
  p.plug->AttachGraphics(editor);
  EXPECT_EQ(p.Dispatch(effEditOpen, 0, 0, &parent), 1);
  EXPECT_EQ(p.Dispatch(effEditClose), 1);
  EXPECT_EQ(editor->mCloses, 1);
}

TEST(IPluginBase, ParamResetAndMidiSends) {
  CorePlug p;
  p.plug->OnParamReset();
  // Every parameter is announced once, in index order; the ASSERT guards the indexing of the log.
  ASSERT_EQ(p.plug->mParamChangeCount, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.plug->mParamChangeLog[i], i);

  BarePlug bare("0-2", 1);
  IMidiMsg msgs[3] = {IMidiMsg(0, 0x90, 1, 1), IMidiMsg(0, 0x90, 13, 1), IMidiMsg(0, 0x90, 2, 1)};
  // One failure makes the batch return false, but the third message is still sent, so the count
  // below is 3.
  EXPECT_FALSE(bare.SendMidiMsgs(msgs, 3));
  EXPECT_EQ(bare.mSends, 3);
  char name[64] = "x";
  // The name is emptied even though the call returns false, so a host does not show leftover text.
  EXPECT_FALSE(bare.MidiNoteName(60, name));
  EXPECT_STREQ(name, "");
}

TEST(IPluginBase, LongNamesAreCutToTheirFields) {
  const std::string longName(300, 'n');
  class LongNames : public IPluginVST {
   public:
    explicit LongNames(const char* n)
        : IPluginVST(IPluginInstanceInfo{&TestHost::Callback}, 0, "0-2", 0, n, n, n, 0, 0, 0) {}
    bool SendMidiMsg(IMidiMsg*) override { return false; }
  } plug(longName.c_str());
  // The plug-in keeps 127 of the 300 characters for itself; the dispatcher then cuts further, to
  // the room that goes with the request.
  EXPECT_EQ(std::string(plug.GetEffectName()), std::string(127, 'n'));
  char buf[512];
  std::memset(buf, 'x', sizeof(buf));
  AEffect* e = plug.GetAEffect();
  // Into the host's buffers only as much as the interface has hosts allocate.
  const struct {
    int op;
    size_t room;
  } names[] = {{effGetEffectName, 32}, {effGetVendorString, 64}, {effGetProductString, 64}};
  for (const auto& n : names) {
    std::memset(buf, 'x', sizeof(buf));
    EXPECT_EQ(e->dispatcher(e, n.op, 0, 0, buf, 0.0f), 1);
    EXPECT_EQ(std::strlen(buf), n.room - 1) << n.op;
    EXPECT_EQ(buf[n.room], 'x') << n.op;
  }
}

TEST(IPluginBase, ProgramNamesFitTheHostsProgramNameBuffer) {
  // A bank may carry preset names of up to 255 characters; a host gives a
  // program name only the interface's 24 bytes.
  CorePlug p;
  ByteChunk bank;
  ASSERT_TRUE(p.plug->SerializePresets(&bank));
  ByteChunk longNames;
  const std::string longName(200, 'p');
  // Builds a bank by hand: name, initialized flag, then the state bytes, repeated for each preset.
  // This order has to match what UnserializePresets reads.
  for (int i = 0; i < p.plug->NPresets(); ++i) {
    ByteChunk state;
    p.plug->SerializeState(&state);
    longNames.PutStr(longName.c_str());
    longNames.PutBool(true);
    longNames.PutChunk(&state);
  }
  ASSERT_GT(p.plug->UnserializePresets(&longNames, 0), 0);
  // One request uses the current program, the other the index 1. The names are identical, so both
  // must yield 23 characters and the terminator.
  for (int op : {effGetProgramName, effGetProgramNameIndexed}) {
    char buf[64];
    std::memset(buf, 'x', sizeof(buf));
    p.Dispatch(op, 1, 0, buf);
    EXPECT_EQ(std::string(buf), std::string(23, 'p')) << op;
    EXPECT_EQ(buf[24], 'x') << op;
  }
}

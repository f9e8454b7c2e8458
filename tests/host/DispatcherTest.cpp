/*
 * Sends requests through the effect's dispatcher as a host would and compares the returned number,
 * the text or struct filled in, and the state left behind. The cases stand in tables, with invalid
 * indices, null pointers and extreme counts next to ordinary values. Where the return value alone
 * does not show the effect, a second request, a parameter read or a rendered block does. Notes are
 * queued before the block that plays them, and tests that change state rely on the order of their
 * steps.
 */
#include <cstring>

#include "HostFixture.h"

TEST(Dispatcher, PlainAnswers) {
  LoadedSynth s;
  struct Case {
    VstInt32 opcode, index;
    VstIntPtr value;
    VstIntPtr expected;
  };
  // The loop passes no pointer, so these are also the answers to a null ptr. Unknown opcodes,
  // negative ones included, answer 0. effCanBeAutomated answers 1 even for an index that is no
  // parameter, while effString2Parameter checks the index first: 0 outside the range, 1 for kGain
  // although there is no text. Vendor request 8 takes the parameter in value and answers 0xbeef
  // for kMode, kBypass and kVoices, but 0 for kGain and for indices out of range.
  const Case cases[] = {
      {effGetPlugCategory, 0, 0, kPlugCategSynth}, {effGetVstVersion, 0, 0, 2400},
      {effIdentify, 0, 0, 0x4e764566},             {effGetTailSize, 0, 0, 0},
      {effCanBeAutomated, 0, 0, 1},                {effCanBeAutomated, -5, 0, 1},
      {effCanBeAutomated, 999, 0, 1},              {effGetVendorVersion, 0, 0, 10203},
      {effGetProgram, 0, 0, 0},                    {effGetParameterProperties, 0, 0, 0},
      {effGetVu, 0, 0, 0},                         {effGetNumProgramCategories, 0, 0, 0},
      {effKeysRequired, 0, 0, 0},                  {effStartProcess, 0, 0, 0},
      {effStopProcess, 0, 0, 0},                   {effSetProcessPrecision, 0, 1, 0},
      {70, 0, 0, 0},                               {200, 0, 0, 0},
      {-1, 0, 0, 0},                               {-100000, 0, 0, 0},
      {effGetChunk, 0, 0, 0},  // no pointer for the chunk's address
      {effProcessEvents, 0, 0, 0},
      {effEditGetRect, 0, 0, 0},                   {effEditOpen, 0, 0, 0},
      {effEditClose, 0, 0, 0},                     {effSetSpeakerArrangement, 0, 0, 1},
      {effGetSpeakerArrangement, 0, 0, 1},         {effVendorSpecific, 7, 0, 0},
      {effVendorSpecific, 8, kMode, 0xbeef},       {effVendorSpecific, 8, kBypass, 0xbeef},
      {effVendorSpecific, 8, kVoices, 0xbeef},     {effVendorSpecific, 8, kGain, 0},
      {effVendorSpecific, 8, -1, 0},               {effVendorSpecific, 8, kNumParams, 0},
      {effVendorSpecific, 9, 0, 0},                {effCanDo, 0, 0, 0},
      {effString2Parameter, -1, 0, 0},             {effString2Parameter, kNumParams, 0, 0},
      {effString2Parameter, kGain, 0, 1},          {effGetMidiKeyName, 0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.Dispatch(c.opcode, c.index, c.value), c.expected) << "opcode " << c.opcode << " index " << c.index;
}

TEST(Dispatcher, TextAnswers) {
  LoadedSynth s;
  struct Case {
    VstInt32 opcode, index;
    const char* text;
    VstIntPtr result;
  };
  // The result does not tell whether text was written: effGetProgramName fills in "Init" and still
  // answers 0, while the indexed form answers 1 for a program that exists. Indices 0 to 3 are
  // programs, so 4 is the first one refused. An invalid parameter index gives an empty text.
  const Case cases[] = {
      {effGetEffectName, 0, "QD Test Synth", 1}, {effGetVendorString, 0, "QD Tests", 1},
      {effGetProductString, 0, "QD Test Product", 1}, {effGetProgramName, 0, "Init", 0},
      {effGetProgramNameIndexed, 2, "Square", 1}, {effGetProgramNameIndexed, 3, "Empty", 1},
      {effGetProgramNameIndexed, 4, "", 0},        {effGetProgramNameIndexed, -1, "", 0},
      {effGetParamName, kRate, "Rate", 0},         {effGetParamLabel, kTempo, "bpm", 0},
      {effGetParamLabel, kMode, "", 0},            {effGetParamDisplay, kMode, "Sine", 0},
      {effGetParamDisplay, kGain, "50.0", 0},      {effGetParamDisplay, kVoices, "4", 0},
      {effGetParamDisplay, kBypass, "off", 0},     {effGetParamName, kNumParams, "", 0},
      {effGetParamDisplay, -1, "", 0},             {effGetParamLabel, 100, "", 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a result that is never filled in cannot pass.
    VstIntPtr r = -1;
    EXPECT_EQ(s.d.Text(c.opcode, c.index, &r), c.text) << "opcode " << c.opcode << " index " << c.index;
    EXPECT_EQ(r, c.result) << "opcode " << c.opcode << " index " << c.index;
  }
  // Without a buffer nothing is written and the answer is 0.
  for (VstInt32 op : {effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
                      effGetProgramNameIndexed, effGetEffectName, effGetVendorString, effGetProductString})
    EXPECT_EQ(s.Dispatch(op, 0, 0, nullptr), 0) << op;
}

TEST(Dispatcher, CanDoTexts) {
  LoadedSynth s;
  struct Case {
    const char* text;
    VstIntPtr result;
  };
  // The texts are matched with their case: a capital R at the start is enough to turn the answer
  // into 0.
  const Case cases[] = {{"receiveVstMidiEvent", 1}, {"receiveVstEvents", 1}, {"sendVstEvents", 1},
                        {"sendVstMidiEvent", 1},    {"receiveVstTimeInfo", 1}, {"ReceiveVstMidiEvent", 0},
                        {"offline", 0},             {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(s.Dispatch(effCanDo, 0, 0, const_cast<char*>(c.text)), c.result) << c.text;
}

// Vendor request 7 formats a value the host supplies: the parameter index comes in value, the
// normalized value in opt and the buffer in ptr. Tempo at 0.5 reads 60 + 0.5 * 180 = 150, and a
// gain of 2.0 is limited to 1.0 and reads 100.0. For an index out of range the answer is still
// 0xbeef, but the buffer keeps its old text.
TEST(Dispatcher, HostExtensionDisplays) {
  LoadedSynth s;
  struct Case {
    VstIntPtr param;
    float normalized;
    const char* text;
  };
  const Case cases[] = {{kTempo, 0.5f, "150"}, {kMode, 1.0f, "Square"}, {kRate, 0.0f, "0.10"},
                        {kGain, 2.0f, "100.0"}, {-1, 0.5f, "untouched"}, {kNumParams, 0.5f, "untouched"}};
  for (const Case& c : cases) {
    char buf[64] = "untouched";
    EXPECT_EQ(s.Dispatch(effVendorSpecific, 7, c.param, buf, c.normalized), 0xbeef) << c.param;
    EXPECT_STREQ(buf, c.text) << c.param;
  }
}

TEST(Dispatcher, StringToParameter) {
  LoadedSynth s;
  struct Case {
    int param;
    const char* text;
    VstIntPtr result;
    const char* display;
  };
  // The rows share one instance and run in order: "ramp up" is refused, and its display is the one
  // the row before it set. Tempo takes 133.7 as it is, and its display drops the fraction instead
  // of rounding to 134.
  const Case cases[] = {
      {kTempo, "133.7", 1, "133"},   // set in own units, not snapped
      {kTempo, "9999", 1, "240"},    // clamped
      {kTempo, "tempo", 1, "60"},    // no number: 0.0, clamped
      {kMode, "Ramp Up", 1, "Ramp Up"},
      {kMode, "ramp up", 0, "Ramp Up"},  // no display text matches: unchanged
      {kBypass, "on", 1, "on"},
      {kGain, "12.34", 1, "12.3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.Dispatch(effString2Parameter, c.param, 0, const_cast<char*>(c.text)), c.result) << c.text;
    EXPECT_EQ(s.d.Text(effGetParamDisplay, c.param), c.display) << c.text;
  }
  // Without a text the answer is still 1, so only the unchanged value shows that nothing was set.
  const float before = s.e->getParameter(s.e, kTempo);
  EXPECT_EQ(s.Dispatch(effString2Parameter, kTempo, 0, nullptr), 1);
  EXPECT_EQ(s.e->getParameter(s.e, kTempo), before);
  // Parameters set from text are not reported back to the host as automation.
  EXPECT_EQ(s.d.Host().mAutomateCount, 0);
}

TEST(Dispatcher, PinsAndSpeakers) {
  LoadedSynth s;
  struct Case {
    VstInt32 opcode, index;
    VstIntPtr result;
    int flags;
    const char* label;
  };
  const Case cases[] = {{effGetOutputProperties, 0, 1, 3, "Output 1"}, {effGetOutputProperties, 1, 1, 1, "Output 2"},
                        {effGetOutputProperties, 2, 0, 0, ""},         {effGetOutputProperties, -1, 0, 0, ""},
                        {effGetInputProperties, 0, 0, 0, ""}};
  for (const Case& c : cases) {
    VstPinProperties pin;
    // Zeroed first, so a refused index must leave flags at 0 and the label empty.
    std::memset(&pin, 0, sizeof(pin));
    EXPECT_EQ(s.Dispatch(c.opcode, c.index, 0, &pin), c.result);
    EXPECT_EQ(pin.flags, c.flags);
    EXPECT_STREQ(pin.label, c.label);
  }
  EXPECT_EQ(s.Dispatch(effGetOutputProperties, 0, 0, nullptr), 0);

  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // The addresses of both pointers are passed, the input's in value and the output's in ptr, and
  // the plug-in points them at arrangements of its own. The caller has nothing to free.
  ASSERT_EQ(s.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  EXPECT_EQ(in->type, kSpeakerArrEmpty);
  EXPECT_EQ(in->numChannels, 0);
  EXPECT_EQ(out->type, kSpeakerArrStereo);
  EXPECT_EQ(out->numChannels, 2);
}

TEST(Dispatcher, SpeakerArrangementCountsAreClamped) {
  // numChannels as hosts may send it, and which outputs then reach the host.
  struct Case {
    int numChannels;
    bool left, right;
  };
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus applies. Counts below 0 act as 0 and counts above 2 as 2.
  const Case cases[] = {{2, true, true}, {1, true, false}, {0, false, false}, {-5, false, false},
                        {-2147483647 - 1, false, false}, {64, true, true}, {2147483647, true, true}};
  for (const Case& c : cases) {
    // A new synth for each count, so neither a held note nor an earlier arrangement carries over.
    LoadedSynth s;
    VstSpeakerArrangement in, out;
    std::memset(&in, 0, sizeof(in));
    std::memset(&out, 0, sizeof(out));
    in.numChannels = c.numChannels;
    out.numChannels = c.numChannels;
    EXPECT_EQ(s.Dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
    s.d.SendMidi({{0, 0x90, 60, 127}});
    std::vector<float> l(16, 9.0f), r(16, 9.0f);
    float* outs[2] = {l.data(), r.data()};
    // The host passes one buffer per connected output.
    float* connected[2];
    // With one channel the list holds a single valid pointer, so output 1 must not be touched.
    // With none, both real buffers are passed and must keep their 9.0, which shows that the
    // plug-in wrote to neither.
    int k = 0;
    if (c.left) connected[k++] = l.data();
    if (c.right) connected[k++] = r.data();
    s.e->processReplacing(s.e, nullptr, k ? connected : outs, 16);
    EXPECT_EQ(l[0], c.left ? 0.5f : 9.0f) << c.numChannels;
    EXPECT_EQ(r[0], c.right ? -0.25f : 9.0f) << c.numChannels;
    // The reported arrangement does not change.
    VstSpeakerArrangement* reported = nullptr;
    s.Dispatch(effGetSpeakerArrangement, 0, 0, &reported);
    EXPECT_EQ(reported->numChannels, 2);
  }
}

TEST(Dispatcher, ProgramsAndBlockSizes) {
  LoadedSynth s;
  s.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(s.Dispatch(effGetProgram), 1);
  EXPECT_EQ(s.d.Text(effGetProgramName), "Loud");
  EXPECT_EQ(s.d.Text(effGetParamDisplay, kGain), "100.0");
  // The low 32 bits of 1 << 40 are all zero. Cut to 32 bits before the range check, it would
  // select program 0, and effGetProgram would no longer answer 1.
  for (VstIntPtr bad : {VstIntPtr(-1), VstIntPtr(4), VstIntPtr(1) << 40}) {
    s.Dispatch(effSetProgram, 0, bad);
    EXPECT_EQ(s.Dispatch(effGetProgram), 1);
  }
  char name[] = "Renamed";
  EXPECT_EQ(s.Dispatch(effSetProgramName, 0, 0, name), 0);
  EXPECT_EQ(s.d.Text(effGetProgramName), "Loud");  // the name is not changed

  // A block size of 0 or less is ignored: blocks of the old size still render.
  for (VstIntPtr bad : {VstIntPtr(0), VstIntPtr(-64), VstIntPtr(1) << 40}) {
    s.Dispatch(effSetBlockSize, 0, bad);
    s.d.SendMidi({{0, 0x90, 60, 127}});
    const std::vector<float> out = s.Block(512);
    // The last of the 512 frames is checked, so the whole block was rendered. Program 1 has full
    // gain, which gives 1.0 where the default gain of 50 gives 0.5.
    EXPECT_EQ(out[511], 1.0f) << bad;
  }
}

TEST(Dispatcher, MidiAndSysExEvents) {
  LoadedSynth s;
  std::vector<uint8_t> storage(sizeof(VstEvents) + 4 * sizeof(VstEvent*));
  VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
  VstMidiEvent note;
  std::memset(&note, 0, sizeof(note));
  note.type = kVstMidiType;
  note.byteSize = 24;  // as some hosts fill it
  note.deltaFrames = 17;
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 127;
  uint8_t dump[3] = {0xF0, 0x01, 0xF7};
  VstMidiSysexEvent sysex;
  std::memset(&sysex, 0, sizeof(sysex));
  sysex.type = kVstSysExType;
  sysex.dumpBytes = 3;
  sysex.sysexDump = reinterpret_cast<char*>(dump);
  VstEvent other;
  std::memset(&other, 0, sizeof(other));
  other.type = 3;
  list->numEvents = 4;
  // The note stands last on purpose: it sounds only if the null entry, the SysEx and the event of
  // another type are passed over without ending the loop.
  VstEventSlots(list)[0] = nullptr;  // skipped
  VstEventSlots(list)[1] = reinterpret_cast<VstEvent*>(&sysex);
  VstEventSlots(list)[2] = &other;
  VstEventSlots(list)[3] = reinterpret_cast<VstEvent*>(&note);
  EXPECT_EQ(s.Dispatch(effProcessEvents, 0, 0, list), 1);
  const std::vector<float> out = s.Block(32);
  // deltaFrames is 17, so frame 16 is still silent and the note starts exactly at frame 17.
  EXPECT_EQ(out[16], 0.0f);
  EXPECT_EQ(out[17], 0.5f);
  // An empty list and a negative count still answer 1, unlike a null list, which answers 0.
  list->numEvents = 0;
  EXPECT_EQ(s.Dispatch(effProcessEvents, 0, 0, list), 1);
  list->numEvents = -3;
  EXPECT_EQ(s.Dispatch(effProcessEvents, 0, 0, list), 1);
}

TEST(Dispatcher, NullObjectAndClose) {
  LoadedSynth s;
  void* object = s.e->object;
  s.e->object = nullptr;
  EXPECT_EQ(s.Dispatch(effGetVstVersion), 0);
  // The object must be back before Close, which needs it to delete the instance.
  s.e->object = object;
  EXPECT_EQ(s.Dispatch(effGetVstVersion), 2400);
  s.d.Close();  // effClose deletes the instance with its record
  // s.e still holds the old address here and must not be used after Close.
  EXPECT_EQ(s.d.Effect(), nullptr);
}

// Every answer the instrument gives a host through its effect record and
// dispatcher, compared with the design tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "InstrumentTables.h"
#include "LoadedInstrument.h"

using namespace expected;

namespace {

// Google Test builds a new fixture for each test, so every test starts from a freshly loaded
// instrument that SetUp has already started at 44100 Hz with 512-sample blocks. A parameter or
// program changed in one test cannot reach the next.
class InstrumentDispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadInstrument(driver);
    driver.Start(44100.0, 512);
  }
  // Inside a test this member hides the table function of the same name, because lookup stops at
  // class scope. Comparisons with the design therefore have to spell out expected::Display.
  std::string Display(int i) { return driver.Text(effGetParamDisplay, i); }
  std::string Label(int i) { return driver.Text(effGetParamLabel, i); }

  EffectDriver driver;
};

TEST_F(InstrumentDispatcher, EffectRecordDeclaresAStereoInstrument) {
  const AEffect* e = driver.Effect();
  EXPECT_EQ(e->magic, kEffectMagic);
  EXPECT_EQ(e->numParams, kParams);
  EXPECT_EQ(e->numPrograms, kPresets);
  EXPECT_EQ(e->numInputs, 0);
  EXPECT_EQ(e->numOutputs, 2);
  // Editor, replacing, double replacing, chunks, synth.
  EXPECT_EQ(e->flags, 0x1131);
  EXPECT_EQ(e->initialDelay, 0);
  // The four characters are packed by hand, first letter in the top byte, because the value of a
  // multi-character literal is left to the implementation.
  EXPECT_EQ(e->uniqueID, ('q' << 24) | ('t' << 16) | ('4' << 8) | 'x');
  EXPECT_EQ(e->version, 20000);
  EXPECT_FLOAT_EQ(e->ioRatio, 1.0f);
  EXPECT_NE(e->processReplacing, nullptr);
  EXPECT_NE(e->processDoubleReplacing, nullptr);
}

TEST_F(InstrumentDispatcher, IdentityAndCapabilities) {
  VstIntPtr r = 0;
  EXPECT_EQ(driver.Text(effGetEffectName, 0, &r), "QuillotoneDemo");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(driver.Text(effGetVendorString, 0, &r), "Brass Lantern LLC");
  EXPECT_EQ(r, 1);
  // An empty product string still counts as an answer: the text is empty but the result is 1. A
  // parameter name past the end is also empty, yet its result is 0.
  EXPECT_EQ(driver.Text(effGetProductString, 0, &r), "");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(driver.Dispatch(effGetVendorVersion), 20000);
  EXPECT_EQ(driver.Dispatch(effGetPlugCategory), 2);
  EXPECT_EQ(driver.Dispatch(effGetVstVersion), 2400);
  EXPECT_EQ(driver.Dispatch(effGetTailSize), 0);
  EXPECT_EQ(driver.Dispatch(effIdentify), 0x4e764566);
  for (const char* yes : {"receiveVstTimeInfo", "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                          "receiveVstMidiEvent"})
    EXPECT_EQ(driver.Dispatch(effCanDo, 0, 0, const_cast<char*>(yes)), 1) << yes;
  // The same word with a capital R gets 0, so capability strings are matched with regard to case.
  EXPECT_EQ(driver.Dispatch(effCanDo, 0, 0, const_cast<char*>("ReceiveVstMidiEvent")), 0);
  // The editor at its start size; it opens no window without a parent.
  ERect* rect = nullptr;
  // The host passes the address of a pointer and the instrument points it at its own rectangle.
  // The null check after it must stop the test, since the following lines read through the
  // pointer.
  ASSERT_EQ(driver.Dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 720);
  EXPECT_EQ(rect->right, 900);
  EXPECT_EQ(driver.Dispatch(effEditOpen), 0);
  EXPECT_EQ(driver.Dispatch(effGetMidiKeyName, 0, 0, nullptr), 0);
}

TEST_F(InstrumentDispatcher, PinsAndSpeakerArrangements) {
  VstPinProperties pin;
  std::memset(&pin, 0, sizeof(pin));
  EXPECT_EQ(driver.Dispatch(effGetOutputProperties, 0, 0, &pin), 1);
  // In the VST 2 pin flags, 1 means active and 2 means stereo. The first output carries both, 1 +
  // 2 = 3, to open the pair; the second is just active.
  EXPECT_EQ(pin.flags, 3);
  EXPECT_STREQ(pin.label, "Output 1");
  EXPECT_EQ(driver.Dispatch(effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_EQ(pin.flags, 1);
  EXPECT_STREQ(pin.label, "Output 2");
  // With two outputs the valid indexes are 0 and 1, so index 2 is the first one refused. An
  // instrument without inputs refuses input 0 in the same way.
  EXPECT_EQ(driver.Dispatch(effGetOutputProperties, 2, 0, &pin), 0);
  EXPECT_EQ(driver.Dispatch(effGetInputProperties, 0, 0, &pin), 0);

  VstSpeakerArrangement* in = nullptr;
  VstSpeakerArrangement* out = nullptr;
  // This opcode returns two pointers: the address for the input arrangement travels in the integer
  // value argument, the one for the output in the pointer argument. Both stay owned by the
  // instrument.
  EXPECT_EQ(driver.Dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out), 1);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  // Type -1 is the VST 2 code for an empty arrangement and 1 the code for stereo, matching the
  // channel counts 0 and 2.
  EXPECT_EQ(in->type, -1);
  EXPECT_EQ(in->numChannels, 0);
  EXPECT_EQ(out->type, 1);
  EXPECT_EQ(out->numChannels, 2);
}

TEST_F(InstrumentDispatcher, ParametersAtTheirDefaults) {
  for (int i = 0; i < kParams; ++i) {
    const Param& p = kParamTable[i];
    EXPECT_EQ(driver.Text(effGetParamName, i), p.name) << i;
    // An enum's label is empty while a display text shows.
    EXPECT_EQ(Label(i), p.isEnum ? "" : p.label) << p.name;
    EXPECT_EQ(Display(i), expected::Display(i, p.defaultValue)) << p.name;
    // The host interface carries floats while the table works in doubles, so the match is within
    // 1e-6 and not exact.
    EXPECT_NEAR(driver.GetParameter(i), Normalized(i, p.defaultValue), 1e-6) << p.name;
    EXPECT_EQ(driver.Dispatch(effCanBeAutomated, i), 1);
  }
  // The design's own checks: Volume 0.5 or 0.8, Tremolo Rate ((1 - 0.1) / 9.9)^(1/3).
  EXPECT_FLOAT_EQ(driver.GetParameter(0), kWindowsSetting ? 0.8f : 0.5f);
  // The default rate of 1 lies 0.9 above the minimum of 0.1 in a span of 9.9. 0.9 / 9.9 = 0.0909,
  // and its cube root is about 0.4497.
  EXPECT_NEAR(driver.GetParameter(6), 0.4497, 1e-4);
  EXPECT_EQ(Display(30), "440.0");
  EXPECT_EQ(Label(30), "Hz");
  EXPECT_EQ(Display(16), "2.00");
  EXPECT_EQ(Display(7), "Sine");

  // Outside the parameters: nothing.
  EXPECT_FLOAT_EQ(driver.GetParameter(-1), 0.0f);
  EXPECT_FLOAT_EQ(driver.GetParameter(kParams), 0.0f);
  // Starting at -1 makes the later 0 meaningful: it has to come from the call.
  VstIntPtr r = -1;
  EXPECT_EQ(driver.Text(effGetParamName, kParams, &r), "");
  EXPECT_EQ(r, 0);
}

TEST_F(InstrumentDispatcher, ParametersAtChosenValues) {
  const struct {
    int param;
    float normalized;
    const char* display;
    const char* label;
  } cases[] = {
      {26, 0.5f, "150", "bpm"},          // Tempo: 60 + 180 * 0.5
      {6, 0.5f, "1.34", "x Tempo"},      // rate shape 3: 0.1 + 9.9 * 0.125 = 1.3375
      {7, 0.5f, "Ramp Up", ""},          // enum: 1.5 snaps to 2
      {22, 1.0f, "Square", ""},
      {15, 0.0f, "Sine", ""},
      {30, 1.0f, "466.0", "Hz"},
      {30, 0.0f, "415.0", "Hz"},
      {1, 0.25f, "1000", "ms"},
      {16, 0.0f, "0.01", ""},
      {29, 1.0f, "25", "cents"},
      {0, 0.333f, "33", ""},             // whole numbers are truncated for display
  };
  for (const auto& c : cases) {
    driver.SetParameter(c.param, c.normalized);
    EXPECT_EQ(Display(c.param), c.display) << kParamTable[c.param].name;
    EXPECT_EQ(Label(c.param), c.label) << kParamTable[c.param].name;
  }
  // A typed value: a display text for an enum, a number otherwise; clamped.
  EXPECT_EQ(driver.Dispatch(effString2Parameter, 19, 0, const_cast<char*>("Ramp Down")), 1);
  EXPECT_EQ(Display(19), "Ramp Down");
  // Display texts are matched exactly, case included. The refused text returns 0 and leaves the
  // value set by the accepted one.
  EXPECT_EQ(driver.Dispatch(effString2Parameter, 19, 0, const_cast<char*>("ramp down")), 0);
  EXPECT_EQ(Display(19), "Ramp Down");
  EXPECT_EQ(driver.Dispatch(effString2Parameter, 27, 0, const_cast<char*>("9999")), 1);
  EXPECT_EQ(Display(27), "600");
}

TEST_F(InstrumentDispatcher, FactoryPresetsHoldTheirDesignedValues) {
  for (int p = 0; p < kPresets; ++p) {
    EXPECT_EQ(driver.Text(effGetProgramNameIndexed, p), kPresetNames[p]);
  }
  EXPECT_EQ(driver.Text(effGetProgramNameIndexed, kPresets), "");
  EXPECT_EQ(driver.Dispatch(effGetProgram), 0);
  EXPECT_EQ(driver.Text(effGetProgramName), "default");

  // Visit the presets out of order, so no value is left over from a neighbour.
  for (int p : {9, 0, 8, 1, 7, 2, 6, 3, 5, 4}) {
    driver.Dispatch(effSetProgram, 0, p);
    // The comparisons below read column p of the table, so a wrong program stops the test here
    // instead of producing a failure for all the parameters.
    ASSERT_EQ(driver.Dispatch(effGetProgram), p);
    EXPECT_EQ(driver.Text(effGetProgramName), kPresetNames[p]);
    for (int i = 0; i < kParams; ++i) {
      // The table is indexed by parameter first and preset second.
      const double v = kPresetValues[i][p];
      EXPECT_NEAR(driver.GetParameter(i), Normalized(i, v), 1e-6) << kPresetNames[p] << " " << kParamTable[i].name;
      EXPECT_EQ(Display(i), expected::Display(i, v)) << kPresetNames[p] << " " << kParamTable[i].name;
    }
  }
  // "Freefall": the three shapes the design names.
  driver.Dispatch(effSetProgram, 0, 8);
  EXPECT_EQ(Display(15), "Sine");
  EXPECT_EQ(Display(19), "Ramp Down");
  EXPECT_EQ(Display(25), "Ramp Up");
}

TEST_F(InstrumentDispatcher, RenamingAProgramChangesNoName) {
  driver.Dispatch(effSetProgram, 0, 3);
  driver.Dispatch(effSetProgramName, 0, 0, const_cast<char*>("Renamed"));
  for (int p = 0; p < kPresets; ++p) EXPECT_EQ(driver.Text(effGetProgramNameIndexed, p), kPresetNames[p]);
  // And the preset itself is not overwritten by the current state.
  driver.SetParameter(0, 0.0f);
  // Leaving program 3 and coming back reloads its stored values. Had the edit been written into
  // the preset, it would return here.
  driver.Dispatch(effSetProgram, 0, 0);
  driver.Dispatch(effSetProgram, 0, 3);
  EXPECT_NEAR(driver.GetParameter(0), Normalized(0, kPresetValues[0][3]), 1e-6);
}

TEST_F(InstrumentDispatcher, StateChunkHoldsEveryValue) {
  const std::vector<uint8_t> chunk = driver.GetChunk(false);
  // An 8-byte header and 31 doubles of 8 bytes: 8 + 248 = 256.
  ASSERT_EQ(chunk.size(), 256u);
  EXPECT_EQ(driver.GetChunk(true), chunk);
  EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), "tffp");
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 4, chunk.begin() + 8), (std::vector<uint8_t>{0, 0, 1, 0}));
  for (int i = 0; i < kParams; ++i) {
    double v;
    // Parameter i starts at byte 8 + 8 * i. The chunk holds plain values, not normalized ones,
    // which is why they compare directly with the table defaults.
    std::memcpy(&v, chunk.data() + 8 + 8 * i, 8);
    EXPECT_DOUBLE_EQ(v, kParamTable[i].defaultValue) << kParamTable[i].name;
  }

  // A project's chunk comes back whole, and the program change that hosts
  // send right after it does not undo it.
  driver.Dispatch(effSetProgram, 0, 7);
  const std::vector<uint8_t> deepDream = driver.GetChunk(false);
  // Moving to another program first makes sure that the state seen after SetChunk really came from
  // the chunk.
  driver.Dispatch(effSetProgram, 0, 0);
  EXPECT_EQ(driver.SetChunk(deepDream, false), 1);
  driver.Dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(driver.GetChunk(false), deepDream);
  // The idle call ends the period in which a program change is ignored; the same request for
  // program 3 now takes effect.
  driver.Dispatch(effIdle);
  driver.Dispatch(effSetProgram, 0, 3);
  EXPECT_NEAR(driver.GetParameter(0), Normalized(0, kPresetValues[0][3]), 1e-6);

  // A chunk too short for every parameter changes nothing.
  const std::vector<uint8_t> before = driver.GetChunk(false);
  // After the 8-byte header, 100 bytes leave 92, enough for eleven doubles and half of a twelfth.
  // The load returns 0 without applying the eleven.
  EXPECT_EQ(driver.SetChunk(std::vector<uint8_t>(deepDream.begin(), deepDream.begin() + 100), false), 0);
  EXPECT_EQ(driver.GetChunk(false), before);
}

}  // namespace

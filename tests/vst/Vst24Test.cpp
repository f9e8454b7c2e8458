// The record layouts are checked at compile time (VstRecords.h); here the
// values hosts compare against.
#include <gtest/gtest.h>

#include "Vst24.h"

// The first character lands in the highest byte: 'N', 'v', 'E', 'f' are 0x4e, 0x76, 0x45, 0x66,
// giving 0x4e764566. Packing them in reverse would still compile but change every code.
TEST(Vst24, FourCharacterCodes) {
  EXPECT_EQ(kEffectMagic, 0x56737450);
  EXPECT_EQ(VstFourCC('N', 'v', 'E', 'f'), 0x4e764566);
  EXPECT_EQ(VstFourCC('q', 't', '4', 'x'), 0x71743478);
}

// The eff opcodes go from host to plug-in and the audioMaster opcodes the other way, numbered
// separately, so 23, 33, 34 and 42 each appear twice without a clash.
TEST(Vst24, OpcodeAndFlagValues) {
  struct Case {
    int value, expected;
  };
  const Case cases[] = {
      {effOpen, 0},           {effClose, 1},           {effEditIdle, 19},       {effIdentify, 22},
      {effGetChunk, 23},      {effSetChunk, 24},       {effProcessEvents, 25},  {effString2Parameter, 27},
      {effGetProgramNameIndexed, 29}, {effGetInputProperties, 33}, {effGetOutputProperties, 34},
      {effSetSpeakerArrangement, 42}, {effGetEffectName, 45}, {effVendorSpecific, 50}, {effCanDo, 51},
      {effIdle, 53},          {effGetVstVersion, 58},  {effGetMidiKeyName, 66}, {effGetSpeakerArrangement, 69},
      {effStartProcess, 71},  {audioMasterGetTime, 7}, {audioMasterProcessEvents, 8},
      {audioMasterGetCurrentProcessLevel, 23}, {audioMasterGetProductString, 33},
      {audioMasterGetVendorVersion, 34}, {audioMasterCanDo, 37}, {audioMasterUpdateDisplay, 42},
      {audioMasterBeginEdit, 43}, {audioMasterEndEdit, 44},
      {effFlagsHasEditor, 0x1}, {effFlagsCanMono, 0x8}, {effFlagsCanReplacing, 0x10},
      {effFlagsProgramChunks, 0x20}, {effFlagsIsSynth, 0x100}, {effFlagsCanDoubleReplacing, 0x1000},
      {kVstTempoValid, 0x400}, {kVstTimeSigValid, 0x2000}, {kSpeakerArrEmpty, -1}, {kSpeakerArrStereo, 1},
      {kSpeakerArrUserDefined, -2},
  };
  // A failure prints both numbers but not the constant's name, so find the entry in the table by
  // its expected value.
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected);
}

/*
 * Gives names to the numbers that cross the binary boundary between host and plug-in. One set of
 * opcodes travels from host to plug-in through the dispatcher, another from plug-in to host
 * through the callback, and the flag sets fill fields of the records that go with them. The values
 * are fixed by the interface, so changing or reordering one breaks the exchange with existing
 * binaries even though everything here still compiles.
 */
#pragma once
// Opcodes, flags and constants of the VST 2.4 interface, with the values
// hosts and plug-ins exchange.
#include "VstTypes.h"

// Four characters as one 32-bit code, first character in the high byte.
constexpr VstInt32 VstFourCC(char a, char b, char c, char d) {
  // The step through unsigned char stops a character above 0x7F from being sign-extended over the
  // bytes before it. Shifting as unsigned keeps a high first character out of signed overflow.
  return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                               (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                               static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr VstInt32 kEffectMagic = VstFourCC('V', 's', 't', 'P');
// Pins the byte order: 'V' is 0x56, 's' 0x73, 't' 0x74 and 'P' 0x50, with the first in the high
// byte.
static_assert(kEffectMagic == 0x56737450);

// The test host returns this for audioMasterVersion; it is 2.4 written as a decimal number.
constexpr VstInt32 kVstVersion = 2400;

// Sizes of the text buffers the interface has hosts allocate for the names
// a plug-in writes (terminator included). Hosts may give more, never less.
constexpr int kVstProgramNameRoom = 24;
constexpr int kVstEffectNameRoom = 32;
constexpr int kVstVendorStringRoom = 64;
// Like the vendor room, this leaves 63 characters for the text itself. The test host cuts its own
// strings to the same size.
constexpr int kVstProductStringRoom = 64;

// Effect flags.
enum VstAEffectFlags : VstInt32 {
  // Bits of AEffect::flags, combined with OR. The bit numbers have gaps, so a new flag needs its
  // interface value, not the next free bit.
  effFlagsHasEditor = 1 << 0,
  effFlagsCanMono = 1 << 3,
  effFlagsCanReplacing = 1 << 4,
  // Says that the plug-in saves its state as an opaque block through effGetChunk and effSetChunk,
  // rather than as plain parameter values.
  effFlagsProgramChunks = 1 << 5,
  effFlagsIsSynth = 1 << 8,
  effFlagsNoSoundInStop = 1 << 9,
  // Announces that processDoubleReplacing may be called; a host should test it before using that
  // pointer.
  effFlagsCanDoubleReplacing = 1 << 12,
};

// Plug-in opcodes (the dispatcher's).
enum AEffectOpcodes : VstInt32 {
  // Only this first value is written out and the rest count up from it, so the position in the
  // list is the opcode. Unused names must stay: removing one would shift every later opcode down
  // by one.
  effOpen = 0,
  effClose,
  effSetProgram,
  effGetProgram,
  effSetProgramName,
  effGetProgramName,
  effGetParamLabel,
  effGetParamDisplay,
  effGetParamName,
  effGetVu,
  effSetSampleRate,
  effSetBlockSize,
  effMainsChanged,
  effEditGetRect,
  effEditOpen,
  effEditClose,
  effEditDraw,
  effEditMouse,
  effEditKey,
  effEditIdle,
  effEditTop,
  effEditSleep,
  effIdentify,
  effGetChunk,
  effSetChunk,
  // Comes out as 25. The opposite direction has its own number, audioMasterProcessEvents = 8, as
  // the two sets are independent.
  effProcessEvents,
  effCanBeAutomated,
  effString2Parameter,
  effGetNumProgramCategories,
  effGetProgramNameIndexed,
  effCopyProgram,
  effConnectInput,
  effConnectOutput,
  effGetInputProperties,
  effGetOutputProperties,
  effGetPlugCategory,
  effGetCurrentPosition,
  effGetDestinationBuffer,
  effOfflineNotify,
  effOfflinePrepare,
  effOfflineRun,
  effProcessVarIo,
  effSetSpeakerArrangement,
  effSetBlockSizeAndSampleRate,
  effSetBypass,
  effGetEffectName,
  effGetErrorText,
  effGetVendorString,
  effGetProductString,
  effGetVendorVersion,
  effVendorSpecific,
  effCanDo,
  effGetTailSize,
  effIdle,
  effGetIcon,
  effSetViewPosition,
  effGetParameterProperties,
  effKeysRequired,
  effGetVstVersion,
  effEditKeyDown,
  effEditKeyUp,
  effSetEditKnobMode,
  effGetMidiProgramName,
  effGetCurrentMidiProgram,
  effGetMidiProgramCategory,
  effHasMidiProgramsChanged,
  effGetMidiKeyName,
  effBeginSetProgram,
  effEndSetProgram,
  effGetSpeakerArrangement,
  effShellGetNextPlugin,
  effStartProcess,
  effStopProcess,
  effSetTotalSampleToProcess,
  effSetPanLaw,
  effBeginLoadBank,
  effBeginLoadProgram,
  effSetProcessPrecision,
  effGetNumMidiInputChannels,
  effGetNumMidiOutputChannels,
};
// Two checkpoints on the counting: a name lost or added above effGetSpeakerArrangement trips this
// one, and a slip between the two trips the next. The two names after effSetProcessPrecision come
// out as 78 and 79 and are not checked.
static_assert(effGetSpeakerArrangement == 69);
static_assert(effSetProcessPrecision == 77);

// Host opcodes (the host callback's).
enum AudioMasterOpcodes : VstInt32 {
  // These are numbered by hand because the list leaves out some opcodes, for example 4 and 5;
  // counting on would give wrong values after each gap.
  audioMasterAutomate = 0,
  audioMasterVersion = 1,
  audioMasterCurrentId = 2,
  audioMasterIdle = 3,
  audioMasterWantMidi = 6,
  audioMasterGetTime = 7,
  audioMasterProcessEvents = 8,
  audioMasterIOChanged = 13,
  audioMasterSizeWindow = 15,
  audioMasterGetSampleRate = 16,
  audioMasterGetBlockSize = 17,
  audioMasterGetInputLatency = 18,
  audioMasterGetOutputLatency = 19,
  audioMasterGetCurrentProcessLevel = 23,
  audioMasterGetAutomationState = 24,
  audioMasterGetVendorString = 32,
  audioMasterGetProductString = 33,
  audioMasterGetVendorVersion = 34,
  audioMasterVendorSpecific = 35,
  audioMasterCanDo = 37,
  audioMasterGetLanguage = 38,
  audioMasterGetDirectory = 41,
  audioMasterUpdateDisplay = 42,
  audioMasterBeginEdit = 43,
  audioMasterEndEdit = 44,
};

// Event types.
enum VstEventTypes : VstInt32 {
  // Stored in the type field that the event records share, and tells a reader which record the
  // pointer really leads to.
  kVstMidiType = 1,
  kVstSysExType = 6,
};

// Time-info flags.
enum VstTimeInfoFlags : VstInt32 {
  // Bits 0 to 3 describe the transport, while those from bit 8 up say which fields of VstTimeInfo
  // hold real values. Tempo, position and time signature make 1024 + 512 + 8192 = 9728, and a
  // playing transport adds 2.
  kVstTransportChanged = 1,
  kVstTransportPlaying = 1 << 1,
  kVstTransportCycleActive = 1 << 2,
  kVstTransportRecording = 1 << 3,
  kVstNanosValid = 1 << 8,
  kVstPpqPosValid = 1 << 9,
  kVstTempoValid = 1 << 10,
  kVstBarsValid = 1 << 11,
  kVstCyclePosValid = 1 << 12,
  kVstTimeSigValid = 1 << 13,
  kVstSmpteValid = 1 << 14,
  kVstClockValid = 1 << 15,
};

// Process levels.
enum VstProcessLevels : VstInt32 {
  // A plain number, not a set of bits: counting from 0 makes realtime 2 and offline 4.
  kVstProcessLevelUnknown = 0,
  kVstProcessLevelUser,
  kVstProcessLevelRealtime,
  kVstProcessLevelPrefetch,
  kVstProcessLevelOffline,
};

// Pin flags.
enum VstPinPropertiesFlags : VstInt32 {
  // Bits for VstPinProperties::flags. The arrangementType field there has meaning only when
  // kVstPinUseSpeaker is set.
  kVstPinIsActive = 1 << 0,
  kVstPinIsStereo = 1 << 1,
  kVstPinUseSpeaker = 1 << 2,
};

// Plug-in categories.
enum VstPlugCategory : VstInt32 {
  kPlugCategUnknown = 0,
  kPlugCategEffect,
  kPlugCategSynth,
};

// Speaker arrangement types used here.
enum VstSpeakerArrangementType : VstInt32 {
  // The two special cases are negative, so real arrangements can count up from 0 and a test for
  // zero means mono, not none.
  kSpeakerArrUserDefined = -2,
  kSpeakerArrEmpty = -1,
  kSpeakerArrMono = 0,
  kSpeakerArrStereo = 1,
};

/*
 * Declares the structures that host and plug-in pass to each other by pointer. AEffect is the
 * plug-in's side of the connection, a table of functions and facts that the host calls through;
 * the event records carry MIDI in both directions, and the others answer single queries. The two
 * sides are built separately and share nothing but these bytes, so fields can't be moved, resized
 * or removed. The second half repeats the layout as compile-time checks and must be kept in step
 * with the declarations.
 */
#pragma once
// Records of the VST 2.4 binary interface, laid out as hosts read them by
// offset (natural alignment, little-endian, 64-bit). Every size and offset is
// checked below, so a layout mistake fails the build rather than a host.
#include <cstddef>

#include "VstTypes.h"

// The plug-in fills this in and returns it from its entry point. The host then reads the counts
// and flags directly and makes its calls through the function pointers.
struct AEffect {
  // Holds kEffectMagic, by which a host recognises a valid record. Four bytes of padding follow,
  // as the pointer after it must start at a multiple of 8.
  VstInt32 magic;
  AEffectDispatcherProc dispatcher;
  // The accumulating call, which adds to the output buffers; processReplacing further down
  // overwrites them.
  AEffectProcessProc process;
  AEffectSetParameterProc setParameter;
  AEffectGetParameterProc getParameter;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 numInputs;
  VstInt32 numOutputs;
  // Ends at offset 60, so four more bytes of padding come before reserved1 at 64.
  VstInt32 flags;
  VstIntPtr reserved1;
  VstIntPtr reserved2;
  VstInt32 initialDelay;
  VstInt32 realQualities;
  VstInt32 offQualities;
  float ioRatio;
  // Belongs to the plug-in, usually to find its own object from the record.
  void* object;
  // Belongs to the host. TestHost stores its own address here, and its callback depends on finding
  // it again.
  void* user;
  VstInt32 uniqueID;
  VstInt32 version;
  AEffectProcessProc processReplacing;
  AEffectProcessDoubleProc processDoubleReplacing;
  // Fills the record up to its fixed size: 136 + 56 = 192. A field added before it would have to
  // take its bytes from here.
  char future[56];
};

// The common view of an event. Read type first, then cast to the record it names; the first four
// fields sit at the same offsets in each kind.
struct VstEvent {
  VstInt32 type;
  VstInt32 byteSize;
  // Position of the event in samples from the start of the block it is sent with, not from the
  // start of the song.
  VstInt32 deltaFrames;
  VstInt32 flags;
  char data[16];
};

// Declared with two entries; the host allocates as many as it sends.
struct VstEvents {
  // Counts the pointers really present, which may be more than the array below declares.
  VstInt32 numEvents;
  VstIntPtr reserved;
  // Indexing this array past 1 goes beyond its declared bounds, so loops should go through
  // VstEventSlots.
  VstEvent* events[2];
};

// The event pointers of a list as the host allocated them (beyond the two
// declared entries when it sends more).
inline VstEvent** VstEventSlots(VstEvents* list) {
  // 16 is the offset of events: 4 for the count, 4 of padding and 8 for reserved. With three
  // events the third pointer is at 16 + 2 * 8 = 32. The check on offsetof(VstEvents, events)
  // guards this number.
  return reinterpret_cast<VstEvent**>(reinterpret_cast<char*>(list) + 16);
}

// Exactly as large as VstEvent, with its 16 data bytes divided into named fields, so a VstEvent
// pointer of MIDI type can be cast to this and copied whole.
struct VstMidiEvent {
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  VstInt32 noteLength;
  VstInt32 noteOffset;
  // A short message uses up to three of these bytes. Where char is signed, a status such as 0x90
  // reads as -112, so convert to unsigned char before comparing or shifting.
  char midiData[4];
  char detune;
  char noteOffVelocity;
  char reserved1;
  char reserved2;
};

// Larger than VstEvent, 48 bytes against 32, so copying one as a plain event would lose the dump
// pointer at offset 32.
struct VstMidiSysexEvent {
  VstInt32 type;
  VstInt32 byteSize;
  VstInt32 deltaFrames;
  VstInt32 flags;
  VstInt32 dumpBytes;
  VstIntPtr resvd1;
  // The message lies outside the record and dumpBytes gives its length. Copying the record copies
  // only the pointer, so the bytes must be copied too if they are to be kept.
  char* sysexDump;
  VstIntPtr resvd2;
};

// The order is top, left, bottom, right, not x, y, width, height; the width is right - left.
struct ERect {
  VstInt16 top;
  VstInt16 left;
  VstInt16 bottom;
  VstInt16 right;
};

// Eight doubles come first and six 32-bit fields after them, 64 + 24 = 88 bytes, so no padding is
// needed.
struct VstTimeInfo {
  double samplePos;
  double sampleRate;
  double nanoSeconds;
  double ppqPos;
  double tempo;
  double barStartPos;
  double cycleStartPos;
  double cycleEndPos;
  VstInt32 timeSigNumerator;
  VstInt32 timeSigDenominator;
  VstInt32 smpteOffset;
  VstInt32 smpteFrameRate;
  VstInt32 samplesToNextClock;
  // Says which of the fields above are filled in; a reader should test the matching bit, such as
  // kVstTempoValid, before using a value.
  VstInt32 flags;
};

// Describes one input or output. The text fields have fixed sizes with the terminator included, so
// shortLabel holds at most 7 characters.
struct VstPinProperties {
  char label[64];
  VstInt32 flags;
  VstInt32 arrangementType;
  char shortLabel[8];
  char future[48];
};

struct VstSpeakerProperties {
  float azimuth;
  float elevation;
  float radius;
  float reserved;
  char name[64];
  VstInt32 type;
  char future[28];
};

// Room for eight speakers is declared here, making 8 + 8 * 112 = 904 bytes; numChannels says how
// many are in use.
struct VstSpeakerArrangement {
  VstInt32 type;
  VstInt32 numChannels;
  VstSpeakerProperties speakers[8];
};

// thisProgramIndex and thisKeyNumber carry the question, and keyName takes the answer.
struct MidiKeyName {
  VstInt32 thisProgramIndex;
  VstInt32 thisKeyNumber;
  char keyName[64];
  VstInt32 reserved;
  VstInt32 flags;
};

// With 4-byte pointers the offsets below would differ, so this stops the build with a clear
// message first.
static_assert(sizeof(void*) == 8, "the interface is declared for 64-bit targets");

// The total size is checked as well as the offsets, because a change in the length of the last
// field moves no offset.
static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, reserved1) == 64);
static_assert(offsetof(AEffect, reserved2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, realQualities) == 84);
static_assert(offsetof(AEffect, offQualities) == 88);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);

static_assert(sizeof(VstEvent) == 32);
static_assert(offsetof(VstEvent, type) == 0);
static_assert(offsetof(VstEvent, byteSize) == 4);
static_assert(offsetof(VstEvent, deltaFrames) == 8);
static_assert(offsetof(VstEvent, flags) == 12);
static_assert(offsetof(VstEvent, data) == 16);

// There is no size check for this record, since its real length varies with the number of events
// sent.
static_assert(offsetof(VstEvents, numEvents) == 0);
static_assert(offsetof(VstEvents, reserved) == 8);
static_assert(offsetof(VstEvents, events) == 16);

// Must stay equal to the size of VstEvent for the cast between the two to cover the whole record.
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, type) == 0);
static_assert(offsetof(VstMidiEvent, byteSize) == 4);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, flags) == 12);
static_assert(offsetof(VstMidiEvent, noteLength) == 16);
static_assert(offsetof(VstMidiEvent, noteOffset) == 20);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, detune) == 28);
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29);
static_assert(offsetof(VstMidiEvent, reserved1) == 30);
static_assert(offsetof(VstMidiEvent, reserved2) == 31);

static_assert(sizeof(VstMidiSysexEvent) == 48);
static_assert(offsetof(VstMidiSysexEvent, type) == 0);
static_assert(offsetof(VstMidiSysexEvent, byteSize) == 4);
static_assert(offsetof(VstMidiSysexEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiSysexEvent, flags) == 12);
static_assert(offsetof(VstMidiSysexEvent, dumpBytes) == 16);
// dumpBytes ends at 20, and the next field moves to 24 to stay aligned.
static_assert(offsetof(VstMidiSysexEvent, resvd1) == 24);
static_assert(offsetof(VstMidiSysexEvent, sysexDump) == 32);
static_assert(offsetof(VstMidiSysexEvent, resvd2) == 40);

static_assert(sizeof(ERect) == 8);
static_assert(offsetof(ERect, top) == 0);
static_assert(offsetof(ERect, left) == 2);
static_assert(offsetof(ERect, bottom) == 4);
static_assert(offsetof(ERect, right) == 6);

static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, samplePos) == 0);
static_assert(offsetof(VstTimeInfo, sampleRate) == 8);
static_assert(offsetof(VstTimeInfo, nanoSeconds) == 16);
static_assert(offsetof(VstTimeInfo, ppqPos) == 24);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, barStartPos) == 40);
static_assert(offsetof(VstTimeInfo, cycleStartPos) == 48);
static_assert(offsetof(VstTimeInfo, cycleEndPos) == 56);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, timeSigDenominator) == 68);
static_assert(offsetof(VstTimeInfo, smpteOffset) == 72);
static_assert(offsetof(VstTimeInfo, smpteFrameRate) == 76);
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80);
static_assert(offsetof(VstTimeInfo, flags) == 84);

static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, label) == 0);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(offsetof(VstPinProperties, future) == 80);

static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(offsetof(VstSpeakerProperties, azimuth) == 0);
static_assert(offsetof(VstSpeakerProperties, elevation) == 4);
static_assert(offsetof(VstSpeakerProperties, radius) == 8);
static_assert(offsetof(VstSpeakerProperties, reserved) == 12);
static_assert(offsetof(VstSpeakerProperties, name) == 16);
static_assert(offsetof(VstSpeakerProperties, type) == 80);
static_assert(offsetof(VstSpeakerProperties, future) == 84);

// Depends on the speaker record too: a change in its size shows up here eight times over.
static_assert(sizeof(VstSpeakerArrangement) == 904);
static_assert(offsetof(VstSpeakerArrangement, type) == 0);
static_assert(offsetof(VstSpeakerArrangement, numChannels) == 4);
static_assert(offsetof(VstSpeakerArrangement, speakers) == 8);

static_assert(sizeof(MidiKeyName) == 80);
static_assert(offsetof(MidiKeyName, thisProgramIndex) == 0);
static_assert(offsetof(MidiKeyName, thisKeyNumber) == 4);
static_assert(offsetof(MidiKeyName, keyName) == 8);
static_assert(offsetof(MidiKeyName, reserved) == 72);
static_assert(offsetof(MidiKeyName, flags) == 76);

/*
 * Builds and reads three-byte MIDI messages and prints SysEx bytes as hex. The Make methods clear
 * the message first, then pack the kind into the status byte's high four bits and the channel into
 * the low four. The readers check that kind before using the data bytes, except Channel and
 * ControlChangeIdx, which return their bits whatever the message is.
 */
#include "IMidiMsg.h"

#include <cstdio>

namespace {
uint8_t ToByte(int v) { return static_cast<uint8_t>(v & 0xFF); }
int Kind(uint8_t status) { return status >> 4; }
}  // namespace

void IMidiMsg::MakeNoteOnMsg(int noteNumber, int velocity, int offset, int channel) {
  Clear();
  mOffset = offset;
  // Channels count from 0 and must stay below 16, or they would alter the kind bits: channel 2
  // gives 0x92.
  mStatus = ToByte(channel | (kStatusNoteOn << 4));
  mData1 = ToByte(noteNumber);
  mData2 = ToByte(velocity);
}

void IMidiMsg::MakeNoteOffMsg(int noteNumber, int offset, int channel) {
  Clear();
  mOffset = offset;
  mStatus = ToByte(channel | (kStatusNoteOff << 4));
  mData1 = ToByte(noteNumber);
}

// Takes -1 to 1 and leaves the offset at 0. A value of 0.5 becomes 4096 + 8192 = 12288, sent low
// seven bits first as 0 and 96.
void IMidiMsg::MakePitchWheelMsg(double value, int channel) {
  Clear();
  mStatus = ToByte(channel | (kStatusPitchWheel << 4));
  // Clamp before converting, so no value (nor a NaN) converts out of range.
  double scaled = value * 8192.0;
  if (!(scaled > -8192.0)) scaled = -8192.0;
  if (scaled > 8191.0) scaled = 8191.0;
  int p = static_cast<int>(scaled) + 8192;
  if (p < 0) p = 0;
  if (p > 16383) p = 16383;
  mData1 = ToByte(p % 128);
  mData2 = ToByte(p / 128);
}

void IMidiMsg::MakeControlChangeMsg(EControlChangeMsg idx, double value, int channel) {
  Clear();
  mStatus = ToByte(channel | (kStatusControlChange << 4));
  mData1 = ToByte(idx);
  double scaled = value * 127.0;
  // Written as a negation so that a NaN also becomes 0.
  if (!(scaled > 0.0)) scaled = 0.0;
  if (scaled > 127.0) scaled = 127.0;
  mData2 = ToByte(static_cast<int>(scaled));
}

void IMidiMsg::Clear() {
  mOffset = 0;
  mStatus = mData1 = mData2 = 0;
}

IMidiMsg::EStatusMsg IMidiMsg::StatusMsg() const {
  const int k = Kind(mStatus);
  // System messages (high bits 0xF) and stray data bytes count as none.
  return (k >= kStatusNoteOff && k <= kStatusPitchWheel) ? static_cast<EStatusMsg>(k) : kStatusNone;
}

int IMidiMsg::Channel() const { return mStatus & 0x0F; }

int IMidiMsg::NoteNumber() const {
  switch (StatusMsg()) {
    case kStatusNoteOn:
    case kStatusNoteOff:
    case kStatusPolyAftertouch:
      return mData1;
    default:
      return -1;
  }
}

int IMidiMsg::Velocity() const {
  const EStatusMsg s = StatusMsg();
  return (s == kStatusNoteOn || s == kStatusNoteOff) ? mData2 : -1;
}

int IMidiMsg::PolyAfterTouch() const { return Kind(mStatus) == 0xA ? mData2 : -1; }
int IMidiMsg::ChannelAfterTouch() const { return Kind(mStatus) == 0xD ? mData1 : -1; }
int IMidiMsg::Program() const { return Kind(mStatus) == 0xC ? mData1 : -1; }

double IMidiMsg::PitchWheel() const {
  // The same 0 as a centred wheel, so check StatusMsg to tell them apart.
  if (Kind(mStatus) != 0xE) return 0.0;
  // The factor is 1/8192; full up, 16383, reads as slightly less than 1.
  return (mData1 + 128 * mData2 - 8192) * 0.0001220703125;
}

IMidiMsg::EControlChangeMsg IMidiMsg::ControlChangeIdx() const { return mData1; }

double IMidiMsg::ControlChange(EControlChangeMsg idx) const {
  if (Kind(mStatus) == 0xB && mData1 == idx) return mData2 / 127.0;
  return -1.0;
}

// Only forgets the pointer; the bytes belong to the host and are not freed.
void ISysEx::Clear() {
  mOffset = 0;
  mSize = 0;
  mData = nullptr;
}

const char* StatusMsgStr(IMidiMsg::EStatusMsg msg) {
  switch (msg) {
    case IMidiMsg::kStatusNone: return "none";
    case IMidiMsg::kStatusNoteOff: return "noteoff";
    case IMidiMsg::kStatusNoteOn: return "noteon";
    case IMidiMsg::kStatusPolyAftertouch: return "aftertouch";
    case IMidiMsg::kStatusControlChange: return "controlchange";
    case IMidiMsg::kStatusProgramChange: return "programchange";
    case IMidiMsg::kStatusChannelAftertouch: return "channelaftertouch";
    case IMidiMsg::kStatusPitchWheel: return "pitchwheel";
  }
  return "unknown";
}

char* SysExStr(char* str, int room, const uint8_t* pData, int size) {
  if (!str || room <= 0) return str;
  str[0] = '\0';
  if (!pData || size <= 0) return str;
  // Whole bytes only: a room of 8 holds two, as in "F0 7E", and a room below 3 gives an empty
  // string.
  const int n = room / 3 < size ? room / 3 : size;
  char* p = str;
  for (int i = 0; i < n; ++i) {
    // Each byte takes 3 characters with its blank or, for the last, the terminator.
    std::snprintf(p, 4, i + 1 < n ? "%02X " : "%02X", pData[i]);
    p += 3;
  }
  *(n > 0 ? p - 1 : p) = '\0';
  return str;
}

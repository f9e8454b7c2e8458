#pragma once
// One MIDI short message and one SysEx message, each stamped with the sample
// offset inside the current block at which it is due.
#include <cstdint>

struct IMidiMsg {
  enum EStatusMsg {
    kStatusNone = 0,
    kStatusNoteOff = 8,
    kStatusNoteOn = 9,
    kStatusPolyAftertouch = 10,
    kStatusControlChange = 11,
    kStatusProgramChange = 12,
    kStatusChannelAftertouch = 13,
    kStatusPitchWheel = 14,
  };
  // A MIDI controller number, 0..127.
  typedef int EControlChangeMsg;

  int32_t mOffset;
  uint8_t mStatus, mData1, mData2;

  IMidiMsg(int offs = 0, uint8_t s = 0, uint8_t d1 = 0, uint8_t d2 = 0)
      : mOffset(offs), mStatus(s), mData1(d1), mData2(d2) {}

  void MakeNoteOnMsg(int noteNumber, int velocity, int offset, int channel = 0);
  void MakeNoteOffMsg(int noteNumber, int offset, int channel = 0);
  void MakePitchWheelMsg(double value, int channel = 0);
  void MakeControlChangeMsg(EControlChangeMsg idx, double value, int channel = 0);
  void Clear();

  EStatusMsg StatusMsg() const;
  int Channel() const;
  int NoteNumber() const;
  int Velocity() const;
  int PolyAfterTouch() const;
  int ChannelAfterTouch() const;
  int Program() const;
  double PitchWheel() const;
  EControlChangeMsg ControlChangeIdx() const;
  double ControlChange(EControlChangeMsg idx) const;
  void LogMsg() const {}
};

struct ISysEx {
  int32_t mOffset;
  int32_t mSize;
  const uint8_t* mData;  // the host's bytes, valid only during the delivering call

  ISysEx(int offs = 0, const uint8_t* pData = nullptr, int size = 0)
      : mOffset(offs), mSize(size), mData(pData) {}
  void Clear();
  void LogMsg() const {}
};

const char* StatusMsgStr(IMidiMsg::EStatusMsg msg);
// Writes the bytes as "%02X" separated by blanks; never more than fits with
// its terminator in room characters. Returns str.
char* SysExStr(char* str, int room, const uint8_t* pData, int size);

#pragma once
// What the instrument keeps of the MIDI its full queue could not take, so that
// a burst past the queue's bound never leaves a note sounding for ever: every
// refused note off and the newest refused pitch wheel act at the last frame
// of the next block; a refused note on is lost (a note that never starts
// cannot hang). Fixed storage: nothing here allocates.
#include <bitset>

#include "IMidiMsg.h"

class MidiOverflow {
 public:
  // Dispatcher (host thread, instance lock held): a message the queue refused.
  void Keep(const IMidiMsg& msg) {
    const IMidiMsg::EStatusMsg kind = msg.StatusMsg();
    if (kind == IMidiMsg::kStatusNoteOff || (kind == IMidiMsg::kStatusNoteOn && msg.Velocity() == 0)) {
      mNoteOffs.set(static_cast<size_t>(msg.NoteNumber() & 0x7F));
    } else if (kind == IMidiMsg::kStatusPitchWheel) {
      mPitchWheel = msg;
      mHasPitchWheel = true;
    }
  }

  // Audio thread (instance lock held), at a block's last frame: hands every
  // kept message to act, then forgets them.
  template <typename Act>
  void Replay(Act act) {
    if (mNoteOffs.any()) {
      for (int note = 0; note < 128; ++note)
        if (mNoteOffs.test(static_cast<size_t>(note))) act(IMidiMsg(0, 0x80, static_cast<uint8_t>(note), 0));
      mNoteOffs.reset();
    }
    if (mHasPitchWheel) {
      act(mPitchWheel);
      mHasPitchWheel = false;
    }
  }

 private:
  std::bitset<128> mNoteOffs;
  IMidiMsg mPitchWheel;
  bool mHasPitchWheel = false;
};

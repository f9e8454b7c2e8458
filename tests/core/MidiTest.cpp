/*
 * Checks MIDI messages and the queue that hands them out by sample offset. The message tests build
 * bytes through the makers and read them back through accessors, including what an accessor
 * answers for the wrong kind of message. The queue tests fill it with AddAt and empty it with
 * Drain, which returns the offsets in the order they come out. Between those two they look at how
 * storage is compacted, grown, resized and capped, and at how offsets shift from one audio block
 * to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "IMidiMsg.h"
#include "IMidiQueue.h"

namespace {
// Empties the queue. The front message is read before Remove because Peek only refers to it; data,
// if given, collects the tags.
std::vector<int> Drain(IMidiQueue& q, std::vector<int>* data = nullptr) {
  std::vector<int> offsets;
  while (!q.IsEmpty()) {
    offsets.push_back(q.Peek()->mOffset);
    if (data) data->push_back(q.Peek()->mData1);
    q.Remove();
  }
  return offsets;
}

// The tag travels in mData1, so messages with equal offsets can be told apart. The message is a
// local, so these tests rely on the queue keeping its contents rather than its address.
void AddAt(IMidiQueue& q, int offset, int tag = 0) {
  IMidiMsg m(offset, 0x90, static_cast<uint8_t>(tag), 100);
  q.Add(&m);
}
}  // namespace

TEST(IMidiMsg, MakersAndAccessors) {
  IMidiMsg m;
  // Arguments are note, velocity, offset and channel. Channels count from 0, so 0x90 with channel
  // 3 is 0x93.
  m.MakeNoteOnMsg(60, 100, 17, 3);
  EXPECT_EQ(m.mStatus, 0x93);
  EXPECT_EQ(m.StatusMsg(), IMidiMsg::kStatusNoteOn);
  EXPECT_EQ(m.Channel(), 3);
  EXPECT_EQ(m.NoteNumber(), 60);
  EXPECT_EQ(m.Velocity(), 100);
  EXPECT_EQ(m.mOffset, 17);
  m.MakeNoteOnMsg(60, 0, 0);
  EXPECT_EQ(m.StatusMsg(), IMidiMsg::kStatusNoteOn);  // velocity 0 stays a note-on
  EXPECT_EQ(m.Velocity(), 0);
  m.MakeNoteOffMsg(61, 5, 1);
  EXPECT_EQ(m.mStatus, 0x81);
  EXPECT_EQ(m.mData2, 0);
  m.MakeControlChangeMsg(7, 1.0, 0);
  EXPECT_EQ(m.mData2, 127);
  EXPECT_DOUBLE_EQ(m.ControlChange(7), 1.0);
  // -1 lies outside 0..1, so a caller can tell "not this controller" from a controller at zero.
  // The note accessors answer -1 in the same way.
  EXPECT_DOUBLE_EQ(m.ControlChange(8), -1.0);
  EXPECT_EQ(m.NoteNumber(), -1);
  EXPECT_EQ(m.Velocity(), -1);

  const IMidiMsg sys(0, 0xF8);
  EXPECT_EQ(sys.StatusMsg(), IMidiMsg::kStatusNone);
  const IMidiMsg data(0, 0x45);
  EXPECT_EQ(data.StatusMsg(), IMidiMsg::kStatusNone);
  // Poly aftertouch has its pressure in the second data byte, behind the note; channel aftertouch
  // and program change use the first.
  const IMidiMsg poly(0, 0xA2, 60, 33), chan(0, 0xD0, 44), prog(0, 0xC0, 9);
  EXPECT_EQ(poly.PolyAfterTouch(), 33);
  EXPECT_EQ(poly.NoteNumber(), 60);
  EXPECT_EQ(chan.ChannelAfterTouch(), 44);
  EXPECT_EQ(prog.Program(), 9);
  EXPECT_EQ(prog.ChannelAfterTouch(), -1);
}

TEST(IMidiMsg, PitchWheelBothWays) {
  struct Case {
    double value;
    int d1, d2;
    double readBack;
  };
  // The wheel is 14 bits with 8192 as centre, split as d2 * 128 + d1. 0.5 becomes 8192 + 4096 =
  // 12288 = 96 * 128. 1.0 would need 16384, one too many, so it is held at 16383 and reads back as
  // 8191 / 8192.
  const Case cases[] = {
      {0.0, 0, 64, 0.0}, {-1.0, 0, 0, -1.0}, {1.0, 127, 127, 8191.0 / 8192.0}, {5.0, 127, 127, 8191.0 / 8192.0},
      {-5.0, 0, 0, -1.0}, {0.5, 0, 96, 0.5},
  };
  for (const Case& c : cases) {
    IMidiMsg m;
    m.MakePitchWheelMsg(c.value, 2);
    EXPECT_EQ(m.mStatus, 0xE2);
    EXPECT_EQ(m.mData1, c.d1) << c.value;
    EXPECT_EQ(m.mData2, c.d2) << c.value;
    EXPECT_DOUBLE_EQ(m.PitchWheel(), c.readBack) << c.value;
  }
  EXPECT_EQ(IMidiMsg(0, 0x90, 0, 64).PitchWheel(), 0.0);
}

TEST(IMidiMsg, StatusTexts) {
  struct Case {
    int status;
    const char* text;
  };
  // The codes 8 to 14 are the upper half of the status byte, so 0x93 has code 9.
  const Case cases[] = {{0, "none"},          {8, "noteoff"},        {9, "noteon"},
                        {10, "aftertouch"},   {11, "controlchange"}, {12, "programchange"},
                        {13, "channelaftertouch"}, {14, "pitchwheel"}, {3, "unknown"},
                        {15, "unknown"},      {-1, "unknown"}};
  for (const Case& c : cases) EXPECT_STREQ(StatusMsgStr(static_cast<IMidiMsg::EStatusMsg>(c.status)), c.text);
}

TEST(SysExStr, FitsTheRoom) {
  const uint8_t bytes[] = {0xF0, 0x7E, 0x7F};
  struct Case {
    int room;
    const uint8_t* data;
    int size;
    const char* expected;
  };
  // A byte takes three characters: two digits and a space or the terminator. Room 7 holds two
  // bytes (6), since a third would need 9; room 2 leaves space for the terminator alone. Bytes are
  // dropped whole, never cut to one digit.
  const Case cases[] = {{64, bytes, 3, "F0 7E 7F"}, {7, bytes, 3, "F0 7E"}, {9, bytes, 3, "F0 7E 7F"},
                        {3, bytes, 3, "F0"},        {2, bytes, 3, ""},      {1, bytes, 3, ""},
                        {64, nullptr, 3, ""},       {64, bytes, 0, ""}};
  for (const Case& c : cases) {
    char text[80];
    std::memset(text, 'x', sizeof(text));
    SysExStr(text, c.room, c.data, c.size);
    EXPECT_STREQ(text, c.expected) << "room " << c.room;
    // The first byte behind the room must be untouched; text has 80 bytes so that index 64 still
    // exists.
    EXPECT_EQ(text[c.room], 'x') << "room " << c.room;
  }
}

TEST(IMidiQueue, KeepsOffsetOrderAndArrivalOrder) {
  IMidiQueue q;
  // Tags number the arrivals. The three messages at offset 5 must leave as 1, 3, 5, so a later one
  // goes behind its equals.
  AddAt(q, 5, 1);
  AddAt(q, 3, 2);
  AddAt(q, 5, 3);
  AddAt(q, 0, 4);
  AddAt(q, 5, 5);
  std::vector<int> tags;
  EXPECT_EQ(Drain(q, &tags), (std::vector<int>{0, 3, 5, 5, 5}));
  EXPECT_EQ(tags, (std::vector<int>{4, 2, 1, 3, 5}));
}

TEST(IMidiQueue, CompactsBeforeGrowingAndGrowsByTheStep) {
  IMidiQueue q(1024);
  EXPECT_EQ(q.GetCapacity(), 1024);
  for (int i = 0; i < 1024; ++i) AddAt(q, i);
  // Two removals leave 1022 messages and two reusable slots, so the next add gives 1023 without
  // new storage. One more fills it, and the one after that forces the growth.
  q.Remove();
  q.Remove();
  AddAt(q, 2000);  // full, with consumed messages at the front: compacts
  EXPECT_EQ(q.GetCapacity(), 1024);
  EXPECT_EQ(q.GetSize(), 1023);
  AddAt(q, 2001);
  AddAt(q, 2002);  // full with none consumed: grows by one step
  EXPECT_EQ(q.GetCapacity(), 2048);
  EXPECT_EQ(q.GetSize(), 1025);
  EXPECT_EQ(q.Peek()->mOffset, 2);
}

TEST(IMidiQueue, ResizeFromBlockSizes) {
  struct Case {
    int blockSize;
    int queued;
    int growth;
    int capacity;
  };
  // The block size is rounded up to a multiple of 512 and becomes the growth step. With 700
  // messages queued a single step of 512 is too small, so the capacity becomes two steps, 1024,
  // and nothing queued is lost.
  const Case cases[] = {{100, 0, 512, 512}, {1024, 0, 1024, 1024}, {1000, 0, 1024, 1024}, {100, 700, 512, 1024}};
  for (const Case& c : cases) {
    IMidiQueue q(1024);
    for (int i = 0; i < c.queued; ++i) AddAt(q, i);
    q.Resize(c.blockSize);
    EXPECT_EQ(q.GetGrowth(), c.growth) << c.blockSize;
    EXPECT_EQ(q.GetCapacity(), c.capacity) << c.blockSize;
    EXPECT_EQ(q.GetSize(), c.queued);
  }
}

TEST(IMidiQueue, ResizeToNothingKeepsAValidBuffer) {
  for (int size : {0, -5}) {
    IMidiQueue q(1024);
    AddAt(q, 7, 1);
    // These sizes round to 0, yet the storage must survive, because a message is still queued and
    // more are added below.
    q.Resize(size);
    EXPECT_EQ(q.GetCapacity(), 1024);
    AddAt(q, 3, 2);  // the storage is still ours to write
    std::vector<int> tags;
    EXPECT_EQ(Drain(q, &tags), (std::vector<int>{3, 7}));
    q.Resize(512);
    EXPECT_EQ(q.GetCapacity(), 512);
  }
}

TEST(IMidiQueue, SizesNearTheIntegerLimitAreBounded) {
  // Rounding up to 512 must not overflow, and no size asks for more than the
  // queue's largest storage.
  const int max = IMidiQueue::kMaxCapacity;
  // Lets sizes just below the limit round up onto it and not beyond.
  EXPECT_EQ(max % 512, 0);
  struct Case {
    int size, rounded;
  };
  // Adding 511 to INT_MAX would overflow, while INT_MAX - 511 is the largest size for which that
  // sum still fits.
  const Case cases[] = {{INT_MAX, max},     {INT_MAX - 511, max}, {max + 1, max}, {max, max},
                        {max - 1, max},     {513, 1024},          {512, 512},     {1, 512},
                        {0, 0},             {-1, 0},              {INT_MIN, 0}};
  for (const Case& c : cases) EXPECT_EQ(IMidiQueue::RoundUp(c.size), c.rounded) << c.size;

  IMidiQueue q(1024);
  AddAt(q, 4, 1);
  q.Resize(INT_MAX);
  EXPECT_EQ(q.GetGrowth(), max);
  EXPECT_EQ(q.GetCapacity(), max);
  // Full at the largest storage: the next message is dropped, not stored
  // past it.
  for (int i = 1; i < max; ++i) AddAt(q, 5);
  // One message was queued before the loop, which adds max - 1 more, so the queue is exactly full.
  EXPECT_EQ(q.GetSize(), max);
  EXPECT_EQ(q.Expand(), 0);
  AddAt(q, 6);
  EXPECT_EQ(q.GetSize(), max);
  EXPECT_EQ(q.GetCapacity(), max);
}

TEST(IMidiQueue, FlushMovesLaterMessagesIntoTheNextBlock) {
  IMidiQueue q;
  for (int offset : {10, 20, 600, 700, 900}) AddAt(q, offset);
  q.Remove();
  q.Remove();
  // Offsets become relative to the next block: 600 - 512 = 88. The messages at 10 and 20 belong to
  // the current block and are consumed first.
  q.Flush(512);
  EXPECT_EQ(Drain(q), (std::vector<int>{88, 188, 388}));
}

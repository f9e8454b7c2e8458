#pragma once
// Messages kept sorted by sample offset until the audio loop consumes them:
// a message goes after every queued message with the same or a smaller
// offset. Storage grows by a growth step (a multiple of 512 messages).
#include <cstdint>

#include "IMidiMsg.h"

class IMidiQueue {
 public:
  explicit IMidiQueue(int size = 1024);
  ~IMidiQueue();
  IMidiQueue(const IMidiQueue&) = delete;
  IMidiQueue& operator=(const IMidiQueue&) = delete;

  // Inserts a copy in offset order; false when the message was dropped (the
  // storage is full and may not or cannot grow).
  bool Add(const IMidiMsg* msg);
  // Sets the growth step and capacity from a block size. A size of 0 or less
  // keeps the storage and capacity (only the growth step follows).
  void Resize(int size);
  // Sizes the storage as Resize does, then forbids growth: Add never
  // allocates and drops what the storage cannot hold. For a queue that is
  // filled where nothing may allocate (the audio thread).
  void ResizeFixed(int size) {
    Resize(size);
    mGrowth = 0;
  }
  int Expand();
  void Compact();
  void Flush(int nFrames);
  bool IsEmpty() const { return mFront == mBack; }
  const IMidiMsg* Peek() const { return &mBuf[mFront]; }
  void Remove() { ++mFront; }

  int GetSize() const { return mBack - mFront; }
  int GetCapacity() const { return mCapacity; }
  int GetGrowth() const { return mGrowth; }

  // The most messages a queue ever stores (8 MiB): a size from the host, such
  // as a block size near the integer limit, never asks for more.
  static constexpr int kMaxCapacity = 1 << 20;
  // The size rounded up to a multiple of 512 messages, at most kMaxCapacity;
  // 0 for a size of 0 or less. Formed in 64 bits, so no size overflows.
  static int RoundUp(int size) {
    if (size <= 0) return 0;
    const int64_t rounded = (static_cast<int64_t>(size) + 511) / 512 * 512;
    return rounded > kMaxCapacity ? kMaxCapacity : static_cast<int>(rounded);
  }

 private:
  IMidiMsg* mBuf = nullptr;
  int mCapacity = 0;
  int mGrowth = 0;
  int mFront = 0;
  int mBack = 0;
};

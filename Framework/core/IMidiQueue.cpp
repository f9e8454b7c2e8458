#include "IMidiQueue.h"

#include <cstdlib>
#include <cstring>

IMidiQueue::IMidiQueue(int size) : mGrowth(RoundUp(size)) { Expand(); }

IMidiQueue::~IMidiQueue() { std::free(mBuf); }

int IMidiQueue::Expand() {
  if (mGrowth <= 0) return 0;
  const int64_t grown = (static_cast<int64_t>(mCapacity) / mGrowth + 1) * mGrowth;
  if (grown > kMaxCapacity) return 0;  // the message that needed room is dropped
  const int newCapacity = static_cast<int>(grown);
  void* p = std::realloc(mBuf, static_cast<size_t>(newCapacity) * sizeof(IMidiMsg));
  if (!p) return 0;
  mBuf = static_cast<IMidiMsg*>(p);
  mCapacity = newCapacity;
  return mCapacity;
}

void IMidiQueue::Compact() {
  mBack -= mFront;
  if (mBack > 0 && mFront > 0)
    std::memmove(mBuf, mBuf + mFront, static_cast<size_t>(mBack) * sizeof(IMidiMsg));
  mFront = 0;
}

bool IMidiQueue::Add(const IMidiMsg* msg) {
  if (mBack >= mCapacity) {
    if (mFront > 0) {
      Compact();
    } else if (!Expand()) {
      return false;  // no room and no way to grow: the message is dropped
    }
  }
  if (mBack > mFront && msg->mOffset < mBuf[mBack - 1].mOffset) {
    int i = mBack - 2;
    while (i >= mFront && msg->mOffset < mBuf[i].mOffset) --i;
    const int at = i + 1;
    std::memmove(mBuf + at + 1, mBuf + at, static_cast<size_t>(mBack - at) * sizeof(IMidiMsg));
    mBuf[at] = *msg;
  } else {
    mBuf[mBack] = *msg;
  }
  ++mBack;
  return true;
}

void IMidiQueue::Resize(int size) {
  if (mFront > 0) Compact();
  const int rounded = RoundUp(size);
  mGrowth = rounded;
  // A block size of 0 or less would ask for no storage at all; keep what we
  // have, so the queue never holds a freed buffer.
  if (rounded <= 0) return;
  const int target = rounded < mBack ? RoundUp(mBack) : rounded;
  if (target == mCapacity) return;
  void* p = std::realloc(mBuf, static_cast<size_t>(target) * sizeof(IMidiMsg));
  if (!p) return;
  mBuf = static_cast<IMidiMsg*>(p);
  mCapacity = target;
}

void IMidiQueue::Flush(int nFrames) {
  if (mFront > 0) Compact();
  for (int i = 0; i < mBack; ++i) mBuf[i].mOffset -= nFrames;
}

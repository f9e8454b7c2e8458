#pragma once
// A growable byte buffer whose storage grows in whole steps of its
// granularity, so appending a few bytes at a time rarely reallocates.
#include <cstdint>
#include <cstring>
#include <vector>

class KitHeapBuf {
 public:
  static constexpr int kDefaultGranularity = 4096;

  explicit KitHeapBuf(int granularity = kDefaultGranularity)
      : mGranularity(granularity > 0 ? granularity : 1) {}

  // New size in bytes; bytes added are zero. Returns the storage (null when
  // the size is 0). The storage grows to the next multiple of the
  // granularity and never shrinks.
  uint8_t* Resize(int n) {
    if (n < 0) n = 0;
    const size_t want = static_cast<size_t>(n);
    if (want > mStore.size()) {
      const size_t g = static_cast<size_t>(mGranularity);
      mStore.resize((want + g - 1) / g * g);
    }
    if (want > mSize) std::memset(mStore.data() + mSize, 0, want - mSize);
    mSize = want;
    return Get();
  }
  uint8_t* Get() { return mSize ? mStore.data() : nullptr; }
  const uint8_t* Get() const { return mSize ? mStore.data() : nullptr; }
  int GetSize() const { return static_cast<int>(mSize); }
  int GetCapacity() const { return static_cast<int>(mStore.size()); }

 private:
  int mGranularity;
  size_t mSize = 0;
  std::vector<uint8_t> mStore;
};

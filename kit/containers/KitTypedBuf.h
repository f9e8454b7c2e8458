#pragma once
// A growable array of plain values that keeps its contents when resized.
#include <cstddef>
#include <vector>

template <class T>
class KitTypedBuf {
 public:
  // New size in elements; added elements are value-initialized (zero).
  // Returns the storage, null when the size is 0.
  T* Resize(int n) {
    mBuf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return Get();
  }
  // Room for n elements without changing the size or contents; a Resize up
  // to the room allocates nothing. Throws std::bad_alloc when the room cannot
  // be had, and the buffer is then as it was.
  void Reserve(int n) { mBuf.reserve(n > 0 ? static_cast<size_t>(n) : 0); }
  T* Get() { return mBuf.empty() ? nullptr : mBuf.data(); }
  const T* Get() const { return mBuf.empty() ? nullptr : mBuf.data(); }
  int GetSize() const { return static_cast<int>(mBuf.size()); }

 private:
  std::vector<T> mBuf;
};

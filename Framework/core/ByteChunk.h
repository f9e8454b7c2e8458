#pragma once
// A growable byte buffer for state chunks: typed appends in native byte order
// and positioned reads that return the next position, or -1 when the value
// does not fit (the output is then untouched).
#include <cstdint>
#include <cstring>

#include "KitHeapBuf.h"
#include "KitString.h"

class ByteChunk {
 public:
  ByteChunk() : mBytes(KitHeapBuf::kDefaultGranularity) {}

  template <class T>
  int Put(const T* pVal) {
    return PutBytes(pVal, static_cast<int>(sizeof(T)));
  }
  template <class T>
  int Get(T* pVal, int startPos) const {
    if (!Fits(startPos, static_cast<int>(sizeof(T)))) return -1;
    std::memcpy(pVal, mBytes.Get() + startPos, sizeof(T));
    return startPos + static_cast<int>(sizeof(T));
  }

  // An int32 length and the characters, no terminator.
  int PutStr(const char* str) {
    const int32_t n = str ? static_cast<int32_t>(std::strlen(str)) : 0;
    Put(&n);
    return PutBytes(str, n);
  }
  // Reads an int32 length n and n characters. A negative length, or one that
  // runs past the data, fails the read (-1) and leaves the text untouched,
  // so a corrupt length never moves a reader backwards or past the end.
  int GetStr(KitString* pStr, int startPos) const {
    int32_t n = 0;
    const int pos = Get(&n, startPos);
    if (pos < 0 || n < 0 || !Fits(pos, n)) return -1;
    if (n > 0 && pStr) {
      const char* p = reinterpret_cast<const char*>(mBytes.Get() + pos);
      size_t len = 0;
      while (len < static_cast<size_t>(n) && p[len] != '\0') ++len;
      pStr->Set(std::string(p, len).c_str());
    }
    return pos + n;
  }

  int PutBool(bool b) {
    const uint8_t byte = b ? 1 : 0;
    return Put(&byte);
  }
  int GetBool(bool* pB, int startPos) const {
    uint8_t byte = 0;
    const int pos = Get(&byte, startPos);
    if (pos >= 0) *pB = (byte != 0);
    return pos;
  }

  int PutChunk(const ByteChunk* pRHS) { return PutBytes(pRHS->GetBytes(), pRHS->Size()); }

  void Clear() { mBytes.Resize(0); }
  int Size() const { return mBytes.GetSize(); }
  // New size; bytes added are zero. Returns the old size.
  int Resize(int newSize) {
    const int old = Size();
    mBytes.Resize(newSize);
    return old;
  }
  uint8_t* GetBytes() { return mBytes.Get(); }
  const uint8_t* GetBytes() const { return mBytes.Get(); }

  // True when n bytes can be read at pos (computed without overflow).
  bool Fits(int pos, int n) const {
    return pos >= 0 && n >= 0 && static_cast<int64_t>(pos) + n <= Size();
  }

 private:
  int PutBytes(const void* p, int n) {
    const int pos = Size();
    if (n > 0) {
      mBytes.Resize(pos + n);
      std::memcpy(mBytes.Get() + pos, p, static_cast<size_t>(n));
    }
    return Size();
  }

  KitHeapBuf mBytes;
};

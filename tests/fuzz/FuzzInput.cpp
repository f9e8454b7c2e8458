/*
 * Decodes fuzz input through one read position that only moves forward, and aborts the process
 * when a checked property fails.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

void FuzzRequire(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

uint8_t FuzzBytes::U8() { return mPos < mSize ? mData[mPos++] : 0; }

uint16_t FuzzBytes::U16() {
  // Read in its own statement because operands of | have no fixed evaluation order: bytes 0x34,
  // 0x12 give 0x1234.
  const uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

int32_t FuzzBytes::I32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
  return static_cast<int32_t>(v);
}

std::vector<uint8_t> FuzzBytes::Bytes(size_t n) {
  const size_t take = n < Left() ? n : Left();
  std::vector<uint8_t> out(mData + mPos, mData + mPos + take);
  mPos += take;
  return out;
}

#pragma once
// What every fuzzer here shares: reading its input from the front (so seed
// files can be written by hand or by make_seeds.py) and failing loudly when a
// property does not hold.
#include <cstddef>
#include <cstdint>
#include <vector>

// A property the input broke: print it and abort, which libFuzzer reports
// as a finding and keeps the input for.
void FuzzRequire(bool holds, const char* what);

// Takes values from the front of the input; past its end every read gives 0,
// so any input decodes.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  bool Empty() const { return mPos >= mSize; }
  size_t Left() const { return mPos < mSize ? mSize - mPos : 0; }
  uint8_t U8();
  uint16_t U16();  // little-endian
  int32_t I32();   // little-endian
  // Up to n bytes, fewer at the end of the input.
  std::vector<uint8_t> Bytes(size_t n);

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

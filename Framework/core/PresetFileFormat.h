#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Byte layout of the VST program (fxp) and bank (fxb) files. Every header field
// is big-endian; the embedded chunk keeps the plug-in's own byte order.
namespace PresetFileFormat
{
constexpr int32_t FourCC(const char (&c)[5])
{
  return static_cast<int32_t>((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) |
                              (uint32_t(uint8_t(c[2])) << 8) | uint32_t(uint8_t(c[3])));
}

inline constexpr int32_t kChunkMagic = FourCC("CcnK");
inline constexpr int32_t kProgramChunkForm = FourCC("FPCh");
inline constexpr int32_t kProgramParamForm = FourCC("FxCk");
inline constexpr int32_t kBankChunkForm = FourCC("FBCh");
inline constexpr int32_t kBankParamForm = FourCC("FxBk");
inline constexpr int32_t kProgramFormatVersion = 1;
inline constexpr int32_t kBankFormatVersion = 2;

// Program file: header fields up to the name, the 28-byte name, then the
// chunk size and chunk (chunk form) or the floats (parameter form).
inline constexpr int kProgramNameOffset = 28;
inline constexpr int kProgramNameBytes = 28; // 27 characters and a zero
inline constexpr int kProgramHeaderBytes = 56;
inline constexpr int kProgramChunkOffset = 60;
// Bank file: header with 124 reserved bytes, then the chunk size and chunk
// (chunk form) or one complete parameter-form program per preset.
inline constexpr int kBankCurrentProgramOffset = 28;
inline constexpr int kBankReservedBytes = 124;
inline constexpr int kBankHeaderBytes = 156;
inline constexpr int kBankChunkOffset = 160;
// The shortest files whose identity fields can be checked.
inline constexpr int kMinProgramFileBytes = 20;
inline constexpr int kMinBankFileBytes = 32;

// Appends big-endian fields to a byte vector.
class Writer
{
public:
  explicit Writer(std::vector<uint8_t>& out) : mOut(out) {}
  void Int(int32_t v)
  {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    mOut.insert(mOut.end(), b, b + 4);
  }
  void Float(float v)
  {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    Int(static_cast<int32_t>(u));
  }
  // A text in a fixed field: at most size - 1 characters, the rest zero.
  void FixedText(const char* text, int size)
  {
    const size_t start = mOut.size();
    mOut.resize(start + size, 0);
    for (int i = 0; text && i < size - 1 && text[i]; ++i)
      mOut[start + i] = static_cast<uint8_t>(text[i]);
  }
  void Zeros(int n) { mOut.resize(mOut.size() + n, 0); }
  void Bytes(const uint8_t* bytes, int n)
  {
    if (n > 0)
      mOut.insert(mOut.end(), bytes, bytes + n);
  }
  // Overwrites a big-endian int at a position already written.
  void IntAt(size_t pos, int32_t v)
  {
    const uint32_t u = static_cast<uint32_t>(v);
    mOut[pos] = uint8_t(u >> 24);
    mOut[pos + 1] = uint8_t(u >> 16);
    mOut[pos + 2] = uint8_t(u >> 8);
    mOut[pos + 3] = uint8_t(u);
  }

private:
  std::vector<uint8_t>& mOut;
};

// Reads big-endian fields from a file image; every read is checked against
// the image's size.
class Reader
{
public:
  Reader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  size_t Size() const { return mSize; }
  bool Fits(size_t pos, size_t n) const { return pos <= mSize && n <= mSize - pos; }
  bool Int(size_t pos, int32_t& v) const
  {
    if (!Fits(pos, 4))
      return false;
    const uint8_t* p = mData + pos;
    v = static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]));
    return true;
  }
  bool Float(size_t pos, float& v) const
  {
    int32_t i;
    if (!Int(pos, i))
      return false;
    const uint32_t u = static_cast<uint32_t>(i);
    std::memcpy(&v, &u, 4);
    return true;
  }
  const uint8_t* At(size_t pos) const { return mData + pos; }

private:
  const uint8_t* mData;
  size_t mSize;
};
} // namespace PresetFileFormat

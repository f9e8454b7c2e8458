/*
 * Composes file images in memory, patches and reads fields in them, and moves them to and from
 * disk, usually below a TempDir. The BE helpers assemble big-endian values by shifting, whatever
 * the machine's byte order, while the native ones copy memory as it lies. Offsets are not checked,
 * so the caller must keep each whole field inside the vector.
 */
#pragma once
// Byte helpers for building and checking program and bank files in tests.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace filetest {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened and an empty file both give an empty result.
inline Bytes ReadFile(const std::filesystem::path& p) {
  Bytes b;
  if (FILE* f = std::fopen(p.string().c_str(), "rb")) {
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
  }
  return b;
}

inline void WriteFile(const std::filesystem::path& p, const Bytes& b) {
  FILE* f = std::fopen(p.string().c_str(), "wb");
  if (!f) return;
  if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

inline int32_t BE(const Bytes& b, size_t at) {
  // Each byte is widened to unsigned before shifting, since 0x80 shifted by 24 does not fit an
  // int. The bytes 00 00 01 02 give 258.
  return static_cast<int32_t>((uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) |
                              (uint32_t(b[at + 2]) << 8) | uint32_t(b[at + 3]));
}

inline void SetBE(Bytes& b, size_t at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  b[at] = uint8_t(u >> 24);
  b[at + 1] = uint8_t(u >> 16);
  b[at + 2] = uint8_t(u >> 8);
  b[at + 3] = uint8_t(u);
}

inline void PutBE(Bytes& b, int32_t v) {
  b.resize(b.size() + 4);
  SetBE(b, b.size() - 4, v);
}

inline void PutBEFloat(Bytes& b, float f) {
  int32_t i;
  // Copies the bit pattern instead of converting the value: 1.0f is stored as 3F 80 00 00.
  std::memcpy(&i, &f, 4);
  PutBE(b, i);
}

inline void PutText(Bytes& b, const char* four) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(four[i]));
}

inline std::string Text(const Bytes& b, size_t at, size_t n) {
  // The explicit length keeps zero bytes inside the field.
  return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}

// Native (little-endian) values, as the state and bank chunks hold them.
template <class T>
void PutNative(Bytes& b, T v) {
  const size_t at = b.size();
  b.resize(at + sizeof(T));
  std::memcpy(b.data() + at, &v, sizeof(T));
}

template <class T>
T GetNative(const Bytes& b, size_t at) {
  T v;
  // memcpy because the offset need not be aligned for T.
  std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

// A fresh directory under the system's temporary directory, removed at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    // Unique across the test processes that run side by side.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The random number and the clock separate processes; the counter separates directories made
    // within one process.
    mPath = std::filesystem::temp_directory_path() /
            ("qd-" + tag + "-" + std::to_string(std::random_device{}()) + "-" + std::to_string(now) + "-" +
             std::to_string(++Counter()));
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing, which would end the
    // program from a destructor.
    std::filesystem::remove_all(mPath, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
  std::string File(const std::string& name) const { return (mPath / name).string(); }

 private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path mPath;
};

}  // namespace filetest

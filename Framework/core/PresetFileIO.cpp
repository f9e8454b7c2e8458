#include "PresetFileIO.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace PresetFileIO
{
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out)
{
  out.clear();
  if (!path || !*path)
    return false;
  FILE* f = std::fopen(path, "rb");
  if (!f)
    return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok)
  {
    out.resize(static_cast<size_t>(size));
    ok = size == 0 || std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  if (!ok)
    out.clear();
  return ok;
}

static bool ReplaceFile(const std::string& from, const char* to)
{
#ifdef _WIN32
  // rename() does not replace an existing file on Windows.
  return MoveFileExA(from.c_str(), to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to) == 0;
#endif
}

bool WriteFileReplacing(const char* path, const uint8_t* bytes, size_t size)
{
  if (!path || !*path || (!bytes && size))
    return false;
  const std::string temp = std::string(path) + ".saving";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f)
    return false;
  bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && ReplaceFile(temp, path);
  if (!ok)
    std::remove(temp.c_str());
  return ok;
}
} // namespace PresetFileIO

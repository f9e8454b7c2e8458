#include "PresetFileIO.h"

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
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

namespace
{
// What a save must keep of the file it replaces.
struct Target
{
  std::string path;   // the file itself: every symbolic link on the way followed
  bool exists = false;
  unsigned mode = 0;  // its permission bits (POSIX)
};

#ifdef _WIN32
// The file a path names, through links and junctions, in its plain drive or
// network form. A path whose file does not exist yet is taken as it is.
std::string ResolveLinks(const std::string& path)
{
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return path;
  char buf[4 * MAX_PATH];
  const DWORD n = GetFinalPathNameByHandleA(h, buf, sizeof(buf), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (n == 0 || n >= sizeof(buf))
    return path;
  std::string p(buf, n);
  if (p.rfind("\\\\?\\UNC\\", 0) == 0)
    return "\\\\" + p.substr(8);
  if (p.rfind("\\\\?\\", 0) == 0)
    return p.substr(4);
  return p;
}

// A file may be replaced when it is a plain file without the read-only
// attribute that this user can open for writing.
bool MayReplace(Target& t)
{
  const DWORD attrs = GetFileAttributesA(t.path.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES)
    return GetLastError() == ERROR_FILE_NOT_FOUND;  // a new file
  t.exists = true;
  if (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return false;
  HANDLE h = CreateFileA(t.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return false;
  CloseHandle(h);
  return true;
}

void KeepMode(FILE*, const Target&) {}

bool ReplaceFile(const std::string& from, const std::string& to)
{
  // rename() does not replace an existing file on Windows.
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The bytes reach the disk before the rename makes them the file.
bool Sync(FILE* f) { return _commit(_fileno(f)) == 0; }
#else
// As many links as the system itself follows before it calls the path a loop.
constexpr int kMaxLinkHops = 40;

// The file a path names, with every symbolic link at its end followed; the
// target need not exist yet. Empty for a chain that loops or cannot be read.
std::string ResolveLinks(std::string path)
{
  for (int hop = 0; hop < kMaxLinkHops; ++hop)
  {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return path;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<size_t>(n) >= buf.size())
      return {};
    std::string next(buf.data(), static_cast<size_t>(n));
    // A relative link is relative to the directory that holds it.
    const size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos)
      next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return {};
}

// A file may be replaced when it is a regular file the user may write
// (access(), which also answers for a read-only file system) and that grants
// writing to someone: a file without any write permission is read-only for
// every user, the superuser included, as the read-only attribute is on
// Windows (the superuser's access() would allow it).
bool MayReplace(Target& t)
{
  struct stat st;
  if (stat(t.path.c_str(), &st) != 0)
    return errno == ENOENT;  // a new file
  t.exists = true;
  t.mode = static_cast<unsigned>(st.st_mode & 0777);
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         access(t.path.c_str(), W_OK) == 0;
}

// The new file takes the permissions of the one it replaces, so a private
// file stays private.
void KeepMode(FILE* f, const Target& t)
{
  if (t.exists)
    fchmod(fileno(f), static_cast<mode_t>(t.mode));
}

bool ReplaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// The bytes reach the disk before the rename makes them the file.
bool Sync(FILE* f) { return fsync(fileno(f)) == 0; }
#endif
} // namespace

bool WriteFileReplacing(const char* path, const uint8_t* bytes, size_t size)
{
  if (!path || !*path || (!bytes && size))
    return false;
  Target target;
  target.path = ResolveLinks(path);
  if (target.path.empty() || !MayReplace(target))
    return false;
  const std::string temp = target.path + ".saving";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f)
    return false;
  KeepMode(f, target);
  bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  ok = ok && Sync(f);
  ok = std::fclose(f) == 0 && ok;
  ok = ok && ReplaceFile(temp, target.path);
  if (!ok)
    std::remove(temp.c_str());
  return ok;
}
} // namespace PresetFileIO

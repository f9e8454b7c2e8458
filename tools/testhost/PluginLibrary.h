#pragma once
// A plug-in library opened by path (dlopen on Linux, LoadLibrary on Windows).
#include <string>

// A path as this build's file functions take it: under wine a Unix path is
// reached through the drive that maps the Unix root.
std::string HostNativePath(const std::string& path);

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary() { Close(); }
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool Open(const std::string& path);
  void Close();
  void* Symbol(const char* name) const;
  bool IsOpen() const { return mHandle != nullptr; }
  const std::string& Error() const { return mError; }

 private:
  void* mHandle = nullptr;
  std::string mError;
};

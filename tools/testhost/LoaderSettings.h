#pragma once
// How plug-in libraries are opened on this target.
#if defined(_WIN32)
#define QD_LOADER_WIN32 1
#else
#define QD_LOADER_WIN32 0
#endif

namespace loader_settings {
constexpr bool kWin32 = QD_LOADER_WIN32 != 0;
// A Unix path handed to the Windows build under wine is reached through the
// drive that maps the Unix root.
constexpr const char* kUnixRootDrive = "Z:";
}  // namespace loader_settings

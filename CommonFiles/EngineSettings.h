#pragma once
// The one place where the two deliverables' sound engines differ. The build
// defines QD_SETTING_MACOS=1 or QD_SETTING_WINDOWS=1; everything below is a
// plain constant the engine code reads.
//
// The engine classes whose arithmetic depends on the setting (the random LFO
// phase, and every class built on it) live in an inline
// namespace named after the setting. Code using them writes the plain class
// names; a test can link both variants into one program without clashes.

#if defined(QD_SETTING_WINDOWS) && defined(QD_SETTING_MACOS)
#error "Only one platform setting may be defined"
#endif

#if defined(QD_SETTING_WINDOWS)
#define QD_ENGINE_VARIANT variant_win
#else
#define QD_ENGINE_VARIANT variant_mac
#endif

namespace engine_setting {
#if defined(QD_SETTING_WINDOWS)
// Windows: the C library's rand() yields 15 bits.
inline constexpr bool kRandomFractionFrom15Bits = true;
#else
// macOS: rand() yields 31 bits.
inline constexpr bool kRandomFractionFrom15Bits = false;
#endif
}  // namespace engine_setting

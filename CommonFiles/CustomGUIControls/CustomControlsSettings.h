#pragma once
// The one way the instrument's custom controls differ between the two
// deliverables, chosen once from the build's platform setting.

namespace CustomControlsSettings {

#if defined(QD_SETTING_WINDOWS) && QD_SETTING_WINDOWS
inline constexpr bool kWindowsBuild = true;
#else
inline constexpr bool kWindowsBuild = false;
#endif

// The Windows build forms the slider outline's width ratio in double
// precision before the last multiplication; the macOS build stays in single
// precision throughout. The count of outlines can differ by one.
inline constexpr bool kOutlineRatioInDouble = kWindowsBuild;

}  // namespace CustomControlsSettings

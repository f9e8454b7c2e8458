#pragma once

// The instrument's behaviour that differs between the two deliverables, chosen
// by the one platform setting of the build (QD_SETTING_WINDOWS or
// QD_SETTING_MACOS). Nothing else in the instrument looks at the setting.

namespace quillotone
{
#if defined(QD_SETTING_WINDOWS) && defined(QD_SETTING_MACOS)
#error "choose one platform setting"
#elif defined(QD_SETTING_WINDOWS)
inline constexpr bool kWindowsSetting = true;
#elif defined(QD_SETTING_MACOS)
inline constexpr bool kWindowsSetting = false;
#else
#error "the instrument needs a platform setting (qd_use_platform_setting)"
#endif

// Default of the "Volume" parameter, also the "Volume" of the presets
// "default" and "Bling!".
inline constexpr double kVolumeDefault = kWindowsSetting ? 80.0 : 50.0;
// The engine's master gain at construction: the Volume default mapped as the
// parameter handler maps it (Volume / 200).
inline constexpr float kStartMasterGain = kWindowsSetting ? 0.4f : 0.25f;
// Face of the editor's texts.
inline constexpr const char* kFontName = kWindowsSetting ? "Ebrima" : "Futura";
// Text sizes are half a text box's height less this; every text of the
// Windows build is 2 larger.
inline constexpr int kFontSizeBelowHalfHeight = kWindowsSetting ? 1 : 3;
} // namespace quillotone

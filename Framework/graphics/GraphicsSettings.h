#pragma once
// The few ways the editor framework differs between the two deliverables,
// chosen once from the build's platform setting. Everything else in the
// framework is the same code on every build.

namespace GraphicsSettings {

#if defined(QD_SETTING_WINDOWS) && QD_SETTING_WINDOWS
inline constexpr bool kWindowsBuild = true;
#else
inline constexpr bool kWindowsBuild = false;
#endif

// Face and size of a text style made without arguments.
inline constexpr const char* kDefaultFontFace = kWindowsBuild ? "Verdana" : "Monaco";
inline constexpr int kDefaultFontSize = kWindowsBuild ? 12 : 10;

// Platform font quality for each text quality 0..3; any other value maps to
// the non-antialiased quality.
inline constexpr int kFontQualityDefault = 0;
inline constexpr int kFontQualityNoAntialias = 3;
inline constexpr int kFontQualityAntialias = 4;
inline constexpr int kFontQualityClearType = kWindowsBuild ? 5 : 4;

// The macOS text layer cannot make fonts below two pixels and sizes its
// fonts by line height, so its first font is corrected once to the height
// asked for. Windows takes the size as it is: a negative one asks for that
// character height (the em), not for the system's default font.
inline constexpr int kMinFontHeight = 2;
constexpr int PlatformFontHeight(int size) { return kWindowsBuild || size >= kMinFontHeight ? size : kMinFontHeight; }
inline constexpr bool kCorrectFontLineHeight = !kWindowsBuild;

// A text colour with partial alpha is drawn with the kit's alpha flag; the
// macOS build asks for it below 255, the Windows build for anything but 255.
constexpr bool TextNeedsAlphaFlag(int alpha) { return kWindowsBuild ? alpha != 255 : alpha < 255; }

// Text format flags in each build's own numbering; the macOS numbers are
// converted to the raster kit's on the way in.
inline constexpr int kTextFlagNoClip = 0x100;
inline constexpr int kTextFlagCenter = kWindowsBuild ? 0x1 : 0x4;
inline constexpr int kTextFlagRight = kWindowsBuild ? 0x2 : 0x20;
inline constexpr int kTextFlagMeasure = kWindowsBuild ? 0x400 : 0x1;
inline constexpr int kTextFlagUseAlpha = 0x40000000;

}  // namespace GraphicsSettings

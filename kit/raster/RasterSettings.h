#pragma once
// The few ways the raster library differs between builds, chosen once here.
//
// Pixel packing. The back buffer is copied to the screen as it lies in
// memory, so its byte order is the screen layer's: the macOS layer reads
// bytes (alpha, red, green, blue), i.e. alpha in the low byte of the 32-bit
// value; the Windows layer (and the Linux build, which shares the Windows
// order so both are tested the same way) reads blue, green, red, alpha, i.e.
// blue in the low byte. A build for the macOS layer defines
// QD_RASTER_ALPHA_LOW_BYTE=1 on kit_raster (PUBLIC, so every user agrees).

#include <cstdint>

namespace RasterSettings {

#if defined(QD_RASTER_ALPHA_LOW_BYTE) && QD_RASTER_ALPHA_LOW_BYTE
inline constexpr bool kAlphaInLowByte = true;
#else
inline constexpr bool kAlphaInLowByte = false;
#endif

// Bit positions of the four channels in a packed pixel.
inline constexpr int kShiftA = kAlphaInLowByte ? 0 : 24;
inline constexpr int kShiftR = kAlphaInLowByte ? 8 : 16;
inline constexpr int kShiftG = kAlphaInLowByte ? 16 : 8;
inline constexpr int kShiftB = kAlphaInLowByte ? 24 : 0;

#if defined(_WIN32)
// Windows: text goes through GDI and the back buffer is a DIB section with
// a memory device context the window layer copies from.
inline constexpr bool kGdiText = true;
#else
inline constexpr bool kGdiText = false;
#endif

}  // namespace RasterSettings

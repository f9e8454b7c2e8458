#pragma once
// The raster library: 32-bit bitmaps, blits, primitives, gradients, PNG
// decoding and text. Depends on nothing else of ours.
//
// How this library draws (every operation follows these rules)
// ------------------------------------------------------------
// Pixels. Straight (not premultiplied) 8-bit A, R, G, B in one 32-bit word,
//   packed by RasterPack in the byte order of RasterSettings.h (Windows and
//   Linux: blue in the low byte, alpha in the high byte). RasterPack and the
//   RasterPixelA/R/G/B splits are the only packing code anywhere.
//
// Mode word. Bits 0..7 choose the operator, 0x100 bilinear filtering (only
//   the scaled and rotated blits sample between pixels), 0x10000 "use the
//   source alpha":
//     operator 0 copy, 1 add, 2 colour dodge; any other value acts as copy.
//   Opacity of one source pixel: o = weight x coverage, times A/255 when
//   0x10000 is set. Weight is clamped to 0..1; coverage is 1 except on
//   antialiased edges. With o the colour channels become:
//     copy : d = s o + d (1 - o)
//     add  : d = min(255, d + s o)
//     dodge: d = t o + d (1 - o),  t = min(255, d 255 / (255 - s)), 255 when s = 255 and d > 0
//   Destination alpha:
//     copy without 0x10000: alpha is mixed like a colour channel (at weight
//       1 every channel is copied, a transparent source makes the pixel
//       transparent);
//     copy or dodge with 0x10000: d.A = 255 o + d.A (1 - o) (source over);
//     add: d.A = min(255, d.A + s.A x weight x coverage), so an added mask
//       gives a cleared alpha channel the mask's alpha.
//   Every result is rounded to the nearest integer (halves up).
//
// Geometry. Pixel (x, y) is the unit square whose centre has the integer
//   coordinates (x, y). Rectangles given as x, y, w, h cover x..x+w-1 and
//   y..y+h-1. Lines, triangles and polygons include their edges and end
//   points: a pixel is drawn when its centre lies inside or on the shape.
//   Every operation clips to its destination bitmap; blits also clip the
//   source rectangle to the source bitmap (moving the destination with it),
//   so no offset or size can read or write outside either bitmap.
//
// Outlines. Circles, arcs and round rectangles are paths through pixel
//   centres one pixel wide. Antialiased, a pixel's coverage is
//   max(0, 1 - distance of its centre from the path); without antialiasing a
//   pixel is drawn when that distance is at most 0.5. Only the pixels within
//   one pixel of the path are visited, so the cost follows the perimeter,
//   not the bounding box. Angles are radians, 0 pointing up (towards -y),
//   growing clockwise on screen.
//   A round rectangle x, y, w, h with radius r is the path around the
//   outermost pixel centres, from (x, y) to (x + w - 1, y + h - 1), with its
//   corners rounded by r clamped to 0..half the smaller side of that path.
//   Filled circles: coverage = clamp(r + 0.5 - distance, 0, 1) antialiased,
//   else the pixels whose centre lies within r.
//   Lines: Bresenham without antialiasing, Wu's two-pixel spans with it;
//   both end points are drawn.
//
// Gradients. RasterGradRect takes channel values in 0..1 (start, step per
//   pixel right, step per pixel down, in R, G, B, A order). Each value is
//   clamped into 0..1 and scaled to 0..255, rounded, before it is used;
//   mode 0 writes the four channels, mode 1 adds each of them (alpha too),
//   saturating at 255.
//
// Blits. Nearest-neighbour unless 0x100 is set. The scaled blit maps the
//   destination pixel centres evenly onto the source rectangle and, when
//   filtering, holds the source's edge pixels beyond its border; the rotated
//   blit treats everything outside the source (rectangle when clipping to
//   it, else bitmap) as transparent, so its edges fade.
//
// Text. A font's height is its cell height (ascent + descent) in pixels,
//   as GDI reads a positive height. Text hangs from the rectangle's top,
//   aligned left, centred or right in it; measuring returns the width of the
//   advances and the line height times the number of lines. On Linux faces
//   come from FreeType with fontconfig, every requested face mapped to a
//   font of a Debian package the setup installs (see RasterFontFaces.cpp),
//   so output does not depend on the machine's other fonts; on Windows
//   glyphs are rendered by GDI. In both builds the glyph coverage is then
//   blended by the rules above (mode "copy with source alpha"; the colour's
//   alpha only with kRasterTextUseAlpha).
//
// Threads. Bitmaps are not shared between threads. Fonts are: drawing and
//   measuring with one font from several threads at once is safe, and a
//   colour set with SetTextColor applies to the next DrawText of the same
//   thread. Making fonts and decoding images are safe from any thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "RasterSettings.h"

// The Win32 headers turn DrawText into DrawTextA; the font method here keeps
// its plain name. Windows code calls the system's DrawTextA by that name.
#ifdef DrawText
#undef DrawText
#endif

using RasterPixel = uint32_t;

// ---------------------------------------------------------------- packing

constexpr RasterPixel RasterPack(int r, int g, int b, int a) {
  return (static_cast<RasterPixel>(a & 0xFF) << RasterSettings::kShiftA) |
         (static_cast<RasterPixel>(r & 0xFF) << RasterSettings::kShiftR) |
         (static_cast<RasterPixel>(g & 0xFF) << RasterSettings::kShiftG) |
         (static_cast<RasterPixel>(b & 0xFF) << RasterSettings::kShiftB);
}
constexpr int RasterPixelA(RasterPixel p) { return static_cast<int>((p >> RasterSettings::kShiftA) & 0xFF); }
constexpr int RasterPixelR(RasterPixel p) { return static_cast<int>((p >> RasterSettings::kShiftR) & 0xFF); }
constexpr int RasterPixelG(RasterPixel p) { return static_cast<int>((p >> RasterSettings::kShiftG) & 0xFF); }
constexpr int RasterPixelB(RasterPixel p) { return static_cast<int>((p >> RasterSettings::kShiftB) & 0xFF); }

// ------------------------------------------------------------- mode word

inline constexpr int kRasterModeCopy = 0x00;
inline constexpr int kRasterModeAdd = 0x01;
inline constexpr int kRasterModeDodge = 0x02;
inline constexpr int kRasterModeOperatorMask = 0xFF;
inline constexpr int kRasterModeBilinear = 0x100;
inline constexpr int kRasterModeUseAlpha = 0x10000;

// --------------------------------------------------------------- bitmaps

struct HDC__;
#if defined(_WIN32)
using RasterNativeDC = HDC__*;  // the device context of a system bitmap
#else
using RasterNativeDC = void*;   // no device contexts: always null
#endif

// A 32-bit image with rows of getRowSpan() pixels (span >= width).
class RasterBitmap {
 public:
  virtual ~RasterBitmap();
  RasterBitmap(const RasterBitmap&) = delete;
  RasterBitmap& operator=(const RasterBitmap&) = delete;

  int getWidth() const { return mWidth; }
  int getHeight() const { return mHeight; }
  int getRowSpan() const { return mRowSpan; }  // pixels per row
  RasterPixel* getBits() { return mBits; }
  const RasterPixel* getBits() const { return mBits; }

 protected:
  RasterBitmap() = default;
  RasterPixel* mBits = nullptr;
  int mWidth = 0, mHeight = 0, mRowSpan = 0;
};

// A bitmap in ordinary memory. The row span is the width rounded up to a
// multiple of rowAlignment pixels. A size that cannot be allocated (or is
// negative) leaves a 0 x 0 bitmap.
class RasterMemBitmap : public RasterBitmap {
 public:
  explicit RasterMemBitmap(int width = 0, int height = 0, int rowAlignment = 1);
  ~RasterMemBitmap() override;
  // New size; the contents become transparent black. False (and 0 x 0) when
  // the size cannot be had.
  bool resize(int width, int height);

 private:
  int mRowAlignment = 1;
};

// The editor's back buffer: on Windows a top-down DIB section selected into
// a memory device context (getDC) that the window layer copies to the
// screen; elsewhere ordinary memory.
class RasterSysBitmap : public RasterBitmap {
 public:
  RasterSysBitmap(int width, int height);
  ~RasterSysBitmap() override;
  RasterNativeDC getDC() const { return mDC; }

 private:
  RasterNativeDC mDC = nullptr;
  // Used by the Windows build only; the other builds keep the same layout.
  [[maybe_unused]] void* mSection = nullptr;    // Windows: the DIB section
  [[maybe_unused]] void* mOldObject = nullptr;  // Windows: what the DC held before
};

// ----------------------------------------------------------------- blits

// Copies w x h pixels from (srcX, srcY) of src to (x, y) of dst.
void RasterBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int srcX, int srcY, int w,
                int h, float weight, int mode);

// Resamples the source rectangle onto the destination rectangle.
void RasterScaledBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int w, int h,
                      float srcX, float srcY, float srcW, float srcH, float weight, int mode);

// Draws the source rectangle rotated by angle (radians, clockwise) about its
// centre moved by (centerOffsetX, centerOffsetY); that point lands on the
// destination rectangle's centre moved by the same offset. Only the
// destination rectangle is drawn. clipToSource: samples outside the source
// rectangle are transparent (else only samples outside the bitmap are).
void RasterRotatedBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int w, int h,
                       int srcX, int srcY, int srcW, int srcH, float angle, bool clipToSource,
                       float weight, int mode, float centerOffsetX, float centerOffsetY);

// dst becomes a copy of src, size included. False when the size cannot be had.
bool RasterCopy(RasterMemBitmap* dst, const RasterBitmap* src);

// Every pixel of the rectangle becomes (pixel & keepMask) | orBits.
void RasterClearRect(RasterBitmap* bmp, int x, int y, int w, int h, RasterPixel keepMask,
                     RasterPixel orBits);

// -------------------------------------------------------------- drawing

void RasterPutPixel(RasterBitmap* bmp, int x, int y, RasterPixel color, float weight, int mode);
// The pixel, or 0 for a point outside the bitmap.
RasterPixel RasterGetPixel(const RasterBitmap* bmp, int x, int y);

void RasterLine(RasterBitmap* bmp, int x1, int y1, int x2, int y2, RasterPixel color, float weight,
                int mode, bool antiAlias);
void RasterArc(RasterBitmap* bmp, float cx, float cy, float r, float minAngle, float maxAngle,
               RasterPixel color, float weight, int mode, bool antiAlias);
void RasterCircle(RasterBitmap* bmp, float cx, float cy, float r, RasterPixel color, float weight,
                  int mode, bool antiAlias);
void RasterRoundRect(RasterBitmap* bmp, float x, float y, float w, float h, int radius,
                     RasterPixel color, float weight, int mode, bool antiAlias);

void RasterFillRect(RasterBitmap* bmp, int x, int y, int w, int h, RasterPixel color, float weight,
                    int mode);
void RasterFillCircle(RasterBitmap* bmp, float cx, float cy, float r, RasterPixel color,
                      float weight, int mode, bool antiAlias);
void RasterFillTriangle(RasterBitmap* bmp, int x1, int y1, int x2, int y2, int x3, int y3,
                        RasterPixel color, float weight, int mode);
// Convex polygons only: each row is filled between the outermost edges.
void RasterFillConvexPolygon(RasterBitmap* bmp, const int* x, const int* y, int count,
                             RasterPixel color, float weight, int mode);

// Two-axis gradient: channel = start + dx * column + dy * row, in R, G, B, A
// order, values 0..1. mode 0 copies, 1 adds (see the rules above).
void RasterGradRect(RasterBitmap* bmp, int x, int y, int w, int h, float r, float g, float b,
                    float a, float drdx, float dgdx, float dbdx, float dadx, float drdy,
                    float dgdy, float dbdy, float dady, int mode);

// ------------------------------------------------------------------ PNG

// Decodes a PNG (palette, gray, gray+alpha, RGB, RGBA; 1 to 16 bits;
// transparency chunks honoured; 16-bit channels rounded to 8). Into dest
// when given (resized), else into a new RasterMemBitmap the caller owns.
// Null when the data is not a readable PNG (dest is then left 0 x 0).
// An image wider or taller than kRasterMaxPngSide is refused before any
// pixel is decoded: editor artwork is far smaller, and the bound keeps a
// small file from asking for gigabytes.
constexpr int kRasterMaxPngSide = 8192;
RasterMemBitmap* RasterLoadPNG(const char* path, RasterMemBitmap* dest = nullptr);
RasterMemBitmap* RasterLoadPNGFromMemory(const void* data, size_t size,
                                         RasterMemBitmap* dest = nullptr);
// Windows: the module's resource of type "PNG" with this id. Null when it is
// missing, shorter than 8 bytes or not a PNG; always null on other builds.
RasterMemBitmap* RasterLoadPNGFromResource(void* module, int resourceId,
                                           RasterMemBitmap* dest = nullptr);

// ------------------------------------------------------------------ text

struct RasterRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Text format flags, with the values the Win32 text calls use.
inline constexpr int kRasterTextCenter = 0x1;
inline constexpr int kRasterTextRight = 0x2;
inline constexpr int kRasterTextNoClip = 0x100;
inline constexpr int kRasterTextCalcRect = 0x400;        // measure, draw nothing
inline constexpr int kRasterTextUseAlpha = 0x40000000;   // apply the colour's alpha
// The same flags in the numbering of the macOS kit's Win32-style layer
// (no-clip 0x100, centre 0x4, right 0x20, measure 0x1), converted.
constexpr int RasterTextFlagsFromMacStyle(int f) {
  return (f & 0x100 ? kRasterTextNoClip : 0) | (f & 0x4 ? kRasterTextCenter : 0) |
         (f & 0x20 ? kRasterTextRight : 0) | (f & 0x1 ? kRasterTextCalcRect : 0) |
         (f & kRasterTextUseAlpha);
}

// A platform font handle: HFONT on Windows, the kit's own face otherwise.
struct HFONT__;
struct RasterFace;
#if defined(_WIN32)
using RasterFontHandle = HFONT__*;
#else
using RasterFontHandle = RasterFace*;
#endif

// Platform font quality values (as CreateFont takes them).
inline constexpr int kRasterFontQualityDefault = 0;
inline constexpr int kRasterFontQualityNonAntialiased = 3;
inline constexpr int kRasterFontQualityAntialiased = 4;
inline constexpr int kRasterFontQualityClearType = 5;

// Makes a platform font with the Win32 CreateFont parameters (height > 0 is
// the cell height; < 0 the character height; weight 700 and up is bold).
// Width, underline, strike-out, character set, precisions and pitch are
// accepted and ignored on Linux; so are escapement and orientation (text is
// drawn horizontally). Null when no font can be made. On Windows this is
// CreateFontA.
RasterFontHandle RasterCreateFont(int height, int width, int escapement, int orientation,
                                  int weight, int italic, int underline, int strikeOut,
                                  int charSet, int outPrecision, int clipPrecision, int quality,
                                  int pitchAndFamily, const char* face);
void RasterDeleteFont(RasterFontHandle font);

// A font that draws text into raster bitmaps.
class RasterFont {
 public:
  virtual ~RasterFont();
  // Colour for the next DrawText of the calling thread (and the default of
  // threads that set none).
  void SetTextColor(RasterPixel color);
  RasterPixel GetTextColor() const;
  // Cell height (ascent + descent) in pixels; 0 without a font.
  virtual int GetLineHeight() const = 0;
  // Draws text (len < 0: up to the NUL) into rect with the kRasterText*
  // flags, or with kRasterTextCalcRect sets rect->right = left + width and
  // rect->bottom = top + height and draws nothing. Returns the height of
  // the text, 0 when nothing could be done.
  virtual int DrawText(RasterBitmap* bmp, const char* text, int len, RasterRect* rect,
                       int flags) = 0;

 protected:
  RasterFont() = default;
  // The colour DrawText uses on the calling thread.
  RasterPixel ColorForThisThread() const;

 private:
  std::atomic<RasterPixel> mSharedColor{0xFF000000u};
};

// A font made from a platform font handle, with its rendered glyphs cached.
class RasterCachedFont : public RasterFont {
 public:
  // SetFromHFont flags: own (and in the end delete) the handle; render the
  // glyphs natively (always so in this kit; accepted for callers' sake).
  static constexpr int kOwnsHandle = 0x200;
  static constexpr int kNativeRendering = 0x400;

  RasterCachedFont();
  ~RasterCachedFont() override;
  // Takes the font (replacing and, when owned, deleting an earlier one).
  // False for a null handle.
  bool SetFromHFont(RasterFontHandle font, int flags);
  int GetLineHeight() const override;
  int DrawText(RasterBitmap* bmp, const char* text, int len, RasterRect* rect,
               int flags) override;

  struct Impl;

 private:
  Impl* mImpl;
};

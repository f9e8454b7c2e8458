#pragma once
// Small value types passed between the drawing surface, its controls and the
// platform layers. Plain copyable structures; none owns a resource.

#include <algorithm>
#include <cstring>
#include <limits>

#include "GraphicsSettings.h"
#include "Raster.h"

// A 64-bit result cut to the int range: sizes and positions computed from
// far-apart coordinates saturate instead of wrapping round.
inline int SaturateToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A rectangle in editor pixels: left and top inclusive, right and bottom
// exclusive, y growing downwards. All-zero is "empty"; a degenerate but
// non-zero rectangle is not.
struct IRECT {
  int L = 0, T = 0, R = 0, B = 0;

  IRECT() = default;
  IRECT(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}

  int W() const { return SaturateToInt(static_cast<long long>(R) - L); }
  int H() const { return SaturateToInt(static_cast<long long>(B) - T); }
  bool Empty() const { return L == 0 && T == 0 && R == 0 && B == 0; }

  bool Contains(int x, int y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }

  // Not symmetric on purpose: this rectangle's right and bottom edges meet the
  // other's left and top edges inclusively. The draw pass relies on it.
  bool Intersects(const IRECT& o) const {
    return !Empty() && !o.Empty() && R >= o.L && L < o.R && B >= o.T && T < o.B;
  }

  IRECT Intersect(const IRECT& o) const {
    if (!Intersects(o)) return IRECT();
    return IRECT(std::max(L, o.L), std::max(T, o.T), std::min(R, o.R), std::min(B, o.B));
  }

  IRECT Union(const IRECT& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return IRECT(std::min(L, o.L), std::min(T, o.T), std::max(R, o.R), std::max(B, o.B));
  }

  bool operator==(const IRECT& o) const { return L == o.L && T == o.T && R == o.R && B == o.B; }
  bool operator!=(const IRECT& o) const { return !(*this == o); }
};

// A straight (not premultiplied) colour, each channel 0..255.
struct IColor {
  int A = 255, R = 0, G = 0, B = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  bool operator==(const IColor& o) const { return A == o.A && R == o.R && G == o.G && B == o.B; }
  bool operator!=(const IColor& o) const { return !(*this == o); }
};

inline const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline const IColor COLOR_BLACK(255, 0, 0, 0);
inline const IColor COLOR_GRAY(255, 127, 127, 127);
inline const IColor COLOR_WHITE(255, 255, 255, 255);
inline const IColor COLOR_RED(255, 255, 0, 0);
inline const IColor COLOR_GREEN(255, 0, 255, 0);
inline const IColor COLOR_BLUE(255, 0, 0, 255);
inline const IColor COLOR_YELLOW(255, 255, 255, 0);
inline const IColor COLOR_ORANGE(255, 255, 127, 0);
inline const IColor DEFAULT_TEXT_COLOR = COLOR_BLACK;
inline const IColor DEFAULT_TEXT_ENTRY_BGCOLOR = COLOR_WHITE;
inline const IColor DEFAULT_TEXT_ENTRY_FGCOLOR = COLOR_BLACK;

enum ETextStyle { kTextStyleNormal = 0, kTextStyleBold = 1, kTextStyleItalic = 2 };
enum ETextAlign { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };
enum ETextQuality {
  kTextQualityDefault = 0,
  kTextQualityNoAntialias = 1,
  kTextQualityAntialias = 2,
  kTextQualityClearType = 3
};

// A text style. The face is a bounded copy, always terminated.
struct IText {
  char mFont[32];
  int mSize = GraphicsSettings::kDefaultFontSize;
  IColor mColor = DEFAULT_TEXT_COLOR;
  IColor mTextEntryBGColor = DEFAULT_TEXT_ENTRY_BGCOLOR;
  IColor mTextEntryFGColor = DEFAULT_TEXT_ENTRY_FGCOLOR;
  int mStyle = kTextStyleNormal;
  int mAlign = kTextAlignCenter;
  int mOrientation = 0;
  int mQuality = kTextQualityDefault;
  RasterFont* mCached = nullptr;  // owned by the process-wide font cache

  IText() { SetFace(GraphicsSettings::kDefaultFontFace); }

  IText(int size, const IColor* color = nullptr, const char* font = nullptr, int style = kTextStyleNormal,
        int align = kTextAlignCenter, int orientation = 0, int quality = kTextQualityDefault)
      : mSize(size), mStyle(style), mAlign(align), mOrientation(orientation), mQuality(quality) {
    SetFace(font ? font : GraphicsSettings::kDefaultFontFace);
    if (color) mColor = *color;
  }

  explicit IText(const IColor* color) : IText(GraphicsSettings::kDefaultFontSize, color) {}

  // Longer faces are cut to the 31 characters the field holds.
  void SetFace(const char* face) {
    std::strncpy(mFont, face ? face : "", sizeof(mFont) - 1);
    mFont[sizeof(mFont) - 1] = '\0';
  }
};

// A loaded image, possibly with several frames of a control's states. The
// raster belongs to the process-wide bitmap cache. A null raster is an image
// that could not be loaded: it has no size and draws nothing.
struct IBitmap {
  RasterBitmap* mData = nullptr;
  int W = 0;
  int H = 0;
  int N = 0;
  bool mFramesAreHorizontal = false;

  IBitmap() = default;
  IBitmap(RasterBitmap* data, int w, int h, int n = 1, bool framesAreHorizontal = false)
      : mData(data), W(w), H(h), N(n), mFramesAreHorizontal(framesAreHorizontal) {}
};

struct IChannelBlend {
  enum EBlendMethod { kBlendDefault = 0, kBlendCopy = 1, kBlendAdd = 2, kBlendDodge = 3 };

  int mMethod = kBlendDefault;
  float mWeight = 1.0f;

  IChannelBlend() = default;
  IChannelBlend(int method, float weight = 1.0f) : mMethod(method), mWeight(weight) {}
};

// Maps an optional blend to the raster mode and weight every primitive
// passes: no blend copies with the source alpha at full weight; a method
// outside 1..3 behaves like the default method with its own weight.
inline int BlendMode(const IChannelBlend* blend) {
  if (!blend) return kRasterModeUseAlpha;
  switch (blend->mMethod) {
    case IChannelBlend::kBlendCopy: return kRasterModeCopy;
    case IChannelBlend::kBlendAdd: return kRasterModeUseAlpha | kRasterModeAdd;
    case IChannelBlend::kBlendDodge: return kRasterModeUseAlpha | kRasterModeDodge;
    default: return kRasterModeUseAlpha;
  }
}

inline float BlendWeight(const IChannelBlend* blend) { return blend ? blend->mWeight : 1.0f; }

struct IMouseMod {
  bool L = false, R = false, S = false, C = false, A = false;

  IMouseMod() = default;
  IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}
};

// The only key codes the platform layers deliver to the editor.
enum EKeyCode {
  kKeySpace = 0,
  kKeyUp,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyDigit0, kKeyDigit1, kKeyDigit2, kKeyDigit3, kKeyDigit4,
  kKeyDigit5, kKeyDigit6, kKeyDigit7, kKeyDigit8, kKeyDigit9,
  kKeyA, kKeyB, kKeyC, kKeyD, kKeyE, kKeyF, kKeyG, kKeyH, kKeyI, kKeyJ, kKeyK, kKeyL, kKeyM,
  kKeyN, kKeyO, kKeyP, kKeyQ, kKeyR, kKeyS, kKeyT, kKeyU, kKeyV, kKeyW, kKeyX, kKeyY, kKeyZ
};
static_assert(kKeyDigit0 == 5 && kKeyA == 15 && kKeyZ == 40, "key codes are fixed");

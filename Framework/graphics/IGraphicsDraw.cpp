// Construction, bitmaps, fonts and the drawing primitives of the drawing
// surface. Every primitive draws through a view of the back buffer cut to
// the pass rectangle, so a control that meets a small dirty rectangle only
// touches the pixels that the pass shows.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "GraphicsCaches.h"
#include "IGraphics.h"

// A window onto part of another bitmap's pixels, sharing its rows. The kit
// clips every operation to a bitmap's bounds, so drawing into the view
// clips to the window.
class IGraphics::ClipView : public RasterBitmap {
 public:
  // The pixels belong to the parent bitmap, so the borrowed pointer is dropped before the base
  // class destructor runs.
  ~ClipView() override { mBits = nullptr; }
  // The row span stays the parent's while width and height shrink to r, so each row of the view
  // starts one parent row after the last. With a span of 800, a window at L 10, T 20 begins at
  // pixel 20 * 800 + 10 = 16010. Nothing here checks r, so it must already lie inside the parent.
  void Point(RasterBitmap* parent, const IRECT& r) {
    mRowSpan = parent->getRowSpan();
    mBits = parent->getBits() + static_cast<ptrdiff_t>(r.T) * mRowSpan + r.L;
    mWidth = r.W();
    mHeight = r.H();
  }
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// RasterPack takes alpha last, while the IColor constructor used in GetPoint takes it first. The
// pointer is dereferenced unchecked, so primitives need a colour even where they accept a null
// blend.
RasterPixel Pack(const IColor* c) { return RasterPack(c->R, c->G, c->B, c->A); }

// The negated test catches NaN because NaN > 0 is false. The callers convert the result to int,
// which is undefined for NaN.
float Clamp01(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN too
  return v > 1.0f ? 1.0f : v;
}

}  // namespace

// A frame rate of 0 or less becomes 25. The back buffer stays null until PrepDraw, and until then
// GetPassTarget returns false and the primitives draw nothing.
IGraphics::IGraphics(IPluginBase* plug, int width, int height, int fps)
    : mPlug(plug), mWidth(width), mHeight(height), mFPS(fps > 0 ? fps : 25), mClipView(new ClipView) {}

// The key catcher has an owning pointer of its own and is deleted apart from the list. Controls go
// before the bitmaps and the view, so these still exist while control destructors run.
IGraphics::~IGraphics() {
  delete mKeyCatcher;
  mKeyCatcher = nullptr;
  DeleteControls();
  DeleteBitmaps();
  delete mClipView;
}

// The pointers are nulled because GetPassTarget tests the back buffer and PrepDraw calls this
// before allocating anew. The clip view may keep pointing into the deleted pixels; GetPassTarget
// re-points it before handing it out.
void IGraphics::DeleteBitmaps() {
  delete mDrawBitmap;
  mDrawBitmap = nullptr;
  delete mTmpBitmap;
  mTmpBitmap = nullptr;
}

// Uses the current mWidth and mHeight, so a new size must be stored before this call. The scratch
// bitmap starts empty and takes its size from the base image in DrawRotatedMask.
void IGraphics::PrepDraw() {
  DeleteBitmaps();
  mDrawBitmap = new RasterSysBitmap(mWidth, mHeight);
  mTmpBitmap = new RasterMemBitmap(0, 0, 4);
}

// ---- Clipping to the pass ----

bool IGraphics::GetPassTarget(PassTarget* t) {
  if (!mDrawBitmap) return false;
  const IRECT bounds(0, 0, mDrawBitmap->getWidth(), mDrawBitmap->getHeight());
  // Cutting to the buffer's bounds keeps the view inside the pixel memory even when the pass
  // rectangle reaches beyond it. A pass from x 40 to 120 on a buffer 100 wide gives a view 60 wide
  // with dx 40, and editor x 50 becomes view x 10.
  const IRECT clip = mDrawRect.Intersect(bounds);
  if (clip.W() <= 0 || clip.H() <= 0) return false;
  // The editor has a single view, so a target holds only until the next call re-points it or
  // PrepDraw replaces the back buffer. Fetch it afresh for each drawing operation.
  mClipView->Point(mDrawBitmap, clip);
  t->bitmap = mClipView;
  t->dx = clip.L;
  t->dy = clip.T;
  return true;
}

// ---- Bitmaps ----

IBitmap IGraphics::LoadIBitmap(int id, const char* name, int nStates, bool framesAreHorizontal) {
  // The lookup goes by id alone: a second call with the same id and another name gets the image
  // loaded first.
  RasterBitmap* raster = s_bitmapCache.Find(id);
  if (!raster) {
    raster = OSLoadBitmap(id, name);
    // An image that cannot be loaded is not cached, so a later call tries
    // again, and the caller gets an image without size that draws nothing.
    if (!raster) return IBitmap(nullptr, 0, 0, nStates, framesAreHorizontal);
    s_bitmapCache.Add(raster, id);
  }
  return IBitmap(raster, raster->getWidth(), raster->getHeight(), nStates, framesAreHorizontal);
}

void IGraphics::RetainBitmap(IBitmap* bitmap) {
  if (bitmap && bitmap->mData) s_bitmapCache.Add(bitmap->mData, -1);
}

// The caller's IBitmap keeps its raster pointer after the cache entry is dropped, so it should not
// be drawn afterwards.
void IGraphics::ReleaseBitmap(IBitmap* bitmap) {
  if (bitmap) s_bitmapCache.Remove(bitmap->mData);
}

IBitmap IGraphics::ScaleBitmap(IBitmap* source, int width, int height) {
  if (!source || !source->mData) return IBitmap();
  RasterMemBitmap* scaled = new RasterMemBitmap(width, height);
  // The whole source is stretched, all frames together. Width and height are therefore the size of
  // the full strip: four stacked frames of 20 pixels each need a height of 80.
  RasterScaledBlit(scaled, source->mData, 0, 0, width, height, 0.0f, 0.0f, static_cast<float>(source->W),
                   static_cast<float>(source->H), 1.0f, kRasterModeBilinear);
  // The new raster has no image id, so it is registered under -1; ReleaseBitmap later names it by
  // its pointer.
  s_bitmapCache.Add(scaled, -1);
  return IBitmap(scaled, width, height, source->N, false);
}

IBitmap IGraphics::CropBitmap(IBitmap* source, IRECT* r) {
  if (!source || !source->mData || !r) return IBitmap();
  RasterMemBitmap* cropped = new RasterMemBitmap(r->W(), r->H());
  // Copy mode at full weight stores the source pixels with their alpha instead of blending them
  // with what the new bitmap holds. The rectangle is in source pixels.
  RasterBlit(cropped, source->mData, 0, 0, r->L, r->T, r->W(), r->H(), 1.0f, kRasterModeCopy);
  s_bitmapCache.Add(cropped, -1);
  return IBitmap(cropped, r->W(), r->H(), source->N, false);
}

// ---- Fonts and text ----

namespace {

// A value outside the four cases gets the quality without antialiasing, not the default one.
int PlatformQuality(int quality) {
  switch (quality) {
    case kTextQualityDefault: return GraphicsSettings::kFontQualityDefault;
    case kTextQualityNoAntialias: return GraphicsSettings::kFontQualityNoAntialias;
    case kTextQualityAntialias: return GraphicsSettings::kFontQualityAntialias;
    case kTextQualityClearType: return GraphicsSettings::kFontQualityClearType;
    default: return GraphicsSettings::kFontQualityNoAntialias;
  }
}

// The size is a parameter of its own, so CacheFont can ask for a corrected height while style,
// face and quality still come from the text. The font call counts angles in tenths of a degree: an
// orientation of 90 is passed as 900.
RasterFontHandle MakePlatformFont(const IText* t, int size) {
  const int h = GraphicsSettings::PlatformFontHeight(size);
  const int escapement = 10 * t->mOrientation;
  return RasterCreateFont(h, 0, escapement, escapement, t->mStyle == kTextStyleBold ? 700 : 400,
                          t->mStyle == kTextStyleItalic ? 1 : 0, 0, 0, 0, 0, 0, PlatformQuality(t->mQuality), 0,
                          t->mFont);
}

}  // namespace

RasterFont* IGraphics::CacheFont(IText* text) {
  if (RasterFont* found = s_fontCache.Find(text)) {
    text->mCached = found;
    return found;
  }
  RasterCachedFont* font = new RasterCachedFont;
  const int flags = RasterCachedFont::kOwnsHandle | RasterCachedFont::kNativeRendering;
  RasterFontHandle handle = MakePlatformFont(text, text->mSize);
  // The font takes the handle over only when SetFromHFont succeeds. On failure both are freed here
  // and nothing is cached, so a later draw tries again.
  if (!handle || !font->SetFromHFont(handle, flags)) {
    if (handle) RasterDeleteFont(handle);
    delete font;
    return nullptr;
  }
  if (GraphicsSettings::kCorrectFontLineHeight) {
    const int h = GraphicsSettings::PlatformFontHeight(text->mSize);
    const int lineHeight = font->GetLineHeight();
    if (lineHeight > 0 && lineHeight != h) {
      // Scales the requested height by wanted over measured line height. With h 20 and a measured
      // 25, the second font is made at 20 * 20 / 25 = 16. The result is not measured again, so
      // this is a single correction.
      const int corrected = static_cast<int>(static_cast<double>(h) * h / lineHeight + 0.5);
      handle = MakePlatformFont(text, corrected);
      if (!handle || !font->SetFromHFont(handle, flags)) {
        if (handle) RasterDeleteFont(handle);
        delete font;
        return nullptr;
      }
    }
  }
  s_fontCache.Add(font, text);
  text->mCached = font;
  return font;
}

bool IGraphics::DrawIText(IText* text, const char* str, IRECT* rect, bool measure) {
  // Empty text counts as drawn, and when measuring it leaves rect as the caller passed it.
  if (!str || !*str) return true;
  // Without a style or a rectangle there is nothing to draw into or fit.
  if (!text || !rect) return false;
  RasterFont* font = text->mCached ? text->mCached : CacheFont(text);
  if (!font) return false;
  // The font object is kept between calls and would otherwise still carry the colour of its last
  // use.
  font->SetTextColor(Pack(&text->mColor));

  // Text may run past rect, since it only serves for alignment; the edges of the clip view still
  // hold it to the pass.
  int flags = GraphicsSettings::kTextFlagNoClip;
  if (GraphicsSettings::TextNeedsAlphaFlag(text->mColor.A)) flags |= GraphicsSettings::kTextFlagUseAlpha;
  if (text->mAlign == kTextAlignCenter) flags |= GraphicsSettings::kTextFlagCenter;
  else if (text->mAlign == kTextAlignRight) flags |= GraphicsSettings::kTextFlagRight;

  // Measuring works on the whole back buffer, so it gives a size even when the pass shows nothing.
  // The alignment decides which edge stays: left keeps L, right keeps R, centre keeps the middle,
  // and T is kept in each case. A centred rect from 100 to 200 with text 31 wide becomes 135 to
  // 166.
  if (measure) {
    RasterRect m;
    font->DrawText(mDrawBitmap, str, -1, &m, ToKitTextFlags(flags | GraphicsSettings::kTextFlagMeasure));
    const int w = m.right, h = m.bottom;
    if (text->mAlign == kTextAlignCenter) {
      rect->L = static_cast<int>(static_cast<float>(rect->L + rect->R) * 0.5f) - w / 2;
      rect->R = rect->L + w;
    } else if (text->mAlign == kTextAlignRight) {
      rect->L = rect->R - w;
    } else {
      rect->R = rect->L + w;
    }
    rect->B = rect->T + h;
    return true;
  }

  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterRect r;
  // The rectangle is shifted into the view but not cut to it. Cutting would change where centred
  // and right-aligned text lands from one pass to the next.
  r.left = rect->L - t.dx;
  r.top = rect->T - t.dy;
  r.right = rect->R - t.dx;
  r.bottom = rect->B - t.dy;
  font->DrawText(t.bitmap, str, -1, &r, ToKitTextFlags(flags));
  return true;
}

// DrawIText builds its flags from platform constants: the Windows ones go to the kit unchanged,
// the others are translated first.
int IGraphics::ToKitTextFlags(int flags) {
  return GraphicsSettings::kWindowsBuild ? flags : RasterTextFlagsFromMacStyle(flags);
}

// ---- Bitmap blits ----

bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend) {
  if (!bitmap || !bitmap->mData || !dest) return true;
  const IRECT r = dest->Intersect(mDrawRect);
  PassTarget t;
  if (r.W() <= 0 || r.H() <= 0 || !GetPassTarget(&t)) return true;
  // The source start moves by as much as the destination was cut. With dest->L at 10 and the pass
  // starting at 30, 20 columns are cut and reading starts at srcX + 20.
  RasterBlit(t.bitmap, bitmap->mData, r.L - t.dx, r.T - t.dy, srcX + r.L - dest->L, srcY + r.T - dest->T, r.W(),
             r.H(), BlendWeight(blend), BlendMode(blend));
  return true;
}

bool IGraphics::DrawBitmap(IBitmap* bitmap, IRECT* dest, int state, const IChannelBlend* blend) {
  if (!bitmap) return true;
  int srcX = 0, srcY = 0;
  // States count from 1, and anything below 2 shows the first frame. The offset is computed from
  // the full strip, so rounding errors do not add up: height 100 with 4 frames puts state 3 at 2 *
  // 100 / 4 = 50. The extent drawn comes from dest, which should be one frame in size, and a state
  // above N is not limited here.
  if (state >= 2 && bitmap->N >= 2) {
    const int size = bitmap->mFramesAreHorizontal ? bitmap->W : bitmap->H;
    const int offset = static_cast<int>(static_cast<double>(state - 1) * size / bitmap->N + 0.5);
    (bitmap->mFramesAreHorizontal ? srcX : srcY) = offset;
  }
  return DrawBitmap(bitmap, dest, srcX, srcY, blend);
}

bool IGraphics::DrawRotatedBitmap(IBitmap* bitmap, int destCtrX, int destCtrY, double angle, int yOffsetZeroDeg,
                                  const IChannelBlend* blend) {
  PassTarget t;
  if (!bitmap || !bitmap->mData || !GetPassTarget(&t)) return true;
  const int w = bitmap->W, h = bitmap->H;
  // The angle is passed on in radians, while DrawRotatedMask takes degrees and converts.
  // Whole-number halving puts an image 31 wide 15 pixels left of the centre.
  RasterRotatedBlit(t.bitmap, bitmap->mData, destCtrX - w / 2 - t.dx, destCtrY - h / 2 - t.dy, w, h, 0, 0, w, h,
                    static_cast<float>(angle), false, BlendWeight(blend), BlendMode(blend) | kRasterModeBilinear,
                    0.0f, static_cast<float>(yOffsetZeroDeg));
  return true;
}

bool IGraphics::DrawRotatedMask(IBitmap* base, IBitmap* mask, IBitmap* top, int x, int y, double angle,
                                const IChannelBlend* blend) {
  if (!base || !mask || !top || !base->mData || !mask->mData || !top->mData || !mDrawBitmap) return true;
  if (!mTmpBitmap) mTmpBitmap = new RasterMemBitmap(0, 0, 4);
  const float radians = static_cast<float>(angle * kPi / 180.0);
  // The picture is composed in the scratch bitmap from a fresh copy of base, so the caller's
  // images stay unchanged and nothing remains from an earlier call.
  if (!RasterCopy(mTmpBitmap, base->mData)) return true;
  const int w = mTmpBitmap->getWidth(), h = mTmpBitmap->getHeight();
  // Keeps the copy's colours and zeroes its alpha. The rotated mask is then added on top and the
  // rotated top image blended over that, so the order of these three steps matters.
  RasterClearRect(mTmpBitmap, 0, 0, w, h, RasterPack(255, 255, 255, 0), 0);
  // An odd width moves the rotation centre by half a pixel: 31 gives -0.5, 32 gives 0.
  const float centreX = (w % 2) ? -0.5f : 0.0f;
  RasterRotatedBlit(mTmpBitmap, mask->mData, 0, 0, w, h, 0, 0, w, h, radians, true, 1.0f,
                    kRasterModeUseAlpha | kRasterModeBilinear | kRasterModeAdd, centreX, 0.0f);
  RasterRotatedBlit(mTmpBitmap, top->mData, 0, 0, w, h, 0, 0, w, h, radians, true, 1.0f,
                    kRasterModeUseAlpha | kRasterModeBilinear, centreX, 0.0f);
  const IRECT r = IRECT(x, y, x + w, y + h).Intersect(mDrawRect);
  PassTarget t;
  if (r.W() <= 0 || r.H() <= 0 || !GetPassTarget(&t)) return true;
  // Only the finished picture meets the back buffer, so the caller's blend is applied once and not
  // to each layer.
  RasterBlit(t.bitmap, mTmpBitmap, r.L - t.dx, r.T - t.dy, r.L - x, r.T - y, r.W(), r.H(), BlendWeight(blend),
             BlendMode(blend));
  return true;
}

// ---- Points and pixels ----

bool IGraphics::DrawPoint(const IColor* color, float x, float y, const IChannelBlend* blend, bool antiAlias) {
  (void)antiAlias;
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  // Adding a half rounds to the nearest pixel, so x 10.6 lands on 11, where DrawLine cuts it to
  // 10. Conversion comes before the shift: with dx 20, converting 10.6 - 20 = -9.4 directly would
  // give -9 for a pixel that belongs at -10.
  RasterPutPixel(t.bitmap, static_cast<int>(x + 0.5f) - t.dx, static_cast<int>(y + 0.5f) - t.dy, Pack(color),
                 BlendWeight(blend), BlendMode(blend));
  return true;
}

bool IGraphics::ForcePixel(const IColor* color, int x, int y) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  const int vx = x - t.dx, vy = y - t.dy;
  // The point must lie inside the bitmap (and the pass): anything else
  // would be a write outside its pixel memory.
  if (vx < 0 || vy < 0 || vx >= t.bitmap->getWidth() || vy >= t.bitmap->getHeight()) return true;
  // Rows are stepped by the span, not the width, because the view shares the longer rows of the
  // back buffer. Widening before the multiplication keeps the index from overflowing int.
  t.bitmap->getBits()[static_cast<ptrdiff_t>(vy) * t.bitmap->getRowSpan() + vx] = Pack(color);
  return true;
}

// Reads the whole back buffer and not the pass view, so the coordinates need no shift.
IColor IGraphics::GetPoint(int x, int y) {
  if (!mDrawBitmap) return COLOR_TRANSPARENT;
  const RasterPixel p = RasterGetPixel(mDrawBitmap, x, y);
  return IColor(RasterPixelA(p), RasterPixelR(p), RasterPixelG(p), RasterPixelB(p));
}

// The pointer covers the full buffer, not just the pass, and goes stale when PrepDraw builds a new
// one.
void* IGraphics::GetBits() { return mDrawBitmap ? mDrawBitmap->getBits() : nullptr; }

// ---- Lines and outlines ----

bool IGraphics::DrawLine(const IColor* color, float x1, float y1, float x2, float y2, const IChannelBlend* blend,
                         bool antiAlias) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  // Fractions are cut off while the coordinates are still the editor's, so both ends land on the
  // same pixels whatever the pass offset.
  RasterLine(t.bitmap, static_cast<int>(x1) - t.dx, static_cast<int>(y1) - t.dy, static_cast<int>(x2) - t.dx,
             static_cast<int>(y2) - t.dy, Pack(color), BlendWeight(blend), BlendMode(blend), antiAlias);
  return true;
}

bool IGraphics::DrawArc(const IColor* color, float cx, float cy, float r, float minAngle, float maxAngle,
                        const IChannelBlend* blend, bool antiAlias) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  // Centre and radius stay fractional here, as in DrawCircle; only the whole-pixel offset is taken
  // off the centre.
  RasterArc(t.bitmap, cx - t.dx, cy - t.dy, r, minAngle, maxAngle, Pack(color), BlendWeight(blend), BlendMode(blend),
            antiAlias);
  return true;
}

bool IGraphics::DrawCircle(const IColor* color, float cx, float cy, float r, const IChannelBlend* blend,
                           bool antiAlias) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterCircle(t.bitmap, cx - t.dx, cy - t.dy, r, Pack(color), BlendWeight(blend), BlendMode(blend), antiAlias);
  return true;
}

bool IGraphics::RoundRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius,
                          bool antiAlias) {
  PassTarget t;
  if (!rect || !GetPassTarget(&t)) return true;
  RasterRoundRect(t.bitmap, static_cast<float>(rect->L - t.dx), static_cast<float>(rect->T - t.dy),
                  static_cast<float>(rect->W()), static_cast<float>(rect->H()), cornerRadius, Pack(color),
                  BlendWeight(blend), BlendMode(blend), antiAlias);
  return true;
}

bool IGraphics::DrawRect(const IColor* color, IRECT* rect) {
  PassTarget t;
  if (!rect || !GetPassTarget(&t)) return true;
  const RasterPixel c = Pack(color);
  const int l = rect->L - t.dx, tp = rect->T - t.dy, r = rect->R - t.dx, b = rect->B - t.dy;
  // The right and bottom lines run at R and B, one pixel beyond the last column and row that
  // FillIRect covers. Corners are drawn twice, which does not show because copy mode at full
  // weight stores the colour without blending.
  RasterLine(t.bitmap, l, tp, r, tp, c, 1.0f, kRasterModeCopy, false);
  RasterLine(t.bitmap, l, b, r, b, c, 1.0f, kRasterModeCopy, false);
  RasterLine(t.bitmap, l, tp, l, b, c, 1.0f, kRasterModeCopy, false);
  RasterLine(t.bitmap, r, tp, r, b, c, 1.0f, kRasterModeCopy, false);
  return true;
}

bool IGraphics::DrawVerticalLine(const IColor* color, int xi, int yLo, int yHi) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterLine(t.bitmap, xi - t.dx, yLo - t.dy, xi - t.dx, yHi - t.dy, Pack(color), 1.0f, kRasterModeCopy, false);
  return true;
}

bool IGraphics::DrawHorizontalLine(const IColor* color, int yi, int xLo, int xHi) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterLine(t.bitmap, xLo - t.dx, yi - t.dy, xHi - t.dx, yi - t.dy, Pack(color), 1.0f, kRasterModeCopy, false);
  return true;
}

bool IGraphics::DrawVerticalLine(const IColor* color, IRECT* rect, float fraction) {
  if (!rect) return true;
  // The fraction runs from the left edge: 0.25 in a rectangle at L 10 and 200 wide gives x 60.
  // Values outside 0 to 1 stop at the edges.
  const int x = rect->L + static_cast<int>(Clamp01(fraction) * static_cast<float>(rect->W()));
  return DrawVerticalLine(color, x, rect->T, rect->B);
}

bool IGraphics::DrawHorizontalLine(const IColor* color, IRECT* rect, float fraction) {
  if (!rect) return true;
  // The fraction runs upwards from the bottom: 0.75 with B 120 and height 100 gives y 45.
  const int y = rect->B - static_cast<int>(Clamp01(fraction) * static_cast<float>(rect->H()));
  return DrawHorizontalLine(color, y, rect->L, rect->R);
}

bool IGraphics::DrawRadialLine(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                               const IChannelBlend* blend, bool antiAlias) {
  // The angle is in radians, 0 points up and it grows clockwise, since y grows downwards. A
  // quarter turn around (50, 50) with radii 10 and 40 runs from (60, 50) to (90, 50).
  const float s = std::sin(angle), c = std::cos(angle);
  const float x1 = cx + rMin * s, y1 = cy - rMin * c;
  const float x2 = cx + rMax * s, y2 = cy - rMax * c;
  return DrawLine(color, static_cast<float>(static_cast<int>(x1)), static_cast<float>(static_cast<int>(y1)),
                  static_cast<float>(static_cast<int>(x2)), static_cast<float>(static_cast<int>(y2)), blend,
                  antiAlias);
}

// ---- Fills ----

bool IGraphics::FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend) {
  PassTarget t;
  if (!rect || !GetPassTarget(&t)) return true;
  // The rectangle may start at negative view coordinates or end outside; the view's bounds cut it.
  RasterFillRect(t.bitmap, rect->L - t.dx, rect->T - t.dy, rect->W(), rect->H(), Pack(color), BlendWeight(blend),
                 BlendMode(blend));
  return true;
}

bool IGraphics::FillRoundRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int c, bool antiAlias) {
  PassTarget t;
  if (!rect || !GetPassTarget(&t)) return true;
  const RasterPixel p = Pack(color);
  const float w8 = BlendWeight(blend);
  const int mode = BlendMode(blend);
  const int l = rect->L - t.dx, tp = rect->T - t.dy, r = rect->R - t.dx, b = rect->B - t.dy;
  const int w = rect->W(), h = rect->H();
  // The radius is limited as the outline's is, to half the shorter side
  // through the outermost pixels, so the corners never reach outside the
  // rectangle; like the outline, an empty rectangle draws nothing.
  if (w < 1 || h < 1) return true;
  // Sides of 20 and 10 limit the radius to (10 - 1) / 2 = 4, and a negative radius becomes 0, a
  // plain rectangle.
  c = std::clamp(c, 0, (std::min(w, h) - 1) / 2);
  // A full-height middle and two side strips leave just the corners open. For 20 by 10 at the
  // view's origin with c 4, the middle takes x 4 to 15, the strips x 0 to 3 and 16 to 19, both on
  // rows 4 and 5.
  RasterFillRect(t.bitmap, l + c, tp, w - 2 * c, h, p, w8, mode);
  RasterFillRect(t.bitmap, l, tp + c, c, h - 2 * c, p, w8, mode);
  RasterFillRect(t.bitmap, r - c, tp + c, c, h - 2 * c, p, w8, mode);
  const float fc = static_cast<float>(c);
  RasterFillCircle(t.bitmap, static_cast<float>(l + c), static_cast<float>(tp + c), fc, p, w8, mode, antiAlias);
  // r and b lie one past the last pixel, hence the extra 1: in the same example the centre is (15,
  // 5), and radius 4 reaches exactly x 19 and y 9.
  RasterFillCircle(t.bitmap, static_cast<float>(r - c - 1), static_cast<float>(b - c - 1), fc, p, w8, mode, antiAlias);
  RasterFillCircle(t.bitmap, static_cast<float>(r - c - 1), static_cast<float>(tp + c), fc, p, w8, mode, antiAlias);
  RasterFillCircle(t.bitmap, static_cast<float>(l + c), static_cast<float>(b - c - 1), fc, p, w8, mode, antiAlias);
  return true;
}

bool IGraphics::FillCircle(const IColor* color, int cx, int cy, float r, const IChannelBlend* blend, bool antiAlias) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterFillCircle(t.bitmap, static_cast<float>(cx - t.dx), static_cast<float>(cy - t.dy), r, Pack(color),
                   BlendWeight(blend), BlendMode(blend), antiAlias);
  return true;
}

bool IGraphics::FillTriangle(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3,
                             const IChannelBlend* blend) {
  PassTarget t;
  if (!GetPassTarget(&t)) return true;
  RasterFillTriangle(t.bitmap, x1 - t.dx, y1 - t.dy, x2 - t.dx, y2 - t.dy, x3 - t.dx, y3 - t.dy, Pack(color),
                     BlendWeight(blend), BlendMode(blend));
  return true;
}

bool IGraphics::FillIConvexPolygon(const IColor* color, int* x, int* y, int npoints, const IChannelBlend* blend) {
  PassTarget t;
  if (!x || !y || npoints <= 0 || !GetPassTarget(&t)) return true;
  // A pass that starts at the editor's origin needs no shift, so the caller's arrays go to the kit
  // directly.
  if (t.dx == 0 && t.dy == 0) {
    RasterFillConvexPolygon(t.bitmap, x, y, npoints, Pack(color), BlendWeight(blend), BlendMode(blend));
    return true;
  }
  // Polygons in this system have a handful of corners; a small fixed buffer
  // keeps drawing free of allocations, and larger ones are moved in place.
  constexpr int kLocal = 16;
  if (npoints <= kLocal) {
    int vx[kLocal], vy[kLocal];
    for (int i = 0; i < npoints; ++i) vx[i] = x[i] - t.dx, vy[i] = y[i] - t.dy;
    RasterFillConvexPolygon(t.bitmap, vx, vy, npoints, Pack(color), BlendWeight(blend), BlendMode(blend));
  } else {
    // From 17 corners on, the caller's own arrays are shifted for the call, so they must be
    // writable and not in use elsewhere meanwhile.
    for (int i = 0; i < npoints; ++i) x[i] -= t.dx, y[i] -= t.dy;
    RasterFillConvexPolygon(t.bitmap, x, y, npoints, Pack(color), BlendWeight(blend), BlendMode(blend));
    // Adding the same whole offsets back restores the caller's exact values, so the polygon can be
    // drawn again in another pass.
    for (int i = 0; i < npoints; ++i) x[i] += t.dx, y[i] += t.dy;
  }
  return true;
}

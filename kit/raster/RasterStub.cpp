// Placeholder bodies so users can build against the interface.
#include "Raster.h"

// Satisfies the linker with bodies that draw, load and allocate nothing: they ignore their
// arguments and report false, 0 or null where a result is due. The exception is the font text
// colour, which is really stored and returned. These bodies define the same functions as the
// working sources, so a program links one set or the other, not both.
RasterBitmap::~RasterBitmap() = default;
RasterMemBitmap::RasterMemBitmap(int, int, int) {}
RasterMemBitmap::~RasterMemBitmap() = default;
// False is the same answer a failed allocation gives, so callers take their error path.
bool RasterMemBitmap::resize(int, int) { return false; }
RasterSysBitmap::RasterSysBitmap(int, int) {}
RasterSysBitmap::~RasterSysBitmap() = default;
void RasterBlit(RasterBitmap*, const RasterBitmap*, int, int, int, int, int, int, float, int) {}
void RasterScaledBlit(RasterBitmap*, const RasterBitmap*, int, int, int, int, float, float, float, float, float, int) {}
void RasterRotatedBlit(RasterBitmap*, const RasterBitmap*, int, int, int, int, int, int, int, int, float, bool, float, int, float, float) {}
bool RasterCopy(RasterMemBitmap*, const RasterBitmap*) { return false; }
void RasterClearRect(RasterBitmap*, int, int, int, int, RasterPixel, RasterPixel) {}
void RasterPutPixel(RasterBitmap*, int, int, RasterPixel, float, int) {}
RasterPixel RasterGetPixel(const RasterBitmap*, int, int) { return 0; }
void RasterLine(RasterBitmap*, int, int, int, int, RasterPixel, float, int, bool) {}
void RasterArc(RasterBitmap*, float, float, float, float, float, RasterPixel, float, int, bool) {}
void RasterCircle(RasterBitmap*, float, float, float, RasterPixel, float, int, bool) {}
void RasterRoundRect(RasterBitmap*, float, float, float, float, int, RasterPixel, float, int, bool) {}
void RasterFillRect(RasterBitmap*, int, int, int, int, RasterPixel, float, int) {}
void RasterFillCircle(RasterBitmap*, float, float, float, RasterPixel, float, int, bool) {}
void RasterFillTriangle(RasterBitmap*, int, int, int, int, int, int, RasterPixel, float, int) {}
void RasterFillConvexPolygon(RasterBitmap*, const int*, const int*, int, RasterPixel, float, int) {}
void RasterGradRect(RasterBitmap*, int, int, int, int, float, float, float, float, float, float, float, float, float, float, float, float, int) {}
// The three loaders leave dest as it was, whereas the working ones resize it to 0 by 0 on failure.
RasterMemBitmap* RasterLoadPNG(const char*, RasterMemBitmap*) { return nullptr; }
RasterMemBitmap* RasterLoadPNGFromMemory(const void*, size_t, RasterMemBitmap*) { return nullptr; }
RasterMemBitmap* RasterLoadPNGFromResource(void*, int, RasterMemBitmap*) { return nullptr; }
RasterFontHandle RasterCreateFont(int, int, int, int, int, int, int, int, int, int, int, int, int, const char*) { return nullptr; }
void RasterDeleteFont(RasterFontHandle) {}
RasterFont::~RasterFont() = default;
void RasterFont::SetTextColor(RasterPixel c) { mSharedColor = c; }
RasterPixel RasterFont::GetTextColor() const { return mSharedColor; }
// Reads the same field as GetTextColor, so a colour set on one thread shows on all.
RasterPixel RasterFont::ColorForThisThread() const { return mSharedColor; }
// The nested type is empty and mImpl stays null, which is why the defaulted destructor has nothing
// to delete.
struct RasterCachedFont::Impl {};
RasterCachedFont::RasterCachedFont() : mImpl(nullptr) {}
RasterCachedFont::~RasterCachedFont() = default;
// The handle is neither kept nor deleted, whatever the flags say, so it remains the caller's.
bool RasterCachedFont::SetFromHFont(RasterFontHandle, int) { return false; }
int RasterCachedFont::GetLineHeight() const { return 0; }
// The rectangle is not written, so a caller measuring text finds its own values unchanged.
int RasterCachedFont::DrawText(RasterBitmap*, const char*, int, RasterRect*, int) { return 0; }

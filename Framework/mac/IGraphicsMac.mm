#include "IGraphicsMac.h"

#include <climits>
#include <cstdint>
#include <new>

#include "IGraphicsCocoa.h"
#include "Log.h"
#include "MacPlatform.h"
#include "Raster.h"

namespace {

CGColorSpaceRef AsColorSpace(QdMacColorSpaceRef space) {
  return reinterpret_cast<CGColorSpaceRef>(const_cast<void*>(space));
}

// The colour space of the screen copy: the display's profile where the
// system has one, else device RGB.
CGColorSpaceRef MakeScreenColorSpace() {
  SInt32 version = 0x1040;
  Gestalt(gestaltSystemVersion, &version);
  CGColorSpaceRef space = nullptr;
  if (version >= 0x1070) {
    CMProfileRef profile = nullptr;
    if (CMGetSystemProfile(&profile) == noErr && profile) {
      space = CGColorSpaceCreateWithPlatformColorSpace(profile);
      CMCloseProfile(profile);
    }
  }
  return space ? space : CGColorSpaceCreateDeviceRGB();
}

}  // namespace

IGraphicsMac::IGraphicsMac(IPluginBase* plug, int width, int height, int fps)
    : IGraphics(plug, width, height, fps) {
  NSApplicationLoad();
}

IGraphicsMac::~IGraphicsMac() {
  CloseWindow();
  if (mColorSpace) CGColorSpaceRelease(AsColorSpace(mColorSpace));
  mColorSpace = nullptr;
}

int IGraphicsMac::GetUserOSVersion() {
  SInt32 version = 0;
  Gestalt(gestaltSystemVersion, &version);
  Trace("GetUserOSVersion", __LINE__, "%x", static_cast<unsigned>(version));
  return static_cast<int>(version);
}

IGraphicsMac::ViewRect IGraphicsMac::ToViewRect(const IRECT& r) const {
  return ViewRect{static_cast<double>(r.L), static_cast<double>(mHeight - 1 - r.B), static_cast<double>(r.R - r.L + 1),
                  static_cast<double>(r.B - r.T + 1)};
}

// ---- The view ----

void* IGraphicsMac::OpenWindow(void* parent) {
  CloseWindow();
  mView = [[IGraphicsCocoa_vQuillotoneDemo_vst alloc] initWithIGraphics:this];
  if (parent) [static_cast<NSView*>(parent) addSubview:mView];
  UpdateTooltips();
  return mView;
}

void IGraphicsMac::CloseWindow() {
  if (!mView) return;
  IGraphicsCocoa_vQuillotoneDemo_vst* view = mView;
  [view removeAllToolTips];
  [view killTimer];
  mView = nullptr;
  if (view->mGraphics) {
    view->mGraphics = nullptr;
    [view removeFromSuperview];
  }
  // Our reference from OpenWindow. Autoreleased, not released: when the host
  // removes the view, this runs inside the view's own removal.
  [view autorelease];
}

void IGraphicsMac::ApplyResize(int w, int h) {
  if (w == mWidth && h == mHeight) return;
  IGraphics::ApplyResize(w, h);
  if (mView) [mView setFrameSize:NSMakeSize(w, h)];
}

void IGraphicsMac::ForceEndUserEdit() {
  if (mView) [mView endUserInput];
}

bool IGraphicsMac::MeasureIText(IText* text, const char* str, IRECT* rect) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const bool result = DrawIText(text, str, rect, true);
  [pool drain];
  return result;
}

// ---- The screen copy ----

bool IGraphicsMac::DrawScreen(IRECT* dirty) {
  (void)dirty;  // the whole back buffer is shown
  if (!mView || !mDrawBitmap) return false;
  MacDrawContext drawContext;
  CGContextRef context = drawContext.Get();
  if (!context) return false;
  if (!mColorSpace) mColorSpace = MakeScreenColorSpace();

  const void* pixels = mDrawBitmap->getBits();
  int span = mDrawBitmap->getRowSpan();
  int height = mDrawBitmap->getHeight();
  int width = mDrawBitmap->getWidth();

  const CGSize unit = CGContextConvertSizeToDeviceSpace(context, CGSizeMake(1.0, 1.0));
  if (unit.width > 1.9) {
    // Every pixel becomes a 2 x 2 block of a copy twice the size.
    const int newSpan = (2 * width + 3) & ~3;
    const int64_t want = static_cast<int64_t>(height) * newSpan * 8 + 32;
    bool grown = false;
    if (want <= INT_MAX) {
      try {
        mRetinaBuffer.Resize(static_cast<int>(want));
        grown = mRetinaBuffer.GetSize() == static_cast<int>(want);
      } catch (const std::bad_alloc&) {
        grown = false;
      }
    }
    if (grown) {
      const uintptr_t base = reinterpret_cast<uintptr_t>(mRetinaBuffer.Get());
      uint32_t* out = reinterpret_cast<uint32_t*>((base + 31) & ~static_cast<uintptr_t>(31));
      const uint32_t* in = static_cast<const uint32_t*>(pixels);
      for (int y = 0; y < height; ++y) {
        const uint32_t* src = in + static_cast<size_t>(y) * span;
        uint32_t* row0 = out + static_cast<size_t>(2 * y) * newSpan;
        uint32_t* row1 = row0 + newSpan;
        for (int x = 0; x < width; ++x) {
          row0[2 * x] = row0[2 * x + 1] = row1[2 * x] = row1[2 * x + 1] = src[x];
        }
      }
      pixels = out;
      width *= 2;
      height *= 2;
      span = newSpan;
    }
  }

  const size_t bytesPerRow = static_cast<size_t>(span) * 4;
  CGDataProviderRef provider =
      CGDataProviderCreateWithData(nullptr, pixels, bytesPerRow * static_cast<size_t>(height), nullptr);
  CGImageRef image = CGImageCreate(static_cast<size_t>(width), static_cast<size_t>(height), 8, 32, bytesPerRow,
                                   AsColorSpace(mColorSpace), kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrderDefault,
                                   provider, nullptr, false, kCGRenderingIntentDefault);
  CGDataProviderRelease(provider);
  if (image) {
    CGContextDrawImage(context, CGRectMake(0.0, 0.0, mWidth, mHeight), image);
    CGImageRelease(image);
  }
  return true;
}

// ---- Prompts ----

IPopupMenu* IGraphicsMac::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) {
  ReleaseMouseCapture();
  if (!mView || !menu || !rect) return nullptr;
  const ViewRect r = ToViewRect(*rect);
  return [mView createIPopupMenu:menu :NSMakeRect(r.x, r.y, r.w, r.h)];
}

void IGraphicsMac::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) {
  if (!mView || !rect) return;
  const ViewRect r = ToViewRect(*rect);
  [mView createTextEntry:control :param :text :str :NSMakeRect(r.x, r.y, r.w, r.h)];
}

// ---- Tooltips ----

void IGraphicsMac::UpdateTooltips() {
  if (!mView || !mEnableTooltips) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [mView removeAllToolTips];
  for (int i = 0; i < mControls.GetSize(); ++i) {
    IControl* control = mControls.Get(i);
    IRECT* r = control->GetRECT();
    if (control->IsHidden() || (r->L == 0 && r->T == 0 && r->R == 0 && r->B == 0)) continue;
    [mView registerToolTip:r];
  }
  [pool drain];
}

// ---- Images ----

RasterBitmap* IGraphicsMac::OSLoadBitmap(int id, const char* name) {
  (void)id;
  return LoadImgFromResourceOSX(mBundleIdentifier.Get(), name);
}

#pragma once
// The CoreGraphics calls the editor layer makes, for the GNUstep build.
// Images are drawn through AppKit's bitmap images into the current AppKit
// graphics context; the pointer is hidden, shown and moved through the
// display server. Only the forms the layer uses are here.

#import <AppKit/AppKit.h>

#include <cstddef>
#include <cstdint>

struct CGPoint {
  CGFloat x, y;
};
struct CGSize {
  CGFloat width, height;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
};
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return CGSize{w, h}; }

// GNUstep's AppKit already names the context and image types.
typedef struct QdCompatCGColorSpace* CGColorSpaceRef;
typedef struct QdCompatCGDataProvider* CGDataProviderRef;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);

enum CGImageAlphaInfo : uint32_t {
  kCGImageAlphaNone = 0,
  kCGImageAlphaNoneSkipFirst = 6,
};
enum : uint32_t { kCGBitmapByteOrderDefault = 0 };
typedef uint32_t CGBitmapInfo;
enum CGColorRenderingIntent { kCGRenderingIntentDefault = 0 };

// A context over an AppKit graphics context (not retained); null for nil.
CGContextRef QdCompatCGContextWithGraphicsContext(NSGraphicsContext* context);
void QdCompatCGContextRelease(CGContextRef context);

// Device space of the X display is one pixel per point. A double-resolution
// screen can be stood in for by setting QD_GNUSTEP_DEVICE_SCALE (e.g. "2").
CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size);
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(const void* profile);
void CGColorSpaceRelease(CGColorSpaceRef space);

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderRef provider);

// Only 8 bits per component, 32 bits per pixel with the first byte skipped
// (bytes: ignored, red, green, blue) is supported; anything else gives null.
CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         CGColorRenderingIntent intent);
void CGImageRelease(CGImageRef image);

typedef uint32_t CGDirectDisplayID;
typedef int32_t CGError;
enum : CGError { kCGErrorSuccess = 0, kCGErrorFailure = 1000 };
CGDirectDisplayID CGMainDisplayID();
size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
CGError CGDisplayHideCursor(CGDirectDisplayID display);
CGError CGDisplayShowCursor(CGDirectDisplayID display);
// Top-down screen position, as the system's own call takes it.
CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point);

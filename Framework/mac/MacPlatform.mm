#include "MacPlatform.h"

#if defined(GNUSTEP)
#include <dlfcn.h>
#endif

#include "IGraphicsCocoa.h"

#if defined(GNUSTEP)

MacDrawContext::MacDrawContext() : mContext(QdCompatCGContextWithGraphicsContext([NSGraphicsContext currentContext])) {}
MacDrawContext::~MacDrawContext() { QdCompatCGContextRelease(mContext); }

// A plug-in loaded with dlopen is not known to GNUstep's bundle registry as
// one loaded through the system's bundle loader is, so its bundle is
// registered on first need: the folder that holds this library, or, for a
// binary in a bundle's Contents/MacOS, the bundle two folders up.
NSBundle* MacBundleWithIdentifier(const char* identifier) {
  NSString* ident = ToNSString(identifier);
  if (!ident || [ident length] == 0) return nil;
  NSBundle* bundle = [NSBundle bundleWithIdentifier:ident];
  if (bundle) return bundle;
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&MacBundleWithIdentifier), &info) || !info.dli_fname) return nil;
  NSString* folder = [[NSString stringWithUTF8String:info.dli_fname] stringByDeletingLastPathComponent];
  if ([folder hasSuffix:@"/Contents/MacOS"])
    folder = [[folder stringByDeletingLastPathComponent] stringByDeletingLastPathComponent];
  NSBundle* own = [NSBundle bundleWithPath:folder];
  if (own && [[own bundleIdentifier] isEqualToString:ident]) return own;
  return [NSBundle bundleWithIdentifier:ident];
}

NSView* MacMenuItemTarget(NSView* receiver) { return receiver; }

// GNUstep's run loop takes the common modes as one more mode of that name;
// the timer goes into each of the modes the system counts among them.
void MacAddTimerForCommonModes(NSTimer* timer) {
  NSRunLoop* loop = [NSRunLoop currentRunLoop];
  [loop addTimer:timer forMode:NSDefaultRunLoopMode];
  [loop addTimer:timer forMode:NSEventTrackingRunLoopMode];
  [loop addTimer:timer forMode:NSModalPanelRunLoopMode];
}

#else

void MacAddTimerForCommonModes(NSTimer* timer) {
  [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSRunLoopCommonModes];
}

MacDrawContext::MacDrawContext() {
  NSGraphicsContext* current = [NSGraphicsContext currentContext];
  void* port = current ? [current graphicsPort] : nullptr;
  NSGraphicsContext* context = port ? [NSGraphicsContext graphicsContextWithGraphicsPort:port flipped:YES] : nil;
  mContext = context ? static_cast<CGContextRef>([context graphicsPort]) : nullptr;
}
MacDrawContext::~MacDrawContext() = default;

NSBundle* MacBundleWithIdentifier(const char* identifier) {
  NSString* ident = ToNSString(identifier);
  return ident ? [NSBundle bundleWithIdentifier:ident] : nil;
}

NSView* MacMenuItemTarget(NSView*) { return nil; }

#endif

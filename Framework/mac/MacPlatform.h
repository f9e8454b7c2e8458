#pragma once
// The system interfaces the macOS editor layer is written against: AppKit,
// and CoreGraphics and CoreFoundation for the screen copy, the pointer, the
// alert panel and the system queries. A GNUstep build has AppKit but not the
// rest; it gets our own small stand-ins from compat/, which follow what this
// layer needs of each call and nothing more. The places where the builds
// differ in how a thing is reached are the helpers below.

#import <AppKit/AppKit.h>

#if defined(GNUSTEP)
#include "compat/CoreFoundationCompat.h"
#include "compat/CoreGraphicsCompat.h"
#else
#import <ApplicationServices/ApplicationServices.h>
#import <Carbon/Carbon.h>
#endif

// The CoreGraphics context of the view being drawn: the port of the current
// AppKit graphics context, taken through a context made on that port
// (flipped). Null outside a drawing pass. Valid while the object lives.
class MacDrawContext {
 public:
  MacDrawContext();
  ~MacDrawContext();
  MacDrawContext(const MacDrawContext&) = delete;
  MacDrawContext& operator=(const MacDrawContext&) = delete;
  CGContextRef Get() const { return mContext; }

 private:
  CGContextRef mContext = nullptr;
};

// Schedules a timer on the current run loop for the common run-loop modes,
// so it also fires while a menu or a modal panel runs its own loop.
void MacAddTimerForCommonModes(NSTimer* timer);

// The plug-in bundle with the given identifier (UTF-8), nil when none is
// known. Caller holds an autorelease pool.
NSBundle* MacBundleWithIdentifier(const char* identifier);

// The target of a popup menu item's action. The system starts a context
// menu's responder chain at the view it is shown for, so the items need no
// target there; GNUstep sends an untargeted menu action along the key
// window's chain only, which the menu's receiver (in no window) is not on.
NSView* MacMenuItemTarget(NSView* receiver);

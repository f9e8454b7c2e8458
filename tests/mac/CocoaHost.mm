#include "CocoaHost.h"

#include <dlfcn.h>

#include <cmath>

#include "Vst24.h"

@implementation QdHostContentView
- (void)keyDown:(NSEvent*)event {
  (void)event;
  ++keysReachingHost;
}
@end

@interface QdSoonBlock : NSObject {
 @public
  void* block;  // a std::function<void()>, owned
}
- (void)fire:(NSTimer*)timer;
@end

@implementation QdSoonBlock
- (void)fire:(NSTimer*)timer {
  (void)timer;
  std::function<void()>* run = static_cast<std::function<void()>*>(block);
  block = nullptr;
  (*run)();
  delete run;
}
@end

void RunSoon(double delay, const std::function<void()>& block) {
  QdSoonBlock* target = [[[QdSoonBlock alloc] init] autorelease];
  target->block = new std::function<void()>(block);
  NSTimer* timer = [NSTimer timerWithTimeInterval:delay target:target selector:@selector(fire:) userInfo:nil repeats:NO];
  [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
  [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSEventTrackingRunLoopMode];
  [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSModalPanelRunLoopMode];
}

CocoaHost::CocoaHost() { [NSApplication sharedApplication]; }

CocoaHost::~CocoaHost() {
  if (mDriver.Effect()) mDriver.Close();
  [mWindow close];
  mWindow = nil;
  Pump(0.05);
}

bool CocoaHost::Load(const std::string& path) {
  // The system never unloads code that holds Objective-C classes, and the
  // runtime keeps pointing at those classes; this host keeps such a library
  // loaded likewise once it has loaded it (this first handle is never
  // closed), so a later instance finds the classes it registered.
  dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!mDriver.Load(path)) return false;
  mDriver.Start(44100.0, 256);
  return true;
}

bool CocoaHost::LoadBundle(const std::string& bundlePath) {
  NSString* contents = [[NSString stringWithUTF8String:bundlePath.c_str()] stringByAppendingPathComponent:@"Contents"];
  NSDictionary* info = [NSDictionary dictionaryWithContentsOfFile:[contents stringByAppendingPathComponent:@"Info.plist"]];
  id executable = [info objectForKey:@"CFBundleExecutable"];
  if (![executable isKindOfClass:[NSString class]] || [executable length] == 0) return false;
  NSString* binary = [[contents stringByAppendingPathComponent:@"MacOS"] stringByAppendingPathComponent:executable];
  return Load([binary UTF8String]);
}

bool CocoaHost::OpenEditor() {
  ERect* rect = nullptr;
  if (!mDriver.Dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
  mWidth = rect->right - rect->left;
  mHeight = rect->bottom - rect->top;
  if (!mWindow) {
    mWindow = [[NSWindow alloc] initWithContentRect:NSMakeRect(50, 50, mWidth, mHeight)
                                          styleMask:NSBorderlessWindowMask
                                            backing:NSBackingStoreBuffered
                                              defer:NO];
    [mWindow setReleasedWhenClosed:YES];
    mContent = [[[QdHostContentView alloc] initWithFrame:NSMakeRect(0, 0, mWidth, mHeight)] autorelease];
    [mWindow setContentView:mContent];
    [mWindow makeKeyAndOrderFront:nil];
  }
  const bool opened = mDriver.Dispatch(effEditOpen, 0, 0, mContent) != 0;
  Pump(0.1);
  return opened;
}

bool CocoaHost::CloseEditor() { return mDriver.Dispatch(effEditClose) != 0; }

void CocoaHost::FollowEditorSize() {
  ERect* rect = nullptr;
  if (!mWindow || !mDriver.Dispatch(effEditGetRect, 0, 0, &rect) || !rect) return;
  mWidth = rect->right - rect->left;
  mHeight = rect->bottom - rect->top;
  [mWindow setContentSize:NSMakeSize(mWidth, mHeight)];
  [mContent setFrame:NSMakeRect(0, 0, mWidth, mHeight)];
  Pump(0.1);
}

NSView* CocoaHost::EditorView() {
  NSArray* views = [mContent subviews];
  return [views count] ? [views objectAtIndex:0] : nil;
}

void CocoaHost::Pump(double seconds) {
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  while ([until timeIntervalSinceNow] > 0) {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask untilDate:until inMode:NSDefaultRunLoopMode dequeue:YES];
    if (event) [NSApp sendEvent:event];
    [pool drain];
  }
}

bool CocoaHost::PumpUntil(const std::function<bool()>& done, double seconds) {
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  while (!done()) {
    if ([until timeIntervalSinceNow] <= 0) return false;
    Pump(0.02);
  }
  return true;
}

void CocoaHost::PostEvent(NSEvent* event) { [NSApp postEvent:event atStart:NO]; }

void CocoaHost::PostMouse(NSEventType type, double x, double y, NSUInteger modifiers, int clicks) {
  PostEvent([NSEvent mouseEventWithType:type
                               location:NSMakePoint(x, y)
                          modifierFlags:modifiers
                              timestamp:0
                           windowNumber:[mWindow windowNumber]
                                context:nil
                            eventNumber:0
                             clickCount:clicks
                               pressure:1.0]);
}

void CocoaHost::PostKey(const std::string& characters, unsigned short keyCode, NSUInteger modifiers) {
  NSString* text = [NSString stringWithUTF8String:characters.c_str()];
  for (NSEventType type : {NSKeyDown, NSKeyUp}) {
    PostEvent([NSEvent keyEventWithType:type
                               location:NSMakePoint(0, 0)
                          modifierFlags:modifiers
                              timestamp:0
                           windowNumber:[mWindow windowNumber]
                                context:nil
                             characters:text
            charactersIgnoringModifiers:text
                              isARepeat:NO
                                keyCode:keyCode]);
  }
}

void CocoaHost::Type(const std::string& text) {
  for (char c : text) PostKey(std::string(1, c), 0);
  Pump(0.2);
}

NSTextField* CocoaHost::OpenTextField() {
  NSArray* views = [EditorView() subviews];
  for (NSUInteger i = 0; i < [views count]; ++i) {
    NSView* v = [views objectAtIndex:i];
    if ([v isKindOfClass:[NSTextField class]]) return static_cast<NSTextField*>(v);
  }
  return nil;
}

void CocoaHost::PostWheel(double x, double y, double deltaY) {
  NSEvent* event = [NSEvent mouseEventWithType:NSScrollWheel
                                      location:NSMakePoint(x, y)
                                 modifierFlags:0
                                     timestamp:0
                                  windowNumber:[mWindow windowNumber]
                                       context:nil
                                   eventNumber:0
                                    clickCount:0
                                      pressure:0
                                  buttonNumber:0
                                        deltaX:0
                                        deltaY:deltaY
                                        deltaZ:0];
  PostEvent(event);
}

CocoaHost::Pixel CocoaHost::ReadPixel(int x, int y) {
  Pixel p{-1, -1, -1};
  [mContent lockFocus];
  NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:NSMakeRect(x, mHeight - y - 1, 1, 1)];
  [mContent unlockFocus];
  if (rep && [rep bitmapData]) {
    const unsigned char* d = [rep bitmapData];
    p = Pixel{d[0], d[1], d[2]};
  }
  [rep release];
  return p;
}

CocoaHost::Snapshot::Snapshot(NSView* view) {
  [view lockFocus];
  mRep = [[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]];
  [view unlockFocus];
  if (mRep && [mRep bitmapData]) {
    mWidth = static_cast<int>([mRep pixelsWide]);
    mHeight = static_cast<int>([mRep pixelsHigh]);
  }
}

CocoaHost::Snapshot::~Snapshot() { [mRep release]; }

CocoaHost::Pixel CocoaHost::Snapshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return Pixel{-1, -1, -1};
  // The image's first row is the view's top one.
  const unsigned char* d = [mRep bitmapData] + y * [mRep bytesPerRow] + x * ([mRep bitsPerPixel] / 8);
  return Pixel{d[0], d[1], d[2]};
}

bool CocoaHost::Snapshot::WritePNG(const std::string& path) const {
  if (mWidth == 0) return false;
  NSData* png = [mRep representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
  return png && [png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:NO];
}

namespace {

// The item list (an NSMenuView) of the popup menu on screen, nil when none
// is shown.
id ShownMenuView() {
  NSArray* windows = [NSApp windows];
  for (NSUInteger i = 0; i < [windows count]; ++i) {
    NSWindow* window = [windows objectAtIndex:i];
    if (![window isVisible]) continue;
    NSArray* views = [[window contentView] subviews];
    for (NSUInteger j = 0; j < [views count]; ++j) {
      NSView* view = [views objectAtIndex:j];
      if ([view isKindOfClass:[NSMenuView class]]) return view;
    }
  }
  return nil;
}

void ChooseWhenShown(int index, int triesLeft) {
  RunSoon(0.1, [=] {
    id menuView = ShownMenuView();
    if (!menuView) {
      if (triesLeft > 0) ChooseWhenShown(index, triesLeft - 1);
      return;
    }
    // GNUstep's menu follows the real pointer, not the posted events, so
    // the item is pointed at by highlighting it. A context menu is tracked
    // as one opened by the right button: its release chooses the item.
    [menuView setHighlightedItemIndex:index];
    const NSRect item = [menuView rectOfItemAtIndex:index];
    NSWindow* window = [static_cast<NSView*>(menuView) window];
    const NSPoint at = [menuView convertPoint:NSMakePoint(NSMidX(item), NSMidY(item)) toView:nil];
    [NSApp postEvent:[NSEvent mouseEventWithType:NSRightMouseUp
                                        location:at
                                   modifierFlags:0
                                       timestamp:0
                                    windowNumber:[window windowNumber]
                                         context:nil
                                     eventNumber:0
                                      clickCount:1
                                        pressure:1.0]
             atStart:NO];
  });
}

}  // namespace

void CocoaHost::ChooseInNextMenu(int index) { ChooseWhenShown(index, 30); }

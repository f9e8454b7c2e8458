#include "CocoaHost.h"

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
  if (!mDriver.Load(path)) return false;
  mDriver.Start(44100.0, 256);
  return true;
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

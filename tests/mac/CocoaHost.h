#pragma once
// A small Cocoa host for the tests: loads a plug-in library through
// VSTPluginMain, opens a borderless window, hands its content view to the
// editor-open request, runs the application's event loop (so the editor's
// timer redraws), posts mouse and key events and reads the window's pixels
// back. Main thread only.

#import <AppKit/AppKit.h>

#include <functional>
#include <string>

#include "EffectDriver.h"

// The window's content view: records keys that travel past the editor.
@interface QdHostContentView : NSView {
 @public
  int keysReachingHost;
}
@end

// An autorelease pool for the life of the object.
class ScopedPool {
 public:
  ScopedPool() : mPool([[NSAutoreleasePool alloc] init]) {}
  ~ScopedPool() { [mPool drain]; }
  ScopedPool(const ScopedPool&) = delete;
  ScopedPool& operator=(const ScopedPool&) = delete;

 private:
  NSAutoreleasePool* mPool;
};

class CocoaHost {
 public:
  struct Pixel {
    int r, g, b;
  };

  CocoaHost();
  ~CocoaHost();

  bool Load(const std::string& path);
  // effEditGetRect's size, a window of that size and effEditOpen with its view.
  bool OpenEditor();
  // effEditClose; the window stays.
  bool CloseEditor();

  EffectDriver& Driver() { return mDriver; }
  NSWindow* Window() { return mWindow; }
  QdHostContentView* ContentView() { return mContent; }
  // The editor's view: the content view's first subview, nil when none.
  NSView* EditorView();
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Runs the event loop for a while, handling every event that arrives.
  void Pump(double seconds);
  // Runs until the condition holds or the time is up; true when it held.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 3.0);

  // Events at a point of the window (origin bottom-left, in points).
  void PostMouse(NSEventType type, double x, double y, NSUInteger modifiers = 0, int clicks = 1);
  void PostKey(const std::string& characters, unsigned short keyCode, NSUInteger modifiers = 0);
  void PostWheel(double x, double y, double deltaY);
  void PostEvent(NSEvent* event);
  // An editor point {x, y} (origin top-left) as a window point at pixel centres.
  NSPoint ToWindow(int x, int y) const { return NSMakePoint(x + 0.5, mHeight - y - 0.5); }

  // The window's pixel at an editor position (origin top-left).
  Pixel ReadPixel(int x, int y);

  // A parameter in the units the test plug-in reports in.
  double Param(int index, double range) { return mDriver.GetParameter(index) * range; }

 private:
  EffectDriver mDriver;
  NSWindow* mWindow = nil;
  QdHostContentView* mContent = nil;
  int mWidth = 0, mHeight = 0;
};

// Runs the block once, from a timer in every run-loop mode (also inside a
// menu's or a panel's own loop), after the delay.
void RunSoon(double delay, const std::function<void()>& block);

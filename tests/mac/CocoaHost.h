#pragma once
// A small Cocoa host for the tests: loads a plug-in library through
// VSTPluginMain, opens a borderless window, hands its content view to the
// editor-open request, runs the application's event loop (so the editor's
// timer redraws), posts mouse and key events and reads the window's pixels
// back. Main thread only.

#import <AppKit/AppKit.h>

#include <functional>
#include <memory>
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
  // Loads a plug-in bundle as a host on macOS does: the executable that the
  // bundle's Contents/Info.plist names, from Contents/MacOS.
  bool LoadBundle(const std::string& bundlePath);
  // effEditGetRect's size, a window of that size and effEditOpen with its view.
  bool OpenEditor();
  // effEditClose; the window stays.
  bool CloseEditor();
  // The window and its content view take effEditGetRect's size, as a host
  // does once the editor has changed its size.
  void FollowEditorSize();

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
  // Types the text, one key per character, and lets the editor take it.
  void Type(const std::string& text);
  // The text field the editor has open in its view, nil when none.
  NSTextField* OpenTextField();
  // An editor point {x, y} (origin top-left) as a window point at pixel centres.
  NSPoint ToWindow(int x, int y) const { return NSMakePoint(x + 0.5, mHeight - y - 0.5); }

  // The window's pixel at an editor position (origin top-left).
  Pixel ReadPixel(int x, int y);

  // All of the content view's pixels at once, for looking at many of them
  // and for writing the view to a PNG file.
  class Snapshot {
   public:
    explicit Snapshot(NSView* view);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // At an editor position (origin top-left); {-1, -1, -1} outside.
    Pixel At(int x, int y) const;
    bool WritePNG(const std::string& path) const;

   private:
    NSBitmapImageRep* mRep = nil;
    int mWidth = 0, mHeight = 0;
  };
  std::unique_ptr<Snapshot> Capture() { return std::make_unique<Snapshot>(mContent); }

  // Chooses the item at the index of the popup menu that opens next, from
  // inside the menu's own event loop, as a person pointing at it and
  // releasing the button does. Call before the press that opens the menu;
  // post its release once the menu has closed (the menu's loop would take a
  // release waiting in the queue as closing without a choice).
  void ChooseInNextMenu(int index);

  // A parameter in the units the test plug-in reports in.
  double Param(int index, double range) { return mDriver.GetParameter(index) * range; }

 private:
  EffectDriver mDriver;
  // What the plug-in autoreleases goes here and is released before the
  // driver unloads the plug-in's code (members end in reverse order).
  ScopedPool mPool;
  NSWindow* mWindow = nil;
  QdHostContentView* mContent = nil;
  int mWidth = 0, mHeight = 0;
};

// Runs the block once, from a timer in every run-loop mode (also inside a
// menu's or a panel's own loop), after the delay.
void RunSoon(double delay, const std::function<void()>& block);

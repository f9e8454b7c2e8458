// The system services of the macOS editor layer: message boxes, paths, file
// panels, URL opening, the clipboard, the pointer and foreign host windows.

#include <cmath>
#include <cstring>

#include "IGraphicsCocoa.h"
#include "IGraphicsMac.h"
#include "MacPlatform.h"

namespace {

// Message box types and results, numbered as the framework's callers use them.
enum { kBoxOKCancel = 1, kBoxYesNoCancel = 3, kBoxYesNo = 4 };
enum { kResultNone = 0, kResultDefault = 1, kResultOther = 2, kResultAlternate = 7 };

// 8-bit text read in the Mac Roman encoding, without copying.
NSString* MacRomanString(const char* text) {
  if (!text) text = "";
  return [[[NSString alloc] initWithBytesNoCopy:const_cast<char*>(text)
                                         length:std::strlen(text)
                                       encoding:NSMacOSRomanStringEncoding
                                   freeWhenDone:NO] autorelease];
}

void SetFromNSString(KitString* out, NSString* s) {
  const char* text = s ? [s UTF8String] : nullptr;
  out->Set(text ? text : "");
}

void SetFirstSearchPath(KitString* out, NSSearchPathDirectory directory, NSSearchPathDomainMask domain) {
  NSArray* paths = NSSearchPathForDirectoriesInDomains(directory, domain, YES);
  if ([paths count] == 0) return;
  SetFromNSString(out, [[paths objectAtIndex:0] stringByExpandingTildeInPath]);
}

bool IsWebScheme(NSString* scheme) {
  return scheme && ([scheme caseInsensitiveCompare:@"http"] == NSOrderedSame ||
                    [scheme caseInsensitiveCompare:@"https"] == NSOrderedSame);
}

// A local path that is safe to hand to the workspace: absolute, existing,
// and neither a program nor an application bundle (which would be launched).
bool IsOpenableLocalPath(NSString* path) {
  if (![path isAbsolutePath]) return false;
  NSFileManager* files = [NSFileManager defaultManager];
  BOOL isFolder = NO;
  if (![files fileExistsAtPath:path isDirectory:&isFolder]) return false;
  if (isFolder) return [[path pathExtension] caseInsensitiveCompare:@"app"] != NSOrderedSame;
  return ![files isExecutableFileAtPath:path];
}

}  // namespace

int IGraphicsMac::ShowMessageBox(const char* text, const char* caption, int type) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* header = MacRomanString(caption);
  NSString* message = MacRomanString(text);
  NSString* defaultTitle = nil;  // the system's own ("OK")
  NSString* alternateTitle = nil;
  NSString* otherTitle = nil;
  if (type == kBoxYesNo) {
    defaultTitle = @"Yes";
    alternateTitle = @"No";
  } else if (type == kBoxYesNoCancel) {
    defaultTitle = @"Yes";
    alternateTitle = @"No";
    otherTitle = @"Cancel";
  } else if (type == kBoxOKCancel) {
    alternateTitle = @"Cancel";
  }
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr,
                                 (CFStringRef)header, (CFStringRef)message, (CFStringRef)defaultTitle,
                                 (CFStringRef)alternateTitle, (CFStringRef)otherTitle, &response);
  [pool drain];
  // The button's position decides, whatever its title.
  switch (response & 0x3) {
    case kCFUserNotificationDefaultResponse: return kResultDefault;
    case kCFUserNotificationAlternateResponse: return kResultAlternate;
    case kCFUserNotificationOtherResponse: return kResultOther;
    default: return kResultNone;
  }
}

// ---- Paths ----

void IGraphicsMac::HostPath(KitString* path) {
  if (!path) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSBundle* bundle = MacBundleWithIdentifier(mBundleIdentifier.Get());
  NSString* executable = bundle ? [bundle executablePath] : nil;
  if (executable) SetFromNSString(path, executable);
  [pool drain];
}

void IGraphicsMac::PluginPath(KitString* path) {
  if (!path) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSBundle* bundle = MacBundleWithIdentifier(mBundleIdentifier.Get());
  if (bundle) {
    SetFromNSString(path, [[bundle bundlePath] stringByDeletingLastPathComponent]);
    path->Append("/");
  }
  [pool drain];
}

void IGraphicsMac::DesktopPath(KitString* path) {
  if (!path) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  SetFirstSearchPath(path, NSDesktopDirectory, NSUserDomainMask);
  [pool drain];
}

void IGraphicsMac::AppSupportPath(KitString* path, bool system) {
  if (!path) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  SetFirstSearchPath(path, NSApplicationSupportDirectory, system ? NSSystemDomainMask : NSUserDomainMask);
  [pool drain];
}

void IGraphicsMac::SandboxSafeAppSupportPath(KitString* path) {
  if (!path) return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  SetFromNSString(path, NSHomeDirectory());
  path->Append("/Music");
  [pool drain];
}

// ---- File panels ----

void IGraphicsMac::PromptForFile(KitString* file, EFileAction action, KitString* folder, const char* extensions) {
  if (!file) return;
  if (!WindowIsOpen()) {
    file->Set("");
    return;
  }
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* defaultName = ToNSString(file->Get());
  NSString* defaultFolder = nil;
  if (folder && !folder->IsEmpty()) {
    defaultFolder = ToNSString(folder->Get());
  } else {
    defaultFolder = @"~/Desktop";
    if (folder) folder->Set("~/Desktop");
  }
  file->Set("");
  NSArray* types = [ToNSString(extensions ? extensions : "") componentsSeparatedByString:@" "];

  NSInteger result = NSCancelButton;
  NSSavePanel* panel = nil;
  if (action == kFileSave) {
    panel = [NSSavePanel savePanel];
    [panel setAllowedFileTypes:types];
    [panel setAllowsOtherFileTypes:NO];
    result = [panel runModalForDirectory:defaultFolder file:defaultName];
  } else {
    NSOpenPanel* open = [NSOpenPanel openPanel];
    [open setCanChooseFiles:YES];
    [open setCanChooseDirectories:NO];
    [open setResolvesAliases:YES];
    panel = open;
    result = [open runModalForDirectory:defaultFolder file:defaultName types:types];
  }
  if (result == NSOKButton) {
    NSString* chosen = [[panel URL] path];
    if (chosen) {
      SetFromNSString(file, chosen);
      if (folder) {
        SetFromNSString(folder, [chosen stringByDeletingLastPathComponent]);
        folder->Append("/");
      }
    }
  }
  [pool drain];
}

bool IGraphicsMac::PromptForColor(IColor* color, const char* prompt) {
  (void)color, (void)prompt;
  return false;
}

// ---- URLs ----

bool IGraphicsMac::OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) {
  (void)windowTitle, (void)confirmMsg, (void)errMsg;
  if (!url || !*url) return false;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* text = ToNSString(url);
  NSURL* target = nil;
  // A text that names a web address is only opened as one; any other text
  // must be an existing local document, never a program.
  if (text && [text rangeOfString:@"http"].location != NSNotFound) {
    NSURL* web = [NSURL URLWithString:text];
    if (web && IsWebScheme([web scheme]) && [[web host] length] > 0) target = web;
  } else if (text && IsOpenableLocalPath(text)) {
    target = [NSURL fileURLWithPath:text];
  }
  const bool opened = target && [[NSWorkspace sharedWorkspace] openURL:target];
  [pool drain];
  return opened;
}

// ---- Clipboard ----

bool IGraphicsMac::GetTextFromClipboard(KitString* str) {
  if (!str) return false;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* text = [[NSPasteboard generalPasteboard] stringForType:NSPasteboardTypeString];
  if (text) SetFromNSString(str, text);
  else str->Set("");
  [pool drain];
  return text != nil;
}

// ---- Pointer ----

void IGraphicsMac::HideMouseCursor() {
  if (!mCursorHidden) {
    if (CGDisplayHideCursor(CGMainDisplayID()) == kCGErrorSuccess) mCursorHidden = true;
  }
  const NSPoint where = [NSEvent mouseLocation];
  mHiddenCursorX = static_cast<int>(where.x);
  mHiddenCursorY = static_cast<int>(static_cast<CGFloat>(CGDisplayPixelsHigh(CGMainDisplayID())) - where.y);
}

void IGraphicsMac::ShowMouseCursor() {
  if (!mCursorHidden) return;
  CGPoint where;
  where.x = mHiddenCursorX;
  where.y = mHiddenCursorY;
  CGDisplayMoveCursorToPoint(CGMainDisplayID(), where);
  if (CGDisplayShowCursor(CGMainDisplayID()) == kCGErrorSuccess) mCursorHidden = false;
}

// ---- Foreign host windows ----

void IGraphicsMac::AttachSubWindow(void* hostWindow) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSWindow* wrapper = hostWindow ? [[NSWindow alloc] initWithWindowRef:hostWindow] : nil;
  [wrapper retain];
  [wrapper setCanHide:YES];
  [wrapper setReleasedWhenClosed:YES];
  const NSRect frame = wrapper ? [wrapper frame] : NSZeroRect;
  int offset = 0;
  if (frame.size.width > mWidth) offset = static_cast<int>(std::floor((frame.size.width - mWidth) * 0.5));
  CustomCocoaWindow_vQuillotoneDemo_vst* child = [[CustomCocoaWindow_vQuillotoneDemo_vst alloc]
      initWithContentRect:NSMakeRect(frame.origin.x + offset, frame.origin.y, mWidth, mHeight)
                styleMask:NSBorderlessWindowMask
                  backing:NSBackingStoreBuffered
                    defer:NO];
  [child retain];
  [child setOpaque:YES];
  [child setCanHide:YES];
  [child setHasShadow:NO];
  [child setReleasedWhenClosed:YES];
  OpenWindow([child contentView]);
  [wrapper addChildWindow:child ordered:NSWindowAbove];
  [wrapper orderFront:nil];
  [wrapper display];
  [child performSelector:@selector(orderFront:) withObject:nil afterDelay:0.05];
  mHostWindow = wrapper;
  [pool drain];
}

void IGraphicsMac::RemoveSubWindow() {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSArray* children = [mHostWindow childWindows];
  NSWindow* child = [children count] ? [children objectAtIndex:0] : nil;
  CloseWindow();
  [child orderOut:nil];
  [mHostWindow orderOut:nil];
  [child close];
  if (child) [mHostWindow removeChildWindow:child];
  [mHostWindow close];
  [pool drain];
}

#pragma once
// The AppKit classes of the editor layer: the editor view the host's window
// shows, the native menu built from a popup menu model and its receiver,
// the formatter that restricts the text field, and the borderless window
// that wraps a foreign host window. Every name carries the plug-in's name,
// so two plug-ins in one host never share a class.

#import "MacPlatform.h"

class IGraphicsMac;
class IControl;
class IParam;
class IPopupMenu;
struct IText;
struct IRECT;

// Text in 8 bits read as UTF-8.
NSString* ToNSString(const char* text);

@interface IGraphicsCocoa_vQuillotoneDemo_vst : NSView <NSTextFieldDelegate> {
 @public
  NSTimer* mTimer;
  NSTextField* mTextFieldView;
  IControl* mEdControl;
  IParam* mEdParam;
  int mPrevX;
  int mPrevY;
  IGraphicsMac* mGraphics;
}
- (id)init;
- (id)initWithIGraphics:(IGraphicsMac*)graphics;
- (BOOL)isOpaque;
- (BOOL)acceptsFirstResponder;
- (BOOL)acceptsFirstMouse:(NSEvent*)event;
- (void)viewDidMoveToWindow;
- (void)drawRect:(NSRect)rect;
- (void)onTimer:(NSTimer*)timer;
- (void)getMouseXY:(NSEvent*)event x:(int*)x y:(int*)y;
- (void)mouseDown:(NSEvent*)event;
- (void)mouseUp:(NSEvent*)event;
- (void)mouseDragged:(NSEvent*)event;
- (void)rightMouseDown:(NSEvent*)event;
- (void)rightMouseUp:(NSEvent*)event;
- (void)rightMouseDragged:(NSEvent*)event;
- (void)mouseMoved:(NSEvent*)event;
- (void)keyDown:(NSEvent*)event;
- (void)scrollWheel:(NSEvent*)event;
- (void)killTimer;
- (void)removeFromSuperview;
- (void)controlTextDidEndEditing:(NSNotification*)notification;
- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)menu:(NSRect)rect;
- (void)createTextEntry:(IControl*)control:(IParam*)param:(IText*)text:(const char*)str:(NSRect)rect;
- (void)endUserInput;
- (NSString*)view:(NSView*)view stringForToolTip:(NSToolTipTag)tag point:(NSPoint)point userData:(void*)data;
- (void)registerToolTip:(IRECT*)rect;
@end

@interface IGraphicsMenuRcvr_vQuillotoneDemo_vst : NSView {
  NSMenuItem* nsMenuItem;
}
- (void)OnMenuSelection:(id)sender;
- (NSMenuItem*)MenuItem;
@end

@interface IGraphicsNSMenu_vQuillotoneDemo_vst : NSMenu {
  IPopupMenu* mIPopupMenu;
}
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu:(NSView*)receiver;
- (IPopupMenu*)AssociatedIPopupMenu;
@end

@interface CocoaFormatter_vQuillotoneDemo_vst : NSFormatter {
  NSCharacterSet* filterCharacterSet;
  int maxLength;
  int maxValue;
}
- (void)setAcceptableCharacterSet:(NSCharacterSet*)set;
- (void)setMaximumLength:(int)length;
- (void)setMaximumValue:(int)value;
@end

@interface CustomCocoaWindow_vQuillotoneDemo_vst : NSWindow
- (BOOL)canBecomeKeyWindow;
@end

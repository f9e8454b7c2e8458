#include "IGraphicsCocoa.h"

#include <cmath>

#include "IControl.h"
#include "IGraphicsMac.h"
#include "IParam.h"
#include "IPopupMenu.h"

namespace {

// Modifier flags of an event.
constexpr NSUInteger kShiftFlag = 1u << 17;
constexpr NSUInteger kControlFlag = 1u << 18;
constexpr NSUInteger kOptionFlag = 1u << 19;
constexpr NSUInteger kCommandFlag = 1u << 20;

// Key codes of the keys mapped by position rather than by character.
constexpr unsigned short kKeyCodeLeft = 123;
constexpr unsigned short kKeyCodeRight = 124;
constexpr unsigned short kKeyCodeDown = 125;
constexpr unsigned short kKeyCodeUp = 126;
constexpr unsigned short kKeyCodeSpace = 49;

IMouseMod ModifiersOf(NSEvent* event, bool left, bool right) {
  const NSUInteger flags = [event modifierFlags];
  return IMouseMod(left, right, (flags & kShiftFlag) != 0, (flags & kControlFlag) != 0, (flags & kOptionFlag) != 0);
}

// Left-button events: Command makes them a right click as well.
IMouseMod LeftModifiersOf(NSEvent* event) {
  return ModifiersOf(event, true, ([event modifierFlags] & kCommandFlag) != 0);
}

// The editor key code of a key, or -1 when the editor does not take it.
int EditorKeyCode(unsigned short keyCode, unichar c) {
  switch (keyCode) {
    case kKeyCodeLeft: return kKeyLeft;
    case kKeyCodeRight: return kKeyRight;
    case kKeyCodeDown: return kKeyDown;
    case kKeyCodeUp: return kKeyUp;
    case kKeyCodeSpace: return kKeySpace;
    default: break;
  }
  if (c >= '0' && c <= '9') return c - '0' + kKeyDigit0;
  if (c >= 'A' && c <= 'Z') return c - 'A' + kKeyA;
  if (c >= 'a' && c <= 'z') return c - 'a' + kKeyA;
  return -1;
}

NSColor* ToNSColor(const IColor& c) {
  return [NSColor colorWithCalibratedRed:c.R / 255.0 green:c.G / 255.0 blue:c.B / 255.0 alpha:c.A / 255.0];
}

}  // namespace

NSString* ToNSString(const char* text) { return [NSString stringWithUTF8String:text ? text : ""]; }

@implementation IGraphicsCocoa_vQuillotoneDemo_vst

- (id)init {
  self = [super init];
  if (self) {
    mGraphics = nullptr;
    mTimer = nil;
    mPrevX = 0;
    mPrevY = 0;
  }
  return self;
}

- (id)initWithIGraphics:(IGraphicsMac*)graphics {
  mGraphics = graphics;
  self = [super initWithFrame:NSMakeRect(0, 0, graphics->Width(), graphics->Height())];
  if (!self) return nil;
  mGraphics = graphics;
  mTextFieldView = nil;
  mEdControl = nullptr;
  mEdParam = nullptr;
  mPrevX = 0;
  mPrevY = 0;
  const int fps = graphics->FPS() > 0 ? graphics->FPS() : 25;
  mTimer = [NSTimer timerWithTimeInterval:1.0 / fps target:self selector:@selector(onTimer:) userInfo:nil repeats:YES];
  MacAddTimerForCommonModes(mTimer);
  return self;
}

- (BOOL)isOpaque {
  return mGraphics ? YES : NO;
}

- (BOOL)acceptsFirstResponder {
  return YES;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)event {
  (void)event;
  return YES;
}

- (void)viewDidMoveToWindow {
  NSWindow* window = [self window];
  if (window) {
    [window makeFirstResponder:self];
    [window setAcceptsMouseMovedEvents:YES];
  }
}

- (void)drawRect:(NSRect)rect {
  if (!mGraphics) return;
  const int x = static_cast<int>(rect.origin.x);
  const int y = static_cast<int>(rect.origin.y);
  const int w = static_cast<int>(rect.size.width);
  const int h = static_cast<int>(rect.size.height);
  const int height = mGraphics->Height();
  IRECT r(x, height - (h + y), w + x, height - y);
  mGraphics->Draw(&r);
}

- (void)onTimer:(NSTimer*)timer {
  if (timer != mTimer || !mGraphics) return;
  IRECT dirty;
  if (mGraphics->IsDirty(&dirty)) {
    const IGraphicsMac::ViewRect r = mGraphics->ToViewRect(dirty);
    [self setNeedsDisplayInRect:NSMakeRect(r.x, r.y, r.w, r.h)];
  }
}

- (void)getMouseXY:(NSEvent*)event x:(int*)x y:(int*)y {
  if (!mGraphics) return;
  const NSPoint p = [self convertPoint:[event locationInWindow] fromView:nil];
  *x = static_cast<int>(p.x) - 2;
  *y = mGraphics->Height() - static_cast<int>(p.y) - 3;
  mPrevX = *x;
  mPrevY = *y;
}

- (void)mouseDown:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = LeftModifiersOf(event);
  if ([event clickCount] > 1) mGraphics->OnMouseDblClick(x, y, &mod);
  else mGraphics->OnMouseDown(x, y, &mod);
}

- (void)mouseUp:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = LeftModifiersOf(event);
  mGraphics->OnMouseUp(x, y, &mod);
}

- (void)mouseDragged:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = LeftModifiersOf(event);
  if (!mTextFieldView) mGraphics->OnMouseDrag(x, y, &mod);
}

- (void)rightMouseDown:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = ModifiersOf(event, false, true);
  mGraphics->OnMouseDown(x, y, &mod);
}

- (void)rightMouseUp:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = ModifiersOf(event, false, true);
  mGraphics->OnMouseUp(x, y, &mod);
}

- (void)rightMouseDragged:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = ModifiersOf(event, false, true);
  if (!mTextFieldView) mGraphics->OnMouseDrag(x, y, &mod);
}

- (void)mouseMoved:(NSEvent*)event {
  if (!mGraphics) return;
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  IMouseMod mod = LeftModifiersOf(event);
  mGraphics->OnMouseOver(x, y, &mod);
}

- (void)keyDown:(NSEvent*)event {
  if (!mGraphics) return;
  NSString* chars = [event charactersIgnoringModifiers];
  if ([chars length] != 1) return;
  const int code = EditorKeyCode([event keyCode], [chars characterAtIndex:0]);
  const bool handled = code >= 0 && mGraphics->OnKeyDown(mPrevX, mPrevY, code);
  if (!handled) [[self nextResponder] keyDown:event];
}

- (void)scrollWheel:(NSEvent*)event {
  if (!mGraphics) return;
  if (mTextFieldView) [self endUserInput];
  int x = 0, y = 0;
  [self getMouseXY:event x:&x y:&y];
  const int d = static_cast<int>([event deltaY]);
  IMouseMod mod = LeftModifiersOf(event);
  mGraphics->OnMouseWheel(x, y, &mod, d);
}

- (void)killTimer {
  [mTimer invalidate];
  mTimer = nil;
}

- (void)removeFromSuperview {
  // Only a removal from a superview ends the pairing: AppKit may call this
  // on a view that is not in one yet, as it is being added.
  if (![self superview]) {
    [super removeFromSuperview];
    return;
  }
  if (mTextFieldView) [self endUserInput];
  if (mGraphics) {
    IGraphicsMac* graphics = mGraphics;
    mGraphics = nullptr;
    graphics->CloseWindow();
  }
  [super removeFromSuperview];
}

- (void)controlTextDidEndEditing:(NSNotification*)notification {
  (void)notification;
  if (!mTextFieldView) return;
  const char* typed = [[mTextFieldView stringValue] UTF8String];
  if (!typed) typed = "";
  if (mGraphics) mGraphics->ApplyTextEntry(mEdControl, mEdParam, typed);
  [self endUserInput];
  [self setNeedsDisplay:YES];
}

- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)menu:(NSRect)rect {
  IGraphicsMenuRcvr_vQuillotoneDemo_vst* receiver = [IGraphicsMenuRcvr_vQuillotoneDemo_vst alloc];
  receiver = [receiver initWithFrame:rect];
  [receiver autorelease];
  IGraphicsNSMenu_vQuillotoneDemo_vst* nativeMenu = [IGraphicsNSMenu_vQuillotoneDemo_vst alloc];
  nativeMenu = [nativeMenu initWithIPopupMenuAndReciever:menu :receiver];
  [nativeMenu autorelease];

  NSWindow* window = [self window];
  NSPoint location = [self convertPoint:NSMakePoint(rect.origin.x, rect.origin.y - 4.0) toView:nil];
  NSScreen* screen = [window screen];
  const CGFloat scale = (screen && [screen respondsToSelector:@selector(backingScaleFactor)])
                            ? static_cast<float>([screen backingScaleFactor])
                            : 1.0;
  if (scale > 0.0) {
    location.x /= scale;
    location.y /= scale;
  }
  NSEvent* event = [NSEvent otherEventWithType:NSApplicationDefined
                                      location:location
                                 modifierFlags:15
                                     timestamp:0
                                  windowNumber:[window windowNumber]
                                       context:[NSGraphicsContext currentContext]
                                       subtype:0
                                         data1:0
                                         data2:0];
  [NSMenu popUpContextMenu:nativeMenu withEvent:event forView:receiver];

  NSMenuItem* chosen = [receiver MenuItem];
  NSMenu* owner = [chosen menu];
  if (!chosen || ![owner isKindOfClass:[IGraphicsNSMenu_vQuillotoneDemo_vst class]]) return nullptr;
  IPopupMenu* model = [static_cast<IGraphicsNSMenu_vQuillotoneDemo_vst*>(owner) AssociatedIPopupMenu];
  const NSInteger index = [owner indexOfItem:chosen];
  if (!model || index < 0) return nullptr;
  model->SetChosenItemIdx(static_cast<int>(index));
  return model;
}

- (void)createTextEntry:(IControl*)control:(IParam*)param:(IText*)text:(const char*)str:(NSRect)rect {
  if (!control || mTextFieldView) return;
  IText style = text ? *text : IText();
  mTextFieldView = [[NSTextField alloc] initWithFrame:rect];
  NSString* face = ToNSString(style.mFont);
  NSFont* font = [NSFont fontWithName:face size:static_cast<int>(style.mSize * 0.9)];
  if (font) [mTextFieldView setFont:font];
  switch (style.mAlign) {
    case kTextAlignLeft: [mTextFieldView setAlignment:NSLeftTextAlignment]; break;
    case kTextAlignCenter: [mTextFieldView setAlignment:NSCenterTextAlignment]; break;
    case kTextAlignRight: [mTextFieldView setAlignment:NSRightTextAlignment]; break;
    default: break;
  }
  if (param) {
    NSMutableCharacterSet* characters = [[[NSMutableCharacterSet alloc] init] autorelease];
    switch (param->Type()) {
      case kParamKindBool:
      case kParamKindInt:
      case kParamKindEnum: [characters addCharactersInString:@"0123456789-+"]; break;
      case kParamKindDouble: [characters addCharactersInString:@"0123456789.-+"]; break;
      default: break;  // no character is accepted
    }
    CocoaFormatter_vQuillotoneDemo_vst* formatter = [[[CocoaFormatter_vQuillotoneDemo_vst alloc] init] autorelease];
    [formatter setAcceptableCharacterSet:characters];
    [formatter setMaximumLength:control->GetTextEntryLength()];
    [[mTextFieldView cell] setFormatter:formatter];
  }
  [[mTextFieldView cell] setLineBreakMode:NSLineBreakByTruncatingTail];
  [mTextFieldView setAllowsEditingTextAttributes:NO];
  [mTextFieldView setTextColor:ToNSColor(style.mTextEntryFGColor)];
  [mTextFieldView setBackgroundColor:ToNSColor(style.mTextEntryBGColor)];
  [mTextFieldView setStringValue:ToNSString(str)];
  [mTextFieldView setBordered:NO];
  [mTextFieldView setFocusRingType:NSFocusRingTypeNone];
  [mTextFieldView setDelegate:self];
  [self addSubview:mTextFieldView];
  NSWindow* window = [self window];
  [window makeKeyAndOrderFront:nil];
  [window makeFirstResponder:mTextFieldView];
  mEdParam = param;
  mEdControl = control;
}

- (void)endUserInput {
  if (mTextFieldView) {
    [mTextFieldView setDelegate:nil];
    [mTextFieldView removeFromSuperview];
    // Autoreleased: this may run inside the field's own end of editing.
    [mTextFieldView autorelease];
    NSWindow* window = [self window];
    if (window) [window makeFirstResponder:self];
  }
  mTextFieldView = nil;
  mEdControl = nullptr;
  mEdParam = nullptr;
}

- (NSString*)view:(NSView*)view stringForToolTip:(NSToolTipTag)tag point:(NSPoint)point userData:(void*)data {
  (void)view, (void)tag, (void)point, (void)data;
  if (!mGraphics) return @"";
  const int index = mGraphics->GetMouseOver();
  if (index < 0 || index >= mGraphics->GetNControls()) return @"";
  const char* tip = mGraphics->GetControl(index)->GetTooltip();
  return (tip && *tip) ? ToNSString(tip) : @"";
}

- (void)registerToolTip:(IRECT*)rect {
  if (!mGraphics || !rect) return;
  const IGraphicsMac::ViewRect r = mGraphics->ToViewRect(*rect);
  [self addToolTipRect:NSMakeRect(r.x, r.y, r.w, r.h) owner:self userData:nullptr];
}

@end

@implementation CustomCocoaWindow_vQuillotoneDemo_vst
- (BOOL)canBecomeKeyWindow {
  return YES;
}
@end

// The native popup menu built from a popup menu model, the receiver that
// records the chosen item, and the formatter of the text-entry field.

#include <cstdio>

#include "IGraphicsCocoa.h"
#include "IPopupMenu.h"

@implementation IGraphicsMenuRcvr_vQuillotoneDemo_vst

- (void)OnMenuSelection:(id)sender {
  nsMenuItem = sender;
}

- (NSMenuItem*)MenuItem {
  return nsMenuItem;
}

@end

@implementation IGraphicsNSMenu_vQuillotoneDemo_vst

- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)menu:(NSView*)receiver {
  self = [super initWithTitle:@""];
  if (!self) return nil;
  [self setAutoenablesItems:NO];
  const int prefix = menu->GetPrefix();
  for (int i = 0; i < menu->GetNItems(); ++i) {
    IPopupMenuItem* item = menu->GetItem(i);
    NSString* title = ToNSString(item->GetText());
    if (prefix >= 1 && prefix <= 3) {
      static const char* const kFormats[] = {"%1d: ", "%02d: ", "%03d: "};
      char number[16];
      std::snprintf(number, sizeof(number), kFormats[prefix - 1], i + 1);
      title = [ToNSString(number) stringByAppendingString:title];
    }
    if (item->GetSubmenu()) {
      NSMenuItem* entry = [self addItemWithTitle:title action:static_cast<SEL>(nullptr) keyEquivalent:@""];
      IGraphicsNSMenu_vQuillotoneDemo_vst* submenu =
          [[IGraphicsNSMenu_vQuillotoneDemo_vst alloc] initWithIPopupMenuAndReciever:(item->GetSubmenu()) :receiver];
      [entry setSubmenu:submenu];
      [submenu release];
    } else if (item->GetIsSeparator()) {
      [self addItem:[NSMenuItem separatorItem]];
    } else {
      NSMenuItem* entry = [self addItemWithTitle:title action:@selector(OnMenuSelection:) keyEquivalent:@""];
      [entry setTarget:MacMenuItemTarget(receiver)];
      if (item->GetIsTitle()) [entry setIndentationLevel:1];
      [entry setState:item->GetChecked() ? NSOnState : NSOffState];
      [entry setEnabled:item->GetEnabled() ? YES : NO];
    }
  }
  mIPopupMenu = menu;
  return self;
}

- (IPopupMenu*)AssociatedIPopupMenu {
  return mIPopupMenu;
}

@end

@implementation CocoaFormatter_vQuillotoneDemo_vst

- (void)dealloc {
  [filterCharacterSet release];
  [super dealloc];
}

- (BOOL)isPartialStringValid:(NSString*)partial
            newEditingString:(NSString**)newString
            errorDescription:(NSString**)error {
  (void)newString, (void)error;
  if (filterCharacterSet) {
    NSCharacterSet* refused = [filterCharacterSet invertedSet];
    if ([partial rangeOfCharacterFromSet:refused].location != NSNotFound) return NO;
  }
  if (maxLength && static_cast<int>([partial length]) > maxLength) return NO;
  if (maxValue && [partial intValue] > maxValue) return NO;
  return YES;
}

- (void)setAcceptableCharacterSet:(NSCharacterSet*)set {
  [set retain];
  [filterCharacterSet release];
  filterCharacterSet = set;
}

- (void)setMaximumLength:(int)length {
  maxLength = length;
}

- (void)setMaximumValue:(int)value {
  maxValue = value;
}

- (NSString*)stringForObjectValue:(id)object {
  return [object isKindOfClass:[NSString class]] ? static_cast<NSString*>(object) : nil;
}

- (BOOL)getObjectValue:(id*)object forString:(NSString*)string errorDescription:(NSString**)error {
  (void)error;
  if (object && string) *object = [[string copy] autorelease];
  return YES;
}

@end

#include "CoreFoundationCompat.h"

OSErr Gestalt(OSType selector, SInt32* response) {
  if (selector != gestaltSystemVersion || !response) return gestaltUndefSelectorErr;
  *response = kQdCompatSystemVersion;
  return noErr;
}

// The X display has no colour profile.
OSStatus CMGetSystemProfile(CMProfileRef* profile) {
  if (profile) *profile = nullptr;
  return cmProfileNotFound;
}

OSStatus CMCloseProfile(CMProfileRef profile) {
  (void)profile;
  return noErr;
}

SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL,
                                      CFURLRef soundURL, CFURLRef localizationURL, CFStringRef alertHeader,
                                      CFStringRef alertMessage, CFStringRef defaultButtonTitle,
                                      CFStringRef alternateButtonTitle, CFStringRef otherButtonTitle,
                                      CFOptionFlags* responseFlags) {
  (void)timeout, (void)flags, (void)iconURL, (void)soundURL, (void)localizationURL;
  NSString* header = QdCompatNSString(alertHeader);
  NSString* message = QdCompatNSString(alertMessage);
  NSString* defaultTitle = defaultButtonTitle ? QdCompatNSString(defaultButtonTitle) : @"OK";
  // The message goes in as an argument, never as a format.
  const NSInteger pressed =
      NSRunAlertPanel(header ? header : @"", @"%@", defaultTitle, QdCompatNSString(alternateButtonTitle),
                      QdCompatNSString(otherButtonTitle), message ? message : @"");
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  if (pressed == NSAlertDefaultReturn) response = kCFUserNotificationDefaultResponse;
  else if (pressed == NSAlertAlternateReturn) response = kCFUserNotificationAlternateResponse;
  else if (pressed == NSAlertOtherReturn) response = kCFUserNotificationOtherResponse;
  if (responseFlags) *responseFlags = response;
  return 0;
}

BOOL NSApplicationLoad() {
  return [NSApplication sharedApplication] != nil;
}

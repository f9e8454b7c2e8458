#pragma once
// The few CoreFoundation and Carbon calls the editor layer makes, for the
// GNUstep build: the system version query, the display's colour profile,
// the notification alert and the application's loading.

#import <AppKit/AppKit.h>

#include <cstdint>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef int32_t SInt32;
typedef uint32_t CFOptionFlags;
typedef double CFTimeInterval;
typedef const struct QdCompatCFStringObject* CFStringRef;
typedef const struct QdCompatCFURL* CFURLRef;

enum : OSErr { noErr = 0, gestaltUndefSelectorErr = -5551 };
inline constexpr OSType gestaltSystemVersion = 0x73797376;  // 'sysv'
// The version this layer reports: a system new enough to have display
// profiles (there are none here, so the device colour space is used).
inline constexpr SInt32 kQdCompatSystemVersion = 0x1070;
OSErr Gestalt(OSType selector, SInt32* response);

typedef struct QdCompatCMProfile* CMProfileRef;
enum : OSStatus { cmProfileNotFound = -4200 };
OSStatus CMGetSystemProfile(CMProfileRef* profile);
OSStatus CMCloseProfile(CMProfileRef profile);

enum : CFOptionFlags {
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3,
};
// Shows a modal alert panel and waits for a button; a null default title
// means the system's own ("OK").
SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL,
                                      CFURLRef soundURL, CFURLRef localizationURL, CFStringRef alertHeader,
                                      CFStringRef alertMessage, CFStringRef defaultButtonTitle,
                                      CFStringRef alternateButtonTitle, CFStringRef otherButtonTitle,
                                      CFOptionFlags* responseFlags);

// Strings cross as the Foundation strings they are on the system too.
inline CFStringRef QdCompatCFString(NSString* s) { return reinterpret_cast<CFStringRef>(s); }
inline NSString* QdCompatNSString(CFStringRef s) { return reinterpret_cast<NSString*>(const_cast<QdCompatCFStringObject*>(s)); }

// Makes sure the application object exists so AppKit can be used from a
// plug-in loaded into a host that is not itself an AppKit application.
BOOL NSApplicationLoad();

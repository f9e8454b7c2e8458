#pragma once
// The macOS editor layer: puts the editor view into the view the host hands
// to the editor-open request, shows the back buffer there and offers the
// system's message boxes, file panels, paths, clipboard, URL opening,
// pointer hiding and images from the plug-in bundle. Main thread only.
//
// This header is plain C++ so the instrument's editor construction can make
// the object from a C++ source; the AppKit types are opaque there.

#include "IGraphics.h"
#include "KitHeapBuf.h"
#include "KitString.h"

#if defined(__OBJC__)
@class IGraphicsCocoa_vQuillotoneDemo_vst;
@class NSWindow;
typedef IGraphicsCocoa_vQuillotoneDemo_vst* QdMacEditorViewRef;
typedef NSWindow* QdMacWindowRef;
#else
typedef struct objc_object* QdMacEditorViewRef;
typedef struct objc_object* QdMacWindowRef;
#endif
typedef const void* QdMacColorSpaceRef;  // a CoreGraphics colour space

class RasterBitmap;

class IGraphicsMac : public IGraphics {
 public:
  IGraphicsMac(IPluginBase* plug, int width, int height, int fps = 0);
  ~IGraphicsMac() override;

  bool DrawScreen(IRECT* dirty) override;
  bool MeasureIText(IText* text, const char* str, IRECT* rect) override;
  void ForceEndUserEdit() override;
  bool WindowIsOpen() override { return mView != nullptr; }
  const char* GetGUIAPI() override { return "Cocoa GUI"; }
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) override;
  void HostPath(KitString* path) override;
  void PluginPath(KitString* path) override;
  void DesktopPath(KitString* path) override;
  void AppSupportPath(KitString* path, bool system = false) override;
  void SandboxSafeAppSupportPath(KitString* path) override;
  void PromptForFile(KitString* file, EFileAction action = kFileOpen, KitString* folder = nullptr,
                     const char* extensions = "") override;
  bool PromptForColor(IColor* color, const char* prompt = "") override;
  bool OpenURL(const char* url, const char* windowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsg = nullptr) override;
  using IGraphics::OpenWindow;
  void* OpenWindow(void* parent) override;
  void AttachSubWindow(void* hostWindow) override;
  void RemoveSubWindow() override;
  void CloseWindow() override;
  void* GetWindow() override { return mView; }
  bool GetTextFromClipboard(KitString* str) override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override;
  RasterBitmap* OSLoadBitmap(int id, const char* name) override;

  void* OpenCocoaWindow(void* parent) { return OpenWindow(parent); }
  static int GetUserOSVersion();

  // The editor rectangle {L, T, R, B} as a view rectangle (origin at the
  // bottom-left, in points): one point wider and taller than the control.
  struct ViewRect {
    double x, y, w, h;
  };
  ViewRect ToViewRect(const IRECT& r) const;

  // The fields keep the layer's declared order; the creator writes the
  // bundle identifier right after construction.
 protected:
  void ApplyResize(int w, int h) override;

 private:
  QdMacEditorViewRef mView = nullptr;

 public:
  KitString mBundleIdentifier;

 private:
  QdMacColorSpaceRef mColorSpace = nullptr;
  KitHeapBuf mRetinaBuffer{4096};
  QdMacWindowRef mHostWindow = nullptr;
};

// An image from the bundle with the given identifier, by the base name of
// the file name (folders and the ".png" extension dropped). Null when the
// name is not a PNG file name, the bundle or the resource is missing, or
// the file cannot be decoded. The caller owns the bitmap.
RasterBitmap* LoadImgFromResourceOSX(const char* bundleIdentifier, const char* fileName);

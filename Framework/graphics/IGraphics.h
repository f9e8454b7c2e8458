#pragma once
// The editor's platform-neutral drawing surface and event router. It owns
// the controls, an editor-sized back buffer every control draws into and a
// scratch bitmap; the platform layers derive from it to put the back buffer
// on screen, load images and show native menus and text fields.

#include "IControl.h"
#include "IGraphicsBase.h"
#include "IGraphicsStructs.h"
#include "IPopupMenu.h"
#include "KitMutex.h"
#include "KitPtrList.h"
#include "KitString.h"

class IPluginBase;
class IParam;
class RasterBitmap;
class RasterSysBitmap;
class RasterMemBitmap;
class RasterFont;

enum EFileAction { kFileOpen = 0, kFileSave = 1 };

class IGraphics : public IGraphicsBase {
 public:
  IGraphics(IPluginBase* plug, int width, int height, int fps = 0);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Platform layer ----
  virtual bool DrawScreen(IRECT* dirty) = 0;
  virtual bool MeasureIText(IText* text, const char* str, IRECT* rect) { return DrawIText(text, str, rect, true); }
  virtual void ForceEndUserEdit() = 0;
  // Rebuilds the editor at a new size: every control and bitmap is deleted
  // and the plug-in lays out a new set. Asked for while an event or a draw
  // pass of this editor runs on the calling thread (a control's handler,
  // say), it waits until the outermost of them returns, so no control's
  // code ever runs on after its control was deleted.
  void Resize(int w, int h);
  virtual bool WindowIsOpen() { return GetWindow() != nullptr; }
  virtual const char* GetGUIAPI() { return ""; }
  virtual int ShowMessageBox(const char* text, const char* caption, int type) = 0;
  virtual IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) = 0;
  virtual void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) = 0;
  virtual void HostPath(KitString* path) = 0;
  virtual void PluginPath(KitString* path) = 0;
  virtual void DesktopPath(KitString* path) = 0;
  virtual void AppSupportPath(KitString* path, bool system = false) = 0;
  virtual void SandboxSafeAppSupportPath(KitString* path) = 0;
  virtual void PromptForFile(KitString* file, EFileAction action = kFileOpen, KitString* folder = nullptr,
                             const char* extensions = "") = 0;
  virtual bool PromptForColor(IColor* color, const char* prompt = "") = 0;
  virtual bool OpenURL(const char* url, const char* windowTitle = nullptr, const char* confirmMsg = nullptr,
                       const char* errMsg = nullptr) = 0;
  void* OpenWindow(void* parent) override = 0;
  virtual void* OpenWindow(void* window, void* control, short leftOffset = 0, short topOffset = 0) {
    (void)window, (void)control, (void)leftOffset, (void)topOffset;
    return nullptr;
  }
  virtual void AttachSubWindow(void* hostWindow) { (void)hostWindow; }
  virtual void RemoveSubWindow() {}
  void CloseWindow() override = 0;
  virtual void* GetWindow() = 0;
  virtual bool GetTextFromClipboard(KitString* str) = 0;
  virtual void HideMouseCursor() {}
  virtual void ShowMouseCursor() {}
  virtual void UpdateTooltips() = 0;
  // Loads one image as a new raster (the caller takes it), null on failure.
  virtual RasterBitmap* OSLoadBitmap(int id, const char* name) = 0;

  // ---- Bitmaps and fonts ----
  void PrepDraw() override;
  // An image that cannot be loaded gives an empty bitmap (no raster, no
  // size) that draws nothing; nothing is cached for it.
  IBitmap LoadIBitmap(int id, const char* name, int nStates = 1, bool framesAreHorizontal = false);
  IBitmap ScaleBitmap(IBitmap* source, int width, int height);
  IBitmap CropBitmap(IBitmap* source, IRECT* rect);
  void RetainBitmap(IBitmap* bitmap);
  void ReleaseBitmap(IBitmap* bitmap);
  RasterFont* CacheFont(IText* text);

  // ---- Drawing primitives ----
  // Each draws into the back buffer, clipped to the current pass rectangle,
  // and returns true (text: false when no font can be made).
  bool DrawBitmap(IBitmap* bitmap, IRECT* dest, int srcX, int srcY, const IChannelBlend* blend = nullptr);
  bool DrawBitmap(IBitmap* bitmap, IRECT* dest, int state = 1, const IChannelBlend* blend = nullptr);
  bool DrawRotatedBitmap(IBitmap* bitmap, int destCtrX, int destCtrY, double angle, int yOffsetZeroDeg = 0,
                         const IChannelBlend* blend = nullptr);
  bool DrawRotatedMask(IBitmap* base, IBitmap* mask, IBitmap* top, int x, int y, double angle,
                       const IChannelBlend* blend = nullptr);
  bool DrawPoint(const IColor* color, float x, float y, const IChannelBlend* blend = nullptr, bool antiAlias = false);
  // Stores the colour unblended; a point outside the back buffer is ignored.
  bool ForcePixel(const IColor* color, int x, int y);
  bool DrawLine(const IColor* color, float x1, float y1, float x2, float y2, const IChannelBlend* blend = nullptr,
                bool antiAlias = false);
  bool DrawArc(const IColor* color, float cx, float cy, float r, float minAngle, float maxAngle,
               const IChannelBlend* blend = nullptr, bool antiAlias = false);
  bool DrawCircle(const IColor* color, float cx, float cy, float r, const IChannelBlend* blend = nullptr,
                  bool antiAlias = false);
  bool RoundRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius, bool antiAlias);
  bool FillRoundRect(const IColor* color, IRECT* rect, const IChannelBlend* blend, int cornerRadius, bool antiAlias);
  bool FillIRect(const IColor* color, IRECT* rect, const IChannelBlend* blend = nullptr);
  bool FillCircle(const IColor* color, int cx, int cy, float r, const IChannelBlend* blend = nullptr,
                  bool antiAlias = false);
  bool FillTriangle(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3,
                    const IChannelBlend* blend = nullptr);
  bool FillIConvexPolygon(const IColor* color, int* x, int* y, int npoints, const IChannelBlend* blend = nullptr);
  bool DrawRect(const IColor* color, IRECT* rect);
  bool DrawVerticalLine(const IColor* color, int xi, int yLo, int yHi);
  bool DrawHorizontalLine(const IColor* color, int yi, int xLo, int xHi);
  bool DrawVerticalLine(const IColor* color, IRECT* rect, float x);
  bool DrawHorizontalLine(const IColor* color, IRECT* rect, float y);
  bool DrawRadialLine(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                      const IChannelBlend* blend = nullptr, bool antiAlias = false);
  // The back buffer's pixel; transparent black outside it.
  IColor GetPoint(int x, int y);
  void* GetBits();

  bool DrawIText(IText* text, const char* str, IRECT* rect, bool measure = false);

  // Where drawing of the current pass goes: the back buffer cut to the pass
  // rectangle, and the editor position of that window's top-left pixel
  // (draw at editor x, y as x - dx, y - dy). Controls that call the raster
  // library themselves draw through it so they keep to the pass like the
  // primitives do. False when the pass shows nothing.
  struct PassTarget {
    RasterBitmap* bitmap = nullptr;
    int dx = 0, dy = 0;
  };
  bool GetPassTarget(PassTarget* target);

  // ---- Controls ----
  int AttachControl(IControl* control);
  void AttachPanelBackground(const IColor* color);
  void AttachBackground(int id, const char* name);
  void AttachKeyCatcher(IControl* control);
  IControl* GetControl(int idx) { return mControls.Get(idx); }
  int GetNControls() const { return mControls.GetSize(); }
  IControl* GetKeyCatcher() { return mKeyCatcher; }

  // ---- Redraw ----
  bool IsDirty(IRECT* rect);
  bool Draw(IRECT* rect);
  void SetStrictDrawing(bool strict);
  void SetAllControlsDirty();

  // ---- Mouse and keys ----
  void OnMouseDown(int x, int y, IMouseMod* mod);
  void OnMouseUp(int x, int y, IMouseMod* mod);
  void OnMouseDrag(int x, int y, IMouseMod* mod);
  bool OnMouseDblClick(int x, int y, IMouseMod* mod);
  void OnMouseWheel(int x, int y, IMouseMod* mod, int notches);
  bool OnMouseOver(int x, int y, IMouseMod* mod);
  void OnMouseOut();
  bool OnKeyDown(int x, int y, int key);
  void ReleaseMouseCapture();

  // ---- Values between plug-in and controls ----
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override;
  void SetControlFromPlug(int controlIdx, double normalizedValue);
  void SetParameterFromGUI(int paramIdx, double normalizedValue);
  void ClampControl(int paramIdx, double lo, double hi, bool normalized);
  void HideControl(int paramIdx, bool hide);
  void GrayOutControl(int paramIdx, bool gray);

  // ---- Prompts ----
  void PromptUserInput(IControl* control, IParam* param, IRECT* rect);
  void SetFromStringAfterPrompt(IControl* control, IParam* param, const char* text);
  // A committed text entry, from the platform layers: typed into a value of
  // the parameter, or handed to a control that has none.
  void ApplyTextEntry(IControl* control, IParam* param, const char* text);

  // ---- Others ----
  void OnGUIIdle();
  void AssignParamNameToolTips();
  int GetParamIdxForPTAutomation(int x, int y);
  int GetLastClickedParamForPTAutomation();

  // ---- Accessors ----
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  int FPS() const { return mFPS; }
  IPluginBase* GetPlug() { return mPlug; }
  RasterSysBitmap* GetDrawBitmap() const { return mDrawBitmap; }
  IRECT GetDrawRect() const { return mDrawRect; }
  bool GetStrictDrawing() const { return mStrictDrawing; }
  bool GetHandleMouseOver() const { return mHandleMouseOver; }
  void HandleMouseOver(bool canHandle) { mHandleMouseOver = canHandle; }
  bool TooltipsEnabled() const { return mEnableTooltips; }
  void EnableTooltips(bool enable) { mEnableTooltips = enable; }
  int GetMouseCapture() const { return mMouseCapture; }
  int GetMouseOver() const { return mMouseOver; }
  int GetMouseX() const { return mMouseX; }
  int GetMouseY() const { return mMouseY; }
  // The parameter whose host edit gesture is open, -1 for none.
  int GetOpenGestureParam() const { return mGestureParam; }

 protected:
  // Open for as long as an event or a draw pass of this editor runs on this
  // thread; a rebuild asked for meanwhile runs when the outermost one ends.
  // Every entry point that runs control code opens one.
  class EventScope {
   public:
    explicit EventScope(IGraphics* editor);
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    // The outermost scope of the editor open on this thread, null for none.
    static EventScope* OutermostOf(const IGraphics* editor);
    void DeferResize(int w, int h);

   private:
    static thread_local EventScope* tInnermost;  // the innermost open on this thread
    IGraphics* mEditor;
    EventScope* mOuter;  // the scope this thread opened before, of any editor
    bool mResizePending = false;
    int mPendingW = 0, mPendingH = 0;
  };

  // The rebuild itself, on the thread that asked (instance lock taken inside); a
  // platform layer adds its window's part around the base.
  virtual void ApplyResize(int w, int h);

  // Whether the index names one of the plug-in's parameters. Indices enter
  // the editor from the host, the plug-in and the controls; one that names
  // none reaches no control and nothing of it goes to the host (-1, the
  // index of every unbound control, above all).
  bool NamesParam(int paramIdx) const;
  // Calls fn(control) on every control bound to the parameter, in list order.
  template <class Fn>
  void ForEachControlOf(int paramIdx, Fn fn) {
    if (!NamesParam(paramIdx)) return;
    for (int i = 0; i < mControls.GetSize(); ++i) {
      IControl* control = mControls.Get(i);
      if (control->ParamIdx() == paramIdx) fn(control);
    }
  }

  // Index of the top-most control that takes an event at (x, y), -1 none.
  int GetMouseControlIdx(int x, int y, bool mo = false);
  void BeginGesture(int paramIdx);
  void EndGesture();
  void DeleteControls();
  void DeleteBitmaps();

  class ClipView;
  static int ToKitTextFlags(int flags);

  KitMutex mEditorLock;
  KitPtrList<IControl> mControls;  // owned, index 0 is the background
  IPluginBase* mPlug;
  IRECT mDrawRect;
  bool mCursorHidden = false;
  int mHiddenCursorX = -1, mHiddenCursorY = -1;
  RasterSysBitmap* mDrawBitmap = nullptr;
  RasterMemBitmap* mTmpBitmap = nullptr;
  int mWidth, mHeight, mFPS;
  int mIdleTicks = 0;
  int mMouseCapture = -1, mMouseOver = -1, mMouseX = 0, mMouseY = 0;
  int mLastClickedParam = -1;
  bool mHandleMouseOver = false;
  bool mStrictDrawing = true;
  bool mEnableTooltips = false;
  bool mShowControlBounds = false;
  IControl* mKeyCatcher = nullptr;  // owned
  // Host gestures are bracketed by what was opened, so a release never ends
  // a gesture that no press began.
  int mGestureParam = -1;
  ClipView* mClipView;  // owned; re-pointed at the pass by every primitive
};

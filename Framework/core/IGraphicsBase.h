#pragma once
// What the plug-in core needs of its editor. The editor framework's drawing
// surface (IGraphics) derives from this class and implements it; the core
// holds the editor through this interface only, so it builds without the
// editor framework and never includes a layer above it.

class IGraphicsBase {
 public:
  virtual ~IGraphicsBase() = default;

  // Moves the controls bound to a parameter to a value from the plug-in
  // (normalized 0..1, or in the parameter's own units). Never reports back.
  virtual void SetParameterFromPlug(int paramIdx, double value, bool normalized) = 0;
  // Creates the drawing bitmaps at the current size.
  virtual void PrepDraw() = 0;
  // Editor size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Opens the editor view inside the host's parent view or window and returns
  // it (null when none could be made); CloseWindow destroys only the view.
  virtual void* OpenWindow(void* pParent) = 0;
  virtual void CloseWindow() = 0;
};

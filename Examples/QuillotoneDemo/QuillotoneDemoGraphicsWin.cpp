// The instrument's editor in the Windows library: a child window of the
// editor layer's own class, which finds its window class and the logo images
// through the library's module handle.
#include "IGraphicsWin.h"
#include "QuillotoneDemoGraphics.h"

IGraphics* MakeInstrumentGraphics(IPluginBase* plug, int w, int h, int fps) {
  auto* graphics = new IGraphicsWin(plug, w, h, fps);
  graphics->SetModuleInstance(s_moduleInstance);
  return graphics;
}

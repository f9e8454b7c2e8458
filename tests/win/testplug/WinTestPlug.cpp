// A plug-in library whose editor is the Windows layer, made the way an
// instrument makes it: in the constructor, with the library's own module
// handle, so the window class and the images belong to this library.
// Its editor: a grey panel, the 4 x 2 swatch image (resource 101) at
// (10, 10), and a control bound to parameter 0 that a press sets
// to 0.75.
#include "IBasicControls.h"
#include "IGraphicsWin.h"
#include "IPluginVST.h"
#include "VSTEntry.h"
#include "WinModule.h"

namespace {

class PressSetsValue : public IControl {
 public:
  PressSetsValue(IPluginBase* plug, IRECT rect) : IControl(plug, rect, 0) {}
  void OnMouseDown(int, int, IMouseMod*) override { SetValueFromUserInput(0.75); }
  bool Draw(IGraphics* g) override { return g->FillIRect(&COLOR_YELLOW, &mRect); }
};

class WinTestPlug : public IPluginVST {
 public:
  explicit WinTestPlug(IPluginInstanceInfo info)
      : IPluginVST(info, 1, "", 1, "WinTestPlug", "WinTestPlug", "QD", 0x10000, 0x57547050, 0x51447144, 0, false,
                   false, false) {
    GetParam(0)->InitDouble("Level", 10.0, 0.0, 100.0, 0.1);
    IGraphicsWin* editor = new IGraphicsWin(this, 320, 240, 25);
    editor->SetModuleInstance(s_moduleInstance);
    editor->AttachPanelBackground(&COLOR_GRAY);
    IBitmap swatch = editor->LoadIBitmap(101, "swatch.png");
    editor->AttachControl(new IBitmapControl(this, 10, 10, -1, &swatch, IChannelBlend::kBlendCopy));
    editor->AttachControl(new PressSetsValue(this, IRECT(200, 150, 260, 180)));
    AttachGraphics(editor);
  }
};

}  // namespace

IPluginVST* MakePlug(IPluginInstanceInfo info) { return new WinTestPlug(info); }

#pragma once
// A small plug-in whose editor runs on the macOS layer. Its controls report
// what reached them through parameters, so a host sees every event at the
// plug-in's own boundary: the probe writes the editor position, the kind of
// event with its modifiers and a value (wheel notches, key code); the value
// box and the wave selector prompt for their parameters with a text field
// and a popup menu; the note takes free text; the menu button shows a
// numbered menu with a submenu.

#include "IPluginVST.h"
#include "MacTestLayout.h"

class IGraphics;

class MacTestPlug : public IPluginVST {
 public:
  explicit MacTestPlug(IPluginInstanceInfo info);
  void OnWindowResize() override;

 private:
  void BuildControls(IGraphics* g);
};

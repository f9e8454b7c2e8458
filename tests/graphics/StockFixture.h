#pragma once
// An editor on a white background holding one control under test, and the
// host's view of what the user's gestures sent.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FrameImages.h"
#include "GraphicsTestPlugin.h"

struct StockFixture : testing::Test {
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;
  IControl* control = nullptr;

  // Builds the editor with the control the factory makes, then forgets what
  // the building told the host.
  template <class C>
  C* Make(std::function<C*(IPluginBase*)> factory) {
    delete plug;
    plug = new GraphicsTestPlugin([this, factory](GraphicsTestPlugin* p, IGraphics* editor) {
      editor->AttachPanelBackground(&COLOR_WHITE);
      control = factory(p);
      editor->AttachControl(control);
    });
    g = plug->Editor();
    HostRecorder::Get().Clear();
    return static_cast<C*>(control);
  }
  void TearDown() override { delete plug; }

  void Press(int x, int y, IMouseMod mod = IMouseMod(true)) { g->OnMouseDown(x, y, &mod); }
  void Release(int x, int y, IMouseMod mod = IMouseMod(true)) { g->OnMouseUp(x, y, &mod); }
  void Click(int x, int y, IMouseMod mod = IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
  }

  // The values the host was told, in order (automation only).
  static std::vector<float> Automated() {
    std::vector<float> out;
    for (const HostEvent& e : GestureEvents())
      if (e.opcode == audioMasterAutomate) out.push_back(e.value);
    return out;
  }
  // Every host event's opcode: b(egin), a(utomate), e(nd).
  static std::string Brackets() {
    std::string s;
    for (const HostEvent& e : GestureEvents())
      s += e.opcode == audioMasterBeginEdit ? 'b' : e.opcode == audioMasterEndEdit ? 'e' : 'a';
    return s;
  }
};

#pragma once
// The editor tests' plug-in with the Windows layer as its editor, built the
// way an instrument builds it: the editor made in the constructor with the
// module that holds the images (here the test program), its controls made
// by a builder, rebuilt by the builder after a resize. The host is the
// recording callback of the editor framework's tests.
#include <functional>

#include "GraphicsTestPlugin.h"
#include "IGraphicsWin.h"

class WinEditorPlugin : public IPluginVST {
 public:
  using Builder = std::function<void(WinEditorPlugin*, IGraphicsWin*)>;
  WinEditorPlugin(Builder builder = nullptr, int width = 300, int height = 200);

  IGraphicsWin* Editor() { return static_cast<IGraphicsWin*>(GetGUI()); }
  HWND Window() { return static_cast<HWND>(Editor()->GetWindow()); }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr);
  void OnWindowResize() override;
  int Rebuilds() const { return mRebuilds; }

 private:
  Builder mBuilder;
  int mRebuilds = 0;
};

// A recording control that also keeps the modifiers of each press and
// release, and answers presses itself (no value prompt on a right press).
class ModControl : public RecordingControl {
 public:
  using RecordingControl::RecordingControl;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void TextFromTextEntry(const char* text) override { mTexts.push_back(text); }
  std::vector<IMouseMod> mMods;
  std::vector<std::string> mTexts;
};

// Client point (x, y) of the window as a mouse message's lParam.
inline LPARAM ClientPoint(int x, int y) { return MAKELPARAM(x, y); }

#pragma once
// What the control tests share: an editor layer whose file prompts and
// menus are scripted, the place artifacts go, and the gradient the sliders
// and panels must produce, computed here from its definition.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GraphicsTestPlugin.h"

inline std::string ArtifactPath(const char* name) { return std::string(QD_CONTROLS_ARTIFACTS) + "/" + name; }

// The headless layer, with file prompts that answer a path set in advance
// and menus that may report any index, as a misbehaving platform might.
class ScriptedEditor : public IGraphicsHeadless {
 public:
  struct Prompt {
    std::string proposed;
    EFileAction action;
    std::string folder;
    std::string extension;
  };

  using IGraphicsHeadless::IGraphicsHeadless;

  void PromptForFile(KitString* file, EFileAction action, KitString* folder, const char* extension) override {
    mPrompts.push_back({file->Get(), action, folder ? folder->Get() : "", extension ? extension : ""});
    file->Set(mNextFile.c_str());
    if (folder && !mNextFile.empty()) folder->Set(mNextFolder.c_str());
  }

  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override {
    if (mReportedIndex == kNoForcing) return IGraphicsHeadless::CreateIPopupMenu(menu, rect);
    menu->SetChosenItemIdx(mReportedIndex);
    return menu;
  }

  static constexpr int kNoForcing = -1000;
  std::string mNextFile;    // empty: the user cancels
  std::string mNextFolder;
  int mReportedIndex = kNoForcing;
  std::vector<Prompt> mPrompts;
};

// One channel of the two-axis gradient at (col, row) of a w x h area, as the
// raster kit stores it: single precision, clamped to 0..1, rounded.
inline int GradientByte(int s, int a, int d, int w, int h, int col, int row, float brightness = 1.0f,
                        int startCol = 0) {
  const float s0 = s / 255.0f, across = (a / 255.0f - s0) / w, down = (d / 255.0f - s0) / h;
  const float start = (s0 + across * static_cast<float>(startCol)) * brightness;
  float v = start + static_cast<float>(col) * (across * brightness) + static_cast<float>(row) * (down * brightness);
  v = std::min(1.0f, std::max(0.0f, v));
  return static_cast<int>(std::nearbyint(v * 255.0f));
}

inline int Saturated(int base, int added) { return std::min(255, base + added); }

// Host reports of one kind.
inline int CountHost(int opcode) {
  int n = 0;
  for (const HostEvent& e : HostRecorder::Get().Events()) n += e.opcode == opcode;
  return n;
}

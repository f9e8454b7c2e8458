// The host's thread setting parameters through the plug-in's entry while
// the editor's thread runs its redraw cycle, as a host automating a
// parameter does with the editor open. Every change reaches the screen, and
// the ThreadSanitizer build finds no state the two threads share unguarded.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "GraphicsTestPlugin.h"

namespace {

// Notes the value it showed at its last draw.
class ShowingControl : public IControl {
 public:
  ShowingControl(IPluginBase* plug, IRECT rect, int paramIdx) : IControl(plug, rect, paramIdx) {}
  bool Draw(IGraphics* g) override {
    IRECT filled(mRect.L, mRect.T, mRect.L + static_cast<int>(mValue * mRect.W()), mRect.B);
    g->FillIRect(&COLOR_BLUE, &filled);
    mShown = mValue;
    return true;
  }
  std::atomic<double> mShown{-1.0};
};

TEST(EditorThreads, EveryHostChangeReachesTheScreenWhileTheEditorRedraws) {
  ShowingControl* gain = nullptr;
  GraphicsTestPlugin plug([&](GraphicsTestPlugin* p, IGraphics* editor) {
    editor->AttachPanelBackground(&COLOR_GRAY);
    gain = new ShowingControl(p, IRECT(10, 10, 110, 30), kGain);
    editor->AttachControl(gain);
  });
  IGraphicsHeadless* g = plug.Editor();
  AEffect* effect = plug.GetAEffect();

  // The editor's thread: one redraw tick after another, counted.
  std::atomic<bool> stop{false};
  std::atomic<int> ticks{0};
  std::thread editor([&] {
    while (!stop) {
      g->RedrawDirty();
      ++ticks;
    }
  });

  // The host's thread (this one): each change must be on screen within two
  // ticks that began after it, whatever the editor was doing when it came.
  constexpr int kChanges = 2000;
  int lost = 0;
  for (int i = 0; i < kChanges; ++i) {
    const float v = static_cast<float>(i % 2 ? 0.25 : 0.75) + static_cast<float>(i % 7) * 0.01f;
    effect->setParameter(effect, kGain, v);
    const int after = ticks + 3;
    while (ticks < after) std::this_thread::yield();
    lost += gain->mShown != static_cast<double>(v);
  }
  stop = true;
  editor.join();
  EXPECT_EQ(lost, 0) << "of " << kChanges << " host changes";
}

}  // namespace

// Mouse, wheel and key routing: hit testing, capture, host edit gestures.

#include <gtest/gtest.h>

#include <string>

#include "GraphicsTestPlugin.h"

namespace {

struct Fixture : testing::Test {
  // Index 0 is the background panel.
  RecordingControl* under = nullptr;  // index 1, {10, 10, 110, 110}, bound to Gain
  RecordingControl* over = nullptr;   // index 2, {60, 60, 160, 160}, bound to Freq
  RecordingControl* free = nullptr;   // index 3, {200, 10, 250, 60}, unbound
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;
  IMouseMod left{true};

  void SetUp() override {
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      editor->AttachPanelBackground(&COLOR_GRAY);
      under = new RecordingControl(p, IRECT(10, 10, 110, 110), kGain);
      over = new RecordingControl(p, IRECT(60, 60, 160, 160), kFreq);
      free = new RecordingControl(p, IRECT(200, 10, 250, 60));
      editor->AttachControl(under);
      editor->AttachControl(over);
      editor->AttachControl(free);
    });
    g = plug->Editor();
    HostRecorder::Get().Clear();
  }
  void TearDown() override { delete plug; }

  static std::string Kinds(const RecordingControl* c) {
    std::string s;
    for (const auto& e : c->mEvents) s += e.kind;
    return s;
  }
  static std::vector<HostEvent> Gestures() {
    std::vector<HostEvent> out;
    for (const auto& e : GestureEvents())
      if (e.opcode != audioMasterAutomate) out.push_back(e);
    return out;
  }
};

using Routing = Fixture;

TEST_F(Routing, LastAttachedIsHitFirstAndHiddenOrGrayedLetThrough) {
  const struct { const char* setup; int x, y; char expected; } cases[] = {
      {"", 80, 80, 'o'},      // overlap: the later control
      {"", 20, 20, 'u'},      // only the earlier one
      {"hide", 80, 80, 'u'},  // hidden on top lets the press through
      {"gray", 80, 80, 'u'},  // so does grayed
      {"", 5, 5, 'b'},        // background only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setup);
    over->Hide(std::string(c.setup) == "hide");
    over->GrayOut(std::string(c.setup) == "gray");
    under->mEvents.clear();
    over->mEvents.clear();
    g->OnMouseDown(c.x, c.y, &left);
    const int captured = g->GetMouseCapture();
    g->OnMouseUp(c.x, c.y, &left);
    if (c.expected == 'o') {
      EXPECT_EQ(Kinds(over), "du");
    } else if (c.expected == 'u') {
      EXPECT_EQ(Kinds(under), "du");
    } else {
      EXPECT_EQ(captured, 0);
    }
  }
  // Nothing at all under the point outside the editor.
  g->OnMouseDown(-5, -5, &left);
  EXPECT_EQ(g->GetMouseCapture(), -1);
}

TEST_F(Routing, PressDragReleaseBracketsTheGesture) {
  std::vector<std::string> order;
  under->mOnDown = [&] {
    // The host's gesture is already open when the control sees the press.
    order.push_back(Gestures().size() == 1 ? "begin-before-down" : "no-begin");
  };
  g->OnMouseDown(20, 30, &left);
  EXPECT_EQ(g->GetMouseCapture(), 1);
  g->OnMouseDrag(25, 30, &left);
  g->OnMouseDrag(25, 30, &left);    // no movement: no drag
  g->OnMouseDrag(-40, 500, &left);  // outside the editor: still the captured control
  g->OnMouseUp(-40, 500, &left);
  EXPECT_EQ(order, std::vector<std::string>{"begin-before-down"});
  ASSERT_EQ(Kinds(under), "dggu");
  EXPECT_EQ(under->mEvents[1].a, 5);  // first drag measured from the press
  EXPECT_EQ(under->mEvents[1].b, 0);
  EXPECT_EQ(under->mEvents[2].a, -65);
  EXPECT_EQ(under->mEvents[2].b, 470);
  EXPECT_EQ(Gestures(), (std::vector<HostEvent>{{audioMasterBeginEdit, kGain, 0.0f}, {audioMasterEndEdit, kGain, 0.0f}}));
  EXPECT_EQ(g->GetMouseCapture(), -1);
  EXPECT_EQ(g->GetMouseX(), -1);
  // A drag without capture reaches nobody.
  g->OnMouseDrag(30, 30, &left);
  EXPECT_EQ(Kinds(under), "dggu");
}

TEST_F(Routing, UnboundControlSendsNoGesture) {
  g->OnMouseDown(210, 20, &left);
  g->OnMouseUp(210, 20, &left);
  EXPECT_EQ(Kinds(free), "du");
  EXPECT_TRUE(Gestures().empty());
}

TEST_F(Routing, NoEndEditWithoutBeginEdit) {
  // Each sequence leaves the host with matched begin/end pairs.
  const struct { const char* name; std::function<void(Fixture&)> run; int pairs; } cases[] = {
      {"release without any press", [](Fixture& f) { f.g->OnMouseUp(20, 20, &f.left); }, 0},
      {"release after a double click",
       [](Fixture& f) {
         f.g->OnMouseDblClick(20, 20, &f.left);
         f.g->OnMouseUp(20, 20, &f.left);
       },
       0},
      {"release after a resize from an unbound control",
       [](Fixture& f) {
         f.free->mOnDown = [&f] { f.g->Resize(320, 220); };
         f.g->OnMouseDown(210, 20, &f.left);
         f.g->OnMouseUp(20, 20, &f.left);  // lands on a bound control of the new set
       },
       0},
      {"release after a resize from a bound control",
       [](Fixture& f) {
         f.under->mOnDown = [&f] { f.g->Resize(340, 240); };
         f.g->OnMouseDown(20, 20, &f.left);
         f.g->OnMouseUp(80, 80, &f.left);  // another bound control under the mouse now
       },
       1},
      {"two presses without a release between",
       [](Fixture& f) {
         f.g->OnMouseDown(20, 20, &f.left);
         f.g->OnMouseDown(80, 80, &f.left);
         f.g->OnMouseUp(80, 80, &f.left);
         f.g->OnMouseUp(80, 80, &f.left);
       },
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.run(*this);
    const auto events = Gestures();
    ASSERT_EQ(static_cast<int>(events.size()), 2 * c.pairs);
    for (int i = 0; i < c.pairs; ++i) {
      EXPECT_EQ(events[2 * i].opcode, audioMasterBeginEdit);
      EXPECT_EQ(events[2 * i + 1].opcode, audioMasterEndEdit);
      EXPECT_EQ(events[2 * i].index, events[2 * i + 1].index);
    }
    EXPECT_EQ(g->GetOpenGestureParam(), -1);
  }
}

TEST_F(Routing, DoubleClickOpensNoGestureUnlessTakenAsPress) {
  EXPECT_FALSE(g->OnMouseDblClick(20, 20, &left));
  EXPECT_EQ(Kinds(under), "c");
  EXPECT_EQ(g->GetMouseCapture(), -1);
  EXPECT_TRUE(Gestures().empty());

  under->SetDblAsSingleClick(true);
  EXPECT_TRUE(g->OnMouseDblClick(20, 20, &left));
  EXPECT_EQ(Kinds(under), "cd");
  EXPECT_EQ(g->GetMouseCapture(), 1);
  g->OnMouseUp(20, 20, &left);
  EXPECT_EQ(Gestures(), (std::vector<HostEvent>{{audioMasterBeginEdit, kGain, 0.0f}, {audioMasterEndEdit, kGain, 0.0f}}));
}

TEST_F(Routing, WheelGoesToCaptureOrHitWithoutMovingCapture) {
  g->OnMouseWheel(80, 80, &left, 3);
  EXPECT_EQ(Kinds(over), "w");
  EXPECT_EQ(over->mEvents[0].a, 3);
  g->OnMouseDown(20, 20, &left);
  g->OnMouseWheel(80, 80, &left, -1);
  EXPECT_EQ(Kinds(under), "dw");
  EXPECT_EQ(g->GetMouseCapture(), 1);
  EXPECT_EQ(g->GetMouseX(), 20);
}

TEST_F(Routing, MouseOverOrderAndSwitch) {
  EXPECT_FALSE(g->OnMouseOver(80, 80, nullptr));
  EXPECT_EQ(g->GetMouseOver(), -1);
  EXPECT_TRUE(Kinds(over).empty());

  g->HandleMouseOver(true);
  EXPECT_TRUE(g->OnMouseOver(80, 80, nullptr));
  EXPECT_EQ(g->GetMouseOver(), 2);
  EXPECT_TRUE(g->OnMouseOver(20, 20, nullptr));
  // The new control hears of the mouse before the old one loses it.
  EXPECT_EQ(Kinds(over), "ox");
  EXPECT_EQ(Kinds(under), "o");
  EXPECT_EQ(g->GetMouseOver(), 1);
  EXPECT_TRUE(g->OnMouseOver(-50, -50, nullptr));  // empty space: nothing changes
  EXPECT_EQ(g->GetMouseOver(), 1);
  EXPECT_EQ(Kinds(under), "o");

  // A grayed control takes mouse-over only when it asks for it.
  over->GrayOut(true);
  g->OnMouseOver(80, 80, nullptr);
  EXPECT_EQ(g->GetMouseOver(), 1);
  over->SetMOWhenGrayed(true);
  g->OnMouseOver(80, 80, nullptr);
  EXPECT_EQ(g->GetMouseOver(), 2);

  g->OnMouseOut();
  EXPECT_EQ(g->GetMouseOver(), -1);
  EXPECT_EQ(Kinds(under).back(), 'x');
}

TEST_F(Routing, KeysGoToControlCaptureOrKeyCatcher) {
  RecordingControl* catcher = new RecordingControl(plug, IRECT());
  catcher->mHandlesKeys = true;
  over->mHandlesKeys = true;
  EXPECT_FALSE(g->OnKeyDown(5, 5, kKeyA));  // background, no catcher: unhandled
  EXPECT_TRUE(g->OnKeyDown(80, 80, kKeyUp));
  EXPECT_EQ(Kinds(over), "k");
  EXPECT_EQ(over->mEvents[0].a, kKeyUp);
  g->AttachKeyCatcher(catcher);
  EXPECT_TRUE(g->OnKeyDown(5, 5, kKeySpace));
  EXPECT_EQ(Kinds(catcher), "k");
  // While a control holds the mouse, it gets the keys wherever they land.
  g->OnMouseDown(20, 20, &left);
  EXPECT_FALSE(g->OnKeyDown(80, 80, kKeyZ));
  EXPECT_EQ(Kinds(under), "dk");
  // A captured background hands keys to the catcher.
  g->OnMouseDown(5, 5, &left);
  EXPECT_TRUE(g->OnKeyDown(80, 80, kKeyDigit1));
  EXPECT_EQ(Kinds(catcher), "kk");
}

TEST_F(Routing, AutomationTargetAndResizeReleasesCapture) {
  EXPECT_EQ(g->GetParamIdxForPTAutomation(5, 5), -1);  // the background
  EXPECT_EQ(g->GetParamIdxForPTAutomation(80, 80), kFreq);
  EXPECT_EQ(g->GetLastClickedParamForPTAutomation(), kFreq);
  EXPECT_EQ(g->GetLastClickedParamForPTAutomation(), -1);

  g->OnMouseDown(20, 20, &left);
  g->HandleMouseOver(true);
  g->OnMouseOver(220, 20, nullptr);
  g->Resize(400, 300);
  EXPECT_EQ(g->Width(), 400);
  EXPECT_EQ(g->GetMouseCapture(), -1);
  EXPECT_EQ(g->GetNControls(), 4);  // the rebuilt set
  EXPECT_EQ(plug->Editor(), g);
}

}  // namespace

// Rebuilds asked for while a control's code is still running: each waits
// until the event, draw pass or value push that ran the code has returned,
// and only then deletes the controls and builds the new set.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GraphicsTestPlugin.h"
#include "IFileSelectorControl.h"

namespace {

struct DeferredRebuild;

// A control of one generation of the editor (every rebuild makes a new
// set). A control of the first set asks for a rebuild from the handler the
// fixture names, and the fixture notes which generation exists right after
// the request returns to the asking code.
class AskingControl : public IControl {
 public:
  enum EWhere { kNowhere, kInDraw, kInValueFromPlug, kInMouseOver, kInTextEntry };

  AskingControl(DeferredRebuild* f, IPluginBase* plug, IRECT rect, int paramIdx, int generation)
      : IControl(plug, rect, paramIdx), mFixture(f), mGeneration(generation) {}

  bool Draw(IGraphics*) override {
    Ask(kInDraw);
    return true;
  }
  void SetValueFromPlug(double v) override {
    IControl::SetValueFromPlug(v);
    Ask(kInValueFromPlug);
  }
  void OnMouseOver(int, int, IMouseMod*) override {
    Note("over");
    Ask(kInMouseOver);
  }
  void OnMouseOut() override { Note("out"); }
  void TextFromTextEntry(const char*) override { Ask(kInTextEntry); }

 private:
  void Ask(EWhere where);
  void Note(const char* what);
  DeferredRebuild* mFixture;
  int mGeneration;
};

struct DeferredRebuild : testing::Test {
  static constexpr int kNewW = 320, kNewH = 220;
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;
  int generation = 0;
  AskingControl::EWhere askIn = AskingControl::kNowhere;
  int generationAfterAsking = 0;
  std::vector<std::string> log;  // "<generation> over|out"
  IMouseMod left{true};

  void SetUp() override {
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      ++generation;
      editor->AttachPanelBackground(&COLOR_GRAY);
      editor->AttachControl(new AskingControl(this, p, IRECT(10, 10, 110, 110), kGain, generation));
      editor->AttachControl(new AskingControl(this, p, IRECT(150, 10, 250, 110), -1, generation));
      editor->AttachControl(new IFileSelectorControl(p, IRECT(10, 150, 60, 180), kBypass, nullptr, kFileOpen));
    });
    g = plug->Editor();
    HostRecorder::Get().Clear();
  }
  void TearDown() override { delete plug; }

  // Asks for the rebuild from a dialog that is open during a press, as a
  // native modal dialog runs the editor's events while it is shown.
  void AskDuringFileDialog() {
    g->SetDuringFileDialog([this] {
      g->Resize(kNewW, kNewH);
      generationAfterAsking = generation;
    });
  }
};

void AskingControl::Ask(EWhere where) {
  if (mFixture->askIn != where || mGeneration != 1) return;
  // Nothing of this control is read after the request: an immediate rebuild
  // would have deleted it.
  DeferredRebuild* f = mFixture;
  f->askIn = kNowhere;
  f->g->Resize(DeferredRebuild::kNewW, DeferredRebuild::kNewH);
  f->generationAfterAsking = f->generation;
}

void AskingControl::Note(const char* what) { mFixture->log.push_back(std::to_string(mGeneration) + " " + what); }

TEST_F(DeferredRebuild, WaitsUntilTheHandlerThatAskedHasReturned) {
  const struct {
    const char* name;
    AskingControl::EWhere where;
    std::function<void(DeferredRebuild&)> run;
  } cases[] = {
      {"a control's draw", AskingControl::kInDraw, [](DeferredRebuild& f) { f.g->RedrawAll(); }},
      {"the redraw cycle's pass", AskingControl::kInDraw, [](DeferredRebuild& f) { f.g->RedrawDirty(); }},
      {"a value the host sets", AskingControl::kInValueFromPlug,
       [](DeferredRebuild& f) { f.plug->GetAEffect()->setParameter(f.plug->GetAEffect(), kGain, 0.25f); }},
      {"a value the plug-in pushes", AskingControl::kInValueFromPlug,
       [](DeferredRebuild& f) { f.g->SetParameterFromPlug(kGain, 0.75, true); }},
      {"a free text entry committed", AskingControl::kInTextEntry,
       [](DeferredRebuild& f) {
         IControl* free = f.g->GetControl(2);
         f.g->CreateTextEntry(free, free->GetText(), free->GetRECT(), "", nullptr);
         EXPECT_TRUE(f.g->CommitTextEntry("typed"));
       }},
      {"the mouse moving onto a control", AskingControl::kInMouseOver,
       [](DeferredRebuild& f) {
         f.g->HandleMouseOver(true);
         f.askIn = AskingControl::kNowhere;
         f.g->OnMouseOver(20, 20, &f.left);
         f.askIn = AskingControl::kInMouseOver;
         f.g->OnMouseOver(160, 20, &f.left);
       }},
      {"a file dialog open during a press", AskingControl::kNowhere,
       [](DeferredRebuild& f) {
         f.AskDuringFileDialog();
         f.g->OnMouseDown(20, 160, &f.left);
         f.g->OnMouseUp(20, 160, &f.left);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    generation = 0;
    generationAfterAsking = 0;
    log.clear();
    SetUp();
    askIn = c.where;
    c.run(*this);
    // The asking code went on with its own control set still there ...
    EXPECT_EQ(generationAfterAsking, 1);
    // ... and the rebuild ran once the event was over.
    EXPECT_EQ(generation, 2);
    EXPECT_EQ(g->Width(), kNewW);
    EXPECT_EQ(g->Height(), kNewH);
    EXPECT_EQ(g->GetNControls(), 4);
  }
}

TEST_F(DeferredRebuild, MouseOutGoesToTheControlLeftNotToOneOfTheNewSet) {
  g->HandleMouseOver(true);
  g->OnMouseOver(20, 20, &left);
  askIn = AskingControl::kInMouseOver;
  g->OnMouseOver(160, 20, &left);  // the second control asks for a rebuild
  EXPECT_EQ(log, (std::vector<std::string>{"1 over", "1 over", "1 out"}));
  // The next movement starts afresh on the new set.
  log.clear();
  g->OnMouseOver(20, 20, &left);
  EXPECT_EQ(log, (std::vector<std::string>{"2 over"}));
}

TEST_F(DeferredRebuild, FileSelectorReportsItsDialogEvenWhenTheEditorRebuildsMeanwhile) {
  AskDuringFileDialog();
  g->OnMouseDown(20, 160, &left);
  g->OnMouseUp(20, 160, &left);
  std::vector<int> opcodes;
  for (const HostEvent& e : GestureEvents()) {
    opcodes.push_back(e.opcode);
    EXPECT_EQ(e.index, kBypass);
  }
  EXPECT_EQ(opcodes, (std::vector<int>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
  EXPECT_EQ(plug->GetParam(kBypass)->Bool(), true);
}

TEST_F(DeferredRebuild, AnOpenTextEntryClosesUnappliedWhenTheEditorRebuilds) {
  IControl* gain = g->GetControl(1);
  const double before = plug->GetParam(kGain)->Value();
  g->CreateTextEntry(gain, gain->GetText(), gain->GetRECT(), "50", plug->GetParam(kGain));
  ASSERT_TRUE(g->PendingTextEntry().open);
  g->Resize(kNewW, kNewH);  // the control under the entry is gone
  EXPECT_FALSE(g->PendingTextEntry().open);
  EXPECT_FALSE(g->CommitTextEntry("30"));
  EXPECT_DOUBLE_EQ(plug->GetParam(kGain)->Value(), before);
  EXPECT_TRUE(GestureEvents().empty());
}

TEST_F(DeferredRebuild, OutsideAnyEventTheRebuildIsImmediate) {
  g->Resize(kNewW, kNewH);
  EXPECT_EQ(generation, 2);
  EXPECT_EQ(g->Width(), kNewW);
  // Two editors: one's event does not hold back the other's rebuild.
  GraphicsTestPlugin other([](GraphicsTestPlugin*, IGraphics* editor) { editor->AttachPanelBackground(&COLOR_GRAY); });
  bool otherRebuiltAtOnce = false;
  g->SetDuringFileDialog([&] {
    other.Editor()->Resize(400, 300);
    otherRebuiltAtOnce = other.Editor()->Width() == 400;
  });
  g->OnMouseDown(20, 160, &left);
  EXPECT_TRUE(otherRebuiltAtOnce);
}

}  // namespace

// Construction and destruction of the instrument and the engine's start state.
#include "QuillotoneDemo.h"

#include "QuillotoneDemoGraphics.h"
#include "QuillotoneDemoSettings.h"
#include "VSTEntry.h"

namespace {
constexpr int kVersion = 0x20000;  // 2.0.0
constexpr int kUniqueID = VstFourCC('q', 't', '4', 'x');
constexpr int kMfrID = VstFourCC('B', 'l', '8', 'n');
}  // namespace

IPluginVST* MakePlug(IPluginInstanceInfo instanceInfo) { return new QuillotoneDemo(instanceInfo); }

QuillotoneDemo::QuillotoneDemo(IPluginInstanceInfo instanceInfo)
    : IPluginVST(instanceInfo, kNumParams, "0-1 0-2", kNumPresets, "QuillotoneDemo", "",
                 "Brass Lantern LLC", kVersion, kUniqueID, kMfrID, 0, true, true, true, 0),
      mSynth(),
      mFontName(quillotone::kFontName),
      mScopeBuffer(),
      mMidiQueue(kMidiBurstBound) {
  mMidiQueue.ResizeFixed(kMidiBurstBound);
  initializeSynthState();
  makeParameters();
  makePresets();
  // The editor exists for the instance's whole life, with or without a
  // window: made at the start size and the framework's default frame rate,
  // then filled and attached by makeGUI.
  const quillotone::EditorSize& size = mEditorSizes[mSizeIdx];
  makeGUI(MakeInstrumentGraphics(this, size.width, size.height, 0));
}

QuillotoneDemo::~QuillotoneDemo() {
  // The editor's oscilloscope points into mScopeBuffer, which dies with this
  // object before the base class would delete the editor: delete it first.
  delete mGraphics;
  mGraphics = nullptr;
}

void QuillotoneDemo::initializeSynthState() {
  // The parameter defaults mapped onto the engine as OnParamChange maps them.
  // The engine has no sample rate yet, so every glide completes at once.
  mSynth.setTempoBpm(120.0f);
  mSynth.setMasterGain(quillotone::kStartMasterGain);
  mSynth.ampEnvSettings = ASDREnvSettings{5, 5, 1.0f, 705};
  mSynth.settingsChanged = true;

  mSynth.setLFOAmount(0, 0.0f);
  mSynth.setLFOCyclesPerBeat(0, 1.0f);
  mSynth.lfo[0].setWaveform(kLFOSine);

  mSynth.settings.brightness = 0.495f;
  mSynth.settings.modEnv = ASDREnvSettings{5, 5, 1.0f, 4005};
  mSynth.settingsChanged = true;

  mSynth.setLFOAmount(1, 0.0f);
  mSynth.setLFOCyclesPerBeat(1, 1.0f);
  mSynth.lfo[1].setWaveform(kLFORampDown);

  mSynth.settings.modToCarrierRatio = 2.0f;
  mSynth.settings.integerRatio = false;
  mSynth.settingsChanged = true;

  mSynth.setLFOAmount(3, 0.0f);
  mSynth.setLFOCyclesPerBeat(3, 4.0f);
  mSynth.lfo[3].setWaveform(kLFOSine);

  mSynth.setLFOAmount(4, 0.0f);
  mSynth.setLFOCyclesPerBeat(4, 0.5f);
  mSynth.lfo[4].setWaveform(kLFOSine);

  mSynth.setLFOAmount(2, 0.0f);
  mSynth.setLFOCyclesPerBeat(2, 0.25f);
  mSynth.lfo[2].setWaveform(kLFORampUp);

  mSynth.delay.setDelay_mSec(0.0f);
  mSynth.delay.setFeedback(0.5f);

  mSynth.settings.detuneCents = 0.0f;
  mSynth.settings.tuning440 = 440.0f;
  mSynth.settingsChanged = true;
}

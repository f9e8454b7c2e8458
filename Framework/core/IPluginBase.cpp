/*
 * Builds and tears down a plug-in instance and carries parameter changes between editor,
 * parameters, host and the plug-in's own hook. The constructor creates blank parameters and
 * presets, then the channels from the configuration string. Later changes run under the instance
 * lock, which the default hooks take as well. Version, tempo and MIDI helpers rest on virtual
 * calls that a binding supplies.
 */
#include "IPluginBase.h"

#include <cstdio>

#include "KitText.h"
#include "Log.h"
#include "PluginVersion.h"

IPluginBase::IPluginBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                         const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
                         int mfrID, int latency, bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst,
                         EAPI plugAPI)
    : mUniqueID(uniqueID),
      mMfrID(mfrID),
      mVersion(vendorVersion),
      mAPI(plugAPI),
      mStateChunks(plugDoesChunks),
      mIsInst(plugIsInst),
      mDoesMIDI(plugDoesMidi),
      mLatency(latency) {
  Trace(TRACELOC, "%s:%s", effectName, CurrentTime());
  // These parameters have no kind or name until one of their Init methods is called.
  for (int i = 0; i < nParams; ++i) mParams.Add(new IParam);
  for (int i = 0; i < nPresets; ++i) mPresets.Add(new IPreset);
  KitCopyBounded(mEffectName, effectName);
  KitCopyBounded(mProductName, productName);
  KitCopyBounded(mMfrName, mfrName);
  ParseChannelIO(channelIOStr);
}

IPluginBase::~IPluginBase() {
  // The editor goes first, while the parameters and channels still exist.
  delete mGraphics;
  mGraphics = nullptr;
  mParams.Empty(true);  // last index first
  for (int i = 0; i < mPresets.GetSize(); ++i) delete mPresets.Get(i);
  mPresets.Empty();
  for (int i = 0; i < mInChannels.GetSize(); ++i) delete mInChannels.Get(i);
  mInChannels.Empty();
  for (int i = 0; i < mOutChannels.GetSize(); ++i) delete mOutChannels.Get(i);
  mOutChannels.Empty();
  for (int i = 0; i < mChannelIO.GetSize(); ++i) delete mChannelIO.Get(i);
  mChannelIO.Empty();
  for (int i = 0; i < mInputBusLabels.GetSize(); ++i) delete mInputBusLabels.Get(i);
  mInputBusLabels.Empty();
  for (int i = 0; i < mOutputBusLabels.GetSize(); ++i) delete mOutputBusLabels.Get(i);
  mOutputBusLabels.Empty();
}

void IPluginBase::Reset() { KitMutexLock lock(mMutex); }

void IPluginBase::OnParamChange(int) { KitMutexLock lock(mMutex); }

void IPluginBase::OnActivate(bool) { KitMutexLock lock(mMutex); }

void IPluginBase::ProcessMidiMsg(IMidiMsg* pMsg) { SendMidiMsg(pMsg); }

bool IPluginBase::MidiNoteName(int, char* pNameStr) {
  if (pNameStr) pNameStr[0] = '\0';
  return false;
}

// OnParamChange locks mMutex again while it is held here, so the mutex has to be recursive. The
// value is stored before the hook runs, so the hook reads the new one.
void IPluginBase::SetParameterFromGUI(int idx, double normalizedValue) {
  KitMutexLock lock(mMutex);
  IParam* param = mParams.Get(idx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  // The host hears the value as the editor sent it, before snapping.
  InformHostOfParamChange(idx, normalizedValue);
  OnParamChange(idx);
}

void IPluginBase::AttachGraphics(IGraphicsBase* pGraphics) {
  if (!pGraphics) return;
  KitMutexLock lock(mMutex);
  // The new editor receives every current value before it is prepared and before GetGUI can return
  // it.
  for (int i = 0; i < NParams(); ++i) pGraphics->SetParameterFromPlug(i, GetParam(i)->GetNormalized(), true);
  pGraphics->PrepDraw();
  // Attaching the same editor again (after a rebuild) must not delete it.
  if (mGraphics != pGraphics) delete mGraphics;
  mGraphics = pGraphics;
}

void IPluginBase::OnParamReset() {
  for (int i = 0; i < NParams(); ++i) OnParamChange(i);
}

int IPluginBase::GetEffectVersion(bool decimal) const {
  return decimal ? GetDecimalVersion(mVersion) : mVersion;
}

void IPluginBase::GetEffectVersionStr(char* str) const { GetVersionStr(mVersion, str); }

int IPluginBase::GetHostVersion(bool decimal) {
  // Called for its effect, not its result: an override may identify the host here and fill in
  // mHostVersion before it is read.
  GetHost();
  return decimal ? GetDecimalVersion(mHostVersion) : mHostVersion;
}

void IPluginBase::GetHostVersionStr(char* str) {
  GetHost();
  GetVersionStr(mHostVersion, str);
}

const char* IPluginBase::GetAPIString() {
  switch (GetAPI()) {
    case kApiVST2: return "VST2";
    case kApiVST3: return "VST3";
    case kApiAU: return "AU";
    case kApiRTAS: return "RTAS";
    case kApiAAX: return "AAX";
    case kApiStandalone: return "Standalone";
  }
  // Reached when an override of GetAPI returns a value outside the enum.
  return "";
}

void IPluginBase::SetHost(const char* host, int version) {
  mHost = LookUpHost(host);
  mHostVersion = version;
}

double IPluginBase::GetSamplesPerBeat() {
  const double tempo = GetTempo();
  // At 44100 Hz and a tempo of 120 this gives 22050. A tempo of zero or less gives 0, which
  // callers must expect before dividing by it.
  return tempo > 0.0 ? mSampleRate * 60.0 / tempo : 0.0;
}

bool IPluginBase::SendMidiMsgs(IMidiMsg* pMsgs, int n) {
  bool allSent = true;
  // The send stands left of the &&, so a failed message does not stop the later ones. With n at 0
  // the result is true.
  for (int i = 0; i < n; ++i) allSent = SendMidiMsg(&pMsgs[i]) && allSent;
  return allSent;
}

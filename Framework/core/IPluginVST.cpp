/*
 * Connects the host's effect record to the plug-in object. The constructor fills mAEffect with
 * static callbacks and stores the instance in its object field; the callbacks recover the instance
 * from there and do nothing when there is none. Parameter and audio calls take the same mutex, so
 * a parameter change from the host waits until the whole block is rendered. The three process
 * callbacks meet in ProcessHostBlock, which cuts the block into pieces and hands them to the base
 * class.
 */
#include "IPluginVST.h"

#include <cmath>
#include <cstring>

VstInt32 VSTSpkrArrType(int nchan) {
  switch (nchan) {
    case 0: return kSpeakerArrEmpty;
    case 1: return kSpeakerArrMono;
    case 2: return kSpeakerArrStereo;
    default: return kSpeakerArrUserDefined;
  }
}

namespace {
IPluginVST* InstanceOf(AEffect* pEffect) {
  return pEffect ? static_cast<IPluginVST*>(pEffect->object) : nullptr;
}
}  // namespace

IPluginVST::IPluginVST(IPluginInstanceInfo instanceInfo, int nParams, const char* channelIOStr,
                       int nPresets, const char* effectName, const char* productName,
                       const char* mfrName, int vendorVersion, int uniqueID, int mfrID, int latency,
                       bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst, int /*plugScChans*/)
    : IPluginBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion,
                  uniqueID, mfrID, latency, plugDoesMidi, plugDoesChunks, plugIsInst, kApiVST2),
      mHostCallback(instanceInfo.mVSTHostCallback) {
  // Zeroing first leaves the fields that are not set below at zero.
  std::memset(&mAEffect, 0, sizeof(mAEffect));
  mAEffect.magic = kEffectMagic;
  mAEffect.dispatcher = VSTDispatcher;
  mAEffect.process = VSTProcess;
  mAEffect.setParameter = VSTSetParameter;
  mAEffect.getParameter = VSTGetParameter;
  mAEffect.numPrograms = nPresets;
  mAEffect.numParams = nParams;
  mAEffect.numInputs = NInChannels();
  mAEffect.numOutputs = NOutChannels();
  mAEffect.initialDelay = latency;
  mAEffect.ioRatio = 1.0f;
  // InstanceOf casts this void pointer straight back to IPluginVST, so a pointer of exactly that
  // type must be stored; one to a base class could come back wrong.
  mAEffect.object = this;
  mAEffect.uniqueID = uniqueID;
  mAEffect.version = GetEffectVersion(true);
  mAEffect.processReplacing = VSTProcessReplacing;
  mAEffect.processDoubleReplacing = VSTProcessDoubleReplacing;
  mAEffect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  if (plugDoesChunks) mAEffect.flags |= effFlagsProgramChunks;
  if (LegalIO(1, -1)) mAEffect.flags |= effFlagsCanMono;
  if (plugIsInst) mAEffect.flags |= effFlagsIsSynth;

  std::memset(&mEditRect, 0, sizeof(mEditRect));
  std::memset(&mInputSpkrArr, 0, sizeof(mInputSpkrArr));
  std::memset(&mOutputSpkrArr, 0, sizeof(mOutputSpkrArr));
  mInputSpkrArr.type = VSTSpkrArrType(NInChannels());
  mInputSpkrArr.numChannels = NInChannels();
  mOutputSpkrArr.type = VSTSpkrArrType(NOutChannels());
  mOutputSpkrArr.numChannels = NOutChannels();

  SetInputChannelConnections(0, NInChannels(), true);
  SetOutputChannelConnections(0, NOutChannels(), true);
  // Gives a usable block size until the host sends its own through effSetBlockSize.
  SetBlockSize(1024);
}

IPluginVST::~IPluginVST() { mState.Clear(); }

// Until this runs, the constructor's flags tell the host there is no editor. The rectangle is what
// effEditGetRect hands out, and its sides are 16-bit, so width and height must not exceed 32767.
void IPluginVST::AttachGraphics(IGraphicsBase* pGraphics) {
  if (!pGraphics) return;
  IPluginBase::AttachGraphics(pGraphics);
  mAEffect.flags |= effFlagsHasEditor;
  mEditRect.top = mEditRect.left = 0;
  mEditRect.bottom = static_cast<VstInt16>(pGraphics->Height());
  mEditRect.right = static_cast<VstInt16>(pGraphics->Width());
}

// The host reads the delay from the effect record, so that is updated along with the base class.
void IPluginVST::SetLatency(int samples) {
  mAEffect.initialDelay = samples;
  IPluginBase::SetLatency(samples);
}

VstIntPtr IPluginVST::HostCallback(VstInt32 opCode, VstInt32 idx, VstIntPtr value, void* ptr, float opt) {
  return mHostCallback ? mHostCallback(&mAEffect, opCode, idx, value, ptr, opt) : 0;
}

float IPluginVST::VSTGetParameter(AEffect* pEffect, VstInt32 idx) {
  IPluginVST* plug = InstanceOf(pEffect);
  if (!plug) return 0.0f;
  KitMutexLock lock(plug->mMutex);
  const IParam* param = plug->GetParam(idx);
  return param ? static_cast<float>(param->GetNormalized()) : 0.0f;
}

void IPluginVST::VSTSetParameter(AEffect* pEffect, VstInt32 idx, float value) {
  IPluginVST* plug = InstanceOf(pEffect);
  if (!plug) return;
  KitMutexLock lock(plug->mMutex);
  IParam* param = plug->GetParam(idx);
  // A NaN is refused before the control, the parameter or OnParamChange sees it.
  if (!param || std::isnan(value)) return;
  if (plug->mGraphics) plug->mGraphics->SetParameterFromPlug(idx, value, true);
  param->SetNormalized(value);
  plug->OnParamChange(idx);
}

// A block longer than one piece (the block size, at most the plug-in's
// bound) is rendered in pieces: the scratch buffers hold exactly that many
// frames. Messages queued by offset stay correct because the plug-in flushes
// its queue by each piece's length; EndsHostBlock tells it which piece is the
// last, where messages stamped past the host's block act.
template <class Sample>
void IPluginVST::ProcessHostBlock(Sample** inputs, Sample** outputs, int nFrames, EProcessKind kind) {
  KitMutexLock lock(mMutex);
  if (mDoesMIDI) HostCallback(audioMasterWantMidi, 0, 0, nullptr, 0.0f);
  const int piece = GetPieceFrames();
  if (nFrames <= 0 || piece <= 0) return;
  // A null channel array is accepted only when the plug-in has no channels on that side, as with
  // an instrument without inputs.
  if ((NInChannels() && !inputs) || (NOutChannels() && !outputs)) return;
  // With a piece of 1024, a block of 2500 frames runs as 1024, 1024 and 452; done is 0, 1024 and
  // 2048, and mEndsHostBlock is true only for the last.
  for (int done = 0, n = 0; done < nFrames; done += n) {
    n = nFrames - done < piece ? nFrames - done : piece;
    mEndsHostBlock = done + n == nFrames;
    IPluginBase::AttachInputBuffers(0, NInChannels(), inputs, done, n);
    IPluginBase::AttachOutputBuffers(0, NOutChannels(), outputs, done);
    // Double samples have no accumulating form here, so kind is ignored; if constexpr keeps the
    // float calls out of the double version.
    if constexpr (sizeof(Sample) == sizeof(double)) {
      (void)kind;
      ProcessBuffers(0.0, n);
    } else if (kind == EProcessKind::kAccumulating) {
      ProcessBuffersAccumulating(0.0f, n);
    } else {
      ProcessBuffers(0.0f, n);
    }
  }
}

// Accumulating means the result is added to what the outputs already hold, while the two replacing
// callbacks overwrite it.
void IPluginVST::VSTProcess(AEffect* pEffect, float** inputs, float** outputs, VstInt32 nFrames) {
  if (IPluginVST* plug = InstanceOf(pEffect))
    plug->ProcessHostBlock(inputs, outputs, nFrames, EProcessKind::kAccumulating);
}

void IPluginVST::VSTProcessReplacing(AEffect* pEffect, float** inputs, float** outputs, VstInt32 nFrames) {
  if (IPluginVST* plug = InstanceOf(pEffect))
    plug->ProcessHostBlock(inputs, outputs, nFrames, EProcessKind::kReplacing);
}

void IPluginVST::VSTProcessDoubleReplacing(AEffect* pEffect, double** inputs, double** outputs,
                                           VstInt32 nFrames) {
  if (IPluginVST* plug = InstanceOf(pEffect))
    plug->ProcessHostBlock(inputs, outputs, nFrames, EProcessKind::kReplacing);
}
